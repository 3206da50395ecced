// The setting that says where "LPT1" goes, read from the environment and told apart.
#include "report/PrinterChoice.h"

#include <cstdlib>

namespace Report {

std::string PrinterSetting() {
  const char* configured = std::getenv("HEARTHLEDGER_LPT1");
  return configured != nullptr ? configured : "";
}

PrinterChoice ChoosePrinter(std::string_view setting) {
  if (setting.empty()) return {PrinterKind::FirstFound, ""};
  if (setting.starts_with(kQueuePrefix)) {
    return {PrinterKind::Queue, std::string(setting.substr(kQueuePrefix.size()))};
  }
  return {PrinterKind::Path, std::string(setting)};
}

}  // namespace Report
