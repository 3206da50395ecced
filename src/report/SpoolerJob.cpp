// A report as one job of the CUPS scheduler, through libcups: the connection, the default
// queue where none is named, and the job itself, a Print-Job request whose document follows
// it in the same request, on the same connection. libcups does the waits; each is given a
// short slice, after which libcups calls back here, where the wake hook is serviced and the
// bound is kept. The connection's wait is done here, on a connection of our own, in the same
// slices, and so is the reading of the job's answer (see ReadBody). libcups' own request
// routine is used only to find the default queue: for the job, the request is sent without
// asking the scheduler to confirm it first, a wait of up to a second that no callback cuts.
#include "report/SpoolerJob.h"

#include <cups/cups.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "report/LineEnd.h"
#include "report/WriteSignalsHeld.h"

namespace Report {
namespace {

using Clock = std::chrono::steady_clock;

// The job's name, which lpstat shows and a driver may put on the page or in a file name.
constexpr const char* kJobName = "Hearthledger summary";
// libcups waits at most this long at a time before it calls back: a break or a resize is
// acted on within it.
constexpr double kWaitSliceSeconds = 0.05;
constexpr int kWaitSliceMs = 50;
// The document's format. The report is printable ASCII alone, and saying so lets a driver
// set it in a standard font whose text a PDF reader can also find and copy; a raw queue
// passes the bytes on unchanged whatever the format says.
constexpr const char* kDocumentFormat = "text/plain;charset=us-ascii";
// The reason given when no scheduler could be reached, or one did not answer within the
// bound. libcups' own reason for the first is "Host is down" even for a scheduler on this
// machine that is not running. Short, so that the message keeps a queue's name whole.
constexpr const char* kNoAnswer = "no CUPS scheduler answers";

// The bound and the wake hook of one job, as the callback from libcups sees them.
struct JobWait {
  const WakeHook& Wake;
  Clock::time_point Deadline;
  bool Stopped = false;   // the wake hook said stop
  bool TimedOut = false;  // the bound passed

  // Between two of libcups' waits: services the hook and says whether to wait on.
  bool GoOn() {
    if (Wake.Service && !Wake.Service()) {
      Stopped = true;
      return false;
    }
    if (Clock::now() >= Deadline) {
      TimedOut = true;
      return false;
    }
    return true;
  }

  // What is left of the bound, in whole milliseconds; 0 once it has passed.
  int LeftMs() const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(Deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }

