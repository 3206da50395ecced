// ColourSequence: finds, in the bytes a program sent to its terminal, a select-graphic-rendition
// sequence that names a colour, for the tests that no colour is sent where none is wanted.
#pragma once

#include <string>
#include <string_view>

namespace TestSupport {

// The first SGR sequence (ESC [ ... m) with a colour parameter (30-49, the 8 colours, the
// default colours and the 256-colour and direct forms; 90-107, the bright ones), or "" if
// there is none: ColourSequence("\x1b[0;7mA\x1b[0;30;47m") gives "\x1b[0;30;47m".
inline std::string ColourSequence(std::string_view bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos;
       at = bytes.find("\x1b[", at + 2)) {
    std::size_t end = at + 2;
    while (end < bytes.size() &&
           ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';' || bytes[end] == ':')) {
      ++end;
    }
    if (end >= bytes.size() || bytes[end] != 'm') continue;
    const std::string_view parameters = bytes.substr(at + 2, end - at - 2);
    std::size_t start = 0;
    while (start <= parameters.size()) {
      std::size_t stop = parameters.find_first_of(";:", start);
      if (stop == std::string_view::npos) stop = parameters.size();
      int value = 0;
      for (std::size_t i = start; i < stop; ++i) value = value * 10 + (parameters[i] - '0');
      if (stop > start && ((value >= 30 && value <= 49) || (value >= 90 && value <= 107))) {
        return std::string(bytes.substr(at, end - at + 1));
      }
      start = stop + 1;
    }
  }
  return "";
}

}  // namespace TestSupport
