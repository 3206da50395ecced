// PrivateScheduler: a CUPS scheduler of the test's own, `cupsd -f` with its configuration,
// folders and Unix socket in a scratch folder, started by the test and stopped by it, so that
// nothing touches the system's own CUPS. Also what the tests need around it: the printer end
// a queue's socket backend sends to, a "scheduler" that takes a request and never answers,
// the jobs a queue holds, and the spooler's tools run against the private scheduler.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

// Runs argv[0] (a path) with extra, "NAME=value" entries added to this process's environment,
// and waits at most bound for it to end. Its exit code (-1 if it did not end in time or
// could not start); what it wrote to standard output and error goes to output.
int RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
            std::string& output, std::chrono::milliseconds bound = std::chrono::seconds(60));

// A listening stream socket the test owns: TCP on 127.0.0.1 at a port the system picks, or
// a Unix socket at a path. One connection at a time is taken and read.
class Listener {
 public:
  Listener();                                  // TCP on 127.0.0.1; Port() says where
  explicit Listener(const std::string& path);  // a Unix socket at path
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  int Port() const { return TcpPort; }
  bool Listening() const { return ListenFd >= 0; }

  // Takes the next connection, waiting at most bound for it; then reads from it until done
  // holds for what arrived, the peer ends its side, or bound passes. What arrived; "" when no
  // connection came. The connection stays open (a peer that waits for an answer gets none)
  // until the next Take or the end.
  std::string Take(std::chrono::milliseconds bound,
                   const std::function<bool(const std::string&)>& done = nullptr);

  // Writes bytes whole to the connection the last Take took; false if there is none or it
  // failed.
  bool Send(const std::string& bytes);

  // Waits at most bound for the peer to close the connection the last Take took, reading and
  // dropping what it still sends; true once it has.
  bool WaitForClose(std::chrono::milliseconds bound);

 private:
  int ListenFd = -1;
  int Connection = -1;
  int TcpPort = 0;
};

// One job as the scheduler lists it.
struct ListedJob {
  std::string Title;   // "Hearthledger summary"
  std::string Format;  // "text/plain"
};

class PrivateScheduler {
 public:
  // Writes the configuration and starts cupsd; Problem() is empty once it accepts
  // connections on its socket, else says why not.
  PrivateScheduler();
  // Stops the scheduler if it runs, and removes the scratch folder.
  ~PrivateScheduler();
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  const std::string& Problem() const { return Trouble; }

  // The environment that points CUPS clients, the program among them, at this scheduler
  // alone: CUPS_SERVER, CUPS_SERVERROOT (client.conf, lpoptions) and a HOME of its own.
  std::vector<std::string> ClientEnv() const;

  // Runs one of the spooler's tools (lpadmin, cupsreject, lp ...) against this scheduler:
  // Tool({"lpadmin", "-p", "q", "-E", ...}). True when it ended with 0; output gets its
  // messages.
  bool Tool(std::vector<std::string> argv, std::string& output) const;
  bool Tool(std::vector<std::string> argv) const;

  // Adds the queue name, enabled and accepting jobs, with device uri and the driver ppd ("" for
  // a raw queue that passes the bytes on unchanged).
  bool AddQueue(const std::string& name, const std::string& uri, const std::string& ppd = "") const;

  // Every job the queue has had, oldest first.
  std::vector<ListedJob> Jobs(const std::string& queue) const;

  // Stops cupsd and waits for it to end; its socket then refuses.
  void Stop();

  std::filesystem::path Folder;  // the scratch folder, which lp's user can reach

 private:
  std::string SocketPath() const;

  std::string Trouble;
  pid_t Daemon = -1;
};

}  // namespace TestSupport
