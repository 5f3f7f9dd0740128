// The titles list and the title dialog as the controller wires them.
#include <gtest/gtest.h>

#include "fakes/fakes.h"
#include "settings/settings_store.h"

namespace hidaway {
namespace {

const std::string kSettings = "HKCU\\Software\\Orlanby\\Hidaway";

class TitlesAppTest : public ::testing::Test {
 protected:
  // Indexing the map creates the Run key with no values in it, so the key is already there when a
  // test builds its app.
  TitlesAppTest() { fake.registry.keys["HKLM\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN"]; }
  int Asked() {
    int n = 0;
    // Each comparison adds 0 or 1, so boxes with other texts leave the count alone.
    for (const auto& box : fake.user.boxes) n += box.text == texts::kAutoLoadQuestion;
    return n;
  }
  fakes::FakePorts fake;
};

TEST_F(TitlesAppTest, TheFirstStartQuestionIsAskedOncePerRunWhenItsMarkerCannotBeWritten) {
  // Every write under the settings key fails, so a reload through Undo finds no marker there. A
  // count that stays at 1 shows that the running app itself remembers having asked.
  fake.registry.deniedKeys = {kSettings};
  fake.user.answers = {kIdNo};
  Hidaway app(fake.ports());
  app.Load();
  app.titles().mnuUndo_Click();
  app.titles().mnuUndo_Click();
  EXPECT_EQ(Asked(), 1);
}

TEST_F(TitlesAppTest, NewThroughTheDialogAddsTheTitleForTheNextTickAndSaveStoresIt) {
  // The stored marker keeps Load from asking the first-start question, for which this test scripts
  // no answer.
  fake.registry.PutString(kSettings, "AutoLoadAsked", "1");
  Hidaway app(fake.ports());
  app.Load();
  // The callback plays the user while cmdNew_Click has the dialog open, so it must be set before
  // the click.
  fake.newEditView.user = [&](NewEditEvents& e) {
    fake.newEditView.TypeTitle("editor");
    e.cmdOk_Click();
  };
  app.cmdNew_Click();
  EXPECT_EQ(fake.newEditView.shownOnOpen.caption, "New");
  EXPECT_EQ(fake.window.model.titles, std::vector<std::string>{"editor"});
  EXPECT_EQ(fake.window.model.selected, 0);
  EXPECT_TRUE(fake.window.model.editEnabled && fake.window.model.removeEnabled);
  EXPECT_FALSE(fake.window.model.upEnabled || fake.window.model.downEnabled);

  // The next tick hides a minimised window under the new title.
  const WindowHandle w = fake.desktop.Add("Untitled - Editor", /*minimised=*/true);
  app.watch().Timer1_Timer();
  EXPECT_TRUE(app.watch().HiddenWindows().Contains(w));

  app.settings().SaveRegEdit();
  // A title's value name is a space and its index, so the first title is stored under " 0".
  const auto* title = fake.registry.Get(kSettings, " 0");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::string(title->data.begin(), title->data.end()), "editor");
}

TEST_F(TitlesAppTest, EditWithNothingSelectedDoesNotMakeTheDialogAndConfigureAppliesTheRule) {
  fake.registry.PutString(kSettings, "AutoLoadAsked", "1");
  fake.registry.PutString(kSettings, "EOF", "2");
  fake.registry.PutString(kSettings, " 0", "a");
  fake.registry.PutString(kSettings, " 1", "b");
  Hidaway app(fake.ports());
  app.Load();
  app.cmdEdit_Click();
  EXPECT_EQ(fake.newEditView.creates, 0);

  app.mnuPopupMenuFormVisible_Click();
  EXPECT_TRUE(fake.window.visible);
  EXPECT_EQ(fake.window.model.selected, 0);
  EXPECT_TRUE(fake.window.model.upEnabled && fake.window.model.downEnabled);

  // Selecting the second entry first makes the return to entry 0 visible.
  app.titles().ApplicationsList_Click(1);
  app.Form_Activate();  // back from a dialog: the first entry again
  EXPECT_EQ(fake.window.model.selected, 0);
}

}  // namespace
}  // namespace hidaway
