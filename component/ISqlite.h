// SQLite's calls as HRESULT operations (class kClassVelSqlite). Every operation gives S_OK
// when SQLite reports success, else E_FAIL.
#pragma once

#include <sqlite3.h>

#include "component/IVelBinaryBuffer.h"

namespace ludorax {

struct ISqlite : IVelPlugin {
  // Opens (or creates) a database by a path in the thread's ANSI code page. An existing file
  // that SQLite finds is no database, or corrupt, is deleted and made anew.
  virtual HRESULT STDMETHODCALLTYPE Open(const char* path, sqlite3** out) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE Close(sqlite3* db) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE Exec(sqlite3* db, const char* sql, sqlite3_callback callback, void* argument,
                                         char** errorText) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTable(sqlite3* db, const char* sql, char*** result, int* rows, int* columns,
                                             char** errorText) noexcept = 0;
  // Always S_OK.
  virtual HRESULT STDMETHODCALLTYPE FreeTable(char** result) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE Free(void* memory) noexcept = 0;
  // Runs one statement with the data bound as a blob at the parameter index (no copy is
  // kept): S_OK only when it runs to its end and is finalised cleanly.
  virtual HRESULT STDMETHODCALLTYPE ExecWithBlob(sqlite3* db, const char* sql, int index, const void* data,
                                                 int length) noexcept = 0;
  // The column's blob of the first row into the buffer; no row, an empty blob or no buffer
  // gives E_FAIL.
  virtual HRESULT STDMETHODCALLTYPE QueryBlob(sqlite3* db, const char* sql, int column,
                                              IVelBinaryBuffer* out) noexcept = 0;

 protected:
  ~ISqlite() = default;
};

}  // namespace ludorax
