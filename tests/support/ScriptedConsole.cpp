// The scripted device of the tests: keys are taken from a list in order, the break key is a
// mark in that list, and a wait with no key left throws instead of hanging.
#include "support/ScriptedConsole.h"

namespace Console {

void ScriptedConsole::Type(std::string_view bytes) {
  for (const char ch : bytes) Keys.push_back(Key{static_cast<std::uint8_t>(ch), 0});
}

void ScriptedConsole::Press(Key key) { Keys.push_back(key); }

// Type("ab"); PressBreak(); Type("c"): WaitKey gives 'a' and 'b', then false; BreakPressed()
// turns true as 'b' is taken. Only the first break counts.
void ScriptedConsole::PressBreak() {
  if (Broken || BreakAfter >= 0) return;
  if (Keys.empty()) {
    Broken = true;
  } else {
    BreakAfter = static_cast<long>(Keys.size());
  }
}

bool ScriptedConsole::WaitKey(Key& key) {
  if (Broken) return false;
  if (Keys.empty()) throw ScriptExhausted();
  key = Keys.front();
  Keys.pop_front();
  if (BreakAfter > 0 && --BreakAfter == 0) {
    BreakAfter = -1;
    Broken = true;
  }
  return true;
}

bool ScriptedConsole::KeyReady() { return !Broken && !Keys.empty(); }

bool ScriptedConsole::BreakPressed() { return Broken; }

// The keys before a pending break go too, so the break is next.
void ScriptedConsole::DiscardKeys() {
  Keys.clear();
  if (BreakAfter >= 0) {
    BreakAfter = -1;
    Broken = true;
  }
}

bool ScriptedConsole::Show(const Screen&) {
  ++ShowCount;
  return true;
}

}  // namespace Console
