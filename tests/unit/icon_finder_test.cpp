#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/icon_finder.h"
#include "fakes/fakes.h"

namespace hidaway {
namespace {

using fakes::FakeFileSystem;

TEST(FrameCaption, CountsFromOneAndShowsZeroForAFileWithoutIcons) {
  EXPECT_EQ(FrameCaption(0, 0, true), "&Icon: 0:0");
  EXPECT_EQ(FrameCaption(0, 0, false), "&Icon: 1:1");
  EXPECT_EQ(FrameCaption(2, 11, false), "&Icon: 3:12");
}

// A machine with a Windows folder, a system folder, and a few files with and without icons.
class IconFinderTest : public ::testing::Test {
 protected:
  IconFinderTest() {
    add("C:\\WINDOWS\\moricons.dll", 5);
    add("C:\\WINDOWS\\Notepad.exe", 3);
    add("C:\\WINDOWS\\explorer.exe", 12);
    add("C:\\WINDOWS\\readme.txt", 0);
    add("C:\\WINDOWS\\setup.ico", 1);
    files.AddFile("C:\\WINDOWS\\hidden.exe", false, true);
    add("C:\\WINDOWS\\SYSTEM32\\shell32.dll", 250);
    add("C:\\WINDOWS\\SYSTEM32\\one.dll", 1);
    add("C:\\WINDOWS\\SYSTEM32\\noicons.dll", 0);
    add("C:\\WINDOWS\\SYSTEM32\\locked.exe", 2, true);
    files.AddFolder("C:\\WINDOWS\\Fonts");
    add("C:\\APPS\\big.dll", 1500);
    add("D:\\WORK\\tool.exe", 4);
    files.programFolder = "C:\\APPS";
  }
  void add(const std::string& path, int icons, bool denied = false) {
    files.AddFile(path, denied);
    this->icons.files[path] = icons;
  }
  // The title dialog's Browse: drive, folder, name, initial index, then the modal show.
  void Browse(const std::string& drive, const std::string& folder, const std::string& name,
              const std::string& index, std::function<void(IconFinderEvents&)> actions) {
    view.user = std::move(actions);
    finder.SetDrive(drive);
    finder.SetFolder(folder);
    finder.SetFileName(name);
    finder.SetInitialIndex(index);
    finder.ShowModal();
  }
  const IconFinderModel& Shown() const { return view.shown; }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : user.boxes) {
      EXPECT_EQ(box.title, "Hidaway");
      EXPECT_EQ(box.style, static_cast<unsigned>(kMbOk | kMbIconExclamation));
      texts.push_back(box.text);
    }
    return texts;
  }

  FakeFileSystem files;
  fakes::FakeIconFiles icons;
  fakes::FakeUser user;
  fakes::FakeScreen screen;
  fakes::FakeIconFinderView view;
  IconFinder finder{view, files, icons, user, screen};
};

