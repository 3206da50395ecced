// Printing through the CUPS scheduler, end to end: the real program on a pseudo-terminal and a
// scheduler of the test's own. A raw queue hands a network printer exactly the file printer's
// bytes, a queue with a PDF driver prints the summary's lines, the default queue serves when
// nothing is set, the spooler's refusals are told with its reasons, an answer whose body comes
// late still counts, and the break key ends a wait on a scheduler, or on a host, that never
// answers.
#include <cups/ipp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/ProgramSession.h"
#include "report/ReportFixture.h"
#include "support/PrivateScheduler.h"
#include "support/ProcessWait.h"
#include "support/PtySession.h"

namespace {

using TestSupport::CalculatePayment;
using TestSupport::kContinuePrompt;
using TestSupport::Listener;
using TestSupport::PrivateScheduler;
using TestSupport::ProgramOptions;
using TestSupport::PtySession;
using TestSupport::ReadFixture;
using TestSupport::ScratchFolder;
using TestSupport::WaitForTitle;
using TestSupport::WaitWork;
using namespace TestSupport::Keys;
using namespace std::chrono_literals;

// The driver of a printer that takes PDF (cups-filters' generic one): the scheduler turns
// the text into a PDF page before it reaches the printer.
constexpr const char* kPdfDriver = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
// How long a printer end waits for a job to reach it: the scheduler runs its filters first.
constexpr auto kJobArrives = 60s;
// Where the program tells a printer failure: work-window (5,7).
constexpr int kMessageColumn = 11, kMessageRow = 13;

// The program with "LPT1" set to printer (nullopt: unset), a client of the scheduler only.
PtySession::Options ClientOf(const std::vector<std::string>& clientEnv,
                             const std::optional<std::string>& printer) {
  PtySession::Options options = ProgramOptions(printer);
  options.Env.insert(options.Env.end(), clientEnv.begin(), clientEnv.end());
  return options;
}

std::string SocketUri(const Listener& printer) {
  return "socket://127.0.0.1:" + std::to_string(printer.Port());
}

// A payment calculated and F10 pressed: the after-f1 report is sent.
bool PrintAfterF1(PtySession& session) {
  if (!WaitForTitle(session) || !CalculatePayment(session)) return false;
  session.Send(kF10);
  return true;
}

// The text of a message row: true once it starts with "Printer not ready: " and holds reason.
bool TellsNotReady(PtySession& session, const std::string& reason) {
  return session.WaitUntil([&] {
    const std::string row = session.Row(kMessageRow);
    return session.Text(kMessageColumn, kMessageRow, 19) == "Printer not ready: " &&
           row.find(reason) != std::string::npos;
  });
}

// A client's settings that point it at a socket in folder, where a test may put its own
// stand-in or nothing at all.
std::vector<std::string> ClientEnvAt(const ScratchFolder& folder) {
  return {"CUPS_SERVER=" + (folder / "cups.sock").string(),
          "CUPS_SERVERROOT=" + folder.Path.string(), "HOME=" + folder.Path.string()};
}

bool NoMessage(const PtySession& session) {
  return session.Text(kMessageColumn, kMessageRow, 18) == std::string(18, ' ');
}

// The non-empty lines of text, each with its runs of blanks made one and its ends trimmed.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string joined, word;
    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
    if (!joined.empty()) lines.push_back(joined);
  }
  return lines;
}

class SpoolerE2E : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Scheduler.Problem(), "") << "no private CUPS scheduler"; }

  // Adds queue name, sending to printer's end, with a driver or raw.
  void AddQueue(const std::string& name, const Listener& printer, const std::string& ppd = "") {
    ASSERT_TRUE(printer.Listening());
    ASSERT_TRUE(Scheduler.AddQueue(name, SocketUri(printer), ppd)) << name;
  }

  PrivateScheduler Scheduler;
};