  // Waits until fd is ready for events, a slice at a time, woken also by the wake hook's
  // descriptors; between slices as between libcups' waits (GoOn). False when the wait ended
  // for the hook or the bound instead.
  bool WaitForReady(int fd, short events) {
    for (;;) {
      std::array<pollfd, 3> watch = WatchWithHook(fd, events, Wake);
      if (::poll(watch.data(), watch.size(), std::min(LeftMs(), kWaitSliceMs)) > 0 &&
          watch[0].revents != 0) {
        return true;
      }
      if (!GoOn()) return false;
    }
  }
};

int OnQuiet(http_t*, void* context) { return static_cast<JobWait*>(context)->GoOn() ? 1 : 0; }

// No password is ever asked for: libcups would ask on the terminal, under the screen.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// The first of the scheduler's addresses that takes a connection, null when none does or the
// wait ended. libcups' own connect cannot be woken, so each network address is first tried
// with a connection of our own whose wait is; one that answers is then connected to by
// libcups at once. A Unix socket's connect never waits, and is left to libcups.
http_addrlist_t* FirstAnswering(JobWait& wait, http_addrlist_t* addresses) {
  for (http_addrlist_t* a = addresses; a != nullptr; a = a->next) {
    const int family = a->addr.addr.sa_family;
    if (family == AF_LOCAL) return a;
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    const socklen_t length = static_cast<socklen_t>(httpAddrLength(&a->addr));
    bool answered = ::connect(fd, &a->addr.addr, length) == 0;
    if (!answered && errno == EINPROGRESS && wait.WaitForReady(fd, POLLOUT)) {
      int err = 0;
      socklen_t size = sizeof err;
      answered = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &size) == 0 && err == 0;
    }
    ::close(fd);
    if (answered) return a;
    if (wait.Stopped || wait.TimedOut) return nullptr;
  }
  return nullptr;
}

// A connection to the scheduler, closed when it goes away.
class Connection {
 public:
  // Connects within what is left of wait's bound; Http is null if that failed. The server's
  // name is looked up first (cupsServer(): a path, this machine, or a host named in
  // CUPS_SERVER or client.conf), a wait that the system's resolver bounds.
  explicit Connection(JobWait& wait) {
    cupsSetPasswordCB2(NoPassword, nullptr);
    const std::string port = std::to_string(ippPort());
    Addresses = httpAddrGetList(cupsServer(), AF_UNSPEC, port.c_str());
    http_addrlist_t* answering = FirstAnswering(wait, Addresses);
    const int left = wait.LeftMs();
    if (left == 0) wait.TimedOut = true;
    if (answering == nullptr || left == 0) return;
    Http = httpConnect2(cupsServer(), ippPort(), answering, AF_UNSPEC, cupsEncryption(), 1, left,
                        nullptr);
    if (Http != nullptr) httpSetTimeout(Http, kWaitSliceSeconds, OnQuiet, &wait);
  }
  ~Connection() {
    if (Http != nullptr) httpClose(Http);
    httpAddrFreeList(Addresses);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* Http = nullptr;

 private:
  http_addrlist_t* Addresses = nullptr;
};

// The reason libcups gives for its last failure, else the system's for err.
std::string LastReason(int err) {
  const char* message = cupsLastErrorString();
  if (message != nullptr && message[0] != '\0') return message;
  return std::strerror(err != 0 ? err : EIO);
}

// How a wait that failed ended: stopped, timed out, or refused with reason.
JobOutcome Failure(const JobWait& wait, const std::string& queue, std::string reason) {
  if (wait.Stopped) return {JobEnd::Stopped, queue, ""};
  if (wait.TimedOut) return {JobEnd::Refused, queue, kNoAnswer};
  return {JobEnd::Refused, queue, std::move(reason)};
}

// Why a Print-Job that got no answer failed: the connection's error, else its HTTP status.
std::string NoAnswerReason(http_t* http) {
  if (httpError(http) != 0) return std::strerror(httpError(http));
  return httpStatus(httpGetStatus(http));
}

// Where the scheduler takes jobs for a queue: its printer-uri and that URI's resource. A
// class takes them at /printers/ too.
struct QueueAddress {
  std::string Name;
  std::string Uri;
  std::string Resource;
};

// QueueAddress of "office": ipp://localhost:631/printers/office at /printers/office.
QueueAddress AddressOf(const std::string& name) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", name.c_str());
  return {name, uri, "/printers/" + name};
}

// The default queue, found as lp finds it: LPDEST, PRINTER, the lpoptions files, then the
// scheduler's default. false, with reason set, when there is none. libcups' requests here
// wait up to a second, after sending, for the scheduler to confirm each, and no callback cuts
// that wait: a break during it is acted on once it ends.
bool FindDefaultQueue(http_t* http, QueueAddress& queue, std::string& reason) {
  cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
  if (dest == nullptr) {
    reason = LastReason(httpError(http));
    return false;
  }
  queue = AddressOf(dest->name);
  // The scheduler's own URI for it, where it gives one with a resource.
  if (const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options)) {
    char scheme[32], user[256], host[HTTP_MAX_HOST], resource[HTTP_MAX_URI];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) >= HTTP_URI_STATUS_OK &&
        resource[0] == '/') {
      queue.Uri = uri;
      queue.Resource = resource;
    }
  }
  cupsFreeDests(1, dest);
  return true;
}

