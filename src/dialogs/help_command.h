#pragma once
#include <functional>
#include <string>

#include "platform/desktop.h"
#include "platform/documents.h"
#include "platform/program_file.h"
#include "platform/timer.h"
#include "platform/user.h"

namespace hidaway {

namespace texts {
// The title the help file gives its viewer window.
inline constexpr const char* kHelpWindowTitle = "Hidaway v1.2.4";
// Compiled HTML help: the only help format current Windows still opens by itself.
inline constexpr const char* kHelpFile = "Hidaway.chm";
inline constexpr const char* kUnableToOpenHelp = "Unable to Open Help File";
}  // namespace texts

// Help > "&Help" and F1: shows the help viewer, opening the help file when it is not showing.
class HelpCommand {
 public:
  // How long the command waits for the viewer's window after opening the file, and how long it
  // sleeps between looks when no message arrives.
  static constexpr int kWaitMilliseconds = 10000;
  static constexpr int kPollMilliseconds = 50;

  struct Ports {
    Desktop& desktop;
    Documents& documents;
    User& user;
    Clock& clock;
    const ProgramFile& program;
  };

  // `helpWindowHandle` is the main window's HelpWindowHandle, which quitting closes; `ending`
  // tells whether the program has been ended while the command let messages run.
  HelpCommand(const Ports& ports, WindowHandle& helpWindowHandle, std::function<bool()> ending);

  void mnuRHelp_Click();

  // The first top-level window, in stacking order, titled exactly like the help viewer; 0 when
  // there is none.
  WindowHandle FindHelpWindow();

 private:
  std::string ProgramFolder() const;

  Ports ports_;
  WindowHandle& helpWindowHandle_;
  std::function<bool()> ending_;
  bool waiting_ = false;  // for the viewer's window, letting messages run
};

}  // namespace hidaway
