// CVelSqlite: SQLite behind ISqlite, and the opening of a database file that the value
// cache shares with it.
#pragma once

#include <string_view>

#include "component/ComponentConstants.h"
#include "component/ISqlite.h"
#include "component/SqliteHolders.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CVelSqlite final : public VelPluginImpl<ISqlite, kClassVelSqlite> {
 public:
  // Also turns on SQLite's shared cache for the process.
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  HRESULT STDMETHODCALLTYPE Open(const char* path, sqlite3** out) noexcept override;
  HRESULT STDMETHODCALLTYPE Close(sqlite3* db) noexcept override;
  HRESULT STDMETHODCALLTYPE Exec(sqlite3* db, const char* sql, sqlite3_callback callback, void* argument,
                                 char** errorText) noexcept override;
  HRESULT STDMETHODCALLTYPE GetTable(sqlite3* db, const char* sql, char*** result, int* rows, int* columns,
                                     char** errorText) noexcept override;
  HRESULT STDMETHODCALLTYPE FreeTable(char** result) noexcept override;
  HRESULT STDMETHODCALLTYPE Free(void* memory) noexcept override;
  HRESULT STDMETHODCALLTYPE ExecWithBlob(sqlite3* db, const char* sql, int index, const void* data,
                                         int length) noexcept override;
  HRESULT STDMETHODCALLTYPE QueryBlob(sqlite3* db, const char* sql, int column, IVelBinaryBuffer* out) noexcept override;
};

// Opens (or creates) the database at a wide path, handed to SQLite as UTF-8. An existing
// file that SQLite reports as no database or corrupt is deleted and created empty; when the
// probe fails otherwise (busy, locked, unreadable) the file is left alone and the open fails.
HRESULT OpenDatabaseFile(std::wstring_view path, UniqueSqlite* out) noexcept;

// Steps a prepared statement once and copies the column's blob of the row into the buffer:
// S_OK, or E_FAIL for no row, an empty blob, no buffer or no memory.
HRESULT CopyBlobOfFirstRow(sqlite3_stmt* statement, int column, IVelBinaryBuffer* out) noexcept;

// Test seam: called inside every value write with its statement prepared and bound, just
// before it runs. Null (the default) does nothing.
using CacheWriteSeam = void (*)();
void SetCacheWriteSeamForTest(CacheWriteSeam seam) noexcept;
void RunCacheWriteSeam() noexcept;

}  // namespace ludorax
