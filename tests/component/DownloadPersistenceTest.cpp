// Saving and restoring download tasks through a real cache file: the saved states, what is
// never written, the restore rules, a save killed midway, and the debounced save.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DownloadTestSupport.h"
#include "WorkFlowTestWindow.h"
#include "component/DownloadConstants.h"
#include "component/DownloadTaskRecord.h"
#include "component/VelDWORDListImpl.h"
#include "shared/Holders.h"
#include "shared/SystemHelpers.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/shared/MessagePump.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

uint32_t StoredState(const std::string& record) {
  uint32_t state = 0;
  if (record.size() == kTaskRecordSize) std::memcpy(&state, record.data() + 1048, 4);
  return state;
}

std::vector<std::wstring> RestoredUrls(CDownloadMgr2* manager) {
  VelPtr<IVelPlugin> listPlugin;
  CVelDWORDListImpl::Create(listPlugin.Put());
  auto* ids = static_cast<IVelDWORDList*>(listPlugin.Get());
  std::vector<std::wstring> urls;
  manager->GetTaskIds(ids);
  for (uint32_t i = 0; i < ids->GetCount(); ++i) {
    uint32_t id = 0;
    ids->GetAt(i, &id);
    VelPtr<IDownloadData> task;
    manager->GetTask(id, task.Put());
    urls.push_back(task->GetUrl());
  }
  return urls;
}

void SetWriteTime(const std::wstring& path, int daysAgo) {
  UniqueFile file(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
  time.QuadPart -= static_cast<ULONGLONG>(daysAgo) * 86400ull * 10000000ull;
  const FILETIME written{time.LowPart, time.HighPart};
  ::SetFileTime(file.Get(), nullptr, nullptr, &written);
}

// The cache below a manager, counting its saves (one table drop each) and when they came.
class CountingCache final : public ICfgFile2 {
 public:
  explicit CountingCache(ICfgFile2* below) : below_(below) {}
  std::vector<DWORD> saves;
  uint32_t STDMETHODCALLTYPE GetId() noexcept override { return below_->GetId(); }
  LONG STDMETHODCALLTYPE AddRef() noexcept override { return 2; }
  LONG STDMETHODCALLTYPE Release() noexcept override { return 1; }
  LONG STDMETHODCALLTYPE GetRefCount() noexcept override { return 1; }
  HRESULT STDMETHODCALLTYPE SetDW(uint32_t t, uint32_t k, const void* d, uint32_t l, uint32_t c, uint32_t s) noexcept override {
    return below_->SetDW(t, k, d, l, c, s);
  }
  HRESULT STDMETHODCALLTYPE GetDW(uint32_t t, uint32_t k, IVelBinaryBuffer* o, uint32_t* s) noexcept override {
    return below_->GetDW(t, k, o, s);
  }
  HRESULT STDMETHODCALLTYPE SetSZ(uint32_t t, const wchar_t* k, const void* d, uint32_t l, uint32_t c,
                                  uint32_t s) noexcept override {
    return below_->SetSZ(t, k, d, l, c, s);
  }
  HRESULT STDMETHODCALLTYPE GetSZ(uint32_t t, const wchar_t* k, IVelBinaryBuffer* o, uint32_t* s) noexcept override {
    return below_->GetSZ(t, k, o, s);
  }
  HRESULT STDMETHODCALLTYPE DropTable(uint32_t t) noexcept override {
    saves.push_back(::GetTickCount());
    return below_->DropTable(t);
  }
  HRESULT STDMETHODCALLTYPE Close() noexcept override { return below_->Close(); }

 private:
  ICfgFile2* below_;
};

class DownloadPersistence : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(WorkFlowTestWindow(), nullptr); }
  CDownloadMgr2* manager() { return bench_.Manager(); }

  // A manager over the bench's settings and drives whose cache counts the saves.
  VelPtr<CDownloadMgr2> CountingManager(CountingCache* cache) {
    VelPtr<IVelPlugin> plugin;
    EXPECT_EQ(CDownloadMgr2::CreateWith(VelPtr<ICfgFile2>::Share(cache), bench_.ini, bench_.disk, bench_.runner,
                                        plugin.Put()),
              S_OK);
    return VelPtr<CDownloadMgr2>::Attach(static_cast<CDownloadMgr2*>(static_cast<IDownloadMgr2*>(plugin.Detach())));
  }

  ManagerBench bench_;
};

