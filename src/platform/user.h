#pragma once
#include <string>

namespace hidaway {

// Message box styles and answers, with the values of the window system.
enum MessageBoxStyle : unsigned {
  kMbOk = 0x0,
  kMbYesNo = 0x4,
  kMbIconStop = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconExclamation = 0x30,
  kMbIconInformation = 0x40,
  kMbDefButton2 = 0x100,
};
enum MessageBoxAnswer : int { kIdOk = 1, kIdYes = 6, kIdNo = 7 };

// The person at the screen: modal message boxes, and letting pending messages run.
class User {
 public:
  virtual ~User() = default;
  virtual int MessageBox(const std::string& text, const std::string& title, unsigned style) = 0;
  // Process every message that is waiting (timer ticks included), then return.
  virtual void DoEvents() = 0;
  // Waits at most `milliseconds` for a message to arrive, then processes every message that is
  // waiting: a loop that polls for something does not spin the processor meanwhile.
  virtual void WaitForEvents(int milliseconds) {
    (void)milliseconds;
    DoEvents();
  }
  // Whether one of the program's dialogs or message boxes is open (the user has to finish it
  // first), and bringing that one to the front.
  virtual bool DialogOpen() { return false; }
  virtual void DialogToFront() {}
};

// While one of the program's dialogs or boxes is open, a command that would open another window
// over it brings that one to the front instead: true when it did.
inline bool DialogInFront(User& user) {
  if (!user.DialogOpen()) return false;
  user.DialogToFront();
  return true;
}

}  // namespace hidaway
