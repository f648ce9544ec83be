// Icons of the image manager: from Wine's own programs, from the shell for files and
// folders, the missing-file answer, and icons written as an .ico file and read back.
#include <cstring>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "component/ImageConstants.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

std::wstring SystemFile(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  ::GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder) + L"\\" + name;
}

using ImageMgrIconTest = ImageMgrTest;

TEST_F(ImageMgrIconTest, IconsOfProgramsFilesAndFolders) {
  TempFolder temp;
  const std::wstring notepad = SystemFile(L"notepad.exe");
  const std::wstring text = temp.Write(L"one.txt", "text");
  struct IconCase {
    const char* name;
    std::wstring source;
    BOOL large;
    int pixels;  // 0: any size
  };
  const IconCase cases[] = {
      {"program, large", notepad, TRUE, kLargeIconPixels},
      {"program, small, from the shell", notepad, FALSE, kSmallIconPixels},
      {"program by index", notepad + L",0", FALSE, 0},
      {"text file from the shell", text, TRUE, kLargeIconPixels},
      {"folder from the shell", temp.Path(), FALSE, kSmallIconPixels},
  };
  for (const IconCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto done = RecordingCallback::Make();
    EXPECT_EQ(manager_->GetIcon(c.source.c_str(), c.large, done.Get()), nullptr);
    EXPECT_EQ(done->WaitCode(), kImageRequestFinished);
    auto again = RecordingCallback::Make();
    HICON icon = manager_->GetIcon(c.source.c_str(), c.large, again.Get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(again->Codes(), std::vector<int>{kImageRequestFinished});
    const SIZE size = IconSize(icon);
    EXPECT_GT(size.cx, 0);
    if (c.pixels) {
      EXPECT_EQ(size.cx, c.pixels);
    }
  }
  // Every text file shows its type's icon, whatever the size asked for.
  const std::wstring other = temp.Write(L"two.txt", "more");
  EXPECT_EQ(manager_->GetIcon(other.c_str(), FALSE, nullptr), manager_->GetIcon(text.c_str(), TRUE, nullptr));
}

TEST_F(ImageMgrIconTest, MissingFilesAndNoSource) {
  TempFolder temp;
  const std::wstring missing = temp.File(L"gone.exe");
  uint32_t missingFile = 0;
  auto done = RecordingCallback::Make();
  EXPECT_EQ(wrapper_->FindIcon(missing.c_str(), TRUE, &missingFile, done.Get()), nullptr);
  EXPECT_EQ(missingFile, 1u);
  EXPECT_EQ(done->Codes(), std::vector<int>{kImageRequestFailed});

  missingFile = 0;
  auto found = RecordingCallback::Make();
  EXPECT_EQ(wrapper_->FindIcon(SystemFile(L"notepad.exe").c_str(), TRUE, &missingFile, found.Get()), nullptr);
  EXPECT_EQ(found->WaitCode(), kImageRequestFinished);
  EXPECT_EQ(missingFile, 0u);

  auto none = RecordingCallback::Make();
  EXPECT_EQ(manager_->GetIcon(nullptr, TRUE, none.Get()), nullptr);
  EXPECT_EQ(none->Codes(), std::vector<int>{kImageRequestFailed});
}

// A 32-bit icon whose every pixel differs, opaque through its mask.
struct TestIcon {
  UniqueIcon icon;
  std::vector<uint32_t> pixels;  // top-down
};

TestIcon MakeIcon(int pixels) {
  TestIcon made;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, pixels, -pixels, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  UniqueBitmap color(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!color) return made;
  made.pixels.resize(size_t(pixels) * pixels);
  for (int y = 0; y < pixels; ++y) {
    for (int x = 0; x < pixels; ++x) made.pixels[size_t(y) * pixels + x] = 0xFF000000u | (x * 7u << 16) | (y * 5u << 8) | 0x30u;
  }
  std::memcpy(bits, made.pixels.data(), made.pixels.size() * sizeof(uint32_t));
  const std::vector<uint8_t> opaque(size_t((pixels + 15) / 16 * 2) * pixels, 0);
  UniqueBitmap mask(::CreateBitmap(pixels, pixels, 1, 1, opaque.data()));
  ICONINFO parts{TRUE, 0, 0, mask.Get(), color.Get()};
  made.icon.Reset(::CreateIconIndirect(&parts));
  return made;
}

TEST_F(ImageMgrIconTest, SavedIconFileReadsBackWithItsSizesAndPixels) {
  TempFolder temp;
  TestIcon large = MakeIcon(kLargeIconPixels);
  TestIcon small = MakeIcon(kSmallIconPixels);
  ASSERT_TRUE(large.icon && small.icon);
  const HICON icons[] = {large.icon.Get(), small.icon.Get()};
  const std::wstring file = temp.File(L"saved.ico");
  ASSERT_TRUE(wrapper_->SaveIconFile(icons, 2, file.c_str()));

  for (const TestIcon* source : {&large, &small}) {
    const int pixels = source == &large ? kLargeIconPixels : kSmallIconPixels;
    SCOPED_TRACE(pixels);
    UniqueIcon loaded(static_cast<HICON>(::LoadImageW(nullptr, file.c_str(), IMAGE_ICON, pixels, pixels, LR_LOADFROMFILE)));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(IconSize(loaded.Get()).cx, pixels);
    EXPECT_EQ(IconSize(loaded.Get()).cy, pixels);
    EXPECT_EQ(IconPixels(loaded.Get()), source->pixels);
  }

  const HICON withNull[] = {large.icon.Get(), nullptr};
  EXPECT_FALSE(wrapper_->SaveIconFile(withNull, 2, temp.File(L"broken.ico").c_str()));
  EXPECT_FALSE(wrapper_->SaveIconFile(icons, 2, nullptr));
  EXPECT_FALSE(wrapper_->SaveIconFile(nullptr, 1, temp.File(L"none.ico").c_str()));
}

}  // namespace