// A raw queue passes the job on unchanged: the printer gets the file printer's 33 lines,
// and the scheduler lists one plain-text job under the report's name.
TEST_F(SpoolerE2E, RawQueueGetsExactlyTheFilePrintersBytes) {
  Listener printer;
  AddQueue("office", printer);
  PtySession session(ClientOf(Scheduler.ClientEnv(), "cups:office"));
  ASSERT_TRUE(PrintAfterF1(session));

  EXPECT_TRUE(printer.Take(kJobArrives) == ReadFixture("after-f1.txt"));
  EXPECT_TRUE(WaitWork(session, 5, 5, kContinuePrompt));
  EXPECT_TRUE(NoMessage(session)) << session.Row(kMessageRow);
  const std::vector<TestSupport::ListedJob> jobs = Scheduler.Jobs("office");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].Title, "Hearthledger summary");
  EXPECT_EQ(jobs[0].Format.substr(0, 10), "text/plain");
  session.Send(kEsc);
  EXPECT_EQ(session.WaitExit(), 0);
}

// Through a driver the report becomes a PDF page whose text is the summary's lines.
TEST_F(SpoolerE2E, DriverQueuePrintsTheSummaryLinesAsPdf) {
  Listener printer;
  AddQueue("pdf", printer, kPdfDriver);
  PtySession session(ClientOf(Scheduler.ClientEnv(), "cups:pdf"));
  ASSERT_TRUE(PrintAfterF1(session));

  // The driver wraps the PDF in the printer's job language (PJL); the printer takes it out.
  const std::string job = printer.Take(kJobArrives);
  const std::size_t start = job.find("%PDF-");
  const std::size_t end = job.rfind("%%EOF");
  ASSERT_TRUE(start != std::string::npos && end != std::string::npos && start < end)
      << job.substr(0, 200);
  const std::string pdf = job.substr(start, end + 5 - start);
  const std::filesystem::path file = Scheduler.Folder / "printed.pdf";
  { std::ofstream(file, std::ios::binary) << pdf; }
  std::string text;
  ASSERT_EQ(TestSupport::RunTool({"/usr/bin/pdftotext", "-layout", file, "-"}, {}, text), 0)
      << text;
  const std::vector<std::string> expected = Words(ReadFixture("after-f1.txt"));
  EXPECT_EQ(Words(text), expected) << text;
  EXPECT_EQ(expected.size(), 12u);  // the 33 lines less their 21 empty ones
  std::string info;
  ASSERT_EQ(TestSupport::RunTool({"/usr/bin/pdfinfo", file}, {}, info), 0) << info;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  session.Send(kEsc);
  EXPECT_EQ(session.WaitExit(), 0);
}

// Unset, with no device at /dev/lp0, or set to "cups:", the report goes to the default
// queue: LPDEST's where it is set, else the scheduler's.
TEST_F(SpoolerE2E, DefaultQueueServesUnsetAndCupsAlone) {
  struct stat st {};
  ASSERT_NE(::lstat("/dev/lp0", &st), 0)
      << "/dev/lp0 exists on this machine: the program rightly prints there, so the default "
         "queue cannot be reached with the setting unset; run this test where it does not exist";
  Listener home, desk;
  AddQueue("home", home);
  AddQueue("desk", desk);
  ASSERT_TRUE(Scheduler.Tool({"lpadmin", "-d", "home"}));
  struct Case {
    std::optional<std::string> Setting;
    std::vector<std::string> Env;  // besides the scheduler's
    Listener& Printer;
  };
  const Case cases[] = {
      {std::nullopt, {}, home},
      {"cups:", {}, home},
      {std::nullopt, {"LPDEST=desk"}, desk},
  };
  for (const Case& c : cases) {
    const std::string name = c.Setting.value_or("(unset)") + (c.Env.empty() ? "" : " " + c.Env[0]);
    std::vector<std::string> env = Scheduler.ClientEnv();
    env.insert(env.end(), c.Env.begin(), c.Env.end());
    PtySession session(ClientOf(env, c.Setting));
    ASSERT_TRUE(PrintAfterF1(session)) << name;

    EXPECT_TRUE(c.Printer.Take(kJobArrives) == ReadFixture("after-f1.txt")) << name;
    EXPECT_TRUE(WaitWork(session, 5, 5, kContinuePrompt)) << name;
    EXPECT_TRUE(NoMessage(session)) << name << ": " << session.Row(kMessageRow);
    session.Send(kEsc);
    EXPECT_EQ(session.WaitExit(), 0) << name;
  }
}

