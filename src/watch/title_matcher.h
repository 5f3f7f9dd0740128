#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hidaway {

// Finds, for a window title, the first registered title (in list order) that it contains,
// without regard to case. The registered titles are upper-cased once and compiled into one
// automaton, so a window title is read once however many titles are registered.
class TitleMatcher {
 public:
  static constexpr int kNoMatch = -1;

  // Takes the registered titles of this tick; rebuilds only when they changed.
  void Prepare(const std::vector<std::string>& titles);
  // Position of the first registered title that `windowTitle` contains, or kNoMatch.
  int FirstMatch(std::string_view windowTitle) const;
  // The same for a title already upper-cased with UpperCase.
  int FirstMatchUpper(std::string_view upperTitle) const;
  // Changes whenever Prepare is given a different list: an answer found under the same
  // generation for the same window title still holds.
  unsigned Generation() const { return generation_; }

 private:
  void Build();

  std::vector<std::string> titles_;  // as given, to notice a change
  unsigned generation_ = 0;
  int firstEmpty_ = kNoMatch;        // an empty title is contained in every title
  // Only the bytes that occur in some registered title get a column of their own.
  std::array<std::uint8_t, 256> column_{};
  int columns_ = 1;
  std::vector<std::int32_t> next_;   // state * columns_ + column -> state
  std::vector<std::int32_t> first_;  // per state: lowest title position ending there
};

}  // namespace hidaway
