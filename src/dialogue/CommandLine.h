// The command line: --help, --version, the one-shot answers and the usage errors. Without
// arguments none of it runs: the full-screen dialogue does.
#pragma once

#include <optional>
#include <string>

#include "dialogue/Reply.h"

namespace Dialogue {

// What the arguments ask for, in getopt_long's conventions, with the options before the
// quantity (after it, "-5" is a value): {"hearthledger", "--version"} gives
// {0, "hearthledger 1.0.0\n", ""}; {"hearthledger", "payment", "100000", "7.5", "30"} gives
// {0, "699.21\n", ""}; an unknown option, an unknown quantity or a wrong number of values
// gives exit code 2, the reason and the usage line on standard error. No arguments at all
// (or "--" alone) give no reply: the dialogue runs.
std::optional<Reply> RunCommandLine(int argc, char* const argv[]);

// The text of --help: the forms of the command, what the values are, the options and the
// exit codes.
std::string HelpText();

// "Usage: hearthledger [--report] payment|loan|rate|years VALUE VALUE VALUE", and a line end.
std::string UsageLine();

// Writes the reply's texts to standard output and standard error and gives its exit code;
// an answer that cannot be written out is told on standard error and gives exit code 1.
int Deliver(const Reply& reply);

}  // namespace Dialogue
