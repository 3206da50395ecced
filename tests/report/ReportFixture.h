// Helpers shared by the report and printer tests: the expected report bytes kept in
// fixtures/, a scratch folder that is removed again when the test ends, and the bytes waiting
// in a pipe.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace TestSupport {

// ReadFixture("after-f1.txt") gives the exact bytes of tests/report/fixtures/after-f1.txt,
// CR LF line ends included.
inline std::string ReadFixture(std::string_view name) {
  const std::filesystem::path path =
      std::filesystem::path(HEARTHLEDGER_REPORT_FIXTURES) / std::string(name);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole content of a file, "" if it cannot be read.
inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes waiting in a pipe whose read end is non-blocking, read without waiting: "" when
// none are there.
inline std::string Drain(int reader) {
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
  return got;
}

// A fresh, empty folder under parent (the system's temporary folder unless given), named stem
// and six random characters, removed with all it holds when the value goes away.
class ScratchFolder {
 public:
  explicit ScratchFolder(
      std::string_view stem = "hearthledger-report",
      const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    std::string pattern = (parent / (std::string(stem) + "-XXXXXX")).string();
    Path = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    EXPECT_FALSE(Path.empty()) << "mkdtemp failed";
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path operator/(std::string_view name) const { return Path / name; }

  std::filesystem::path Path;
};

}  // namespace TestSupport
