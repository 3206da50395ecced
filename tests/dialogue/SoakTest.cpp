// Random key streams through the whole dialogue: whatever is typed, the program keeps its
// banner and hints, never crashes, and ends with the closing screen and exit code 0 once the
// waiting fields are filled and Esc is pressed.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dialogue/DialogueSession.h"
#include "support/ScreenDump.h"

namespace {

using TestSupport::DialogueSession;

constexpr int kStreams = 10000;
constexpr int kKeysPerStream = 200;
// More tail lines than any stream can need: a line of up to 126 ignored characters is ended
// by the first, and each further one fills at least one field.
constexpr int kTailLineLimit = 100;

// Keys a user may press anywhere, Ctrl-C and Esc excepted.
std::vector<Console::Key> KeyPool() {
  std::vector<Console::Key> pool;
  const std::string typed = "0123456789abcdefxyzADEZ+-.e$ \r\b\x04\x06";
  for (char ch : typed) pool.push_back({static_cast<std::uint8_t>(ch), 0});
  for (std::uint8_t scan = Console::kScanF1; scan <= Console::kScanF10; ++scan)
    pool.push_back({0, scan});
  for (std::uint8_t scan : {Console::kScanF11, Console::kScanF12, Console::kScanUp,
                            Console::kScanLeft, Console::kScanRight, Console::kScanDown}) {
    pool.push_back({0, scan});
  }
  return pool;
}

// The rows the dialogue never writes until the closing screen: the banner and the hints.
bool FrameIntact(const Console::Screen& screen, const Console::Screen& title) {
  const std::size_t bannerBytes = 5 * sizeof screen.Cells[0];
  return std::memcmp(&screen.Cells[0], &title.Cells[0], bannerBytes) == 0 &&
         screen.Cells[24] == title.Cells[24];
}

TEST(Soak, RandomKeyStreamsEndWithTheClosingScreen) {
  DialogueSession titleOnly("/dev/null");
  ASSERT_EQ(titleOnly.Run(), DialogueSession::End::KeysRanOut);
  const Console::Screen title = titleOnly.Console.Grid;
  DialogueSession escOnly("/dev/null");
  escOnly.Type("\x1b");
  ASSERT_EQ(escOnly.Run(), DialogueSession::End::Closed);
  const std::string closing = escOnly.Dump();

  const std::vector<Console::Key> pool = KeyPool();
  std::mt19937 random(20240917);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);

  for (int stream = 0; stream < kStreams; ++stream) {
    DialogueSession s("/dev/null");
    for (int i = 0; i < kKeysPerStream; ++i) s.Press(pool[pick(random)]);

    // Once the stream is used up: a line of "1 1 1" while a calculation waits in a field,
    // Esc when the key loop waits.
    std::string tail;
    int tailLines = 0;
    bool escSent = false;
    s.Device.MoreKeys = [&](Console::Key& key) {
      if (tail.empty()) {
        if (s.State.Mode == Dialogue::Quantity::None) {
          if (escSent) return false;
          escSent = true;
          key = {Console::kEsc, 0};
          return true;
        }
        if (++tailLines > kTailLineLimit) return false;
        tail = "1 1 1\r";
      }
      key = {static_cast<std::uint8_t>(tail.front()), 0};
      tail.erase(0, 1);
      return true;
    };
    // From the first screen with the whole frame until the closing screen, every screen
    // shown keeps the frame.
    bool frameDrawn = false, closingStarted = false, frameLost = false;
    s.Device.OnShow = [&](const Console::Screen& screen) {
      if (closingStarted) return;
      const bool intact = FrameIntact(screen, title);
      if (!frameDrawn) {
        frameDrawn = intact;
      } else if (TestSupport::ScreenText(screen, 15, 8, 6) == "Thanks") {
        closingStarted = true;
      } else if (!intact) {
        frameLost = true;
      }
    };

    const DialogueSession::End end = s.Run();
    ASSERT_EQ(end, DialogueSession::End::Closed) << "stream " << stream;
    ASSERT_EQ(s.ExitCode, 0) << "stream " << stream;
    ASSERT_TRUE(frameDrawn && closingStarted) << "stream " << stream;
    ASSERT_FALSE(frameLost) << "stream " << stream;
    ASSERT_EQ(s.Dump(), closing) << "stream " << stream;
  }
}

}  // namespace