TEST_F(DownloadPersistence, TheKeepingSaveStoresTheSavedFormAndTheShutdownSaveTakesIt) {
  DownloadRequest request = Request(L"http://host/k.exe", L"k.exe");
  const uint32_t id = manager()->AddAndStartTask(&request);
  CDownloadData* task = bench_.Task(id);
  bench_.runner.Advance(task, kTaskDownloading, 37.5);
  ASSERT_EQ(task->GetState(), kTaskDownloading);

  ASSERT_TRUE(manager()->SaveTasks(true));
  EXPECT_EQ(StoredState(bench_.Stored(id)), kTaskPaused);
  EXPECT_EQ(task->GetState(), kTaskDownloading);
  uint32_t key = 0;
  const std::string keys = bench_.Stored(0);
  ASSERT_EQ(keys.size(), 4u);
  std::memcpy(&key, keys.data(), 4);
  EXPECT_EQ(key, id);

  ASSERT_TRUE(manager()->SaveTasks(false));
  EXPECT_EQ(task->GetState(), kTaskPaused);
}

TEST_F(DownloadPersistence, ATaskThatDoesNotPersistIsNeverWritten) {
  DownloadRequest request = Request(L"http://host/p.exe", L"p.exe");
  request.persist = 0;
  const uint32_t id = manager()->AddTask(&request);
  ASSERT_TRUE(manager()->SaveTasks(true));
  EXPECT_EQ(bench_.Stored(0), "");
  EXPECT_EQ(bench_.Stored(id), "");
  EXPECT_TRUE(RestoredUrls(bench_.Restart()).empty());
}

TEST_F(DownloadPersistence, StoredRecordsAreRestoredByTheirRules) {
  const std::wstring folder = bench_.folder.Path();
  const std::wstring present = bench_.folder.Write(L"present.exe", std::string(1234, 'p'));
  const std::wstring resumable = folder + L"\\resumable.exe";
  bench_.folder.Write(L"resumable.exe.!qd", "marker");
  const std::wstring old = bench_.folder.Write(L"old.exe", "old");
  bench_.folder.Write(L"old.exe.!downing", "side");
  bench_.folder.Write(L"old.exe.!downing.cfg", "side");
  const std::wstring ahead = bench_.folder.Write(L"ahead.exe", "ahead");
  SetWriteTime(old, 8);
  SetWriteTime(present, 1);
  SetWriteTime(ahead, -2);  // a clock that was ahead: no old file

  struct Row {
    uint32_t key;
    const wchar_t* url;
    std::wstring path;
    uint32_t state;
    uint32_t length;
  } rows[] = {
      {10, L"http://host/present", present, kTaskFinished, kTaskRecordSize},
      {11, L"http://host/never-run-gone", folder + L"\\gone.exe", kTaskNeverRun, kTaskRecordSize},
      {12, L"http://host/never-run-resumable", resumable, kTaskNeverRun, kTaskRecordSize},
      {13, L"http://host/short", folder + L"\\short.exe", kTaskPaused, kTaskRecordSize - 1},
      {14, L"http://host/old", old, kTaskFinished, kTaskRecordSize},
      {15, L"http://host/missing-file", folder + L"\\missing.exe", kTaskPaused, kTaskRecordSize},
      {16, L"http://host/ahead", ahead, kTaskFinished, kTaskRecordSize},
  };
  std::vector<uint32_t> keys;
  for (const Row& row : rows) {
    tagDownloadData task{};
    CopyTaskText(task.url, row.url);
    CopyTaskText(task.fullPath, row.path.c_str());
    task.size = 99;
    task.fileTime = 5;
    DownloadTaskRecord record;
    PackTaskRecord(task, row.state, &record);
    bench_.Store(row.key, &record, row.length);
    keys.push_back(row.key);
  }
  bench_.Store(0, keys.data(), static_cast<uint32_t>(keys.size() * 4));
  bench_.ini->SetDWORD(kOptionDelFile1Week, 1);

  CDownloadMgr2* restored = bench_.Restart(false);
  EXPECT_EQ(RestoredUrls(restored),
            (std::vector<std::wstring>{L"http://host/present", L"http://host/never-run-resumable",
                                       L"http://host/missing-file", L"http://host/ahead"}));
  EXPECT_TRUE(FileExists(ahead));
  EXPECT_FALSE(FileExists(old));
  EXPECT_FALSE(FileExists(old + L".!downing"));
  EXPECT_FALSE(FileExists(old + L".!downing.cfg"));

  CDownloadData* first = bench_.Task(1);
  EXPECT_EQ(first->GetSize(), 1234u);  // the file's size replaces the stored one
  EXPECT_NE(first->GetFileTime(), 5u);
  EXPECT_STREQ(first->GetShortText(), L"present.exe");
  EXPECT_NE(first->GetStartTime(), 0u);
  EXPECT_EQ(first->Data().persist, 1u);
  CDownloadData* missing = bench_.Task(3);
  EXPECT_EQ(missing->GetSize(), 99u);
  EXPECT_EQ(missing->GetFileTime(), 0u);

  // Restored tasks are in the URL index.
  DownloadRequest again = Request(L"http://host/present", L"present.exe");
  EXPECT_EQ(restored->AddTask(&again), 1u);
}

