/*
 * Pins down the text form of an icon reference (index, one separator character, path) and what
 * happens when it is read, written or loaded. Loading goes from the text through FakeIconFiles to
 * an IconPicture that owns the extracted handle. The fake records extractions and live icons,
 * which shows when an icon is requested and when it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogs/icon_spec.h"
#include "fakes/fake_desktop.h"
#include "tray/icon_picture.h"

namespace hidaway {
namespace {

using fakes::FakeIconFiles;

// The split goes by position, not by looking for a colon: characters 1 to 3 are the index,
// character 4 is dropped whatever it is, and the path starts at character 5. Reading the index
// stops at the first character that is no digit, so 7x9 gives 7, and no number gives 0.
TEST(ReadIconSpec, SplitsByPositionKeepingTheDriveColon) {
  struct Case {
    const char* spec;
    int index;
    const char* path;
  } cases[] = {
      {"012:C:\\APPS\\TOOL.EXE", 12, "C:\\APPS\\TOOL.EXE"},
      {"000:C:\\windows\\system32\\shell32.dll", 0, "C:\\windows\\system32\\shell32.dll"},
      {"", 0, ""},
      {"000:", 0, ""},
      {"000", 0, ""},
      {"abc:x", 0, "x"},
      {"7x9:tool.exe", 7, "tool.exe"},
      {" 42:tool.exe", 42, "tool.exe"},
      {"999:C:\\a.dll", 999, "C:\\a.dll"},
      {"-12:C:\\a.dll", -12, "C:\\a.dll"},
      {"0123:C:\\a.dll", 12, ":C:\\a.dll"},  // a fourth digit is passed over as position 4
  };
  for (const Case& c : cases) {
    const IconSpec s = ReadIconSpec(c.spec);
    EXPECT_EQ(s.index, c.index) << c.spec;
    EXPECT_EQ(s.path, c.path) << c.spec;
  }
}

TEST(WriteIconSpec, WritesThreeDigitsAndRefusesWhatThreeDigitsCannotHold) {
  EXPECT_EQ(WriteIconSpec(12, "C:\\APPS\\TOOL.EXE"), "012:C:\\APPS\\TOOL.EXE");
  EXPECT_EQ(WriteIconSpec(0, ""), "000:");
  EXPECT_EQ(WriteIconSpec(999, "a.dll"), "999:a.dll");
  // Written out as "1000:a.dll", this would read back as index 100 with the path ":a.dll".
  EXPECT_EQ(WriteIconSpec(1000, "a.dll"), std::nullopt);
  EXPECT_EQ(WriteIconSpec(-1, "a.dll"), std::nullopt);
  for (int index : {0, 7, 120, 999}) {
    // The second colon in the path would expose a split at the last colon.
    const IconSpec back = ReadIconSpec(*WriteIconSpec(index, "D:\\x:y.ico"));
    EXPECT_EQ(back.index, index);
    EXPECT_EQ(back.path, "D:\\x:y.ico");
  }
}

TEST(LoadIconOfSpec, GivesAPictureOwningTheIconOrAnEmptyPictureWhenThereIsNone) {
  struct Case {
    const char* spec;
    bool icon;
    // Tells a specification turned down before any extraction (0) from an extraction that was
    // tried and gave no icon (1).
    int extractCalls;
  } cases[] = {
      {"001:C:\\shell32.dll", true, 1},
      {"", false, 0},
      {"000:", false, 0},
      {"abc:x", false, 1},                   // reads as icon 0 of a file that does not exist
      {"999:C:\\shell32.dll", false, 1},     // beyond the file's icons
      {"000:C:\\missing.dll", false, 1},
      {"000:C:\\Windows", false, 1},         // a folder: not an icon-holding file
      {"000:C:\\broken.ico", false, 1},
      {"-01:C:\\shell32.dll", false, 0},     // would ask for the icon count instead
  };
  for (const Case& c : cases) {
    FakeIconFiles files;
    files.files = {{"C:\\shell32.dll", 3}, {"C:\\Windows", 0}, {"C:\\broken.ico", 0}};
    {
      // The inner scope ends the picture while files still exists, so the release can be counted.
      const IconPicture picture = LoadIconOfSpec(files, c.spec);
      EXPECT_EQ(!picture.Empty(), c.icon) << c.spec;
      EXPECT_EQ(picture.Handle() != 0, c.icon) << c.spec;
      EXPECT_EQ(static_cast<int>(files.extracts.size()), c.extractCalls) << c.spec;
      EXPECT_EQ(files.LiveIcons(), c.icon ? 1 : 0) << c.spec;
    }
    EXPECT_EQ(files.LiveIcons(), 0) << c.spec << ": the picture destroys its icon";
    EXPECT_EQ(files.badDestroys, 0) << c.spec;
  }
}

TEST(LoadIconOfSpec, PassesIndexAndPathAsWrittenAndCountsIconsOfAFile) {
  FakeIconFiles files;
  files.files = {{"C:\\APPS\\TOOL.EXE", 20}};
  LoadIconOfSpec(files, "012:C:\\APPS\\TOOL.EXE");
  ASSERT_EQ(files.extracts.size(), 1u);
  EXPECT_EQ(files.extracts[0], (std::pair<std::string, int>{"C:\\APPS\\TOOL.EXE", 12}));
  EXPECT_EQ(CountIcons(files, "C:\\APPS\\TOOL.EXE"), 20);
  EXPECT_EQ(CountIcons(files, "C:\\missing.exe"), 0);
}

TEST(IconToPicture, TheLastCopyToGoDestroysTheIconOnce) {
  FakeIconFiles files;
  files.files = {{"a.dll", 2}};
  const IconHandle icon = files.Extract("a.dll", 1);
  IconPicture held;
  {
    IconPicture picture = IconToPicture(files, icon);
    EXPECT_EQ(picture.Handle(), icon);
    // Both now share one handle, so the end of the inner picture must not destroy it.
    held = picture;
    EXPECT_TRUE(files.live[icon]);
  }
  EXPECT_TRUE(files.live[icon]) << "a copy is still alive";
  // Replacing the only holder's picture destroys the icon of the previous one.
  held = IconToPicture(files, files.Extract("a.dll", 0));
  EXPECT_FALSE(files.live[icon]);
  held = IconPicture();
  EXPECT_EQ(files.LiveIcons(), 0);
  EXPECT_EQ(files.badDestroys, 0);
  EXPECT_TRUE(IconToPicture(files, 0).Empty());
}

}  // namespace
}  // namespace hidaway