// Unset, with neither /dev/lp0 nor a default queue, the message says how to choose a printer.
TEST_F(SpoolerE2E, UnsetWithNoPrinterFoundNamesTheSetting) {
  struct stat st {};
  ASSERT_NE(::lstat("/dev/lp0", &st), 0)
      << "/dev/lp0 exists on this machine: the program rightly prints there, so 'none found' "
         "cannot be seen; run this test where it does not exist";
  ScratchFolder nowhere("hearthledger-no-cups");
  struct Case {
    const char* Name;
    std::vector<std::string> Env;
  };
  const Case cases[] = {
      {"a scheduler with queues but no default", Scheduler.ClientEnv()},
      {"no scheduler at all", ClientEnvAt(nowhere)},
  };
  Listener printer;
  AddQueue("spare", printer);
  for (const Case& c : cases) {
    PtySession session(ClientOf(c.Env, std::nullopt));
    ASSERT_TRUE(PrintAfterF1(session)) << c.Name;
    EXPECT_TRUE(
        session.WaitForText(kMessageColumn, kMessageRow,
                            "Printer not ready: none found; set HEARTHLEDGER_LPT1=cups:QUEUE"))
        << c.Name << ": " << session.Row(kMessageRow);
    session.Send(kEsc);
    EXPECT_EQ(session.WaitExit(), 0) << c.Name;
  }
  EXPECT_TRUE(Scheduler.Jobs("spare").empty());
}

// Each refusal is told with the spooler's reason, the dialogue goes on, and once the cause
// is gone the next F10 prints.
TEST_F(SpoolerE2E, RefusalsAreToldWithTheSpoolersReason) {
  Listener printer;
  AddQueue("q", printer);
  struct Case {
    const char* Setting;
    std::vector<std::string> Break;  // what makes the scheduler refuse
    std::string Reason;
    std::vector<std::string> Mend;  // what takes the cause away again; empty: nothing does
  };
  const Case cases[] = {
      {"cups:nosuch", {}, "The printer or class does not exist.", {}},
      {"cups:", {}, "cups:: No default destination.", {}},
      {"cups:q",
       {"cupsreject", "q"},
       "Destination \"q\" is not accepting jobs.",
       {"cupsaccept", "q"}},
  };
  for (const Case& c : cases) {
    if (!c.Break.empty()) {
      ASSERT_TRUE(Scheduler.Tool(c.Break)) << c.Setting;
    }
    PtySession session(ClientOf(Scheduler.ClientEnv(), c.Setting));
    ASSERT_TRUE(PrintAfterF1(session)) << c.Setting;
    EXPECT_TRUE(TellsNotReady(session, c.Reason)) << c.Setting << ": " << session.Row(kMessageRow);
    if (!c.Mend.empty()) {
      ASSERT_TRUE(Scheduler.Tool(c.Mend)) << c.Setting;
      EXPECT_TRUE(WaitWork(session, 5, 5, kContinuePrompt)) << c.Setting;
      session.Send(kF10);
      const std::string printed = printer.Take(kJobArrives);
      EXPECT_NE(printed.find("Summary of the Home Loan"), std::string::npos) << c.Setting;
      EXPECT_TRUE(session.WaitUntil([&] { return NoMessage(session); }))
          << c.Setting << ": " << session.Row(kMessageRow);
    }
    session.Send(kEsc);
    EXPECT_EQ(session.WaitExit(), 0) << c.Setting;
  }
}

