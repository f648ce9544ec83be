#include "component/VelCfgFile.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "component/ComponentFactory.h"
#include "component/IVelAppInfo.h"
#include "component/ValueCacheConstants.h"
#include "component/VelSqlite.h"
#include "shared/SystemHelpers.h"

namespace ludorax {

namespace {

__attribute__((format(printf, 1, 2))) std::string FormatSql(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length < 0 || static_cast<size_t>(length) >= sizeof text) throw std::length_error("statement too long");
  return std::string(text, static_cast<size_t>(length));
}

std::string TableName(uint32_t table) { return FormatSql(kCacheTableNameFormat, kCacheTablePrefix, static_cast<int>(table)); }

// A text key in the thread's ANSI code page. A character the code page cannot hold exactly
// would become "?" and meet another key's row: such a key is refused.
bool KeyToAnsi(const wchar_t* key, std::string* ansi) {
  BOOL lossy = FALSE;
  const int bytes = ::WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, key, -1, nullptr, 0, nullptr, &lossy);
  if (bytes <= 0 || lossy) return false;
  ansi->resize(static_cast<size_t>(bytes));
  if (::WideCharToMultiByte(CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS, key, -1, ansi->data(), bytes, nullptr, &lossy) != bytes ||
      lossy) {
    return false;
  }
  ansi->resize(static_cast<size_t>(bytes - 1));
  return true;
}

bool BindKey(sqlite3_stmt* statement, int index, const std::string& key) {
  return ::sqlite3_bind_text(statement, index, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
}

// The data folder and database name of the application info, or empty before its Init.
std::wstring DatabasePathOfApplication() {
  VelPtr<IVelAppInfo> appInfo;
  if (FAILED(CreateComponentAs(kClassVelAppInfo, &appInfo))) return {};
  VelPtr<IVelString> folder;
  VelPtr<IVelString> name;
  if (appInfo->GetDataDir(folder.Put()) != S_OK || appInfo->GetCacheDbName(name.Put()) != S_OK) return {};
  if (folder->IsEmpty() || name->IsEmpty()) return {};
  const std::wstring dataDir = folder->GetString();
  if (!FileExists(dataDir) && !CreateDirectoryChain(dataDir)) return {};
  return dataDir + L"\\" + name->GetString();
}

}  // namespace

HRESULT STDMETHODCALLTYPE CVelCfgFile::Create(IVelPlugin** out) noexcept {
  CVelCfgFile* store = new (std::nothrow) CVelCfgFile();
  if (store) {
    std::wstring path;
    try {
      path = DatabasePathOfApplication();
    } catch (...) {
      path.clear();
    }
    if (path.empty()) {
      ::OutputDebugStringW(L"Cache database: no data folder\n");
    } else {
      store->OpenAt(path);
    }
  }
  return StoreNewComponent(store, out);
}

HRESULT CVelCfgFile::CreateAt(std::wstring_view databasePath, IVelPlugin** out) noexcept {
  CVelCfgFile* store = new (std::nothrow) CVelCfgFile();
  if (store) store->OpenAt(databasePath);
  return StoreNewComponent(store, out);
}

void CVelCfgFile::OpenAt(std::wstring_view databasePath) noexcept {
  if (FAILED(CreateComponentAs(kClassVelSqlite, &sqlite_))) return;
  UniqueSqlite db;
  if (FAILED(OpenDatabaseFile(databasePath, &db))) {
    ::OutputDebugStringW(L"Cache database: cannot be opened; the cache stays empty\n");
    return;
  }
  if (FAILED(sqlite_->Exec(db.Get(), kCacheSynchronousOff, nullptr, nullptr, nullptr)) ||
      FAILED(sqlite_->Exec(db.Get(), kCacheIncrementalAutoVacuum, nullptr, nullptr, nullptr))) {
    ::OutputDebugStringW(L"Cache database: settings refused; the cache stays empty\n");
    return;
  }
  db_ = std::move(db);
}

CVelCfgFile::~CVelCfgFile() { Close(); }

HRESULT CVelCfgFile::Close() noexcept {
  FaultSafeLock hold(lock_);
  if (!db_) return E_FAIL;
  ::sqlite3_exec(db_.Get(), kCacheVacuumBeforeClose, nullptr, nullptr, nullptr);
  const bool closed = ::sqlite3_close(db_.Get()) == SQLITE_OK;
  if (!closed) ::OutputDebugStringW(L"Cache database: close refused\n");
  db_.Release();  // closed for good either way
  return closed ? S_OK : E_FAIL;
}

HRESULT CVelCfgFile::RunInTransaction(HRESULT (*work)(void* context), void* context) noexcept {
  FaultSafeLock hold(lock_);
  if (!db_ || ::sqlite3_exec(db_.Get(), kCacheBegin, nullptr, nullptr, nullptr) != SQLITE_OK) return E_FAIL;
  const HRESULT result = RunFaultGuarded(work, context);
  if (SUCCEEDED(result) && ::sqlite3_exec(db_.Get(), kCacheCommit, nullptr, nullptr, nullptr) == SQLITE_OK) return result;
  ::sqlite3_exec(db_.Get(), kCacheRollback, nullptr, nullptr, nullptr);
  // Tables made inside the transaction are gone again: the next write makes them anew.
  created_.clear();
  return FAILED(result) ? result : E_FAIL;
}

