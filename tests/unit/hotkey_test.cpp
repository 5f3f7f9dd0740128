// The hotkey that opens the Activation popup: its text in the settings, registering it at start-up
// and from Options, and what it opens.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "fakes/fakes.h"
#include "settings/hotkey_text.h"
#include "settings_fixture.h"

namespace hidaway {
namespace {

constexpr const char* kSettings = "HKCU\\Software\\Orlanby\\Hidaway";
constexpr unsigned kCtrl = Hotkey::kCtrl, kAlt = Hotkey::kAlt, kShift = Hotkey::kShift;

TEST(HotkeyText, ReadsAndWritesModifiersAndAKeyJoinedByPlus) {
  struct Case {
    const char* text;
    std::optional<Hotkey> hotkey;
    const char* written;  // as the settings store it again
  };
  const Case cases[] = {
      {"Ctrl+Alt+H", Hotkey{kCtrl | kAlt, 'H'}, "Ctrl+Alt+H"},
      {"alt+CTRL+h", Hotkey{kCtrl | kAlt, 'H'}, "Ctrl+Alt+H"},
      {"Shift+0", Hotkey{kShift, '0'}, "Shift+0"},
      {"Ctrl+Shift+F1", Hotkey{kCtrl | kShift, 0x70}, "Ctrl+Shift+F1"},
      {"Alt+F11", Hotkey{kAlt, 0x7A}, "Alt+F11"},
      {"Alt+F13", Hotkey{kAlt, 0x7C}, "Alt+F13"},
      {"Ctrl+F24", Hotkey{kCtrl, 0x87}, "Ctrl+F24"},
      {"", Hotkey{}, ""},
      // Not combinations the program takes.
      {"H", std::nullopt, ""},            // a key alone
      {"Ctrl+F12", std::nullopt, ""},     // kept for debuggers
      {"Ctrl+F25", std::nullopt, ""},
      {"Ctrl+F0", std::nullopt, ""},
      {"Ctrl+F01", std::nullopt, ""},
      {"Ctrl+Ctrl+H", std::nullopt, ""},
      {"Win+H", std::nullopt, ""},
      {"Ctrl+", std::nullopt, ""},
      {"Ctrl+Alt", std::nullopt, ""},
      {"Ctrl+Space", std::nullopt, ""},
      {"Ctrl+HH", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseHotkey(c.text), c.hotkey) << c.text;
    if (c.hotkey) EXPECT_EQ(HotkeyText(*c.hotkey), c.written) << c.text;
  }
}

class HotkeySettingsTest : public ::testing::Test {
 protected:
  HotkeySettingsTest() { p.registry.PutString(kSettings, "AutoLoadAsked", "1"); }
  testing::SettingsRun& Start() {
    run = std::make_unique<testing::SettingsRun>(p);
    run->LoadRegEdit();
    return *run;
  }
  std::string Stored(const char* name) {
    const auto* v = p.registry.Get(kSettings, name);
    return v ? std::string(v->data.begin(), v->data.end()) : "<missing>";
  }
  // Options, with this hotkey set by the user and Ok.
  void OptionsOk(const Hotkey& hotkey) {
    p.optionsView.user = [hotkey](OptionsEvents& e) {
      e.Hotkey_Change(hotkey);
      e.cmdOk_Click();
    };
    run->mnuOptions_Click();
  }