// A scheduler that has stopped is told as such, and the run goes on.
TEST_F(SpoolerE2E, StoppedSchedulerIsTold) {
  Listener printer;
  AddQueue("q", printer);
  Scheduler.Stop();
  PtySession session(ClientOf(Scheduler.ClientEnv(), "cups:q"));
  ASSERT_TRUE(PrintAfterF1(session));
  EXPECT_TRUE(TellsNotReady(session, "cups:q: no CUPS scheduler answers"))
      << session.Row(kMessageRow);
  session.Send(kEsc);
  EXPECT_EQ(session.WaitExit(), 0);
}

// The job a stand-in for the scheduler takes from the program: the whole request, whose
// chunked body its last chunk ends.
std::string TakeWholeJob(Listener& scheduler) {
  return scheduler.Take(kJobArrives, [](const std::string& got) {
    return got.find("\r\n0\r\n\r\n") != std::string::npos;
  });
}

// Too small a terminal, then 80x25 again, while the program waits for the scheduler: each is
// painted, the message and then the calculation screen.
void PaintsTwoResizes(PtySession& session) {
  session.Resize(60, 20);
  EXPECT_TRUE(session.WaitForText(1, 1, "Hearthledger needs a terminal of 80 columns"));
  session.Resize(80, 25);
  EXPECT_TRUE(WaitWork(session, 1, 9, "Calculated ->")) << session.Row(15);
}

// A "scheduler" that takes the whole job and never answers: the program waits for the
// answer, a resize is painted meanwhile, and Ctrl-C ends the run with 255 and the terminal
// as it was. Had the wait run out instead, the message would stand and the run go on.
TEST(SpoolerWaitE2E, BreakKeyEndsAWaitOnASchedulerThatNeverAnswers) {
  ScratchFolder dir("hearthledger-silent-cups");
  Listener silent(dir / "cups.sock");
  ASSERT_TRUE(silent.Listening());
  PtySession session(ClientOf(ClientEnvAt(dir), "cups:q"));
  ASSERT_TRUE(PrintAfterF1(session));

  // Once the whole request is in, the program waits.
  const std::string request = TakeWholeJob(silent);
  ASSERT_NE(request.find("Summary of the Home Loan"), std::string::npos) << request;
  PaintsTwoResizes(session);
  EXPECT_TRUE(NoMessage(session)) << session.Row(kMessageRow);

  session.Send(kCtrlC);
  EXPECT_EQ(session.WaitExit(), 255);
  EXPECT_TRUE(TestSupport::SameModes(session.Modes(), session.InitialModes()));
}

// The scheduler's answer to a Print-Job that it took, as bytes on the wire: the HTTP header
// and, apart, the IPP body, for a stand-in to send one after the other.
struct JobTakenAnswer {
  std::string Header, Body;
};

JobTakenAnswer AnswerJobTaken() {
  ipp_t* answer = ippNew();
  ippSetVersion(answer, 2, 0);
  ippSetStatusCode(answer, IPP_STATUS_OK);
  ippSetRequestId(answer, 1);
  ippAddString(answer, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr, "utf-8");
  ippAddString(answer, IPP_TAG_OPERATION, IPP_TAG_LANGUAGE, "attributes-natural-language", nullptr,
               "en");
  ippAddInteger(answer, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 1);
  JobTakenAnswer wire;
  ippWriteIO(
      &wire.Body,
      [](void* body, ipp_uchar_t* bytes, std::size_t count) -> ssize_t {
        static_cast<std::string*>(body)->append(reinterpret_cast<const char*>(bytes), count);
        return static_cast<ssize_t>(count);
      },
      1, nullptr, answer);
  ippDelete(answer);
  wire.Header = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                std::to_string(wire.Body.size()) + "\r\n\r\n";
  return wire;
}

