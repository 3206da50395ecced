// A CUPS scheduler of the test's own and what the printing tests need around it: its
// configuration written into a scratch folder, `cupsd -f` started and stopped, the spooler's
// tools run against it, the jobs it holds read through libcups, and listening sockets that
// stand for a network printer or for a scheduler that never answers.
#include "support/PrivateScheduler.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace TestSupport {
namespace {

using Clock = std::chrono::steady_clock;

// Where the scheduler and the spooler's tools are installed (Debian's cups packages).
constexpr const char* kToolFolders[] = {"/usr/sbin", "/usr/bin"};

// Rounds up, so 0.3 ms left gives 1 and the result is 0 only once the deadline is reached. It is
// never negative, since poll() takes a negative timeout as "wait without end".
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The path of one of the spooler's programs, "" if none is installed.
std::string ToolPath(const std::string& name) {
  // A name with a slash is taken as a path and returned unchecked; only bare names are looked up,
  // in the order of kToolFolders.
  if (name.find('/') != std::string::npos) return name;
  for (const char* folder : kToolFolders) {
    const std::string path = std::string(folder) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// Waits up to bound for pid to end: its exit code, 128 + signal, or -1 if it still runs.
int WaitChild(pid_t pid, std::chrono::milliseconds bound) {
  // waitpid has no timeout of its own, so the child is asked for with WNOHANG every 10 ms. The
  // question comes before the deadline test, so a bound of 0 still collects a child that has
  // already ended.
  const Clock::time_point deadline = Clock::now() + bound;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      // An exit with 3 gives 3; an end by SIGKILL (9) gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // A waitpid error, such as no child with that pid, also gives -1 at once.
    if (done < 0 || MsLeft(deadline) == 0) return -1;
    ::poll(nullptr, 0, 10);
  }
}

// Whether something accepts connections on the Unix socket at path now.
bool Answers(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

// Collects the tool's output until the pipe closes, then its exit code, both against one deadline.
// A program that execve cannot start shows as exit code 127 from the child.
int RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
            std::string& output, std::chrono::milliseconds bound) {
  output.clear();
  int pipeFds[2];
  // O_CLOEXEC closes the child's two original pipe descriptors at execve; the copies dup2 makes on
  // standard output and error do not carry the flag and stay open.
  if (argv.empty() || ::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& entry : extra) {
    // The name keeps its "=", so "HOME=/x" replaces "HOME=..." and leaves a variable such as
    // "HOMEPAGE=..." alone.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
    env.push_back(entry);
  }
  // These arrays point into the strings of argv and env, which must not change from here to
  // execve. They are built before the fork, so that the child has only system calls left to make.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    // A tool that reads its standard input meets the end of file at once instead of waiting on the
    // test's own input.
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  if (pid < 0) {
    ::close(pipeFds[0]);
    return -1;
  }
  // The parent has closed its write end by now; while it held one, read() could never report the
  // end of the output.
  const Clock::time_point deadline = Clock::now() + bound;
  char buffer[4096];
  for (;;) {
    pollfd watch{pipeFds[0], POLLIN, 0};
    if (::poll(&watch, 1, MsLeft(deadline)) <= 0) break;
    const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  // Only the time left over from reading is granted. If reading used it all, WaitChild gets 0 and
  // looks just once.
  const int code = WaitChild(pid, std::chrono::milliseconds(MsLeft(deadline)));
  if (code < 0) {
    ::kill(pid, SIGKILL);
    // Collects the killed child so that no zombie stays behind; the result remains -1.
    WaitChild(pid, std::chrono::seconds(10));
  }
  return code;
}

Listener::Listener() {
  ListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // the system picks a free port
  socklen_t length = sizeof address;
  // The order matters: getsockname can tell the port only after bind has had the system choose it.
  // Any step that fails leaves ListenFd at -1, which Listening() reports as false.
  if (ListenFd < 0 || ::bind(ListenFd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(ListenFd, 4) != 0 ||
      ::getsockname(ListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (ListenFd >= 0) ::close(ListenFd);
    ListenFd = -1;
    return;
  }
  TcpPort = ntohs(address.sin_port);
}

Listener::Listener(const std::string& path) {
  ListenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  // A path must leave room for the closing zero in sun_path. A longer one is refused here, before
  // bind could create a socket under the shortened name strncpy left.
  if (ListenFd < 0 || path.size() >= sizeof address.sun_path ||
      ::bind(ListenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(ListenFd, 4) != 0) {
    if (ListenFd >= 0) ::close(ListenFd);
    ListenFd = -1;
  }
}

Listener::~Listener() {
  if (Connection >= 0) ::close(Connection);
  if (ListenFd >= 0) ::close(ListenFd);
}

std::string Listener::Take(std::chrono::milliseconds bound,
                           const std::function<bool(const std::string&)>& done) {
  if (ListenFd < 0) return "";
  // One deadline covers both the wait for a connection and the reading from it.
  const Clock::time_point deadline = Clock::now() + bound;
  // The previous connection goes before the wait, so if no new one comes, Send and WaitForClose
  // return false rather than act on the old peer.
  if (Connection >= 0) ::close(Connection);
  Connection = -1;
  pollfd waiting{ListenFd, POLLIN, 0};
  if (::poll(&waiting, 1, MsLeft(deadline)) <= 0) return "";
  Connection = ::accept4(ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (Connection < 0) return "";
  std::string arrived;
  char buffer[65536];
  // done sees everything that has arrived so far, not just the latest piece, and is asked before
  // the first read too: one that holds for "" returns without reading. With no done, reading goes
  // on to the peer's end or the deadline.
  while (!(done && done(arrived))) {
    pollfd reading{Connection, POLLIN, 0};
    if (::poll(&reading, 1, MsLeft(deadline)) <= 0) break;
    const ssize_t got = ::read(Connection, buffer, sizeof buffer);
    if (got <= 0) break;  // the peer ended its side: all has arrived
    arrived.append(buffer, static_cast<std::size_t>(got));
  }
  return arrived;
}

bool Listener::Send(const std::string& bytes) {
  if (Connection < 0) return false;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a peer
    // that has gone into an error return, where SIGPIPE would by default end the test process.
    const ssize_t n = ::send(Connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool Listener::WaitForClose(std::chrono::milliseconds bound) {
  if (Connection < 0) return false;
  const Clock::time_point deadline = Clock::now() + bound;
  char buffer[4096];
  for (;;) {
    pollfd reading{Connection, POLLIN, 0};
    if (::poll(&reading, 1, MsLeft(deadline)) <= 0) return false;
    const ssize_t got = ::read(Connection, buffer, sizeof buffer);
    // An error such as a connection reset counts as closed too; only an interrupted read is tried
    // again. Connection itself stays open on this side until the next Take or the destructor.
    if (got == 0 || (got < 0 && errno != EINTR)) return true;
  }
}

// Each failure puts its reason in Trouble and returns without throwing, so the destructor still
// runs and clears up whatever had been made by then.
PrivateScheduler::PrivateScheduler() {
  std::string pattern = (std::filesystem::temp_directory_path() / "hl-cupsd-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    Trouble = std::string("mkdtemp: ") + std::strerror(errno);
    return;
  }
  // Set only once the folder exists; an empty Folder tells the destructor that there is nothing to
  // remove.
  Folder = pattern;
  // The scheduler's own user (lp) must reach its folders below this one.
  ::chmod(Folder.c_str(), 0755);
  const std::filesystem::path conf = Folder / "conf";
  std::error_code error;
  for (const char* sub : {"conf", "spool/temp", "cache", "state", "log", "home"}) {
    std::filesystem::create_directories(Folder / sub, error);
  }
  const std::string f = Folder.string();
  // Reachable through its Unix socket alone, with nothing asked of local clients; the
  // scheduler neither browses nor shares, and keeps the jobs it has had, for Jobs().
  std::string cupsdConf = "Listen " + SocketPath() + "\n";
  // MaxLogSize 0 turns log rotation off, so the debug log stays in one file.
  cupsdConf +=
      "Browsing Off\n"
      "WebInterface No\n"
      "LogLevel debug\n"
      "MaxLogSize 0\n"
      "PreserveJobHistory Yes\n"
      "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
      "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
  // Every file and folder of its own. As root it must run its filters and backends as
  // another user (lp); run by anyone else it runs them as that user. A queue may print to a
  // file (file:///dev/null, for the benchmark).
  const std::string runAs = ::geteuid() == 0 ? "User lp\nGroup lp\n" : "";
  std::string filesConf = runAs + "SystemGroup root\nFileDevice Yes\n";
  filesConf += "ServerRoot " + conf.string() + "\n";
  filesConf += "StateDir " + f + "/state\nCacheDir " + f + "/cache\n";
  filesConf += "RequestRoot " + f + "/spool\nTempDir " + f + "/spool/temp\n";
  filesConf += "AccessLog " + f + "/log/access_log\nErrorLog " + f + "/log/error_log\n";
  filesConf += "PageLog " + f + "/log/page_log\nPrintcap " + f + "/printcap\n";
  if (!WriteFile(conf / "cupsd.conf", cupsdConf) ||
      !WriteFile(conf / "cups-files.conf", filesConf) ||
      // The clients' own settings: an empty client.conf, so that CUPS_SERVER alone decides.
      !WriteFile(conf / "client.conf", "")) {
    Trouble = "cannot write the scheduler's configuration in " + f;
    return;
  }
  const std::string cupsd = ToolPath("cupsd");
  if (cupsd.empty()) {
    Trouble = "cupsd is not installed (scripts/install-deps installs it)";
    return;
  }

  // The paths are made before the fork, so the child only has to pass their characters on.
  const std::string cupsdConfPath = (conf / "cupsd.conf").string();
  const std::string filesConfPath = (conf / "cups-files.conf").string();
  const std::string logPath = f + "/log/cupsd.out";
  // With -f cupsd stays in the foreground and does not fork itself away, so Daemon remains the pid
  // to wait for and to signal.
  Daemon = ::fork();
  if (Daemon == 0) {
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
      ::dup2(log, STDOUT_FILENO);
      ::dup2(log, STDERR_FILENO);
    }
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    ::setpgid(0, 0);  // the scheduler's filters and backends end with it
    ::execl(cupsd.c_str(), "cupsd", "-f", "-c", cupsdConfPath.c_str(), "-s", filesConfPath.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (Daemon < 0) {
    Trouble = std::string("fork: ") + std::strerror(errno);
    return;
  }
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
  // A successful connection is the sign of readiness. Between tries the loop looks for an early
  // end, so a cupsd that rejects its configuration is reported at once with its output, not after
  // 30 s.
  while (!Answers(SocketPath())) {
    int status = 0;
    if (::waitpid(Daemon, &status, WNOHANG) == Daemon) {
      // waitpid has collected the process and its pid may be used again, so Stop must not signal
      // it.
      Daemon = -1;
      std::ifstream out(logPath);
      const std::string said((std::istreambuf_iterator<char>(out)), {});
      Trouble = "cupsd ended at start-up: " + said;
      return;
    }
    if (MsLeft(deadline) == 0) {
      // Daemon keeps its pid here, so the destructor still stops the process.
      Trouble = "cupsd did not listen on " + SocketPath() + " within 30 s";
      return;
    }
    ::poll(nullptr, 0, 20);
  }
}

PrivateScheduler::~PrivateScheduler() {
  // The scheduler must have ended before its folder is removed, or it could still be writing
  // there. The error_code overload keeps remove_all from reporting a failure by an exception in a
  // destructor.
  Stop();
  std::error_code error;
  if (!Folder.empty()) std::filesystem::remove_all(Folder, error);
}

// The configuration's Listen line, the readiness check, CUPS_SERVER and Jobs() all take the path
// from here, so they agree. It begins with "/", which libcups takes as a Unix socket and not as a
// host name.
std::string PrivateScheduler::SocketPath() const { return (Folder / "cups.sock").string(); }

std::vector<std::string> PrivateScheduler::ClientEnv() const {
  return {"CUPS_SERVER=" + SocketPath(), "CUPS_SERVERROOT=" + (Folder / "conf").string(),
          "HOME=" + (Folder / "home").string()};
}

bool PrivateScheduler::Tool(std::vector<std::string> argv, std::string& output) const {
  if (argv.empty()) return false;
  const std::string path = ToolPath(argv[0]);
  if (path.empty()) {
    output = argv[0] + " is not installed";
    return false;
  }
  // argv is a copy, so the bare name can be replaced by the full path that execve needs, as it
  // does not search PATH.
  argv[0] = path;
  return RunTool(argv, ClientEnv(), output) == 0;
}

bool PrivateScheduler::Tool(std::vector<std::string> argv) const {
  std::string output;
  return Tool(std::move(argv), output);
}

bool PrivateScheduler::AddQueue(const std::string& name, const std::string& uri,
                                const std::string& ppd) const {
  // The place of -E matters to lpadmin: after -p it enables the queue and lets it accept jobs,
  // while before it the option asks for encryption.
  std::vector<std::string> argv = {"lpadmin", "-p", name, "-E", "-v", uri};
  if (!ppd.empty()) {
    argv.push_back("-P");
    argv.push_back(ppd);
  }
  return Tool(argv);
}

std::vector<ListedJob> PrivateScheduler::Jobs(const std::string& queue) const {
  std::vector<ListedJob> listed;
  http_t* http = httpConnect2(SocketPath().c_str(), ippPort(), nullptr, AF_UNSPEC,
                              HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
  // A scheduler that cannot be reached gives the same empty list as a queue without jobs.
  if (http == nullptr) return listed;
  cups_job_t* jobs = nullptr;
  // The 0 asks for the jobs of all users, not just the caller's. A negative count, which reports
  // an error, makes the loop below add nothing.
  const int count = cupsGetJobs2(http, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<const cups_job_t*> byId;
  for (int i = 0; i < count; ++i) byId.push_back(&jobs[i]);
  // Job ids grow as jobs are created, so ordering by id puts the oldest first. Pointers are
  // sorted, and the array stays as libcups returned it for cupsFreeJobs.
  std::sort(byId.begin(), byId.end(), [](auto a, auto b) { return a->id < b->id; });
  // Title and Format are strings of their own, so they outlive the array freed next.
  for (const cups_job_t* job : byId) listed.push_back({job->title, job->format});
  cupsFreeJobs(count, jobs);
  httpClose(http);
  return listed;
}

void PrivateScheduler::Stop() {
  // Makes a second Stop, such as the destructor's, do nothing. It also keeps -1 away from kill,
  // which would take it as every process it may signal.
  if (Daemon <= 0) return;
  ::kill(Daemon, SIGTERM);
  // SIGTERM gives cupsd up to 30 s to end by itself before it is killed.
  if (WaitChild(Daemon, std::chrono::seconds(30)) < 0) {
    ::kill(Daemon, SIGKILL);
    WaitChild(Daemon, std::chrono::seconds(30));
  }
  // Filters or backends of a job still running go with it.
  ::kill(-Daemon, SIGKILL);
  Daemon = -1;
}

}  // namespace TestSupport
