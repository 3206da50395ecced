// Reply: what a run from the command line writes on standard output and standard error, and
// the exit code it ends with.
#pragma once

#include <string>
#include <string_view>

namespace Dialogue {

inline constexpr int kAnswered = 0;
inline constexpr int kCannotCompute = 1;  // the calculation gave no result
inline constexpr int kUsageError = 2;     // wrong arguments, or a value that is not a number
inline constexpr int kNotWritten = 1;     // the answer could not be written out

struct Reply {
  int ExitCode = kAnswered;
  std::string Out;  // standard output
  std::string Err;  // standard error
};

// Complaint("not a number: 1,000") gives "hearthledger: not a number: 1,000\n", a line for
// standard error.
inline std::string Complaint(std::string_view text) {
  std::string line = "hearthledger: ";
  line += text;
  line += '\n';
  return line;
}

}  // namespace Dialogue
