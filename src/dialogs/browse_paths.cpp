/*
 * Works on Windows paths purely as text, without looking at the disk. ResolveFolder reads what was
 * typed as seen from the folder shown, joins the two where needed and lets PlainFolder take out
 * the "." and ".." steps. The caller is asked only for the current folder of a drive typed without
 * a backslash after it. RootOf, StepsOf and ParentOf take paths apart by the same root rule, so
 * they agree on where the root ends.
 */
#include "dialogs/browse_paths.h"

namespace hidaway {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string Slashes(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The test includes the end of the text, so a closing "\" yields an empty last part and an empty
  // text yields one empty part. The callers drop these.
  while (start <= text.size()) {
    std::size_t end = text.find('\\', start);
    if (end == std::string_view::npos) end = text.size();
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Root and the text below it, of a path with "\" only.
std::pair<std::string, std::string> RootAndRest(const std::string& path) {
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    // "\\server\share" is the root of a share.
    std::size_t server = path.find('\\', 2);
    if (server == std::string::npos) return {path + "\\", ""};
    if (server + 1 == path.size()) return {path, ""};  // "\\server\" already ends in its "\"
    std::size_t share = path.find('\\', server + 1);
    if (share == std::string::npos) return {path + "\\", ""};
    // "\\server\share\a" gives "\\server\share\" and "a".
    return {path.substr(0, share + 1), path.substr(share + 1)};
  }
  if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') {
    std::string root = path.substr(0, 2) + "\\";
    // "C:x" is read here as "C:\" and "x", so ResolveFolder must put in the drive's current folder
    // beforehand.
    std::size_t restAt = path.size() >= 3 && path[2] == '\\' ? 3 : 2;
    return {root, path.substr(restAt)};
  }
  // "\x" is x at the root of the current drive: the "\" is its root, not an empty step.
  if (!path.empty() && path[0] == '\\') return {"\\", path.substr(1)};
  return {"", path};
}

}  // namespace

std::string SplitFolderFile(std::string_view path) {
  const std::size_t at = path.find_last_of("\\:");
  // Without a separator the whole text goes before the "|", as the folder; "C:\a\b" gives
  // "C:\a\|b".
  if (at == std::string_view::npos) return std::string(path) + "|";
  return std::string(path.substr(0, at + 1)) + "|" + std::string(path.substr(at + 1));
}

std::string JoinFolderFile(std::string_view folder, std::string_view name) {
  std::string file(folder);
  // An empty folder gets a "\" too, which would turn "x" into "\x"; ResolveFolder therefore deals
  // with an empty shown folder before it joins.
  if (file.empty() || file.back() != '\\') file += '\\';
  file += name;
  return file;
}

std::optional<char> DriveLetterOf(std::string_view path) {
  if (path.size() < 2 || !IsLetter(path[0]) || path[1] != ':') return std::nullopt;
  const char c = path[0];
  return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c;
}

// "C:/a/./../b" becomes "C:\b". A ".." directly at a root is dropped, so "C:\.." is "C:\", and a
// bare root keeps its closing "\".
std::string PlainFolder(std::string_view path) {
  const auto [root, rest] = RootAndRest(Slashes(path));
  std::vector<std::string> steps;
  for (std::string& step : Split(rest)) {
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
      else if (root.empty()) steps.push_back(step);  // relative: nothing to take back
      continue;
    }
    steps.push_back(std::move(step));
  }
  std::string out = root;
  // A relative path whose first step reads as a drive ("a\..\C:x") keeps a ".\" before it,
  // or it would name drive C once made plain.
  if (root.empty() && !steps.empty() && DriveLetterOf(steps.front())) out = ".\\";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) out += '\\';
    out += steps[i];
  }
  return out;
}

std::optional<std::string> ResolveFolder(
    std::string_view shown, std::string_view typedText,
    const std::function<std::optional<std::string>(char drive)>& driveFolder) {
  const std::string typed = Slashes(typedText);
  if (typed.size() >= 2 && typed[0] == '\\' && typed[1] == '\\') return PlainFolder(typed);
  if (const auto drive = DriveLetterOf(typed)) {
    if (typed.size() >= 3 && typed[2] == '\\') return PlainFolder(typed);
    const auto current = driveFolder(*drive);
    if (!current) return std::nullopt;
    // With "D:\work" as the current folder of D, "D:x" gives "D:\work\x" and "D:" alone gives
    // "D:\work".
    return PlainFolder(JoinFolderFile(*current, typed.substr(2)));
  }
  if (shown.empty()) return typed.empty() ? std::nullopt : std::optional(PlainFolder(typed));
  if (!typed.empty() && typed[0] == '\\') {
    const std::string root = RootOf(PlainFolder(shown));
    if (root.empty()) return std::nullopt;
    // The root already ends in "\", so the typed one is cut off: "\x" typed while "C:\a" is shown
    // gives "C:\x".
    return PlainFolder(root + typed.substr(1));
  }
  return PlainFolder(JoinFolderFile(shown, typed));
}

std::string RootOf(std::string_view plainFolder) {
  return RootAndRest(Slashes(plainFolder)).first;
}

std::vector<std::string> StepsOf(std::string_view plainFolder) {
  std::vector<std::string> steps;
  for (std::string& step : Split(RootAndRest(Slashes(plainFolder)).second))
    if (!step.empty()) steps.push_back(std::move(step));
  return steps;
}

std::string ParentOf(std::string_view plainFolder) {
  const std::string plain = PlainFolder(plainFolder);
  const std::string root = RootOf(plain);
  if (plain.size() <= root.size()) return plain;
  const std::size_t at = plain.find_last_of('\\');
  // For "C:\a" the last "\" belongs to the root, so the answer is "C:\" and not "C:", while
  // "C:\a\b" gives "C:\a". A root, or a single relative step, is its own parent.
  if (at == std::string::npos || at + 1 <= root.size()) return root.empty() ? plain : root;
  return plain.substr(0, at);
}

}  // namespace hidaway
