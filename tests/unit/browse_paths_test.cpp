#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "dialogs/browse_paths.h"
#include "dialogs/wildcard.h"

namespace hidaway {
namespace {

TEST(WildcardMatch, ReadsTheNameBoxAsAPatternWithLetterCaseRespected) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"moricons.dll", "moricons.dll*", true},
      {"MORICONS.DLL", "moricons.dll*", false},  // letter case counts
      {"moricons.dll", "mori*", true},
      {"moricons.dll", "*", true},
      {"", "*", true},
      {"", "", true},
      {"a", "", false},
      {"", "?", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"tool2.exe", "tool#.exe", true},
      {"toolx.exe", "tool#.exe", false},
      {"b.exe", "[abc].exe", true},
      {"d.exe", "[abc].exe", false},
      {"d.exe", "[!abc].exe", true},
      {"a.exe", "[!abc].exe", false},
      {"m.exe", "[a-z].exe", true},
      {"M.exe", "[a-z].exe", false},
      {"-.exe", "[a-].exe", true},    // "-" last is itself
      {"-.exe", "[-a].exe", true},    // and first
      {"!", "[a!]", true},            // "!" not first is itself
      {"*", "[*]", true},             // wildcards in a set are themselves
      {"x", "[*]", false},
      {"ab", "a[]b", true},           // "[]" stands for nothing
      {"a[1].exe", "a[1].exe*", false},  // "[1]" is a set: the name's brackets do not match
      {"a1.exe", "a[1].exe*", true},
      {"abc", "a[bc", false},         // no closing "]": matches nothing
      {"b", "[z-a]", false},          // a backwards range matches nothing
      {"abcabcabd", "*abd", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
      {"\xC3\xA9t\xC3\xA9.exe", "?t?.exe", true},  // one character, not one byte
      {"\xC3\xA9", "??", false},
      {"\xFF.exe", "?.exe", true},    // a stray byte is one character
      {"a", "\xE0\x80\xAA", false},     // an overlong "*" is three stray bytes, no star
      {"\xE0\x80\xAA", "???", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildcardMatch(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
}

TEST(MatchesFilePattern, ListsProgramsAndLibrariesInAnyLetterCase) {
  const std::string pattern = "*.exe;*.dll";
  EXPECT_TRUE(MatchesFilePattern("notepad.exe", pattern));
  EXPECT_TRUE(MatchesFilePattern("SHELL32.DLL", pattern));
  EXPECT_TRUE(MatchesFilePattern("Setup.Exe", pattern));
  EXPECT_FALSE(MatchesFilePattern("icon.ico", pattern));
  EXPECT_FALSE(MatchesFilePattern("exe", pattern));
  EXPECT_FALSE(MatchesFilePattern("a.exe.txt", pattern));
  EXPECT_TRUE(MatchesFilePattern("x", "*.exe;;*"));
}

TEST(SplitFolderFile, SplitsAtTheLastBackslashOrColon) {
  const std::map<std::string, std::string> cases = {
      {"C:\\WINDOWS\\moricons.dll", "C:\\WINDOWS\\|moricons.dll"},
      {"D:tool.exe", "D:|tool.exe"},
      {"tool.exe", "tool.exe|"},
      {"C:\\APPS\\", "C:\\APPS\\|"},
      {"C:", "C:|"},
      {"", "|"},
      {"\\\\server\\share\\a.dll", "\\\\server\\share\\|a.dll"},
      {"a:b\\c", "a:b\\|c"},
      {"x\\y:z", "x\\y:|z"},
  };
  for (const auto& [path, split] : cases) EXPECT_EQ(SplitFolderFile(path), split) << path;
}

TEST(ResolveFolder, ATypedFolderIsSeenFromTheShownFolder) {
  const auto driveFolder = [](char drive) -> std::optional<std::string> {
    if (drive == 'D') return "D:\\WORK";
    return std::nullopt;
  };
  const struct {
    const char* shown;
    const char* typed;
    std::optional<std::string> folder;
  } cases[] = {
      {"C:\\WINDOWS", "C:\\APPS\\", "C:\\APPS"},
      {"C:\\WINDOWS", "c:/apps//x/./", "c:\\apps\\x"},
      {"C:\\WINDOWS", "C:\\", "C:\\"},
      {"C:\\WINDOWS", "C:\\A\\..\\..\\..", "C:\\"},
      {"C:\\WINDOWS", "SYSTEM32\\", "C:\\WINDOWS\\SYSTEM32"},
      {"C:\\WINDOWS", "..", "C:\\"},
      {"C:\\WINDOWS", "", "C:\\WINDOWS"},
      {"C:\\WINDOWS", "\\APPS", "C:\\APPS"},
      {"C:\\WINDOWS", "D:", "D:\\WORK"},
      {"C:\\WINDOWS", "D:old", "D:\\WORK\\old"},
      {"C:\\WINDOWS", "E:", std::nullopt},
      {"C:\\WINDOWS", "\\\\srv\\share\\a\\..\\b", "\\\\srv\\share\\b"},
      {"\\\\srv\\share\\b", "..\\..", "\\\\srv\\share\\"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveFolder(c.shown, c.typed, driveFolder), c.folder) << c.shown << " + " << c.typed;
}

TEST(BrowsePaths, RootsStepsAndParents) {
  EXPECT_EQ(RootOf("C:\\WINDOWS\\SYSTEM32"), "C:\\");
  EXPECT_EQ(RootOf("\\\\srv\\share\\x"), "\\\\srv\\share\\");
  // Made plain twice, a path stays as it was made the first time.
  EXPECT_EQ(PlainFolder("\\\\srv"), "\\\\srv\\");
  EXPECT_EQ(PlainFolder("\\\\srv\\"), "\\\\srv\\");
  EXPECT_EQ(PlainFolder("\\WINDOWS\\.\\x:y"), "\\WINDOWS\\x:y");  // root of the current drive
  EXPECT_EQ(RootOf("\\WINDOWS"), "\\");
  EXPECT_EQ(PlainFolder("a\\..\\y:z"), ".\\y:z");  // still relative, not drive Y
  EXPECT_EQ(StepsOf("C:\\WINDOWS\\SYSTEM32"), (std::vector<std::string>{"WINDOWS", "SYSTEM32"}));
  EXPECT_TRUE(StepsOf("C:\\").empty());
  EXPECT_EQ(ParentOf("C:\\WINDOWS\\SYSTEM32"), "C:\\WINDOWS");
  EXPECT_EQ(ParentOf("C:\\WINDOWS"), "C:\\");
  EXPECT_EQ(ParentOf("C:\\"), "C:\\");
  EXPECT_EQ(ParentOf("\\\\srv\\share\\"), "\\\\srv\\share\\");
  EXPECT_EQ(JoinFolderFile("C:\\", "a.exe"), "C:\\a.exe");
  EXPECT_EQ(JoinFolderFile("C:\\APPS", "a.exe"), "C:\\APPS\\a.exe");
}

}  // namespace
}  // namespace hidaway
