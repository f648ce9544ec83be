// Benchmark, run by hand: writes and reads of 1 KB and 64 KB values through the value cache
// (compressed and not) against SQLite on its own, with the same pragmas running the same
// statements. Prints milliseconds per operation and the ratio to raw SQLite.
#include <windows.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "component/ComponentFactory.h"
#include "component/ICfgFile2.h"
#include "component/ValueCacheConstants.h"
#include "component/VelBinaryBuffer.h"
#include "component/VelCfgFile.h"
#include "component/VelCfgFile2.h"
#include "component/Zlib.h"
#include "shared/TextHelpers.h"

using namespace ludorax;

namespace {

constexpr int kRounds = 300;

double Now() {
  LARGE_INTEGER counter;
  LARGE_INTEGER frequency;
  ::QueryPerformanceCounter(&counter);
  ::QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Text-like data: compresses as cached pages and records do.
std::vector<uint8_t> Value(size_t size, int seed) {
  std::vector<uint8_t> value(size);
  uint32_t state = 2166136261u ^ static_cast<uint32_t>(seed);
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    value[i] = static_cast<uint8_t>("abcdefghijklmnop <>=\"/"[(state >> 16) % 22]);
  }
  return value;
}

// SQLite alone, running what the store runs.
struct RawStore {
  sqlite3* db = nullptr;
  explicit RawStore(const std::wstring& path) {
    sqlite3_open_v2(WideToUtf8(path).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, kCacheSynchronousOff, nullptr, nullptr, nullptr);
    sqlite3_exec(db, kCacheIncrementalAutoVacuum, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "create table tab_1(keyDW integer UNIQUE, val blob)", nullptr, nullptr, nullptr);
  }
  ~RawStore() { sqlite3_close(db); }
  void Set(uint32_t key, const void* data, int length) {
    char sql[128];
    std::snprintf(sql, sizeof sql, kCacheSelectDw, "tab_1", static_cast<int>(key));
    char** rows = nullptr;
    int rowCount = 0;
    int columns = 0;
    const bool exists = sqlite3_get_table(db, sql, &rows, &rowCount, &columns, nullptr) == SQLITE_OK && rowCount > 0;
    sqlite3_free_table(rows);
    std::snprintf(sql, sizeof sql, exists ? kCacheUpdateDw : kCacheInsertDw, "tab_1", static_cast<int>(key));
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    sqlite3_bind_blob(statement, 1, data, length, SQLITE_STATIC);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
  }
  void Get(uint32_t key, std::vector<uint8_t>* out) {
    char sql[128];
    std::snprintf(sql, sizeof sql, kCacheSelectDw, "tab_1", static_cast<int>(key));
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(statement, 1));
      out->assign(blob, blob + sqlite3_column_bytes(statement, 1));
    }
    sqlite3_finalize(statement);
  }
};

VelPtr<ICfgFile2> CacheAt(const std::wstring& path) {
  VelPtr<IVelPlugin> store;
  CVelCfgFile::CreateAt(path, store.Put());
  VelPtr<IVelPlugin> zlib;
  CZlib::Create(zlib.Put());
  VelPtr<IVelPlugin> cache;
  CVelCfgFile2::CreateOver(VelPtr<ICfgFile>::Attach(static_cast<ICfgFile*>(store.Detach())),
                           VelPtr<IZlib>::Attach(static_cast<IZlib*>(zlib.Detach())), cache.Put());
  return VelPtr<ICfgFile2>::Attach(static_cast<ICfgFile2*>(cache.Detach()));
}

struct Timing {
  double write;
  double read;
};

Timing RunRaw(const std::wstring& path, size_t size) {
  ::DeleteFileW(path.c_str());
  RawStore raw(path);
  std::vector<uint8_t> out;
  double start = Now();
  for (int i = 0; i < kRounds; ++i) {
    const std::vector<uint8_t> value = Value(size, i);
    raw.Set(static_cast<uint32_t>(i % 100), value.data(), static_cast<int>(value.size()));
  }
  const double write = (Now() - start) / kRounds;
  start = Now();
  for (int i = 0; i < kRounds; ++i) raw.Get(static_cast<uint32_t>(i % 100), &out);
  return {write, (Now() - start) / kRounds};
}

Timing RunCache(const std::wstring& path, size_t size, uint32_t compress) {
  ::DeleteFileW(path.c_str());
  VelPtr<ICfgFile2> cache = CacheAt(path);
  VelPtr<IVelPlugin> buffer;
  CVelBinaryBuffer::Create(buffer.Put());
  auto* out = static_cast<IVelBinaryBuffer*>(buffer.Get());
  double start = Now();
  for (int i = 0; i < kRounds; ++i) {
    const std::vector<uint8_t> value = Value(size, i);
    cache->SetDW(1, static_cast<uint32_t>(i % 100), value.data(), static_cast<uint32_t>(value.size()), compress, 1);
  }
  const double write = (Now() - start) / kRounds;
  start = Now();
  for (int i = 0; i < kRounds; ++i) cache->GetDW(1, static_cast<uint32_t>(i % 100), out, nullptr);
  const double read = (Now() - start) / kRounds;
  cache->Close();
  return {write, read};
}

}  // namespace

int main() {
  CreateComponent(kComponentRegisterModules, nullptr);
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring path = std::wstring(temp) + L"ludorax-cache-bench.db";
  std::printf("%-8s %-12s %10s %10s %8s %8s\n", "size", "path", "write ms", "read ms", "w ratio", "r ratio");
  for (size_t size : {size_t{1024}, size_t{65536}}) {
    const Timing raw = RunRaw(path, size);
    std::printf("%-8zu %-12s %10.3f %10.3f\n", size, "raw sqlite", raw.write, raw.read);
    for (uint32_t compress : {0u, 1u}) {
      const Timing cache = RunCache(path, size, compress);
      std::printf("%-8zu %-12s %10.3f %10.3f %8.2f %8.2f\n", size, compress ? "compressed" : "stored", cache.write,
                  cache.read, cache.write / raw.write, cache.read / raw.read);
    }
  }
  ::DeleteFileW(path.c_str());
  return 0;
}
