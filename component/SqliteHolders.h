// Owners of SQLite's connections and statements. A statement also finalises itself when a
// processor fault inside a guarded operation skips its frame (see FaultGuard).
#pragma once

#include <sqlite3.h>

#include "component/FaultGuard.h"
#include "shared/Holders.h"

namespace ludorax {

struct SqliteConnectionTraits {
  using Handle = sqlite3*;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::sqlite3_close(h); }
};
using UniqueSqlite = UniqueHolder<SqliteConnectionTraits>;

class SqliteStatement {
 public:
  SqliteStatement() noexcept : undo_(&FinalizeSkipped, this) {}
  ~SqliteStatement() { Finalize(); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // sqlite3_prepare_v2's result; the statement is null on failure.
  int Prepare(sqlite3* db, const char* sql) noexcept {
    Finalize();
    return ::sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
  }
  sqlite3_stmt* Get() const noexcept { return statement_; }
  // sqlite3_finalize's result (SQLITE_OK when there was none); the statement is gone after.
  int Finalize() noexcept {
    sqlite3_stmt* statement = statement_;
    statement_ = nullptr;
    return statement ? ::sqlite3_finalize(statement) : SQLITE_OK;
  }

 private:
  static void FinalizeSkipped(void* self) noexcept { static_cast<SqliteStatement*>(self)->Finalize(); }

  sqlite3_stmt* statement_ = nullptr;
  FaultUndo undo_;
};

}  // namespace ludorax