void CVelCfgFile::EnsureTable(uint32_t table, const char* createFormat) noexcept {
  if (created_.count(table)) return;
  try {
    // The table may exist from an earlier run: the result does not matter.
    sqlite_->Exec(db_.Get(), FormatSql(createFormat, TableName(table).c_str()).c_str(), nullptr, nullptr, nullptr);
    created_.insert(table);
  } catch (...) {
  }
}

HRESULT STDMETHODCALLTYPE CVelCfgFile::SetDWUnguarded(uint32_t table, uint32_t key, const void* data, uint32_t length) {
  if (!data || length > static_cast<uint32_t>(INT32_MAX)) return E_FAIL;
  FaultSafeLock hold(lock_);
  if (!db_) return E_FAIL;
  EnsureTable(table, kCacheCreateDwTable);
  const std::string name = TableName(table);
  const int number = static_cast<int>(key);
  char** rows = nullptr;
  int rowCount = 0;
  int columnCount = 0;
  bool exists = false;
  if (SUCCEEDED(sqlite_->GetTable(db_.Get(), FormatSql(kCacheSelectDw, name.c_str(), number).c_str(), &rows, &rowCount,
                                  &columnCount, nullptr))) {
    exists = rowCount > 0;
    sqlite_->FreeTable(rows);
  }
  const std::string write = exists ? FormatSql(kCacheUpdateDw, name.c_str(), number)
                                   : FormatSql(kCacheInsertDw, name.c_str(), number);
  return SUCCEEDED(sqlite_->ExecWithBlob(db_.Get(), write.c_str(), 1, data, static_cast<int>(length))) ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CVelCfgFile::GetDWUnguarded(uint32_t table, uint32_t key, IVelBinaryBuffer* out) {
  if (!out) return E_FAIL;
  FaultSafeLock hold(lock_);
  if (!db_) return E_FAIL;
  const std::string select = FormatSql(kCacheSelectDw, TableName(table).c_str(), static_cast<int>(key));
  return sqlite_->QueryBlob(db_.Get(), select.c_str(), kCacheValueColumn, out);
}

bool CVelCfgFile::HasSzRow(const std::string& tableName, const std::string& key) noexcept {
  SqliteStatement select;
  try {
    if (select.Prepare(db_.Get(), FormatSql(kCacheSelectSz, tableName.c_str()).c_str()) != SQLITE_OK) return false;
  } catch (...) {
    return false;
  }
  return BindKey(select.Get(), 1, key) && ::sqlite3_step(select.Get()) == SQLITE_ROW;
}

HRESULT STDMETHODCALLTYPE CVelCfgFile::SetSZUnguarded(uint32_t table, const wchar_t* key, const void* data,
                                                      uint32_t length) {
  if (!key || !data || length > static_cast<uint32_t>(INT32_MAX)) return E_FAIL;
  std::string ansiKey;
  if (!KeyToAnsi(key, &ansiKey)) return E_FAIL;
  FaultSafeLock hold(lock_);
  if (!db_) return E_FAIL;
  EnsureTable(table, kCacheCreateSzTable);
  const std::string name = TableName(table);
  const bool exists = HasSzRow(name, ansiKey);
  SqliteStatement write;
  if (write.Prepare(db_.Get(), FormatSql(exists ? kCacheUpdateSz : kCacheInsertSz, name.c_str()).c_str()) != SQLITE_OK) {
    return E_FAIL;
  }
  const int valueIndex = exists ? 1 : 2;
  const int keyIndex = exists ? 2 : 1;
  bool done = ::sqlite3_bind_blob(write.Get(), valueIndex, data, static_cast<int>(length), SQLITE_STATIC) == SQLITE_OK &&
              BindKey(write.Get(), keyIndex, ansiKey);
  if (done) {
    RunCacheWriteSeam();
    done = ::sqlite3_step(write.Get()) == SQLITE_DONE;
  }
  if (write.Finalize() != SQLITE_OK) return E_FAIL;
  return done ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CVelCfgFile::GetSZUnguarded(uint32_t table, const wchar_t* key, IVelBinaryBuffer* out) {
  if (!key || !out) return E_FAIL;
  std::string ansiKey;
  if (!KeyToAnsi(key, &ansiKey)) return E_FAIL;
  FaultSafeLock hold(lock_);
  if (!db_) return E_FAIL;
  SqliteStatement select;
  if (select.Prepare(db_.Get(), FormatSql(kCacheSelectSz, TableName(table).c_str()).c_str()) != SQLITE_OK) return E_FAIL;
  if (!BindKey(select.Get(), 1, ansiKey)) return E_FAIL;
  return CopyBlobOfFirstRow(select.Get(), kCacheValueColumn, out);
}

HRESULT STDMETHODCALLTYPE CVelCfgFile::DropTableUnguarded(uint32_t table) {
  FaultSafeLock hold(lock_);
  if (!db_) return E_FAIL;
  const std::string drop = FormatSql(kCacheDropTable, TableName(table).c_str());
  if (FAILED(sqlite_->Exec(db_.Get(), drop.c_str(), nullptr, nullptr, nullptr))) return E_FAIL;
  created_.erase(table);
  return S_OK;
}

}  // namespace ludorax