TEST_F(IconFinderTest, OpensWhereTheTitleDialogPutsItAndSelectReturnsTheShownIcon) {
  Browse("C:", "C:\\WINDOWS\\", "moricons.dll", "2", [](IconFinderEvents& e) { e.cmdOpen_Click(); });

  EXPECT_EQ(view.creates, 1);
  EXPECT_EQ(view.left, (screen.WidthTwips() - 5325) / 2);
  EXPECT_EQ(view.top, (screen.HeightTwips() - 2940) / 2);
  const IconFinderModel& open = view.shownOnOpen;
  EXPECT_EQ(open.drives, (std::vector<std::string>{"c:", "d:"}));
  EXPECT_EQ(open.drive, 0);
  // Programs and libraries only, in alphabetical order; no hidden files.
  EXPECT_EQ(open.files, (std::vector<std::string>{"explorer.exe", "moricons.dll", "Notepad.exe"}));
  EXPECT_EQ(open.fileSelected, 1);
  EXPECT_EQ(open.fileName, "moricons.dll");
  EXPECT_EQ(open.scrollMax, 4);
  EXPECT_EQ(open.scrollValue, 2);
  EXPECT_EQ(open.frameCaption, "&Icon: 3:5");
  EXPECT_NE(open.preview, 0u);
  EXPECT_EQ(icons.extracts.back(), (std::pair<std::string, int>{"C:\\WINDOWS\\moricons.dll", 2}));
  EXPECT_EQ(view.focus, FinderControl::kTxbFilename);
  const std::vector<FolderEntry> tree = {
      {"C:\\", "C:\\", 0, true},
      {"WINDOWS", "C:\\WINDOWS", 1, true},
      {"Fonts", "C:\\WINDOWS\\Fonts", 2, false},
      {"SYSTEM32", "C:\\WINDOWS\\SYSTEM32", 2, false},
  };
  EXPECT_EQ(open.folders, tree);
  EXPECT_EQ(open.folderHighlight, 1);

  EXPECT_EQ(finder.Result(), FinderResult::kChosen);
  EXPECT_EQ(finder.Chosen(), "002:C:\\WINDOWS\\moricons.dll");
  EXPECT_FALSE(view.visible);
  EXPECT_TRUE(user.boxes.empty());
}

TEST_F(IconFinderTest, PreselectsTheFirstFileMatchingTheNameAsAPattern) {
  const struct {
    const char* name;
    int selected;  // -1: nothing
  } cases[] = {
      {"moricons.dll", 1}, {"MORICONS.DLL", -1}, {"", 0}, {"n", -1}, {"N", 2},
      {"?o", 1},           {"[mN]", 1},          {"#", -1}, {"*.exe", 0},
  };
  for (const auto& c : cases) {
    Browse("C:", "C:\\WINDOWS\\", c.name, "0", [](IconFinderEvents& e) { e.cmdCancel_Click(); });
    EXPECT_EQ(view.shownOnOpen.fileSelected, c.selected) << c.name;
    EXPECT_EQ(view.shownOnOpen.fileName, c.selected < 0 ? c.name : view.shownOnOpen.files[c.selected]);
  }
}

TEST_F(IconFinderTest, WithoutAMatchRangeCaptionAndPreviewStayAndTheIndexIsKeptInRange) {
  Browse("C:", "C:\\WINDOWS\\", "explorer.exe", "9", [](IconFinderEvents& e) { e.cmdCancel_Click(); });
  EXPECT_EQ(view.shownOnOpen.frameCaption, "&Icon: 10:12");

  // Nothing matches: the range of explorer.exe stays, and the index is brought into it.
  Browse("C:", "C:\\WINDOWS\\", "zzz", "40", [](IconFinderEvents& e) { e.cmdCancel_Click(); });
  EXPECT_EQ(view.shownOnOpen.fileSelected, -1);
  EXPECT_EQ(view.shownOnOpen.scrollMax, 11);
  EXPECT_EQ(view.shownOnOpen.scrollValue, 11);
  EXPECT_EQ(view.shownOnOpen.frameCaption, "&Icon: 12:12");

  // Before any file was shown.
  IconFinder fresh{view, files, icons, user, screen};
  view.user = [](IconFinderEvents& e) { e.cmdCancel_Click(); };
  fresh.SetFileName("zzz");
  fresh.SetInitialIndex("abc");
  fresh.ShowModal();
  EXPECT_EQ(view.shownOnOpen.frameCaption, "&Icon: 1:1");
  EXPECT_EQ(view.shownOnOpen.scrollValue, 0);
  EXPECT_EQ(view.shownOnOpen.files, (std::vector<std::string>{"big.dll"}));  // the program's folder
}

