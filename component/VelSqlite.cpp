#include "component/VelSqlite.h"

#include <atomic>
#include <cstring>
#include <new>
#include <string>

#include "component/ValueCacheConstants.h"
#include "shared/SystemHelpers.h"

namespace ludorax {

namespace {

std::atomic<CacheWriteSeam> g_cacheWriteSeam{nullptr};

HRESULT FromSqlite(int code) noexcept { return code == SQLITE_OK ? S_OK : E_FAIL; }

// Text in the thread's ANSI code page to wide text, refusing invalid bytes.
bool AnsiPathToWide(const char* path, std::wstring* wide) noexcept {
  const int chars = ::MultiByteToWideChar(CP_THREAD_ACP, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
  if (chars <= 0 || chars > kCachePathMaxChars) return false;
  try {
    wide->resize(static_cast<size_t>(chars));
  } catch (...) {
    return false;
  }
  if (::MultiByteToWideChar(CP_THREAD_ACP, MB_ERR_INVALID_CHARS, path, -1, wide->data(), chars) != chars) return false;
  wide->resize(static_cast<size_t>(chars - 1));
  return true;
}

// Wide text to UTF-8 for SQLite, refusing unpaired surrogates.
bool WidePathToUtf8(std::wstring_view path, std::string* utf8) noexcept {
  if (path.empty() || path.size() > static_cast<size_t>(kCachePathMaxChars)) return false;
  const int length = static_cast<int>(path.size());
  const int bytes = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, path.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0 || bytes > kCachePathMaxChars) return false;
  try {
    utf8->resize(static_cast<size_t>(bytes));
  } catch (...) {
    return false;
  }
  return ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, path.data(), length, utf8->data(), bytes, nullptr,
                               nullptr) == bytes;
}

int OpenUtf8(const std::string& utf8, UniqueSqlite* out) noexcept {
  const int code = ::sqlite3_open_v2(utf8.c_str(), out->Put(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) out->Reset();  // SQLite hands out a connection even when the open fails
  return code;
}

}  // namespace

HRESULT OpenDatabaseFile(std::wstring_view path, UniqueSqlite* out) noexcept {
  if (!out) return E_FAIL;
  out->Reset();
  std::string utf8;
  if (!WidePathToUtf8(path, &utf8)) return E_FAIL;
  std::wstring widePath;
  try {
    widePath.assign(path);
  } catch (...) {
    return E_FAIL;
  }
  const bool existed = FileExists(widePath);
  UniqueSqlite db;
  if (OpenUtf8(utf8, &db) != SQLITE_OK) return E_FAIL;
  if (existed) {
    const int probe = ::sqlite3_exec(db.Get(), kCacheProbe, nullptr, nullptr, nullptr) & 0xFF;
    if (probe != SQLITE_OK) {
      db.Reset();
      // Only a file that is surely no database is thrown away: a busy or locked one belongs
      // to someone else right now, and an I/O failure says nothing about its contents.
      if (probe != SQLITE_NOTADB && probe != SQLITE_CORRUPT) return E_FAIL;
      ::OutputDebugStringW(L"Cache database damaged: made anew\n");
      if (!::DeleteFileW(widePath.c_str())) return E_FAIL;
      if (OpenUtf8(utf8, &db) != SQLITE_OK) return E_FAIL;
    }
  }
  *out = std::move(db);
  return S_OK;
}

HRESULT CopyBlobOfFirstRow(sqlite3_stmt* statement, int column, IVelBinaryBuffer* out) noexcept {
  if (!statement || !out || ::sqlite3_step(statement) != SQLITE_ROW) return E_FAIL;
  const void* blob = ::sqlite3_column_blob(statement, column);
  const int bytes = ::sqlite3_column_bytes(statement, column);
  if (!blob || bytes <= 0) return E_FAIL;
  uint8_t* buffer = out->GetBuffer(static_cast<uint32_t>(bytes));
  if (!buffer) return E_FAIL;
  std::memcpy(buffer, blob, static_cast<size_t>(bytes));
  return S_OK;
}

void SetCacheWriteSeamForTest(CacheWriteSeam seam) noexcept { g_cacheWriteSeam.store(seam); }

void RunCacheWriteSeam() noexcept {
  if (CacheWriteSeam seam = g_cacheWriteSeam.load()) seam();
}

HRESULT STDMETHODCALLTYPE CVelSqlite::Create(IVelPlugin** out) noexcept {
  ::sqlite3_enable_shared_cache(1);
  return StoreNewComponent(new (std::nothrow) CVelSqlite(), out);
}

HRESULT STDMETHODCALLTYPE CVelSqlite::Open(const char* path, sqlite3** out) noexcept {
  if (!path || !out) return E_FAIL;
  std::wstring wide;
  if (!AnsiPathToWide(path, &wide)) return E_FAIL;
  UniqueSqlite db;
  const HRESULT hr = OpenDatabaseFile(wide, &db);
  if (SUCCEEDED(hr)) *out = db.Release();
  return hr;
}

HRESULT STDMETHODCALLTYPE CVelSqlite::Close(sqlite3* db) noexcept { return FromSqlite(::sqlite3_close(db)); }

HRESULT STDMETHODCALLTYPE CVelSqlite::Exec(sqlite3* db, const char* sql, sqlite3_callback callback, void* argument,
                                           char** errorText) noexcept {
  return FromSqlite(::sqlite3_exec(db, sql, callback, argument, errorText));
}

HRESULT STDMETHODCALLTYPE CVelSqlite::GetTable(sqlite3* db, const char* sql, char*** result, int* rows, int* columns,
                                               char** errorText) noexcept {
  return FromSqlite(::sqlite3_get_table(db, sql, result, rows, columns, errorText));
}

HRESULT STDMETHODCALLTYPE CVelSqlite::FreeTable(char** result) noexcept {
  ::sqlite3_free_table(result);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CVelSqlite::Free(void* memory) noexcept {
  ::sqlite3_free(memory);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CVelSqlite::ExecWithBlob(sqlite3* db, const char* sql, int index, const void* data,
                                                   int length) noexcept {
  if (!sql || !data || length < 0) return E_FAIL;
  SqliteStatement statement;
  if (statement.Prepare(db, sql) != SQLITE_OK) return E_FAIL;
  bool done = ::sqlite3_bind_blob(statement.Get(), index, data, length, SQLITE_STATIC) == SQLITE_OK;
  if (done) {
    RunCacheWriteSeam();
    done = ::sqlite3_step(statement.Get()) == SQLITE_DONE;
  }
  if (statement.Finalize() != SQLITE_OK) return E_FAIL;
  return done ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CVelSqlite::QueryBlob(sqlite3* db, const char* sql, int column,
                                                IVelBinaryBuffer* out) noexcept {
  if (!sql || !out) return E_FAIL;
  SqliteStatement statement;
  if (statement.Prepare(db, sql) != SQLITE_OK) return E_FAIL;
  return CopyBlobOfFirstRow(statement.Get(), column, out);
}

}  // namespace ludorax
