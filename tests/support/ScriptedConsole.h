// ScriptedConsole: a Device for tests. Keys come from a list, the screen is whatever the
// console model holds, and running out of keys is an error rather than a hang.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>

#include "console/Device.h"

namespace Console {

// Thrown by WaitKey when the script has no key left: a test that expected more input.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

class ScriptedConsole final : public Device {
 public:
  // Keys to deliver, in order. Type("100\r") adds one key per byte; Press(kF1) adds F1.
  void Type(std::string_view bytes);
  void Press(Key key);
  // After the keys given so far, the break key is pressed.
  void PressBreak();

  bool WaitKey(Key& key) override;
  bool KeyReady() override;
  bool BreakPressed() override;
  void DiscardKeys() override;
  bool Show(const Screen& screen) override;

  // How many times the console handed its screen over: each write statement, the "^C" of
  // the break key, and each cursor shown before a key wait.
  int Shows() const { return ShowCount; }
  std::size_t KeysLeft() const { return Keys.size(); }

 private:
  std::deque<Key> Keys;
  long BreakAfter = -1;  // break once this many more keys have been taken; -1: never
  bool Broken = false;
  int ShowCount = 0;
};

}  // namespace Console