  fakes::FakePorts p;
  std::unique_ptr<testing::SettingsRun> run;
};

TEST_F(HotkeySettingsTest, TheStoredHotkeyIsRegisteredOnceAndSaveAndUndoLeaveItAlone) {
  p.registry.PutString(kSettings, "Hotkey", "Ctrl+Alt+H");
  testing::SettingsRun& s = Start();
  EXPECT_EQ(p.hotkeys.registered, (Hotkey{kCtrl | kAlt, 'H'}));
  EXPECT_EQ(s.settings().CurrentHotkey(), (Hotkey{kCtrl | kAlt, 'H'}));
  s.settings().SaveRegEdit();
  s.LoadRegEdit();  // Undo
  EXPECT_EQ(p.hotkeys.registrations, 1);
  EXPECT_EQ(Stored("Hotkey"), "Ctrl+Alt+H");
  EXPECT_TRUE(p.user.boxes.empty());
}

TEST_F(HotkeySettingsTest, AValueThatCannotBeReadCountsAsNone) {
  for (auto put : {+[](fakes::FakeRegistry& r) { r.PutDword(kSettings, "Hotkey", 72); },
                   +[](fakes::FakeRegistry& r) { r.PutString(kSettings, "Hotkey", "Ctrl+Q+W"); },
                   +[](fakes::FakeRegistry& r) { r.PutString(kSettings, "Hotkey", ""); }}) {
    put(p.registry);
    Start();
    EXPECT_EQ(p.hotkeys.registrations, 0);
    EXPECT_TRUE(run->settings().CurrentHotkey().None());
    EXPECT_TRUE(p.user.boxes.empty());
  }
}

TEST_F(HotkeySettingsTest, AHotkeyTakenAtStartUpIsReportedOnceUntilItWorksAgain) {
  p.registry.PutString(kSettings, "Hotkey", "Ctrl+Alt+H");
  p.hotkeys.takenElsewhere = {Hotkey{kCtrl | kAlt, 'H'}};
  Start();
  ASSERT_EQ(p.user.boxes.size(), 1u);
  EXPECT_EQ(p.user.boxes[0].text,
            "The hotkey Ctrl+Alt+H could not be registered: another program already uses it.");
  EXPECT_TRUE(run->settings().CurrentHotkey().None());
  EXPECT_EQ(Stored("HotkeyReported"), "Ctrl+Alt+H");
  EXPECT_EQ(Stored("Hotkey"), "Ctrl+Alt+H") << "the user's choice stays for the next start";

  Start();
  EXPECT_EQ(p.user.boxes.size(), 1u) << "not at every start";

  p.hotkeys.takenElsewhere.clear();
  Start();
  EXPECT_EQ(p.hotkeys.registered, (Hotkey{kCtrl | kAlt, 'H'}));
  EXPECT_EQ(Stored("HotkeyReported"), "<missing>") << "taken again later, it is said again";
}

TEST_F(HotkeySettingsTest, OptionsOkRegistersAndStoresANewHotkeyRefusesATakenOneAndNoneClearsIt) {
  p.registry.PutString(kSettings, "Hotkey", "Ctrl+Alt+H");
  Start();
  OptionsOk(Hotkey{kCtrl | kShift, 'J'});
  EXPECT_EQ(p.hotkeys.registered, (Hotkey{kCtrl | kShift, 'J'}));
  EXPECT_EQ(Stored("Hotkey"), "Ctrl+Shift+J");

  // Another program holds the next one: said, and the one that works stays.
  p.hotkeys.takenElsewhere = {Hotkey{kAlt, 0x7C}};
  OptionsOk(Hotkey{kAlt, 0x7C});
  ASSERT_EQ(p.user.boxes.size(), 1u);
  EXPECT_EQ(p.user.boxes[0].text,
            "The hotkey Alt+F13 could not be registered: another program already uses it.\n"
            "Hidaway keeps Ctrl+Shift+J.");
  EXPECT_EQ(p.hotkeys.registered, (Hotkey{kCtrl | kShift, 'J'}));
  EXPECT_EQ(Stored("Hotkey"), "Ctrl+Shift+J");

  // The dialog shows the one in force when it opens again; None clears it.
  p.optionsView.user = [](OptionsEvents& e) {
    e.cmdNoHotkey_Click();
    e.cmdOk_Click();
  };
  run->mnuOptions_Click();
  EXPECT_EQ(p.optionsView.shownOnOpen.hotkey, (Hotkey{kCtrl | kShift, 'J'}));
  EXPECT_TRUE(p.hotkeys.registered.None());
  EXPECT_EQ(Stored("Hotkey"), "");

  // Cancel changes nothing.
  p.optionsView.user = [](OptionsEvents& e) {
    e.Hotkey_Change(Hotkey{kCtrl, 'K'});
    e.cmdCancel_Click();
  };
  run->mnuOptions_Click();
  EXPECT_TRUE(p.hotkeys.registered.None());
  EXPECT_EQ(Stored("Hotkey"), "");
}

TEST(HotkeyPressed, OpensTheActivationPopupFromTheKeyboardOrBringsAnOpenDialogToTheFront) {
  fakes::FakePorts p;
  Hidaway app(p.ports());
  app.Hotkey_Pressed();
  ASSERT_EQ(p.trayMenus.keyboardPopups, 1);
  EXPECT_EQ(p.trayMenus.popups.back()[0].caption, "&Configure");
  EXPECT_TRUE(p.trayMenus.popups.back()[0].isDefault);

  p.user.dialogOpen = true;
  app.Hotkey_Pressed();
  EXPECT_EQ(p.trayMenus.keyboardPopups, 1);
  EXPECT_EQ(p.user.dialogsToFront, 1);
}

}  // namespace
}  // namespace hidaway
