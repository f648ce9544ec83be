// Opening the cache database: a damaged file replaced, a locked one left alone, the
// application's data folder outside the ANSI code page; and the store's fault guard.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <shlobj.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "CacheTestSupport.h"
#include "component/ComponentFactory.h"
#include "component/IVelAppInfo.h"
#include "component/VelSqlite.h"
#include "shared/FileContents.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

int CountRows(sqlite3* db, const char* table) {
  sqlite3_stmt* statement = nullptr;
  const std::string sql = std::string("select count(*) from ") + table;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return -1;
  const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
  sqlite3_finalize(statement);
  return count;
}

TEST(CacheDatabase, AGarbageFileIsReplacedByAnEmptyDatabase) {
  TempFolder folder;
  const std::wstring path = folder.Write(L"cache.db", std::string(4096, 'x'));
  CacheOverFile files(path);
  VelPtr<IVelBinaryBuffer> out = NewBuffer();
  EXPECT_EQ(files.cache->GetDW(1, 1, out.Get(), nullptr), E_FAIL);
  ASSERT_EQ(files.cache->SetDW(1, 1, "fresh", 5, 0, 1), S_OK);
  EXPECT_EQ(files.cache->GetDW(1, 1, out.Get(), nullptr), S_OK);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, 1 << 20, &bytes));
  EXPECT_EQ(bytes.substr(0, 15), "SQLite format 3");
}

TEST(CacheDatabase, ALockedDatabaseStaysInPlace) {
  TempFolder folder;
  const std::wstring path = folder.File(L"cache.db");
  {
    CacheOverFile first(path);
    ASSERT_EQ(first.cache->SetDW(1, 1, "kept", 4, 0, 9), S_OK);
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open_v2(WideToUtf8(path).c_str(), &holder, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE,
                            nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    CacheOverFile locked(path);
    VelPtr<IVelBinaryBuffer> out = NewBuffer();
    EXPECT_EQ(locked.cache->GetDW(1, 1, out.Get(), nullptr), E_FAIL);  // no connection this run
    EXPECT_EQ(locked.cache->SetDW(1, 2, "lost", 4, 0, 0), E_FAIL);
  }
  EXPECT_EQ(CountRows(holder, "tab_1"), 1);  // the file and its rows are still there
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  CacheOverFile again(path);
  VelPtr<IVelBinaryBuffer> out = NewBuffer();
  uint32_t stamp = 0;
  ASSERT_EQ(again.cache->GetDW(1, 1, out.Get(), &stamp), S_OK);
  EXPECT_EQ(stamp, 9u);
}

TEST(CacheDatabase, SqliteOpensAnAnsiPath) {
  TempFolder folder;
  VelPtr<ISqlite> sqlite;
  ASSERT_EQ(CreateComponent(kComponentRegisterModules, nullptr), S_OK);
  ASSERT_EQ(CreateComponentAs(kClassVelSqlite, &sqlite), S_OK);
  const std::string ansi = WideToAnsi(folder.File(L"ansi.db"));
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite->Open(nullptr, &db), E_FAIL);
  ASSERT_EQ(sqlite->Open(ansi.c_str(), &db), S_OK);
  EXPECT_EQ(sqlite->Exec(db, "create table t(v blob)", nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(sqlite->ExecWithBlob(db, "insert into t(v) values(?)", 1, "abc", 3), S_OK);
  EXPECT_EQ(sqlite->ExecWithBlob(db, "insert into t(v) values(?)", 1, nullptr, 3), E_FAIL);
  VelPtr<IVelBinaryBuffer> out = NewBuffer();
  EXPECT_EQ(sqlite->QueryBlob(db, "select v from t", 0, out.Get()), S_OK);
  EXPECT_EQ(BytesOf(out.Get()), "abc");
  EXPECT_EQ(sqlite->QueryBlob(db, "select v from t where 0", 0, out.Get()), E_FAIL);
  EXPECT_EQ(sqlite->Close(db), S_OK);
  EXPECT_TRUE(FileExists(folder.File(L"ansi.db")));
  CreateComponent(kComponentReleaseShared, nullptr);
}

// The application's own path: the data folder of the application info, here named with
// characters no ANSI code page of a Western or Chinese system holds.
TEST(CacheDatabase, TheApplicationsDatabaseInAFolderOutsideTheAnsiCodePage) {
  const wchar_t product[] = L"LudoraxCacheTest\u0E01\u0416\u4E2D";
  wchar_t appData[MAX_PATH];
  ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData), S_OK);
  const std::wstring dataDir = std::wstring(appData) + L"\\" + product;
  const std::wstring database = dataDir + L"\\ludorax_cache.db";
  ::DeleteFileW(database.c_str());
  ::RemoveDirectoryW(dataDir.c_str());

  ASSERT_EQ(CreateComponent(kComponentRegisterModules, nullptr), S_OK);
  {
    VelPtr<IVelAppInfo> info;
    ASSERT_EQ(CreateComponentAs(kClassVelAppInfo, &info), S_OK);
    ASSERT_EQ(info->Init(product, nullptr), S_OK);
    VelPtr<ICfgFile2> cache;
    ASSERT_EQ(CreateComponentAs(kClassVelCfgFile2, &cache), S_OK);
    ASSERT_EQ(cache->SetSZ(32, L"key", "value", 5, 1, 6), S_OK);
    VelPtr<IVelBinaryBuffer> out = NewBuffer();
    uint32_t stamp = 0;
    ASSERT_EQ(cache->GetSZ(32, L"key", out.Get(), &stamp), S_OK);
    EXPECT_EQ(stamp, 6u);
    EXPECT_TRUE(FileExists(database));
    EXPECT_EQ(cache->Close(), S_OK);
  }
  CreateComponent(kComponentReleaseShared, nullptr);
  EXPECT_TRUE(::DeleteFileW(database.c_str()));
  ::RemoveDirectoryW(dataDir.c_str());
}