// A scheduler that answers the job's header at once and its body only after the program has
// gone on waiting long enough to paint two resizes: the job still counts as accepted, and no
// failure is ever shown.
TEST(SpoolerWaitE2E, AnswerWhoseBodyComesLateCountsAsAccepted) {
  ScratchFolder dir("hearthledger-slow-cups");
  Listener slow(dir / "cups.sock");
  ASSERT_TRUE(slow.Listening());
  PtySession session(ClientOf(ClientEnvAt(dir), "cups:q"));
  ASSERT_TRUE(PrintAfterF1(session));

  const std::string request = TakeWholeJob(slow);
  ASSERT_NE(request.find("Summary of the Home Loan"), std::string::npos) << request;
  const JobTakenAnswer answer = AnswerJobTaken();
  ASSERT_TRUE(slow.Send(answer.Header));
  PaintsTwoResizes(session);
  ASSERT_TRUE(slow.Send(answer.Body));

  // The program closes the connection once it has the answer; Esc is read after the report.
  EXPECT_TRUE(slow.WaitForClose(kJobArrives));
  session.Send(kEsc);
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_EQ(session.Output().find("Printer not ready"), std::string::npos)
      << session.Row(kMessageRow);
}

// A TCP port on 127.0.0.1 that takes no more connections: its queue of connections waiting
// to be taken is full, so a new one waits for an answer that never comes, as one to a host
// that is down does. Full says whether a connection of its own was seen to wait so.
class FullPort {
 public:
  FullPort() {
    ListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(ListenFd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(ListenFd, 0) != 0 ||
        ::getsockname(ListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    Port = ntohs(address.sin_port);
    // Connections that are never taken fill the queue; the first that is not completed
    // within a second shows it full (one that is taken completes at once on 127.0.0.1).
    for (int i = 0; i < 16 && !Full; ++i) {
      const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      Clients.push_back(client);
      if (::connect(client, reinterpret_cast<sockaddr*>(&address), length) == 0) continue;
      pollfd done{client, POLLOUT, 0};
      Full = errno == EINPROGRESS && ::poll(&done, 1, 1000) == 0;
    }
  }
  ~FullPort() {
    for (const int client : Clients) ::close(client);
    ::close(ListenFd);
  }
  FullPort(const FullPort&) = delete;
  FullPort& operator=(const FullPort&) = delete;

  int Port = 0;
  bool Full = false;

 private:
  int ListenFd = -1;
  std::vector<int> Clients;
};

// Whether the process sits in poll() on one of its sockets.
bool PollsOnASocket(pid_t pid) {
  std::error_code error;
  const std::filesystem::path folder = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target.starts_with("socket:") && TestSupport::PollsOn(pid, target)) return true;
  }
  return false;
}

// A scheduler's host that never answers the connection: the program waits on its socket,
// and Ctrl-C ends the run with 255 before the wait runs out (which would show the message).
TEST(SpoolerWaitE2E, BreakKeyEndsAConnectionThatIsNeverAnswered) {
  FullPort host;
  ASSERT_TRUE(host.Full) << "could not make a port whose connections wait";
  ScratchFolder dir("hearthledger-unanswered-cups");
  std::vector<std::string> env = ClientEnvAt(dir);
  env[0] = "CUPS_SERVER=127.0.0.1:" + std::to_string(host.Port);
  PtySession session(ClientOf(env, "cups:q"));
  ASSERT_TRUE(PrintAfterF1(session));

  EXPECT_TRUE(session.WaitUntil([&] { return PollsOnASocket(session.Pid()); }))
      << "the program does not wait on its connection";
  session.Send(kCtrlC);
  EXPECT_EQ(session.WaitExit(), 255);
  EXPECT_TRUE(NoMessage(session)) << session.Row(kMessageRow);
  EXPECT_TRUE(TestSupport::SameModes(session.Modes(), session.InitialModes()));
}

}  // namespace
