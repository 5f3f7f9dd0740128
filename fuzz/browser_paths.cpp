// The icon browser's path texts on any bytes: splitting a typed path into folder and file,
// joining them again, the plain form of a folder path (and that it stays put when made plain
// again), its root, steps and parent, and the folder a typed text names seen from the shown one.
//
// Input: the first byte separates the rest into pieces: the typed text, the shown folder, and
// the current folder every drive reports (none when that piece is missing or empty).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/browse_paths.h"
#include "fuzz_input.h"

namespace hidaway::fuzzing {
namespace {

std::string Joined(const std::string& root, const std::vector<std::string>& steps) {
  std::string out = root;
  for (std::size_t i = 0; i < steps.size(); ++i) out += (i > 0 ? "\\" : "") + steps[i];
  return out;
}

void ExpectSplit(std::string_view path) {
  if (path.find('|') != std::string_view::npos) return;  // no file or folder name holds one
  const std::string split = SplitFolderFile(path);
  const std::size_t bar = split.find('|');
  FUZZ_EXPECT(bar != std::string::npos && split.find('|', bar + 1) == std::string::npos,
              Shown(path) + " split as " + Shown(split));
  const std::string folder = split.substr(0, bar), file = split.substr(bar + 1);
  FUZZ_EXPECT(folder + file == path, Shown(path) + " split as " + Shown(split));
  FUZZ_EXPECT(file.find_first_of("\\:") == std::string::npos, Shown(path) + " split as " + Shown(split));
  const bool separated = path.find_first_of("\\:") != std::string_view::npos;
  FUZZ_EXPECT(separated ? (folder.back() == '\\' || folder.back() == ':') : file.empty(),
              Shown(path) + " split as " + Shown(split));
}

void ExpectPlain(std::string_view path) {
  const std::string plain = PlainFolder(path);
  FUZZ_EXPECT(PlainFolder(plain) == plain,
              Shown(path) + " is made " + Shown(plain) + ", and then " + Shown(PlainFolder(plain)));
  FUZZ_EXPECT(plain.find('/') == std::string::npos, Shown(path) + " is made " + Shown(plain));
  const std::string root = RootOf(plain);
  if (root.empty()) return;  // a relative path: no root to keep steps below
  const std::vector<std::string> steps = StepsOf(plain);
  FUZZ_EXPECT(Joined(root, steps) == plain, Shown(plain) + " is not its root and steps");
  for (const std::string& step : steps)
    FUZZ_EXPECT(!step.empty() && step != "." && step != "..", Shown(plain) + " keeps step " + Shown(step));
  const std::vector<std::string> up(steps.begin(), steps.end() - (steps.empty() ? 0 : 1));
  FUZZ_EXPECT(ParentOf(plain) == Joined(root, up),
              "the parent of " + Shown(plain) + " is " + Shown(ParentOf(plain)));
}

}  // namespace
}  // namespace hidaway::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace hidaway;
  using namespace hidaway::fuzzing;
  if (size == 0) return 0;
  const std::vector<std::string_view> pieces = Split(AsText(data + 1, size - 1), static_cast<char>(data[0]));
  const std::string typed(pieces.size() > 0 ? pieces[0] : std::string_view());
  const std::string shown(pieces.size() > 1 ? pieces[1] : std::string_view());
  const std::string current(pieces.size() > 2 ? pieces[2] : std::string_view());

  ExpectSplit(typed);
  ExpectPlain(typed);
  ExpectPlain(shown);

  // A folder and a file joined split back into the two.
  const std::string file = SplitFolderFile(typed).substr(SplitFolderFile(typed).find('|') + 1);
  if (shown.find('|') == std::string::npos && typed.find('|') == std::string::npos) {
    const std::string split = SplitFolderFile(JoinFolderFile(shown, file));
    const std::string folder = shown.empty() || shown.back() != '\\' ? shown + "\\" : shown;
    FUZZ_EXPECT(split == folder + "|" + file,
                Shown(shown) + " joined with " + Shown(file) + " splits as " + Shown(split));
  }

  const auto driveFolder = [&](char) -> std::optional<std::string> {
    if (current.empty()) return std::nullopt;
    return current;
  };
  const std::optional<std::string> folder = ResolveFolder(shown, typed, driveFolder);
  if (folder) {
    FUZZ_EXPECT(PlainFolder(*folder) == *folder,
                Shown(typed) + " seen from " + Shown(shown) + " names " + Shown(*folder) + ", not plain");
    const bool full = (typed.size() >= 2 && (typed[0] == '\\' || typed[0] == '/') &&
                       (typed[1] == '\\' || typed[1] == '/')) ||
                      (typed.size() >= 3 && DriveLetterOf(typed) && (typed[2] == '\\' || typed[2] == '/'));
    if (full)
      FUZZ_EXPECT(*folder == PlainFolder(typed),
                  "the full path " + Shown(typed) + " names " + Shown(*folder) + " from " + Shown(shown));
  }
  return 0;
}