TEST_F(IconFinderTest, ClickingAFileCountsItsIconsAndTheScrollBarStepsThroughThem) {
  Browse("C:", "C:\\WINDOWS\\SYSTEM32", "", "0", [&](IconFinderEvents& e) {
    const auto index = [&](const char* name) {
      const auto& f = Shown().files;
      return static_cast<int>(std::find(f.begin(), f.end(), name) - f.begin());
    };
    e.File1_Click(index("one.dll"));
    EXPECT_EQ(Shown().fileName, "one.dll");
    EXPECT_EQ(Shown().scrollMax, 0);
    EXPECT_EQ(Shown().frameCaption, "&Icon: 1:1");
    EXPECT_NE(Shown().preview, 0u);

    e.File1_Click(index("noicons.dll"));
    EXPECT_EQ(Shown().scrollMax, 0);
    EXPECT_EQ(Shown().frameCaption, "&Icon: 0:0");
    EXPECT_EQ(Shown().preview, 0u);
    e.HScroll1_Change(0);
    EXPECT_EQ(Shown().frameCaption, "&Icon: 0:0");

    e.File1_Click(index("shell32.dll"));
    EXPECT_EQ(Shown().frameCaption, "&Icon: 1:250");
    e.HScroll1_Change(11);
    EXPECT_EQ(Shown().frameCaption, "&Icon: 12:250");
    EXPECT_EQ(icons.extracts.back(),
              (std::pair<std::string, int>{"C:\\WINDOWS\\SYSTEM32\\shell32.dll", 11}));
    EXPECT_NE(Shown().preview, 0u);

    // A new name without Enter: Select keeps the index last shown, with the new name.
    e.txb_Filename_Change("one.dll");
    e.cmdOpen_Click();
  });
  EXPECT_EQ(finder.Chosen(), "011:C:\\WINDOWS\\SYSTEM32\\one.dll");
  EXPECT_EQ(icons.LiveIcons(), 1) << "only the preview's icon is alive";
  EXPECT_EQ(icons.badDestroys, 0);
}

TEST_F(IconFinderTest, TheScrollBarStopsAtTheLastIndexASpecificationCanHold) {
  Browse("C:", "C:\\APPS", "big.dll", "0", [&](IconFinderEvents& e) {
    EXPECT_EQ(Shown().scrollMax, 999);
    EXPECT_EQ(Shown().frameCaption, "&Icon: 1:1000");
    e.HScroll1_Change(1200);
    EXPECT_EQ(Shown().scrollValue, 999);
    e.cmdOpen_Click();
  });
  EXPECT_EQ(finder.Chosen(), "999:C:\\APPS\\big.dll");
}

TEST_F(IconFinderTest, FileExistsForReadableLockedAndProtectedFilesOnly) {
  finder.EnsureLoaded();
  EXPECT_TRUE(finder.FileExists("C:\\WINDOWS\\Notepad.exe"));
  EXPECT_TRUE(finder.FileExists("c:\\windows\\notepad.exe"));
  EXPECT_TRUE(finder.FileExists("C:\\WINDOWS\\SYSTEM32\\locked.exe"));
  EXPECT_FALSE(finder.FileExists("C:\\WINDOWS"));
  EXPECT_FALSE(finder.FileExists("C:\\WINDOWS\\"));
  EXPECT_FALSE(finder.FileExists("C:\\WINDOWS\\nothere.exe"));
  EXPECT_FALSE(finder.FileExists("Q:\\a.exe"));
  EXPECT_FALSE(finder.FileExists(""));
}

