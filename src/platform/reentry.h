#pragma once

namespace hidaway {

// A command that lets pending messages run (a dialog, a message box, a wait) may be asked for
// again meanwhile, by a second click or key. Held for the length of the command, this keeps it
// from running inside itself:
//   Reentry once(running_);
//   if (!once) return;
class Reentry {
 public:
  explicit Reentry(bool& running) : running_(running), entered_(!running) {
    if (entered_) running_ = true;
  }
  ~Reentry() {
    if (entered_) running_ = false;
  }
  Reentry(const Reentry&) = delete;
  Reentry& operator=(const Reentry&) = delete;
  explicit operator bool() const { return entered_; }

 private:
  bool& running_;
  bool entered_;
};

}  // namespace hidaway
