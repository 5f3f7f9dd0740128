// What hidaway.exe carries besides its code, read from the built program the way Windows reads it:
// the two pictures, the manifest and the version.
#include <string>
#include <vector>

#include "harness.h"
#include "win32/resource.h"

namespace e2e {
namespace {

// The program loaded as data only: nothing of it runs.
class ProgramResources : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the helpers below use module_
  // without checking it.
  void SetUp() override {
    module_ = LoadLibraryExA(HidawayExePath().c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << HidawayExePath();
  }
  // TearDown runs even after SetUp has failed, when module_ is still null.
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // Returns a copy of the resource's bytes, so the result outlives the module. A resource that is
  // not found gives an empty string. FindResourceA takes the name before the type, the reverse of
  // this helper's order.
  std::string Resource(LPCSTR type, LPCSTR name) const {
    HRSRC found = FindResourceA(module_, name, type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    const char* data = static_cast<const char*>(LockResource(loaded));
    // The size is passed explicitly because icon data is binary and a zero byte would otherwise
    // end the string.
    return data == nullptr ? std::string() : std::string(data, SizeofResource(module_, found));
  }

  // The sizes of the images in an icon group, from its directory (GRPICONDIR).
  std::vector<int> IconSizes(int id) const {
    std::string group = Resource(RT_GROUP_ICON, MAKEINTRESOURCEA(id));
    std::vector<int> sizes;
    // The header is six bytes, with the image count in bytes 4 and 5, low byte first.
    if (group.size() < 6) return sizes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(group.data());
    int count = bytes[4] | (bytes[5] << 8);
    // Each entry takes 14 bytes and must lie wholly inside the data. A group of 48 bytes holds
    // three (6 + 3 * 14 = 48); a count of 4 would need 62, so the loop stops after the third.
    for (int i = 0; i < count && 6 + (i + 1) * 14 <= static_cast<int>(group.size()); ++i) {
      // The width is a single byte, which cannot hold 256; the format stores that size as 0.
      int width = bytes[6 + i * 14];
      sizes.push_back(width == 0 ? 256 : width);
    }
    return sizes;
  }

  // The colour bits of one image of an icon, as Windows picks it for that size.
  std::string IconImage(int id, int size) const {
    std::string group = Resource(RT_GROUP_ICON, MAKEINTRESOURCEA(id));
    if (group.empty()) return {};
    // Windows picks the best match, not necessarily an exact one, so a result here does not prove
    // that the size exists. IconSizes answers that.
    int image = LookupIconIdFromDirectoryEx(
        reinterpret_cast<PBYTE>(group.data()), TRUE, size, size, LR_DEFAULTCOLOR);
    return image == 0 ? std::string() : Resource(RT_ICON, MAKEINTRESOURCEA(image));
  }

  // Reads the version block from the file by path and does not use module_. Each failure gives an
  // empty string, which then fails the comparison in the test.
  std::string VersionString(const std::string& name) const {
    std::string path = HidawayExePath();
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return {};
    std::string block(size, '\0');
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return {};
    char* value = nullptr;
    UINT length = 0;
    // 0409 is US English and 04b0 is code page 1200, Unicode; strings stored under another
    // language would not be found.
    std::string query = "\\StringFileInfo\\040904b0\\" + name;
    if (!VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr) {
      return {};
    }
    // The length may count the terminator: "1.2.4" reported as 6 is cut to 5. The copy is made
    // while block, which value points into, still exists.
    return std::string(value, length > 0 && value[length - 1] == '\0' ? length - 1 : length);
  }

  HMODULE module_ = nullptr;
};

TEST_F(ProgramResources, BothPicturesHaveSmallLargeAndExtraLargeImagesThatDiffer) {
  for (int id : {IDI_NOTGOT, IDI_GOT, IDI_ABOUT, IDI_ABOUT_FRAME1, IDI_ABOUT_FRAME2,
                 IDI_ABOUT_FRAME3, IDI_ABOUT_FRAME4}) {
    std::vector<int> sizes = IconSizes(id);
    for (int wanted : {16, 32, 48}) {
      EXPECT_NE(std::find(sizes.begin(), sizes.end(), wanted), sizes.end())
          << "icon " << id << " has no " << wanted << " pixel image";
    }
  }
  for (int size : {16, 32, 48}) {
    std::string notGot = IconImage(IDI_NOTGOT, size);
    std::string got = IconImage(IDI_GOT, size);
    // A missing image must fail here: compared with a present one, an empty string would pass as
    // different.
    ASSERT_FALSE(notGot.empty());
    ASSERT_FALSE(got.empty());
    EXPECT_NE(notGot, got) << "the " << size << " pixel images look the same";
  }
}

TEST_F(ProgramResources, ManifestAsksForUtf8PerMonitorDpiAndCommonControls6) {
  std::string manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEA(1));
  ASSERT_FALSE(manifest.empty());
  // These are matched as plain text, so quoting, spacing and attribute order in the manifest
  // matter.
  const char* required[] = {
      "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8<",
      ">true/pm</dpiAware>",
      ">PerMonitorV2</dpiAwareness>",
      "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
  };
  for (const char* text : required) {
    EXPECT_NE(manifest.find(text), std::string::npos) << text;
  }
}

TEST_F(ProgramResources, VersionSays124) {
  EXPECT_EQ(VersionString("FileVersion"), "1.2.4");
  EXPECT_EQ(VersionString("ProductVersion"), "1.2.4");
  EXPECT_EQ(VersionString("ProductName"), "Hidaway");
}

}  // namespace
}  // namespace e2e