TEST_F(IconFinderTest, SelectAndEnterInTheFileListRefuseANameThatIsNoFile) {
  const std::vector<std::function<void(IconFinderEvents&)>> selects = {
      [](IconFinderEvents& e) { e.cmdOpen_Click(); },
      [](IconFinderEvents& e) { e.File1_KeyEnter(); },
  };
  for (const auto& select : selects) {
    user.boxes.clear();
    Browse("C:", "C:\\WINDOWS", "nowhere.exe", "0", [&](IconFinderEvents& e) {
      select(e);
      EXPECT_TRUE(view.visible) << "stays open";
      e.txb_Filename_Change("");  // the folder itself is no file either
      select(e);
      e.cmdCancel_Click();
    });
    EXPECT_EQ(Messages(), (std::vector<std::string>{"File does not exist", "File does not exist"}));
    EXPECT_EQ(finder.Result(), FinderResult::kCancel);
  }

  // A locked file is accepted, and a file without icons returns index 000.
  Browse("C:", "C:\\WINDOWS\\SYSTEM32", "locked.exe", "1", [](IconFinderEvents& e) { e.cmdOpen_Click(); });
  EXPECT_EQ(finder.Chosen(), "001:C:\\WINDOWS\\SYSTEM32\\locked.exe");
  Browse("C:", "C:\\WINDOWS\\SYSTEM32", "noicons.dll", "5", [](IconFinderEvents& e) { e.cmdOpen_Click(); });
  EXPECT_EQ(finder.Chosen(), "000:C:\\WINDOWS\\SYSTEM32\\noicons.dll");
}

