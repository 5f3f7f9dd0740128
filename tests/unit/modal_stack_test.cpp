// The bookkeeping of the program's modal dialogs: what each one disables and gives back.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "dialogs/modal_stack.h"

namespace hidaway {
namespace {

constexpr WindowHandle kMain = 0x100, kTitle = 0x200, kBrowser = 0x300, kAbout = 0x400;

// The program's windows and whether each is enabled, changed only as the stack says.
struct Windows {
  std::map<WindowHandle, bool> enabled{{kMain, true}, {kTitle, true}, {kBrowser, true}, {kAbout, true}};
  ModalStack stack;

  // A dialog opens over the main window and every dialog open now, as the program opens them.
  void Open(WindowHandle dialog) {
    std::vector<ModalStack::Below> below{{kMain, enabled[kMain]}};
    for (WindowHandle d : stack.Dialogs()) below.push_back({d, enabled[d]});
    for (WindowHandle w : stack.Open(dialog, below)) {
      EXPECT_TRUE(enabled[w]) << "only an enabled window is disabled";
      enabled[w] = false;
    }
  }
  void Close(WindowHandle dialog) {
    for (WindowHandle w : stack.Close(dialog)) {
      EXPECT_FALSE(enabled[w]) << "only a disabled window is enabled";
      enabled[w] = true;
    }
  }
};

TEST(ModalStack, NestedDialogsGiveBackExactlyWhatTheyTookInEitherOrderOfClosing) {
  // The title dialog, the browser over it, then the About box from the tray over both.
  Windows w;
  w.Open(kTitle);
  w.Open(kBrowser);
  w.Open(kAbout);
  EXPECT_EQ(w.stack.Top().window, kAbout);
  EXPECT_FALSE(w.enabled[kMain] || w.enabled[kTitle] || w.enabled[kBrowser]);

  w.Close(kAbout);
  EXPECT_TRUE(w.enabled[kBrowser]);
  EXPECT_FALSE(w.enabled[kMain]) << "the title dialog and the browser still hold it";
  EXPECT_FALSE(w.enabled[kTitle]) << "the browser still holds it";

  // The title dialog goes first (the program ends it), the browser stays open.
  w.Close(kTitle);
  EXPECT_FALSE(w.enabled[kMain]) << "the browser still holds the main window";
  EXPECT_EQ(w.stack.Dialogs(), std::vector<WindowHandle>{kBrowser});
  w.Close(kBrowser);
  EXPECT_TRUE(w.enabled[kMain]);
  EXPECT_TRUE(w.stack.Empty());

  // Closing twice, or what never opened, changes nothing.
  w.Close(kBrowser);
  w.Close(kAbout);
  EXPECT_TRUE(w.enabled[kMain]);
}

TEST(ModalStack, AWindowThatWasDisabledBeforeStaysDisabled) {
  Windows w;
  w.enabled[kMain] = false;  // disabled by someone else before any dialog opened
  w.Open(kAbout);
  w.Close(kAbout);
  EXPECT_FALSE(w.enabled[kMain]);

  // A dialog opened twice is one dialog.
  w.enabled[kMain] = true;
  w.Open(kTitle);
  w.Open(kTitle);
  EXPECT_EQ(w.stack.Dialogs().size(), 1u);
  w.Close(kTitle);
  EXPECT_TRUE(w.enabled[kMain]);
}

TEST(ModalStack, AMessageBoxCountsAsOpenAndIsInFrontWhileItIsUp) {
  Windows w;
  w.Open(kTitle);
  w.stack.OpenBox(kTitle);
  EXPECT_TRUE(w.stack.Top().box);
  EXPECT_EQ(w.stack.Top().window, kTitle) << "the box is found through its owner";
  EXPECT_EQ(w.stack.Dialogs(), std::vector<WindowHandle>{kTitle}) << "a box is not a dialog";
  w.stack.CloseBox(kTitle);
  EXPECT_FALSE(w.stack.Top().box);

  w.Close(kTitle);
  w.stack.OpenBox(kMain);  // a question of the main window's
  EXPECT_FALSE(w.stack.Empty());
  w.stack.CloseBox(kMain);
  EXPECT_TRUE(w.stack.Empty());
  EXPECT_TRUE(w.enabled[kMain]);
}

}  // namespace
}  // namespace hidaway
