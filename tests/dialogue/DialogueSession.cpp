// The scripted runs of the dialogue that its tests are built on.
#include "dialogue/DialogueSession.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "dialogue/KeyLoop.h"
#include "support/ScreenDump.h"

namespace TestSupport {

namespace {

std::string MakeTemporaryFile() {
  std::string path = "/tmp/hearthledger-printer-XXXXXX";
  // mkstemp fills in the X's of path in place and creates the file, so the string returned holds
  // the real name. The descriptor is closed at once because the printer output and Printed use the
  // file by name.
  const int fd = mkstemp(path.data());
  if (fd >= 0) close(fd);
  return path;
}

// The continue prompt leaves the cursor at work (35,5), screen (41,11).
bool JustAfterPrompt(const Console::Screen& screen) {
  // The text alone would not do, because it stays on the screen through later Shows. The cursor
  // marks the moment of writing: 30 characters from column 11 leave it at 41.
  return screen.Column == 41 && screen.Row == 11 &&
         ScreenText(screen, 11, 11, 30) == "Enter Function Key to Continue";
}

}  // namespace

void WatchedConsole::Then(std::function<void()> step) {
  // Keys taken plus keys left is the number scripted so far, so the position comes out the same
  // whether the step is queued before Run or by another step during it.
  Steps.emplace_back(Taken + Script.KeysLeft(), std::move(step));
}

bool WatchedConsole::WaitKey(Console::Key& key) {
  while (NextStep < Steps.size() && Steps[NextStep].first == Taken) Steps[NextStep++].second();
  // Keys from MoreKeys are not added to Taken, which must count scripted keys alone or the
  // positions in Steps would no longer match. A pressed break key goes to the script instead.
  if (Script.KeysLeft() == 0 && !Script.BreakPressed() && MoreKeys && MoreKeys(key)) return true;
  const bool got = Script.WaitKey(key);
  if (got) ++Taken;
  return got;
}

bool WatchedConsole::Show(const Console::Screen& screen) {
  ++Shows;
  if (JustAfterPrompt(screen)) ++PromptShows;
  if (OnShow) OnShow(screen);
  Script.Show(screen);
  // The screen is counted, watched and passed to the script even when failure is reported. Shows
  // is at least 1 here, so a FailShow of 0 never matches.
  return Shows != FailShow;
}

// Members are initialized in the order the class declares them, so PrinterPath is settled before
// Printer is built from it. The argument itself may be empty and must not be used there.
DialogueSession::DialogueSession(std::string printerPath)
    : PrinterPath(printerPath.empty() ? MakeTemporaryFile() : printerPath),
      OwnsPrinterFile(printerPath.empty()),
      Printer(PrinterPath) {}

DialogueSession::~DialogueSession() {
  if (OwnsPrinterFile) unlink(PrinterPath.c_str());
}

DialogueSession::End DialogueSession::Run() {
  try {
    // If an exception ends the run, this assignment does not happen and ExitCode keeps its earlier
    // value, -1 at first.
    ExitCode = Dialogue::Run(Console, Printer, State);
    return End::Closed;
  } catch (const Console::ScriptExhausted&) {
    return End::KeysRanOut;
  } catch (const Console::BreakExit&) {
    return End::Break;
  }
}

std::string DialogueSession::Work(int column, int row, int length) const {
  return ScreenText(Console.Grid, column + 6, row + 6, length);
}

int DialogueSession::WorkAttribute(int column, int row, int length) const {
  return UniformAttribute(Console.Grid, column + 6, row + 6, length);
}

std::string DialogueSession::Screen(int column, int row, int length) const {
  return ScreenText(Console.Grid, column, row, length);
}

std::string DialogueSession::Dump() const { return DumpScreen(Console.Grid); }

// The file is opened anew at each call, in binary so that the report's CR LF pairs survive. A file
// that cannot be opened reads as "".
std::string DialogueSession::Printed() const {
  std::ifstream in(PrinterPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ReadGolden(std::string_view name) {
  std::ifstream in(std::string(HEARTHLEDGER_GOLDEN_DIR) + "/" + std::string(name),
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteGolden(std::string_view name, const std::string& text) {
  std::ofstream out(std::string(HEARTHLEDGER_GOLDEN_DIR) + "/" + std::string(name),
                    std::ios::binary);
  out << text;
}

// Only the variable's presence counts: setting it to an empty value or to 0 turns updating on as
// well.
bool UpdatingGoldens() { return getenv("HEARTHLEDGER_UPDATE_GOLDEN") != nullptr; }

}  // namespace TestSupport
