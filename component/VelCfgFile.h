// CVelCfgFile: the raw value store over the cache database "ludorax_cache.db".
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "component/ComponentConstants.h"
#include "component/ICfgFile.h"
#include "component/ISqlite.h"
#include "component/SqliteHolders.h"
#include "component/VelCacheBase.h"
#include "component/VelPluginImpl.h"
#include "shared/CriticalSection.h"

namespace ludorax {

// Every operation runs under the object's lock, so the store may be used from any thread.
class CVelCfgFile final : public VelPluginImpl<CVelCacheBaseT<ICfgFile>, kClassVelCfgFile> {
 public:
  // Creator of the class: the database in the application info's data folder (made when
  // missing). Always succeeds; a store that could not open fails every operation.
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;
  // The same over a given database path.
  static HRESULT CreateAt(std::wstring_view databasePath, IVelPlugin** out) noexcept;

  HRESULT STDMETHODCALLTYPE SetDWUnguarded(uint32_t table, uint32_t key, const void* data,
                                           uint32_t length) override;
  HRESULT STDMETHODCALLTYPE GetDWUnguarded(uint32_t table, uint32_t key, IVelBinaryBuffer* out) override;
  HRESULT STDMETHODCALLTYPE SetSZUnguarded(uint32_t table, const wchar_t* key, const void* data,
                                           uint32_t length) override;
  HRESULT STDMETHODCALLTYPE GetSZUnguarded(uint32_t table, const wchar_t* key, IVelBinaryBuffer* out) override;
  HRESULT STDMETHODCALLTYPE DropTableUnguarded(uint32_t table) override;
  HRESULT Close() noexcept override;
  HRESULT RunInTransaction(HRESULT (*work)(void* context), void* context) noexcept override;

 private:
  CVelCfgFile() = default;
  ~CVelCfgFile() override;
  void OpenAt(std::wstring_view databasePath) noexcept;
  // Issues the create statement the first time this object writes a table.
  void EnsureTable(uint32_t table, const char* createFormat) noexcept;
  // Whether the row of a bound text key exists.
  bool HasSzRow(const std::string& tableName, const std::string& key) noexcept;

  VelPtr<ISqlite> sqlite_;
  UniqueSqlite db_;             // none until opened, and again once closed
  std::set<uint32_t> created_;  // tables this object has made (or tried to) since it was made
  CCriticalSection lock_;
};

}  // namespace ludorax