// A fault inside an operation, with the store's lock held and a statement open.
int g_faultsLeft = 0;
void FaultOnce() noexcept {
  if (g_faultsLeft > 0) {
    --g_faultsLeft;
    *static_cast<volatile int*>(nullptr) = 1;
  }
}

TEST(CacheDatabase, AFaultingOperationFailsAndTheNextOneWorks) {
  TempFolder folder;
  CacheOverFile files(folder.File(L"cache.db"));
  ASSERT_EQ(files.cache->SetDW(1, 1, "before", 6, 0, 1), S_OK);
  SetCacheWriteSeamForTest(&FaultOnce);
  struct Case {
    const char* name;
    std::function<HRESULT()> write;
  } cases[] = {
      {"number key", [&] { return files.cache->SetDW(1, 2, "faulted", 7, 0, 2); }},
      {"text key", [&] { return files.cache->SetSZ(2, L"k", "faulted", 7, 1, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_faultsLeft = 1;
    EXPECT_EQ(c.write(), E_FAIL);
    EXPECT_EQ(g_faultsLeft, 0);
    // Another thread gets the store: the lock was left. (Detached: a lock still held would
    // block it for good.)
    auto result = std::make_shared<std::promise<HRESULT>>();
    std::future<HRESULT> next = result->get_future();
    std::thread([result, cache = files.cache] { result->set_value(cache->SetDW(1, 3, "after", 5, 0, 3)); }).detach();
    ASSERT_EQ(next.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(next.get(), S_OK);
  }
  SetCacheWriteSeamForTest(nullptr);
  VelPtr<IVelBinaryBuffer> out = NewBuffer();
  EXPECT_EQ(files.cache->GetDW(1, 2, out.Get(), nullptr), E_FAIL);
  EXPECT_EQ(files.cache->GetDW(1, 3, out.Get(), nullptr), S_OK);
  // The statement open at the fault was finalised: the connection closes cleanly.
  EXPECT_EQ(files.cache->Close(), S_OK);
}

}  // namespace
