// Bitmaps of the image manager: from files on the file thread, from the local test server
// on the URL thread, from memory, and the empty entries that FindBitmap leaves.
#include "tests/fixtures/LocalTestServer.h"  // winsock2.h before windows.h

#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "ImageTestSupport.h"
#include "component/ImageConstants.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

std::string SmallPng() {
  PngImage image;
  image.width = 3;
  image.height = 2;
  image.rows.assign(3 * 2 * 3, 0x40);
  return WritePng(image);
}

std::string SmallJpeg() { return WriteJpeg(5, 4, 3, JCS_RGB, std::vector<uint8_t>(5 * 4 * 3, 0x80)); }

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

class ImageMgrBitmapTest : public ImageMgrTest {
 protected:
  void SetUp() override {
    ImageMgrTest::SetUp();
    ASSERT_TRUE(server_.Start());
  }
  void TearDown() override {
    ImageMgrTest::TearDown();
    server_.Stop();
  }
  // Paths of this process alone, so that nothing comes from an earlier run's URL cache.
  std::string Path(const char* name) const { return std::string("/") + name + "-" + std::to_string(::GetCurrentProcessId()); }
  std::wstring Url(const char* name) const {
    const std::string path = Path(name);
    return server_.BaseUrlW() + std::wstring(path.begin(), path.end());
  }
  void Reply(const char* name, const std::string& body, DWORD delayMs = 0) {
    CannedReply reply;
    reply.contentType = "application/octet-stream";
    reply.body = body;
    reply.delayMs = delayMs;
    server_.SetReply(Path(name), reply);
  }

  LocalTestServer server_;
  TempFolder temp_;
};

TEST_F(ImageMgrBitmapTest, FilesArriveThroughTheirCallbacksAndStayCached) {
  struct FileCase {
    const char* name;
    const wchar_t* file;
    std::string bytes;
    SIZE size;  // {0, 0}: the load fails
  };
  const FileCase cases[] = {
      {"png", L"a.png", SmallPng(), {3, 2}},
      {"jpeg", L"b.jpg", SmallJpeg(), {5, 4}},
      {"bmp", L"c.bmp", WriteBmp(6, 7, 1, 2, 3), {6, 7}},
      {"text is no image", L"d.png", "not an image at all", {0, 0}},
      {"a bare format tag", L"e.jpg", "\xFF\xD8", {0, 0}},
      {"missing file", L"missing.png", "", {0, 0}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = c.size.cx || !c.bytes.empty() ? temp_.Write(c.file, c.bytes) : temp_.File(c.file);
    auto first = RecordingCallback::Make();
    EXPECT_EQ(manager_->GetBitmap(path.c_str(), first.Get()), nullptr);
    const bool loads = c.size.cx != 0;
    EXPECT_EQ(first->WaitCode(), loads ? kImageRequestFinished : kImageRequestFailed);

    auto again = RecordingCallback::Make();
    HBITMAP cached = manager_->GetBitmap(path.c_str(), again.Get());
    if (loads) {
      ASSERT_NE(cached, nullptr);
      EXPECT_EQ(BitmapSize(cached).cx, c.size.cx);
      EXPECT_EQ(BitmapSize(cached).cy, c.size.cy);
      EXPECT_EQ(again->Codes(), std::vector<int>{kImageRequestFinished});  // answered at once
      EXPECT_EQ(manager_->FindBitmap(path.c_str()), cached);
    } else {
      // A failed file is not tried again: its key stays pending and the callback is dropped.
      EXPECT_EQ(cached, nullptr);
      EXPECT_EQ(again->GetRefCount(), 1);
    }
  }
  // A NULL key fails at once.
  auto none = RecordingCallback::Make();
  EXPECT_EQ(manager_->GetBitmap(nullptr, none.Get()), nullptr);
  EXPECT_EQ(none->Codes(), std::vector<int>{kImageRequestFailed});
}

TEST_F(ImageMgrBitmapTest, UrlsArriveThroughTheirCallbacks) {
  Reply("picture.png", SmallPng(), 500);
  Reply("photo.jpg", SmallJpeg());
  Reply("page.html", "<html>no image</html>");

  // A second request while the first is on its way is dropped, callback and all.
  const std::wstring picture = Url("picture.png");
  auto first = RecordingCallback::Make();
  auto second = RecordingCallback::Make();
  EXPECT_EQ(manager_->GetBitmap(picture.c_str(), first.Get()), nullptr);
  EXPECT_EQ(manager_->GetBitmap(picture.c_str(), second.Get()), nullptr);
  EXPECT_EQ(second->GetRefCount(), 1);
  EXPECT_EQ(first->WaitCode(), kImageRequestFinished);
  HBITMAP bitmap = manager_->GetBitmap(picture.c_str(), nullptr);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(BitmapSize(bitmap).cx, 3);
  EXPECT_TRUE(second->Codes().empty());
  EXPECT_EQ(server_.RequestsFor(Path("picture.png")).size(), 1u);

  struct UrlCase {
    const char* name;
    std::wstring url;
    int code;
  };
  const UrlCase cases[] = {
      {"jpeg", Url("photo.jpg"), kImageRequestFinished},
      {"not found", Url("nothing-here.png"), kImageRequestFailed},
      {"body that is no image", Url("page.html"), kImageRequestFailed},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto done = RecordingCallback::Make();
    EXPECT_EQ(manager_->GetBitmap(c.url.c_str(), done.Get()), nullptr);
    EXPECT_EQ(done->WaitCode(), c.code);
    EXPECT_EQ(manager_->FindBitmap(c.url.c_str()) != nullptr, c.code == kImageRequestFinished);
  }

  // A failed URL keeps an empty entry: asked again, it is answered without a download.
  server_.ClearRequests();
  auto retry = RecordingCallback::Make();
  EXPECT_EQ(manager_->GetBitmap(Url("page.html").c_str(), retry.Get()), nullptr);
  EXPECT_EQ(retry->WaitCode(), kImageRequestFinished);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ImageMgrBitmapTest, DownloadThatCannotStartFailsAndMayBeAskedAgain) {
  // The system refuses the port before any transfer starts.
  const wchar_t* unusable = L"http://:99999/picture.png";
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    auto done = RecordingCallback::Make();
    EXPECT_EQ(manager_->GetBitmap(unusable, done.Get()), nullptr);
    EXPECT_EQ(done->WaitCode(), kImageRequestFailed);
  }
}