TEST_F(IconFinderTest, EnterInTheNameBoxShowsAFileOfTheFolderOrFollowsATypedPath) {
  Browse("C:", "C:\\WINDOWS", "explorer.exe", "7", [&](IconFinderEvents& e) {
    // A file of the shown folder, also one the list does not show: back to its first icon.
    e.txb_Filename_Change("setup.ico");
    e.txb_Filename_KeyEnter();
    EXPECT_EQ(Shown().scrollValue, 0);
    EXPECT_EQ(Shown().scrollMax, 0);
    EXPECT_EQ(Shown().frameCaption, "&Icon: 1:1");
    EXPECT_NE(Shown().preview, 0u);

    // The full path of a file elsewhere: the lists move to its folder.
    e.txb_Filename_Change("C:\\WINDOWS\\SYSTEM32\\shell32.dll");
    e.txb_Filename_KeyEnter();
    EXPECT_EQ(Shown().fileName, "shell32.dll");
    EXPECT_EQ(Shown().folders.at(Shown().folderHighlight).path, "C:\\WINDOWS\\SYSTEM32");
    EXPECT_EQ(Shown().files, (std::vector<std::string>{"locked.exe", "noicons.dll", "one.dll", "shell32.dll"}));
    EXPECT_EQ(Shown().frameCaption, "&Icon: 1:250");
    EXPECT_EQ(Shown().scrollMax, 249);
    e.HScroll1_Change(3);

    // A folder typed with its "\": the name box empties and there are no icons to show.
    e.txb_Filename_Change("D:\\WORK\\");
    e.txb_Filename_KeyEnter();
    EXPECT_EQ(Shown().fileName, "");
    EXPECT_EQ(Shown().drive, 1);
    EXPECT_EQ(Shown().files, (std::vector<std::string>{"tool.exe"}));
    EXPECT_EQ(Shown().frameCaption, "&Icon: 0:0");
    EXPECT_EQ(Shown().scrollValue, 0);
    EXPECT_EQ(Shown().preview, 0u);

    // A path relative to the shown folder.
    e.txb_Filename_Change("..\\..\\C:\\x");  // no valid path: ends with the platform's reason
    e.txb_Filename_KeyEnter();
    e.txb_Filename_Change("..\\WORK\\tool.exe");
    e.txb_Filename_KeyEnter();
    EXPECT_EQ(Shown().frameCaption, "&Icon: 1:4");
    e.cmdOpen_Click();
  });
  EXPECT_EQ(finder.Chosen(), "000:D:\\WORK\\tool.exe");
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(IconFinderTest, APathThatCannotBeFollowedIsToldWithItsReasonAndTheBrowserStaysUsable) {
  files.notReady.insert("D:");
  files.refused["C:\\WINDOWS\\FONTS"] = "Access is denied.";
  const struct {
    const char* typed;
    const char* reason;
  } cases[] = {
      {"Q:\\nowhere\\a.exe", FakeFileSystem::kPathNotFound},
      {"C:\\nowhere\\a.exe", FakeFileSystem::kPathNotFound},
      {"D:\\WORK\\tool.exe", FakeFileSystem::kNotReady},
      {"C:\\WINDOWS\\Fonts\\", "Access is denied."},
      {"nowhere.exe", FakeFileSystem::kPathNotFound},  // no folder part: taken as a folder
  };
  for (const auto& c : cases) {
    user.boxes.clear();
    Browse("C:", "C:\\WINDOWS\\SYSTEM32", "one.dll", "0", [&](IconFinderEvents& e) {
      e.txb_Filename_Change(c.typed);
      e.txb_Filename_KeyEnter();
      EXPECT_EQ(Messages(), std::vector<std::string>{c.reason}) << c.typed;
      // Still on the last place that worked, and still working.
      EXPECT_EQ(Shown().drive, 0) << c.typed;
      EXPECT_EQ(Shown().folders.at(Shown().folderHighlight).path, "C:\\WINDOWS\\SYSTEM32") << c.typed;
      e.txb_Filename_Change("shell32.dll");
      e.cmdOpen_Click();
    });
    EXPECT_EQ(finder.Chosen(), "000:C:\\WINDOWS\\SYSTEM32\\shell32.dll") << c.typed;
  }
}

TEST_F(IconFinderTest, ADriveThatIsNotReadyLeavesTheListsWhereTheyWereWithOneMessage) {
  files.notReady.insert("D:");
  Browse("C:", "C:\\WINDOWS", "", "0", [&](IconFinderEvents& e) {
    e.Drive1_Change(1);
    EXPECT_EQ(Messages(), std::vector<std::string>{FakeFileSystem::kNotReady});
    EXPECT_EQ(Shown().drive, 0);
    EXPECT_EQ(Shown().folders.at(Shown().folderHighlight).path, "C:\\WINDOWS");
    files.notReady.clear();
    files.currentFolders["D:"] = "D:\\WORK";
    e.Drive1_Change(1);
    EXPECT_EQ(Shown().files, (std::vector<std::string>{"tool.exe"}));
    e.cmdCancel_Click();
  });

  // Set up by the title dialog on a place that is gone: one message when the browser opens,
  // which then shows the last place that worked.
  user.boxes.clear();
  files.notReady.insert("D:");
  Browse("Q:", "Q:\\OLD\\", "x.exe", "0", [](IconFinderEvents& e) { e.cmdCancel_Click(); });
  EXPECT_EQ(Messages(), std::vector<std::string>{FakeFileSystem::kPathNotFound});
  EXPECT_EQ(view.shownOnOpen.folders.at(view.shownOnOpen.folderHighlight).path, "D:\\WORK");
  EXPECT_EQ(view.shownOnOpen.drive, 1);
}

TEST_F(IconFinderTest, FolderListAndParentButton) {
  Browse("C:", "C:\\WINDOWS", "Notepad.exe", "0", [&](IconFinderEvents& e) {
    e.Dir1_DblClick(3);  // SYSTEM32
    EXPECT_EQ(Shown().files.size(), 4u);
    EXPECT_EQ(Shown().fileName, "Notepad.exe") << "the name box is the user's";
    e.Dir1_Click(0);
    e.Dir1_KeyEnter();  // the root
    EXPECT_EQ(Shown().folders.size(), 3u);  // C:\, APPS, WINDOWS
    EXPECT_EQ(Shown().folderHighlight, 0);

    // "..." at a drive's root only clears the name box.
    const auto listedBefore = files.listed.size();
    e.cmdParent_Click();
    EXPECT_EQ(Shown().fileName, "");
    EXPECT_EQ(files.listed.size(), listedBefore);

    e.Dir1_DblClick(2);
    e.Dir1_DblClick(2);  // Fonts
    e.txb_Filename_Change("x");
    e.cmdParent_Click();
    EXPECT_EQ(Shown().folders.at(Shown().folderHighlight).path, "C:\\WINDOWS");
    EXPECT_EQ(Shown().fileName, "");
    e.cmdCancel_Click();
  });
}

TEST_F(IconFinderTest, ADoubleClickOnAFileSelectsItAlsoAfterATypedPath) {
  Browse("C:", "C:\\WINDOWS", "", "0", [&](IconFinderEvents& e) {
    e.txb_Filename_Change("C:\\WINDOWS\\SYSTEM32\\");
    e.txb_Filename_KeyEnter();
    e.txb_Filename_Change("typed.dll");
    e.File1_DblClick(3);  // shell32.dll, with another name typed since
  });
  EXPECT_EQ(finder.Result(), FinderResult::kChosen);
  EXPECT_EQ(finder.Chosen(), "000:C:\\WINDOWS\\SYSTEM32\\shell32.dll");
}

TEST_F(IconFinderTest, CancelEscapeAndTheCloseBoxHideAndKeepThePlaceOnlyUnloadDestroys) {
  const std::vector<std::function<void(IconFinderEvents&)>> closes = {
      [](IconFinderEvents& e) { e.cmdCancel_Click(); },
      [](IconFinderEvents& e) { e.Form_QueryUnload(); },
  };
  for (const auto& close : closes) {
    Browse("C:", "C:\\WINDOWS\\SYSTEM32", "shell32.dll", "4", close);
    EXPECT_EQ(finder.Result(), FinderResult::kCancel);
    EXPECT_FALSE(view.visible);
    EXPECT_TRUE(view.exists);
    EXPECT_EQ(view.destroys, 0);
  }
  // The next use starts where the title dialog's new settings put it.
  Browse("D:", "D:\\WORK\\", "tool.exe", "1", [](IconFinderEvents& e) { e.cmdOpen_Click(); });
  EXPECT_EQ(view.creates, 1);
  EXPECT_EQ(view.shownOnOpen.frameCaption, "&Icon: 2:4");
  EXPECT_EQ(finder.Chosen(), "001:D:\\WORK\\tool.exe");

  finder.Unload();
  EXPECT_EQ(view.destroys, 1);
  EXPECT_FALSE(view.exists);
  EXPECT_FALSE(finder.Loaded());
  EXPECT_EQ(icons.LiveIcons(), 0);
}

TEST_F(IconFinderTest, AltKeysAndCaptionClicksMoveTheFocus) {
  finder.EnsureLoaded();
  const struct {
    int key;
    bool shift, ctrl, alt;
    std::optional<FinderControl> focus;
  } keys[] = {
      {'N', false, false, true, FinderControl::kTxbFilename},
      {'L', false, false, true, FinderControl::kDrive1},
      {'I', false, false, true, FinderControl::kHScroll1},
      {'N', true, false, true, std::nullopt},
      {'L', false, true, true, std::nullopt},
      {'I', false, false, false, std::nullopt},
      {'S', false, false, true, std::nullopt},
  };
  for (const auto& k : keys) {
    view.focus.reset();
    finder.Form_KeyUp(k.key, k.shift, k.ctrl, k.alt);
    EXPECT_EQ(view.focus, k.focus) << static_cast<char>(k.key);
  }
  finder.Label1_Click();
  EXPECT_EQ(view.focus, FinderControl::kDrive1);
  finder.Lab_Filename_Click();
  EXPECT_EQ(view.focus, FinderControl::kTxbFilename);
  finder.frm_Icon_Click();
  EXPECT_EQ(view.focus, FinderControl::kHScroll1);
}

TEST_F(IconFinderTest, ADoubleClickOnThePreviewSavesTheIconWhereTheUserSays) {
  Browse("C:", "C:\\WINDOWS", "readme.txt", "0", [&](IconFinderEvents& e) {
    e.Pic_Master_DblClick();  // nothing shown: nothing to save
    EXPECT_TRUE(view.proposals.empty());

    e.txb_Filename_Change("explorer.exe");
    e.txb_Filename_KeyEnter();
    e.HScroll1_Change(5);
    view.savePath.reset();  // cancelled
    e.Pic_Master_DblClick();
    EXPECT_TRUE(files.savedIcons.empty());

    view.savePath = "C:\\Users\\me\\Icon.ico";
    e.Pic_Master_DblClick();
    EXPECT_EQ(files.savedIcons, (std::map<std::string, IconHandle>{{"C:\\Users\\me\\Icon.ico", Shown().preview}}));
    EXPECT_TRUE(user.boxes.empty());

    files.saveError = "Access is denied.";
    e.Pic_Master_DblClick();
    EXPECT_EQ(Messages(), std::vector<std::string>{"The icon could not be saved.\n\nAccess is denied."});
    e.cmdCancel_Click();
  });
  EXPECT_EQ(view.proposals, (std::vector<std::string>(3, "Icon.ico")));
}

TEST_F(IconFinderTest, InputDuringAFolderChangeIsHandledWithinIt) {
  Browse("C:", "C:\\WINDOWS", "", "0", [&](IconFinderEvents& e) {
    // A click on a file arrives while the lists are read: the lists are shown before it runs.
    user.pendingMessages = [&] {
      user.pendingMessages = nullptr;
      e.File1_Click(0);
    };
    e.Dir1_DblClick(3);
    EXPECT_EQ(Shown().fileName, "locked.exe");
    EXPECT_EQ(Shown().frameCaption, "&Icon: 1:2");
    e.cmdCancel_Click();
  });
}

}  // namespace
}  // namespace hidaway

