// SpoolerJob: a report sent as one print job to a queue of the CUPS scheduler, through the
// scheduler's own client library. The scheduler is the one the system's CUPS clients use
// (CUPS_SERVER, client.conf); the default queue is found as lp finds it (LPDEST, PRINTER,
// lpoptions, then the scheduler's own default).
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "report/WakeHook.h"

namespace Report {

// How a job ended.
enum class JobEnd {
  Accepted,  // the scheduler took the job: it is one job in the queue
  Refused,   // no job: Reason says why
  Stopped,   // the wake hook said stop while the scheduler was waited for
};

struct JobOutcome {
  JobEnd End = JobEnd::Accepted;
  // The queue the job was for: as asked, or the default queue's name once the scheduler gave
  // it; "" when no default queue was found (the scheduler did not answer or has none).
  std::string Queue;
  // Refused: the scheduler's reason ("The printer or class does not exist."), or "no CUPS
  // scheduler answers" when none was reached or one gave no answer within the bound.
  std::string Reason;
};

// SendJob("office", lines, wake, 5 s) sends the lines, each ended by CR LF, as one plain-text
// document of one job named "Hearthledger summary" to the queue office, and gives
// {Accepted, "office", ""} once the scheduler has taken it. The document is declared
// "text/plain;charset=us-ascii", which is what the report is. SendJob("", ...) sends it to the
// default queue. No wait on the scheduler lasts longer than bound in all (the connection
// included), and each is woken for wake, which a break uses to stop it: then no job is
// counted as sent, whatever the scheduler goes on to do with a request it had whole.
JobOutcome SendJob(const std::string& queue, const std::vector<std::string>& lines,
                   const WakeHook& wake, std::chrono::milliseconds bound);

}  // namespace Report