TEST_F(ImageMgrBitmapTest, FindBitmapLeavesAnEntryOnlyMemoryFills) {
  // Memory fills the empty entry.
  EXPECT_EQ(manager_->FindBitmap(L"memory-key"), nullptr);
  const std::string png = SmallPng();
  HBITMAP fromMemory = manager_->GetBitmapFromMemory(L"memory-key", Bytes(png), uint32_t(png.size()));
  ASSERT_NE(fromMemory, nullptr);
  EXPECT_EQ(manager_->FindBitmap(L"memory-key"), fromMemory);
  EXPECT_EQ(manager_->GetBitmapFromMemory(L"memory-key", Bytes(png), uint32_t(png.size())), fromMemory);

  // A URL with an empty entry is answered at once, without a download.
  Reply("reserved.png", png);
  const std::wstring url = Url("reserved.png");
  EXPECT_EQ(manager_->FindBitmap(url.c_str()), nullptr);
  auto urlDone = RecordingCallback::Make();
  EXPECT_EQ(manager_->GetBitmap(url.c_str(), urlDone.Get()), nullptr);
  EXPECT_EQ(urlDone->WaitCode(), kImageRequestFinished);
  EXPECT_TRUE(server_.RequestsFor(Path("reserved.png")).empty());

  // A file with an empty entry is loaded and thrown away.
  const std::wstring file = temp_.Write(L"reserved.png", png);
  EXPECT_EQ(manager_->FindBitmap(file.c_str()), nullptr);
  auto fileDone = RecordingCallback::Make();
  EXPECT_EQ(manager_->GetBitmap(file.c_str(), fileDone.Get()), nullptr);
  EXPECT_EQ(fileDone->WaitCode(), kImageRequestFailed);
  EXPECT_EQ(manager_->FindBitmap(file.c_str()), nullptr);
  EXPECT_EQ(manager_->FindBitmap(nullptr), nullptr);
}

TEST_F(ImageMgrBitmapTest, MemoryDecodesByTheFirstTwoBytes) {
  struct MemoryCase {
    const char* name;
    std::string bytes;
    bool decodes;
  };
  const MemoryCase cases[] = {
      {"png", SmallPng(), true},
      {"jpeg", SmallJpeg(), true},
      {"bmp is not decoded from memory", WriteBmp(2, 2, 0, 0, 0), false},
      {"one byte", "\x89", false},
      {"unknown data", "GIF89a....", false},
  };
  int keyNumber = 0;
  for (const MemoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring key = L"memory-" + std::to_wstring(++keyNumber);
    HBITMAP bitmap = manager_->GetBitmapFromMemory(key.c_str(), Bytes(c.bytes), uint32_t(c.bytes.size()));
    EXPECT_EQ(bitmap != nullptr, c.decodes);
    EXPECT_EQ(manager_->GetBitmap(key.c_str(), nullptr) != nullptr, c.decodes);
  }
  const std::string png = SmallPng();
  EXPECT_EQ(manager_->GetBitmapFromMemory(nullptr, Bytes(png), uint32_t(png.size())), nullptr);
  EXPECT_EQ(manager_->GetBitmapFromMemory(L"memory-null", nullptr, 10), nullptr);
}

TEST_F(ImageMgrBitmapTest, WrapperLoadsAndSavesFiles) {
  const std::wstring file = temp_.Write(L"sync.png", SmallPng());
  UniqueBitmap loaded(wrapper_->LoadBitmapFileSync(file.c_str()));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(BitmapSize(loaded.Get()).cx, 3);
  EXPECT_EQ(wrapper_->FindBitmap(file.c_str()), nullptr);  // not cached: the caller's own
  EXPECT_TRUE(::DeleteObject(loaded.Release()));
  EXPECT_EQ(wrapper_->LoadBitmapFileSync(temp_.File(L"none.png").c_str()), nullptr);
  EXPECT_EQ(wrapper_->ForwardKeyCall(file.c_str()), nullptr);

  // Only 32-bit bitmaps as PNG (format 1).
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  UniqueBitmap argb(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ASSERT_TRUE(argb);
  const std::wstring saved = temp_.File(L"saved.png");
  EXPECT_FALSE(wrapper_->SaveBitmapFile(argb.Get(), saved.c_str(), 2));
  EXPECT_FALSE(wrapper_->SaveBitmapFile(nullptr, saved.c_str(), kSaveBitmapPng));
  EXPECT_FALSE(wrapper_->SaveBitmapFile(argb.Get(), nullptr, kSaveBitmapPng));
  EXPECT_EQ(::GetFileAttributesW(saved.c_str()), INVALID_FILE_ATTRIBUTES);
  ASSERT_TRUE(wrapper_->SaveBitmapFile(argb.Get(), saved.c_str(), kSaveBitmapPng));
  UniqueBitmap reloaded(wrapper_->LoadBitmapFileSync(saved.c_str()));
  EXPECT_EQ(BitmapSize(reloaded.Get()).cx, 4);
}

}  // namespace
