// The file download worker against the local test server, with a data folder and a main
// window of the test's own: what it keeps, deletes and tells, and its stop.
#include <winsock2.h>  // before windows.h: the test server needs it first
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shared/FileContents.h"
#include "shared/Md5.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/FileDownload.h"
#include "PostedTextReceiver.h"
#include "tests/fixtures/LocalTestServer.h"
#include "tests/shared/MessagePump.h"
#include "tests/shared/TempFolder.h"

namespace ludorax {
namespace {

using testing::PostedTextReceiver;
using testing::PumpUntil;

constexpr UINT kItemMessage = WM_APP + 50;
constexpr UINT kSentinelMessage = WM_APP + 51;
constexpr DWORD kDownloadWaitMs = 20000;

std::wstring Md5Of(const std::string& bytes) {
  char hex[kMd5HexBufferSize] = {};
  Md5OfBuffer(bytes.data(), bytes.size(), hex);
  return Utf8ToWide(hex);
}

std::wstring UpperDigest(std::wstring text) {
  ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

class FileDownloadTest : public ::testing::Test {
 protected:
  FileDownloadTest()
      : worker_(FileDownloadPlaces{[this] { return data_.Path(); }, [this] { return main_.Handle(); }}) {}
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(worker_.Start());
  }
  void TearDown() override {
    worker_.Stop();
    server_.Stop();
  }
  std::wstring PathFor(const std::wstring& md5) const { return data_.File((md5 + L".exe").c_str()); }
  // Queues the item, then one that is already in place: once that one is told, the item is done.
  void RunItem(const std::wstring& url, const std::wstring& md5) {
    const std::string sentinel = "sentinel";
    data_.Write((Md5Of(sentinel) + L".exe").c_str(), sentinel);
    const size_t sentinelsBefore = main_.Of(kSentinelMessage).size();
    worker_.EnqueueForTest({url, md5, 0, kItemMessage});
    worker_.EnqueueForTest({L"http://127.0.0.1:1/never", Md5Of(sentinel), 0, kSentinelMessage});
    ASSERT_TRUE(PumpUntil([&] { return main_.Of(kSentinelMessage).size() > sentinelsBefore; }, kDownloadWaitMs));
  }

  TempFolder data_;
  PostedTextReceiver main_{true};  // the main window's stand-in
  testing::LocalTestServer server_;
  CFileDownload worker_;
};

TEST_F(FileDownloadTest, KeepsAndTellsOnlyAFileWithTheItemsDigest) {
  const std::string installer = "MZ an installer of the test";
  const std::wstring good = Md5Of(installer);
  testing::CannedReply reply;
  reply.contentType = "application/octet-stream";
  reply.body = installer;
  server_.SetReply("/installer.exe", reply);
  const std::wstring url = server_.BaseUrlW() + L"/installer.exe";
  const std::wstring wrong = Md5Of("other bytes");

  const struct {
    const char* name;
    std::wstring url;
    std::wstring md5;
    const char* before;  // a file already at the item's path, or null
    bool told;
    size_t requests;  // for /installer.exe
  } rows[] = {
      {"downloaded and matching (digest in capitals)", url, UpperDigest(good), nullptr, true, 1},
      {"already there and matching", url, good, "MZ an installer of the test", true, 0},
      {"already there but stale: downloaded again", url, good, "stale bytes", true, 1},
      {"downloaded but another digest: deleted", url, wrong, nullptr, false, 1},
      {"download fails", server_.BaseUrlW() + L"/missing.exe", good, nullptr, false, 0},
      {"no server", L"http://127.0.0.1:1/installer.exe", good, nullptr, false, 0},
      {"digest of 31 digits", url, good.substr(1), nullptr, false, 0},
      {"digest that is a path", url, L"..\\..\\0123456789abcdef0123456789ab", nullptr, false, 0},
      {"digest with a non-hex digit", url, L"g" + good.substr(1), nullptr, false, 0},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::wstring path = PathFor(row.md5);
    ::DeleteFileW(PathFor(good).c_str());
    if (row.before) data_.Write((row.md5 + L".exe").c_str(), row.before);
    server_.ClearRequests();
    main_.received.clear();
    RunItem(row.url + L"?row=" + std::to_wstring(++n), row.md5);  // no row is served from a cache
    EXPECT_EQ(server_.RequestsFor("/installer.exe").size(), row.requests);
    const std::vector<PostedTextReceiver::Received> told = main_.Of(kItemMessage);
    if (row.told) {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_TRUE(told[0].taken);
      EXPECT_EQ(told[0].wParam, 0u);
      EXPECT_EQ(told[0].text, path);
      std::string bytes;
      EXPECT_TRUE(ReadWholeFile(path, 1 << 20, &bytes));
      EXPECT_EQ(bytes, installer);
    } else {
      EXPECT_TRUE(told.empty());
      if (IsHexDigest(row.md5)) {
        EXPECT_FALSE(FileExists(path));
      }
    }
  }
  // Nothing strayed out of the data folder.
  EXPECT_FALSE(FileExists(data_.Path() + L"\\..\\..\\0123456789abcdef0123456789ab.exe"));
}

TEST(FileDownload, StoppingWhileItWaitsEndsTheThread) {
  CFileDownload worker(FileDownloadPlaces{[] { return std::wstring(); }, [] { return HWND(); }});
  ASSERT_TRUE(worker.Start());
  ::Sleep(100);  // let it reach its wait
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    worker.Stop();
    stopped = true;
  });
  for (DWORD waited = 0; !stopped && waited < kDownloadWaitMs; waited += 10) ::Sleep(10);
  const bool stoppedInTime = stopped.load();
  stopper.join();  // a worker that missed its stop hangs here, and the test's time-out names it
  EXPECT_TRUE(stoppedInTime);
  worker.Stop();  // a second stop does nothing
  EXPECT_TRUE(worker.Start());  // and it can run again
}

}  // namespace
}  // namespace ludorax