TEST_F(DownloadPersistence, ASaveKilledMidwayLeavesThePreviousTasks) {
  for (const wchar_t* url : {L"http://host/first", L"http://host/second"}) {
    DownloadRequest request = Request(url, L"f.exe");
    manager()->AddTask(&request);
  }
  ASSERT_TRUE(manager()->SaveTasks(true));
  bench_.CloseAll();

  const DWORD code = RunToEnd(std::wstring(LUDORAX_BINARY_DIR) + L"/tests/download_save_peer.exe",
                              L"\"" + bench_.databasePath + L"\" 3 2", 30000);
  ASSERT_EQ(code, 3u);  // it died at its second value write, inside the save

  EXPECT_EQ(RestoredUrls(bench_.Reopen()), (std::vector<std::wstring>{L"http://host/first", L"http://host/second"}));
}

TEST_F(DownloadPersistence, TenChangesWithinASecondMakeOneSaveASecondAfterTheLast) {
  CacheOverFile files(bench_.folder.File(L"debounce.db"));
  CountingCache saves(files.cache.Get());
  VelPtr<CDownloadMgr2> debounced = CountingManager(&saves);
  DWORD lastChange = 0;
  for (int i = 0; i < 10; ++i) {
    const std::wstring url = L"http://host/change" + std::to_wstring(i);
    DownloadRequest request = Request(url.c_str(), L"c.exe");
    debounced->AddTask(&request);
    lastChange = ::GetTickCount();
    PumpUntil([] { return false; }, 70);
  }
  ASSERT_TRUE(PumpUntil([&] { return !saves.saves.empty(); }, 5000));
  EXPECT_GE(saves.saves[0] - lastChange, 1000u);
  PumpUntil([] { return false; }, 1500);
  EXPECT_EQ(saves.saves.size(), 1u);

  // Uninit lets go of a save still waiting: only its own shutdown save runs, and the
  // tasks it stored stay stored (the manager holds none any more).
  DownloadRequest late = Request(L"http://host/late", L"l.exe");
  debounced->AddTask(&late);
  debounced->Uninit();
  EXPECT_EQ(saves.saves.size(), 2u);
  PumpUntil([] { return false; }, 1500);
  EXPECT_EQ(saves.saves.size(), 2u);
  VelPtr<IVelBinaryBuffer> keys = NewBuffer();
  EXPECT_EQ(files.cache->GetDW(kTaskTable, 0, keys.Get(), nullptr), S_OK);
  EXPECT_EQ(keys->GetSize(), 11u * 4u);
  debounced.Reset();
  files.cache->Close();
}

}  // namespace
