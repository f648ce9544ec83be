#include "component/ComponentClassTable.h"

namespace ludorax {

HRESULT ComponentClassTable::RegisterModules(const ComponentModuleTable* const* modules) noexcept {
  CAutoLocker lock(componentRegistryLock_);
  ++componentUserCount_;
  for (; modules && *modules; ++modules) {
    const ComponentModuleTable& module = **modules;
    if (module.tag != kComponentModuleTag || !module.records) continue;
    for (const ComponentModuleRecord* record = module.records; record->classId && record->creator; ++record) {
      if (record->classId < kComponentClassTableSize) RegisterRecord(*record);
    }
  }
  return S_OK;
}

void ComponentClassTable::RegisterRecord(const ComponentModuleRecord& record) noexcept {
  Entry& entry = classes_[record.classId];
  if (record.version < entry.version) return;  // a newer module already supplies this class
  const bool shared = (record.flags & ComponentFlagShared) != 0;
  IVelPlugin* live = entry.instance.load();
  if (IsLive(live)) {
    // Registering again must not orphan an instance that callers share: keep it while the
    // class stays the same, otherwise drop the table's reference to the old one.
    if (shared && entry.creator == record.creator) {
      entry.version = record.version;
      entry.flags = record.flags;
      entry.className = record.className;
      return;
    }
    entry.instance.store(nullptr);
    live->Release();
  }
  entry.version = record.version;
  entry.flags = record.flags;
  entry.className = record.className;
  entry.creator = record.creator;
  entry.instance.store(shared ? NotCreated() : nullptr);
}

HRESULT ComponentClassTable::ReleaseSingletons() noexcept {
  CAutoLocker lock(componentRegistryLock_);
  if (--componentUserCount_ > 0) return S_OK;
  // Some instances hold references that only an extra Release gives back.
  for (Entry& entry : classes_) {
    IVelPlugin* live = entry.instance.load();
    if (IsLive(live) && (entry.flags & ComponentFlagReleaseFirst)) live->Release();
  }
  for (Entry& entry : classes_) {
    IVelPlugin* live = entry.instance.load();
    if (!IsLive(live)) continue;
    entry.instance.store(nullptr);  // cleared first: the destructor may ask the table again
    live->Release();
  }
  return S_OK;
}

HRESULT ComponentClassTable::Create(uint32_t classId, IVelPlugin** out) noexcept {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (classId >= kComponentClassTableSize) return E_INVALIDARG;
  Entry& entry = classes_[classId];
  if (!entry.creator) return E_FAIL;
  IVelPlugin* instance = entry.instance.load(std::memory_order_acquire);
  if (!instance) {
    // Plain class: the creator's own object, or (after shutdown) a fresh untracked one.
    HRESULT hr = entry.creator(out);
    if (SUCCEEDED(hr) && !*out) hr = E_FAIL;
    if (FAILED(hr)) *out = nullptr;
    return hr;
  }
  if (instance == NotCreated()) {
    HRESULT hr = CreateShared(entry);
    if (FAILED(hr)) return hr;
    instance = entry.instance.load(std::memory_order_acquire);
    if (!IsLive(instance)) return E_FAIL;
  }
  instance->AddRef();
  *out = instance;
  return S_OK;
}

HRESULT ComponentClassTable::CreateShared(Entry& entry) noexcept {
  CAutoLocker lock(componentCreationLock_);
  if (entry.instance.load() != NotCreated()) return S_OK;  // another thread made it meanwhile
  IVelPlugin* made = nullptr;
  HRESULT hr = entry.creator(&made);
  if (FAILED(hr) || !made) {
    // Stays "not created", so the next request tries again.
    if (made) made->Release();
    return E_FAIL;
  }
  // Published only once complete, because readers take it without a lock.
  entry.instance.store(made, std::memory_order_release);
  return S_OK;
}

const wchar_t* ComponentClassTable::ClassName(uint32_t classId) const noexcept {
  return classId < kComponentClassTableSize ? classes_[classId].className : nullptr;
}

}  // namespace ludorax
