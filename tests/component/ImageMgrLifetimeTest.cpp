// The image manager through the class table: the shutdown's first release only stops its
// threads, the caches still answer, and the last release frees every handle it handed out.
#include "tests/fixtures/LocalTestServer.h"  // winsock2.h before windows.h

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <set>
#include <string>

#include "ImageFixtures.h"
#include "ImageTestSupport.h"
#include "component/ComponentFactory.h"
#include "component/ImageConstants.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

std::set<DWORD> ThreadsOfThisProcess() {
  std::set<DWORD> threads;
  UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot || snapshot.Get() == INVALID_HANDLE_VALUE) return threads;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Thread32First(snapshot.Get(), &entry); more; more = ::Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) threads.insert(entry.th32ThreadID);
  }
  return threads;
}

// Whether any of the threads still runs, waiting up to five seconds for them to end.
bool AnyStillRuns(const std::set<DWORD>& threads) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::set<DWORD> now = ThreadsOfThisProcess();
    bool running = false;
    for (DWORD id : threads) running = running || now.count(id);
    if (!running) return false;
    ::Sleep(50);
  }
  return true;
}

TEST(ImageMgrLifetime, ReleaseToZeroStopsTheThreadsAndTheLastReleaseFreesEverything) {
  TempFolder temp;
  PngImage image;
  image.width = 2;
  image.height = 2;
  image.rows.assign(2 * 2 * 3, 0x20);
  const std::wstring picture = temp.Write(L"kept.png", WritePng(image));
  wchar_t system[MAX_PATH];
  ::GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring notepad = std::wstring(system) + L"\\notepad.exe";

  ASSERT_EQ(CreateComponent(kComponentRegisterModules, nullptr), S_OK);
  VelPtr<IImageMgr> manager;
  ASSERT_EQ(CreateComponentAs(kClassImageMgr, &manager), S_OK);
  const std::set<DWORD> before = ThreadsOfThisProcess();
  auto bitmapDone = RecordingCallback::Make();
  auto iconDone = RecordingCallback::Make();
  manager->GetBitmap(picture.c_str(), bitmapDone.Get());
  manager->GetIcon(notepad.c_str(), TRUE, iconDone.Get());
  ASSERT_EQ(bitmapDone->WaitCode(), kImageRequestFinished);
  ASSERT_EQ(iconDone->WaitCode(), kImageRequestFinished);
  std::set<DWORD> workers;
  for (DWORD id : ThreadsOfThisProcess()) {
    if (!before.count(id)) workers.insert(id);
  }
  EXPECT_EQ(workers.size(), 2u);
  HBITMAP bitmap = manager->GetBitmap(picture.c_str(), nullptr);
  HICON icon = manager->GetIcon(notepad.c_str(), TRUE, nullptr);
  ASSERT_TRUE(bitmap && icon);

  // A download still on its way when the threads stop is given up.
  LocalTestServer server;
  ASSERT_TRUE(server.Start());
  CannedReply slow;
  slow.body = "slow";
  slow.delayMs = 5000;
  const std::string slowPath = "/slow-" + std::to_string(::GetCurrentProcessId());
  server.SetReply(slowPath, slow);
  auto inFlight = RecordingCallback::Make();
  const std::wstring slowUrl = server.BaseUrlW() + std::wstring(slowPath.begin(), slowPath.end());
  manager->GetBitmap(slowUrl.c_str(), inFlight.Get());
  ASSERT_TRUE(server.WaitForRequests(1, 5000));

  // The shutdown's two releases bring the count to 0 while this test still holds one.
  ASSERT_EQ(CreateComponent(kComponentReleaseShared, nullptr), S_OK);
  EXPECT_EQ(manager->GetRefCount(), 0);
  EXPECT_FALSE(AnyStillRuns(workers));
  EXPECT_EQ(inFlight->Codes(), std::vector<int>{kImageRequestFailed});
  EXPECT_EQ(manager->FindBitmap(picture.c_str()), bitmap);
  EXPECT_EQ(manager->GetIcon(notepad.c_str(), TRUE, nullptr), icon);
  EXPECT_EQ(::GetObjectType(bitmap), DWORD(OBJ_BITMAP));
  // Nobody loads any more: this request stays queued.
  auto queued = RecordingCallback::Make();
  EXPECT_EQ(manager->GetBitmap(temp.File(L"later.png").c_str(), queued.Get()), nullptr);
  EXPECT_EQ(queued->WaitCode(300), 0);

  manager.Reset();  // the release to -1
  EXPECT_EQ(queued->Codes(), std::vector<int>{kImageRequestFailed});
  EXPECT_EQ(::GetObjectType(bitmap), 0u);
  ICONINFO gone{};
  EXPECT_FALSE(::GetIconInfo(icon, &gone));
}

}  // namespace
