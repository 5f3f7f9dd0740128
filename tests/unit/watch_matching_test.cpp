#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "watch/case_fold.h"
#include "watch/title_matcher.h"

namespace hidaway {
namespace {

TEST(UpperCase, FoldsEveryCasedScriptAndLeavesTheRestAlone) {
  struct Case {
    const char* text;
    const char* upper;
  } cases[] = {
      {"untitled - editor", "UNTITLED - EDITOR"},
      {"éditeur àçœÿ", "ÉDITEUR ÀÇŒŸ"},
      {"straße ſ ı", "STRAßE S I"},  // ß has no one-letter upper case
      {"łódź ǆ", "ŁÓDŹ Ǆ"},
      {"блокнот ёлка ґ", "БЛОКНОТ ЁЛКА Ґ"},
      {"σημειώσεις ς", "ΣΗΜΕΙΏΣΕΙΣ Σ"},
      {"ուրախ", "ՈՒՐԱԽ"},
      {"ｅｄｉｔ ẁ ạ", "ＥＤＩＴ Ẁ Ạ"},
      {"ἀθήνα ɇ ɐ ⓐ ⅻ", "ἈΘΉΝΑ Ɇ Ɐ Ⓐ Ⅻ"},  // polytonic Greek, Latin beyond Extended-A, symbols
      {"ⰰ ꭰ 𐐨 𞤢", "Ⰰ Ꭰ 𐐀 𞤀"},              // Glagolitic, Cherokee, Deseret, Adlam
      {"无标题 - 记事本", "无标题 - 记事本"},
      {"already UPPER 123 ÷", "ALREADY UPPER 123 ÷"},
  };
  for (const Case& c : cases) EXPECT_EQ(UpperCase(c.text), c.upper) << c.text;
}

TEST(UpperCase, PassesBytesThatAreNotUtf8ThroughUnchanged) {
  // A Latin-1 "é" on its own, a cut sequence, an overlong slash, a surrogate.
  const std::string text = std::string("caf\xE9 x\xC3") + " \xC0\xAF \xED\xA0\x80 abc";
  EXPECT_EQ(UpperCase(text), std::string("CAF\xE9 X\xC3") + " \xC0\xAF \xED\xA0\x80 ABC");
}

TEST(TitleMatcher, FindsTheFirstRegisteredTitleInListOrderThatTheWindowTitleContains) {
  struct Case {
    std::vector<std::string> titles;
    std::string window;
    int expected;
  } cases[] = {
      {{"editor"}, "Untitled - Editor", 0},
      {{"notes", "editor", "untitled"}, "Untitled - Editor", 1},
      {{"untitled", "editor"}, "Untitled - Editor", 0},
      {{"edit", "editor"}, "Untitled - Editor", 0},
      {{"xeditor", "ditor"}, "Untitled - Editor", 1},
      {{"she", "he", "hers"}, "ushers", 0},  // overlapping words end at the same letter
      {{"hers", "he"}, "ushers", 0},
      {{"abcd", "bc"}, "abce", 1},            // a partial match must not hide a shorter one
      {{"notes"}, "Untitled - Editor", TitleMatcher::kNoMatch},
      {{"editor"}, "", TitleMatcher::kNoMatch},
      {{}, "Untitled - Editor", TitleMatcher::kNoMatch},
      {{"calc", ""}, "Untitled - Editor", 1},  // the empty title is in every title
      {{"", "editor"}, "Untitled - Editor", 0},
      {{"éditeur"}, "ÉDITEUR - notes", 0},
      {{"ÉDITEUR"}, "sans titre - éditeur", 0},
      {{"блокнот"}, "Документ — БЛОКНОТ", 0},
      {{"σημειώσεις"}, "ΣΗΜΕΙΏΣΕΙΣ 1", 0},
      {{"记事本"}, "无标题 - 记事本", 0},
      {{"记事"}, "无标题 - 记录", TitleMatcher::kNoMatch},
  };
  for (const Case& c : cases) {
    TitleMatcher matcher;
    matcher.Prepare(c.titles);
    EXPECT_EQ(matcher.FirstMatch(c.window), c.expected)
        << "\"" << c.window << "\" against " << c.titles.size() << " titles";
  }
}

TEST(TitleMatcher, FollowsAChangedListAndAgreesWithASearchOfEveryTitle) {
  TitleMatcher matcher;
  matcher.Prepare({"editor"});
  EXPECT_EQ(matcher.FirstMatch("Untitled - Editor"), 0);
  matcher.Prepare({"notes"});
  EXPECT_EQ(matcher.FirstMatch("Untitled - Editor"), TitleMatcher::kNoMatch);

  // Titles built from a small alphabet overlap in every way; the automaton must find what a
  // plain search of each title in turn finds.
  std::vector<std::string> titles;
  for (int i = 0; i < 60; ++i) {
    std::string t;
    for (int k = i; k > 0; k /= 3) t += "abA"[k % 3];
    titles.push_back(t.empty() ? "cab" : t);
  }
  matcher.Prepare(titles);
  for (int w = 0; w < 400; ++w) {
    std::string window;
    for (int k = w * 7 + 1; k > 0; k /= 4) window += "aBbc"[k % 4];
    const std::string upperWindow = UpperCase(window);
    int expected = TitleMatcher::kNoMatch;
    for (std::size_t j = 0; j < titles.size() && expected < 0; ++j)
      if (upperWindow.find(UpperCase(titles[j])) != std::string::npos) expected = static_cast<int>(j);
    EXPECT_EQ(matcher.FirstMatch(window), expected) << window;
  }
}

}  // namespace
}  // namespace hidaway
