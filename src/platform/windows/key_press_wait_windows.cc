#include <windows.h>

#include <string>

#include "console.h"
#include "key_press_wait.h"

namespace {

constexpr char kPrompt[] = "Press any key to continue . . . ";

// A key that counts as the press: not Shift, Ctrl or Alt alone, as with pause.
bool isKeyPress(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
  WORD key = record.Event.KeyEvent.wVirtualKeyCode;
  return key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU && key != VK_CAPITAL;
}

}  // namespace

void waitForKeyPress() {
  // Both must be a console: _isatty() is also true for the NUL device.
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD inputMode = 0, outputMode = 0;
  if (!GetConsoleMode(input, &inputMode) || !GetConsoleMode(output, &outputMode)) return;

  std::string ignored;
  if (!writeStandardOutput(kPrompt, &ignored)) return;
  // One key, no echo, no Enter; Ctrl-C is then a key like any other.
  SetConsoleMode(input, inputMode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                                        ENABLE_PROCESSED_INPUT));
  INPUT_RECORD record;
  DWORD read = 0;
  while (ReadConsoleInputW(input, &record, 1, &read) && (read == 0 || !isKeyPress(record))) {
  }
  // The rest of what was typed must not reach the command prompt.
  FlushConsoleInputBuffer(input);
  SetConsoleMode(input, inputMode);
  static_cast<void>(writeStandardOutput("\n", &ignored));
}
