// Any 10 bytes as a Float80 (also the encodings no operation produces), any width and number
// of places from 0 to 40: FormatFixed must not crash and its text must have a sane length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arithmetic/FormatFixed.h"

namespace {

// The longest text: a sign, the 4933 integer digits of the largest Float80, a point and the
// places; the scientific layout is shorter.
constexpr std::size_t kLongestIntegerPart = 1 + 4933;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 11) return 0;
  Arithmetic::Float80Bytes bytes;
  std::memcpy(bytes.data(), data, bytes.size());
  const Arithmetic::Float80 x = Arithmetic::JoinFloat80(Arithmetic::FieldsOfBytes(bytes));
  const int width = data[10] % 41;
  const int decimals = size > 11 ? data[11] % 41 : 2;
  const std::string text = Arithmetic::FormatFixed(x, width, decimals);
  if (text.empty() || text.size() < static_cast<std::size_t>(width)) std::abort();
  if (text.size() > kLongestIntegerPart + 1 + static_cast<std::size_t>(decimals)) std::abort();
  return 0;
}
