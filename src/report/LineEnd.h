// kLineEnd: what ends every line of a report the printer gets, whether it goes to a device
// line by line or to the print spooler as one job.
#pragma once

#include <string_view>

namespace Report {

// CR LF.
inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace Report