namespace hidaway {
namespace {

TEST(IconFinderInTheProgram, OnlyQuittingDestroysTheBrowser) {
  fakes::FakePorts ports;
  Hidaway app(ports.ports());
  app.Load();
  ports.user.answers = {kIdNo, kIdYes};  // two quit questions
  ports.iconFinderView.user = [](IconFinderEvents& e) { e.Form_QueryUnload(); };
  app.Finder().ShowModal();
  EXPECT_EQ(app.Finder().Result(), FinderResult::kCancel);
  EXPECT_TRUE(ports.iconFinderView.exists);

  EXPECT_FALSE(app.QueryClose(CloseCause::kUser));
  EXPECT_TRUE(ports.iconFinderView.exists) << "a quit answered No keeps it";
  EXPECT_TRUE(app.QueryClose(CloseCause::kUser));
  EXPECT_FALSE(ports.iconFinderView.exists);
  EXPECT_EQ(ports.iconFinderView.destroys, 1);
}

}  // namespace
}  // namespace hidaway

namespace hidaway {
namespace {

TEST_F(IconFinderTest, TheTitleDialogsBrowseGetsTheChoiceOrNothing) {
  view.user = [](IconFinderEvents& e) { e.cmdOpen_Click(); };
  EXPECT_EQ(finder.Browse({"C:", "C:\\WINDOWS\\", "Notepad.exe", 2}), "002:C:\\WINDOWS\\Notepad.exe");
  view.user = [](IconFinderEvents& e) { e.Form_QueryUnload(); };
  EXPECT_EQ(finder.Browse({"C:", "C:\\WINDOWS\\", "Notepad.exe", 2}), std::nullopt);

  // A bare file name, or nothing at all: the browser opens where it was, without a message.
  view.user = [](IconFinderEvents& e) { e.cmdCancel_Click(); };
  finder.Browse({"D:", "D:\\WORK", "", 0});
  finder.Browse({"to", "tool.exe", "", 1});
  EXPECT_EQ(view.shownOnOpen.fileName, "tool.exe");
  EXPECT_EQ(view.shownOnOpen.fileSelected, 0);
  EXPECT_EQ(view.shownOnOpen.frameCaption, "&Icon: 2:4");
  finder.Browse({"", "", "", 0});
  EXPECT_EQ(view.shownOnOpen.folders.at(view.shownOnOpen.folderHighlight).path, "D:\\WORK");
  EXPECT_TRUE(user.boxes.empty());
}

}  // namespace
}  // namespace hidaway
