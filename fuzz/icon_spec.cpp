// Icon specifications on any bytes: read by position (the path is everything from the fifth
// character, its own colons intact), written and read back unchanged for every index three
// digits hold and never written for one they do not, and loaded into a picture that asks the
// file only for a real icon and gives its icon back when released.
//
// Input: the specification's text. Its first two bytes also choose an index to write.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dialogs/icon_spec.h"
#include "fakes/fake_desktop.h"
#include "fuzz_input.h"

namespace hidaway::fuzzing {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The index field read as a number typed by hand: blanks, an optional sign, digits.
int ReferenceIndex(std::string_view spec) {
  std::string field(spec.substr(0, 3));
  const std::size_t start = field.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  field.erase(0, start);
  std::size_t j = field[0] == '+' || field[0] == '-' ? 1 : 0;
  if (j >= field.size() || !IsDigit(field[j])) return 0;
  return static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
}

std::string Describe(const IconSpec& s) { return std::to_string(s.index) + " " + Shown(s.path); }

}  // namespace
}  // namespace hidaway::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace hidaway;
  using namespace hidaway::fuzzing;
  const std::string_view text = AsText(data, size);

  const IconSpec read = ReadIconSpec(text);
  FUZZ_EXPECT(read.path == (size > 4 ? text.substr(4) : std::string_view()),
              Shown(text) + " gives the path " + Shown(read.path));
  FUZZ_EXPECT(read.index == ReferenceIndex(text),
              Shown(text) + " gives the index " + std::to_string(read.index));

  // A specification in the written form is reproduced exactly.
  if (read.index >= 0 && read.index <= IconSpec::kMaxIndex) {
    const auto written = WriteIconSpec(read.index, read.path);
    FUZZ_EXPECT(written.has_value(), std::to_string(read.index));
    const IconSpec again = ReadIconSpec(*written);
    FUZZ_EXPECT(again.index == read.index && again.path == read.path,
                Describe(read) + " read back as " + Describe(again));
    const bool canonical = size >= 4 && IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[2]) &&
                           text[3] == ':';
    if (canonical) FUZZ_EXPECT(*written == text, Shown(text) + " written as " + Shown(*written));
  }

  // Any index, any path: written only when it reads back as itself.
  if (size >= 2) {
    const int index = (data[0] | data[1] << 8) % 1200 - 100;
    const std::string_view path = text.substr(2);
    const auto written = WriteIconSpec(index, path);
    FUZZ_EXPECT(written.has_value() == (index >= 0 && index <= IconSpec::kMaxIndex),
                std::to_string(index) + (written ? " was written" : " was refused"));
    if (written) {
      const IconSpec back = ReadIconSpec(*written);
      FUZZ_EXPECT(back.index == index && back.path == path,
                  std::to_string(index) + " " + Shown(path) + " read back as " + Describe(back));
    }
  }

  // Loading: the file holds size % 4 icons (none: not an icon file), or is missing.
  fakes::FakeIconFiles files;
  const int count = static_cast<int>(size % 4);
  const bool exists = size % 5 != 0;
  if (exists) files.files[read.path] = count;
  {
    const IconPicture picture = LoadIconOfSpec(files, text);
    const bool expected = !text.empty() && !read.path.empty() && exists && read.index >= 0 &&
                          read.index < count;
    FUZZ_EXPECT(picture.Empty() != expected,
                Shown(text) + (picture.Empty() ? " gave no picture" : " gave a picture"));
    for (const auto& [path, index] : files.extracts)
      FUZZ_EXPECT(index >= 0, "asked " + Shown(path) + " for icon " + std::to_string(index));
  }
  FUZZ_EXPECT(files.LiveIcons() == 0 && files.badDestroys == 0,
              "icons alive " + std::to_string(files.LiveIcons()) + ", bad destroys " +
                  std::to_string(files.badDestroys));
  return 0;
}