// ippReadIO's source: exactly bytes of the answer's body, through httpRead2, whose waits call
// back between slices as every other wait here does. libcups' own ippRead waits for each
// further piece of a body only one slice, without calling back: a scheduler busy starting the
// job between the answer's header and its body would make an accepted job look refused.
ssize_t ReadBody(void* http, ipp_uchar_t* buffer, std::size_t bytes) {
  std::size_t got = 0;
  while (got < bytes) {
    const ssize_t n =
        httpRead2(static_cast<http_t*>(http), reinterpret_cast<char*>(buffer) + got, bytes - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// The scheduler's answer to the request just sent on http: response is set to it, or left
// null with the reason given back. "" while a response is read whole.
std::string ReadResponse(http_t* http, ipp_t*& response) {
  http_status_t status = HTTP_STATUS_CONTINUE;
  while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
  }
  if (status == HTTP_STATUS_ERROR) return NoAnswerReason(http);
  if (status != HTTP_STATUS_OK) return httpStatus(status);
  ipp_t* answer = ippNew();
  if (ippReadIO(http, ReadBody, 1, nullptr, answer) != IPP_STATE_DATA) {
    ippDelete(answer);
    if (httpError(http) != 0) return std::strerror(httpError(http));
    return "the scheduler's answer is unreadable";
  }
  response = answer;
  return "";
}

// The scheduler's words for an answer's status: its status-message, else the status's name.
std::string StatusMessage(ipp_t* response) {
  ipp_attribute_t* message = ippFindAttribute(response, "status-message", IPP_TAG_TEXT);
  if (message != nullptr && ippGetString(message, 0, nullptr) != nullptr) {
    return ippGetString(message, 0, nullptr);
  }
  return ippErrorString(ippGetStatusCode(response));
}

// Sends the job to queue on http.
JobOutcome PrintJob(JobWait& wait, http_t* http, const QueueAddress& queue,
                    const std::vector<std::string>& lines) {
  ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queue.Uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, kJobName);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, kJobName);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
               kDocumentFormat);

  // The request, then the document in chunks of the same body: one request makes one job.
  httpClearFields(http);
  httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
  httpSetLength(http, 0);
  bool sent = httpPost(http, queue.Resource.c_str()) == 0;
  ipp_state_t state = IPP_STATE_IDLE;
  while (sent && (state = ippWrite(http, request)) != IPP_STATE_DATA) {
    sent = state != IPP_STATE_ERROR;
  }
  ippDelete(request);
  for (std::size_t i = 0; sent && i < lines.size(); ++i) {
    std::string line = lines[i];
    line += kLineEnd;
    sent = httpWrite2(http, line.data(), line.size()) >= 0;
  }
  // The last, empty chunk ends the document.
  if (sent) sent = httpWrite2(http, "", 0) >= 0;
  if (!sent) return Failure(wait, queue.Name, NoAnswerReason(http));

  ipp_t* response = nullptr;
  const std::string failure = ReadResponse(http, response);
  if (response == nullptr) return Failure(wait, queue.Name, failure);
  const ipp_status_t status = ippGetStatusCode(response);
  const std::string reason = StatusMessage(response);
  ippDelete(response);
  if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) return {JobEnd::Accepted, queue.Name, ""};
  return {JobEnd::Refused, queue.Name, reason};
}

}  // namespace

JobOutcome SendJob(const std::string& queue, const std::vector<std::string>& lines,
                   const WakeHook& wake, std::chrono::milliseconds bound) {
  // A scheduler that closes the connection must not end the program with SIGPIPE.
  const WriteSignalsHeld noWriteSignals;
  JobWait wait{wake, Clock::now() + bound};
  const Connection connection(wait);
  if (connection.Http == nullptr) return Failure(wait, queue, kNoAnswer);
  QueueAddress address = AddressOf(queue);
  std::string reason;
  if (queue.empty() && !FindDefaultQueue(connection.Http, address, reason)) {
    return Failure(wait, "", reason);
  }
  return PrintJob(wait, connection.Http, address, lines);
}

}  // namespace Report
