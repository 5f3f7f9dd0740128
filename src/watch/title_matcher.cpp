#include "watch/title_matcher.h"

#include <climits>
#include <queue>

#include "watch/case_fold.h"

namespace hidaway {

namespace {
constexpr std::int32_t kNone = INT32_MAX;
}

void TitleMatcher::Prepare(const std::vector<std::string>& titles) {
  if (titles == titles_ && !next_.empty()) return;
  titles_ = titles;
  ++generation_;
  Build();
}

void TitleMatcher::Build() {
  std::vector<std::string> upper;
  upper.reserve(titles_.size());
  for (const std::string& t : titles_) upper.push_back(UpperCase(t));

  firstEmpty_ = kNoMatch;
  column_.fill(0);
  columns_ = 1;
  for (std::size_t j = 0; j < upper.size(); ++j) {
    if (upper[j].empty() && firstEmpty_ == kNoMatch) firstEmpty_ = static_cast<int>(j);
    for (unsigned char b : upper[j])
      if (column_[b] == 0) column_[b] = static_cast<std::uint8_t>(columns_++);
  }
  // Lower-case ASCII letters share the column of their capitals, so ASCII needs no folding
  // while a window title is scanned.
  for (int b = 'a'; b <= 'z'; ++b) column_[b] = column_[b - 32];
  // More than 255 distinct bytes cannot happen (256 values, column 0 kept for the rest), but
  // stay correct if every byte value occurs: fall back to one column per byte.
  if (columns_ > 255) {
    for (int b = 0; b < 256; ++b) column_[b] = static_cast<std::uint8_t>(b >= 'a' && b <= 'z' ? b - 32 : b);
    columns_ = 256;
  }

  // The trie, with -1 for a missing edge.
  next_.assign(static_cast<std::size_t>(columns_), -1);
  first_.assign(1, kNone);
  for (std::size_t j = 0; j < upper.size(); ++j) {
    std::int32_t state = 0;
    for (unsigned char b : upper[j]) {
      std::int32_t& edge = next_[static_cast<std::size_t>(state) * columns_ + column_[b]];
      if (edge < 0) {
        edge = static_cast<std::int32_t>(first_.size());
        first_.push_back(kNone);
        next_.resize(next_.size() + static_cast<std::size_t>(columns_), -1);
      }
      state = next_[static_cast<std::size_t>(state) * columns_ + column_[b]];
    }
    if (!upper[j].empty() && static_cast<std::int32_t>(j) < first_[state])
      first_[state] = static_cast<std::int32_t>(j);
  }

  // Breadth first: complete every missing edge through the failure links, and let each state
  // know the lowest title that ends at any suffix of it.
  const std::size_t states = first_.size();
  std::vector<std::int32_t> fail(states, 0);
  std::queue<std::int32_t> queue;
  for (int c = 0; c < columns_; ++c) {
    std::int32_t& edge = next_[static_cast<std::size_t>(c)];
    if (edge < 0) {
      edge = 0;
    } else {
      fail[edge] = 0;
      queue.push(edge);
    }
  }
  while (!queue.empty()) {
    const std::int32_t s = queue.front();
    queue.pop();
    if (first_[fail[s]] < first_[s]) first_[s] = first_[fail[s]];
    for (int c = 0; c < columns_; ++c) {
      std::int32_t& edge = next_[static_cast<std::size_t>(s) * columns_ + c];
      const std::int32_t viaFail = next_[static_cast<std::size_t>(fail[s]) * columns_ + c];
      if (edge < 0) {
        edge = viaFail;
      } else {
        fail[edge] = viaFail;
        queue.push(edge);
      }
    }
  }
}

int TitleMatcher::FirstMatchUpper(std::string_view upperTitle) const {
  if (titles_.empty()) return kNoMatch;
  std::int32_t best = firstEmpty_ == kNoMatch ? kNone : firstEmpty_;
  if (best == 0) return 0;
  std::int32_t state = 0;
  for (unsigned char b : upperTitle) {
    state = next_[static_cast<std::size_t>(state) * columns_ + column_[b]];
    if (first_[state] < best) {
      best = first_[state];
      if (best == 0) break;
    }
  }
  return best == kNone ? kNoMatch : best;
}

int TitleMatcher::FirstMatch(std::string_view windowTitle) const {
  if (titles_.empty()) return kNoMatch;
  std::int32_t best = firstEmpty_ == kNoMatch ? kNone : firstEmpty_;
  if (best == 0) return 0;
  std::int32_t state = 0;
  // Folding as the bytes go: no upper-cased copy of the title is made.
  ForEachUpperCaseByte(windowTitle, false, [&](unsigned char b) {
    state = next_[static_cast<std::size_t>(state) * columns_ + column_[b]];
    if (first_[state] < best) best = first_[state];
    return best != 0;
  });
  return best == kNone ? kNoMatch : best;
}

}  // namespace hidaway
