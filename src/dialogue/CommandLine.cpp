// The command line's options, quantities and texts, and the delivery of a reply.
#include "dialogue/CommandLine.h"

#include <getopt.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "dialogue/OneShot.h"
#include "dialogue/Quantity.h"

namespace Dialogue {

namespace {

// getopt_long's codes for the options without a short form.
constexpr int kVersionOption = 256;
constexpr int kReportOption = 257;

constexpr std::array<option, 4> kOptions = {{
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersionOption},
    {"report", no_argument, nullptr, kReportOption},
    {nullptr, 0, nullptr, 0},
}};

// "+": options stop at the first operand, so "payment -100000 7.5 30" reads -100000 as a
// value; a leading ':' is not needed, since no option takes an argument.
constexpr const char* kShortOptions = "+h";

// Placeholder(Quantity::LoanAmount) gives "LOAN": the quantity's word in capitals, as the
// help names the values.
std::string Placeholder(Quantity q) {
  std::string name(Describe(q).Word);
  for (char& ch : name) ch = static_cast<char>(ch - 'a' + 'A');
  return name;
}

// "LOAN RATE YEARS" for the payment: the values a quantity is determined from, in order.
std::string GivenValues(Quantity determined) {
  std::string names;
  for (const Quantity q : kFourQuantities) {
    if (q == determined) continue;
    if (!names.empty()) names += ' ';
    names += Placeholder(q);
  }
  return names;
}

Reply UsageError(std::string_view reason) {
  return {kUsageError, "", Complaint(reason) + UsageLine()};
}

// The quantity the word names: "rate" gives Quantity::AnnualRate, anything else None.
Quantity Named(std::string_view word) {
  for (const Quantity q : kFourQuantities) {
    if (Describe(q).Word == word) return q;
  }
  return Quantity::None;
}

// The option getopt_long refused, as typed: "--colour" or "-x".
std::string RefusedOption(char* const argv[]) {
  const std::string_view typed = argv[optind - 1];
  if (typed.starts_with("--") || optopt == 0) return std::string(typed);
  return std::string("-") + static_cast<char>(optopt);
}

}  // namespace

std::string UsageLine() {
  std::string words;
  for (const Quantity q : kFourQuantities) {
    if (!words.empty()) words += '|';
    words += Describe(q).Word;
  }
  return "Usage: hearthledger [--report] " + words + " VALUE VALUE VALUE\n";
}

std::string HelpText() {
  std::string text = "Usage: hearthledger\n";
  for (const Quantity q : kFourQuantities) {
    text += "       hearthledger [--report] " + std::string(Describe(q).Word) + " " +
            GivenValues(q) + "\n";
  }
  text +=
      "       hearthledger --help | --version\n"
      "\n"
      "An exact calculator for fixed-rate home loans repaid by equal monthly payments.\n"
      "Without arguments it runs on the whole terminal: F1 to F4 choose the quantity to\n"
      "determine, F10 prints the summary, Esc ends.\n"
      "\n"
      "With a quantity and three values it prints that quantity as the screen shows it.\n"
      "PAYMENT (monthly) and LOAN are amounts, RATE is percent per year, YEARS the term.\n"
      "Each value is read as a field reads it: 100000, 7.5, -5, .5, 1e5, 25e-1; no\n"
      "thousands separators, currency or percent signs. Options come before the quantity.\n"
      "\n"
      "Options:\n"
      "  --report     print the 33-line summary, as the printer gets it, instead of the value\n"
      "  -h, --help   show this help and end\n"
      "  --version    show the version and end\n"
      "\n"
      "Exit status: 0 answered, 1 the calculation cannot be done, 2 wrong arguments or a\n"
      "value that is not a number.\n";
  return text;
}

std::optional<Reply> RunCommandLine(int argc, char* const argv[]) {
  optind = 0;  // parse from the start, as if for the first time
  opterr = 0;  // the refusals are worded here
  bool report = false;
  for (;;) {
    const int code = getopt_long(argc, argv, kShortOptions, kOptions.data(), nullptr);
    if (code == -1) break;
    switch (code) {
      case 'h': return Reply{kAnswered, HelpText(), ""};
      case kVersionOption: return Reply{kAnswered, "hearthledger " HEARTHLEDGER_VERSION "\n", ""};
      case kReportOption: report = true; break;
      default: return UsageError("invalid option '" + RefusedOption(argv) + "'");
    }
  }

  const int operands = argc - optind;
  if (operands == 0) {
    if (report) return UsageError("--report needs a quantity and its three values");
    return std::nullopt;
  }
  const std::string_view word = argv[optind];
  const Quantity determined = Named(word);
  if (determined == Quantity::None) {
    return UsageError("unknown quantity '" + std::string(word) + "'");
  }
  if (operands != 4) {
    return UsageError(std::string(word) + " takes three values: " + GivenValues(determined));
  }
  return Answer(determined, {argv[optind + 1], argv[optind + 2], argv[optind + 3]}, report);
}

int Deliver(const Reply& reply) {
  std::fwrite(reply.Out.data(), 1, reply.Out.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const std::string why = std::strerror(errno);
    std::fputs(Complaint("cannot write the answer: " + why).c_str(), stderr);
    return kNotWritten;
  }
  std::fputs(reply.Err.c_str(), stderr);
  return reply.ExitCode;
}

}  // namespace Dialogue
