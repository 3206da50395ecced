// StalledPipe: a named pipe standing in for a printer that takes nothing, filled to the brim
// before the program starts. The end-to-end tests and the terminal benchmark point "LPT1" at
// it to make a report wait.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace TestSupport {

// A named pipe at path whose reader never reads until the test says so: Reader is
// non-blocking, so Drain(Reader) takes what waits in it without waiting. Throws when the
// pipe cannot be made.
class StalledPipe {
 public:
  explicit StalledPipe(const std::string& path) : Path(path) {
    if (::mkfifo(path.c_str(), 0600) != 0) {
      throw std::runtime_error("mkfifo " + path + ": " + std::strerror(errno));
    }
    Reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    Writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ::fcntl(Writer, F_SETPIPE_SZ, 4096);
    const std::string filler(4096, kFiller);
    while (::write(Writer, filler.data(), filler.size()) > 0) {
    }
  }
  ~StalledPipe() {
    ::close(Writer);
    ::close(Reader);
    ::unlink(Path.c_str());
  }
  StalledPipe(const StalledPipe&) = delete;
  StalledPipe& operator=(const StalledPipe&) = delete;

  // The byte the pipe is filled with.
  static constexpr char kFiller = 'f';

  std::string Path;
  int Reader = -1, Writer = -1;
};

}  // namespace TestSupport
