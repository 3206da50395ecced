// Device: where the console's keys come from and where its screen is shown. The real terminal
// and the scripted console of the tests are the two devices.
#pragma once

#include "console/Keys.h"
#include "console/Screen.h"

namespace Console {

class Device {
 public:
  virtual ~Device() = default;

  // Waits for a key, or for the break key. Returns false, without a key, when the break key
  // was pressed (BreakPressed() is then true).
  virtual bool WaitKey(Key& key) = 0;
  // Never waits: true if a key can be had at once.
  virtual bool KeyReady() = 0;
  // True once the break key has been pressed (it stays true).
  virtual bool BreakPressed() = 0;
  // Throws away every key that is waiting.
  virtual void DiscardKeys() = 0;
  // Brings what the device shows up to date with the screen, cursor and bells included, and
  // returns once it is shown. False if the device could not take it.
  virtual bool Show(const Screen& screen) = 0;
  // Something other than Show has written on the device (a report sent to the terminal the
  // program runs on): the next Show paints the whole screen, not only what changed. A device
  // that only ever shows what Show gives has nothing to do.
  virtual void RepaintAll() {}
};

}  // namespace Console
