#include "outside/htmlengine/ViewRegistry.h"

#include <map>
#include <vector>

#include "outside/htmlengine/EngineLimits.h"

namespace htmlengine {
namespace {

struct Registry {
  std::map<HWND, std::shared_ptr<View>> views;
  char* headlessBase = nullptr;
  std::vector<HWND> freeHeadless;
  size_t nextHeadless = 0;
};

// Never destroyed: tearing views down during process exit would run page
// finalizers after the statics they use are gone.
Registry& TheRegistry() {
  static auto* registry = new Registry();
  return *registry;
}

bool IsHeadlessKey(const Registry& r, HWND key) {
  auto* p = reinterpret_cast<char*>(key);
  return r.headlessBase && p >= r.headlessBase && p < r.headlessBase + kHeadlessRangeBytes;
}

}  // namespace

std::shared_ptr<View> ViewRegistry::Find(HWND key) {
  auto& views = TheRegistry().views;
  auto it = views.find(key);
  return it == views.end() ? nullptr : it->second;
}

std::shared_ptr<View> ViewRegistry::FindOrCreate(HWND key) {
  if (auto view = Find(key)) return view;
  Registry& r = TheRegistry();
  if (!key || IsHeadlessKey(r, key) || !::IsWindow(key)) return nullptr;
  auto view = std::make_shared<View>(key, key);
  r.views[key] = view;
  return view;
}

HWND ViewRegistry::CreateDocument() {
  Registry& r = TheRegistry();
  if (!r.headlessBase) {
    r.headlessBase = static_cast<char*>(::VirtualAlloc(nullptr, kHeadlessRangeBytes, MEM_RESERVE, PAGE_NOACCESS));
    if (!r.headlessBase) return nullptr;
  }
  HWND key = nullptr;
  if (!r.freeHeadless.empty()) {
    key = r.freeHeadless.back();
    r.freeHeadless.pop_back();
  } else if (r.nextHeadless < kHeadlessRangeBytes / kHeadlessKeyStride) {
    key = reinterpret_cast<HWND>(r.headlessBase + kHeadlessKeyStride * r.nextHeadless++);
  } else {
    return nullptr;
  }
  r.views[key] = std::make_shared<View>(key, nullptr);
  return key;
}

bool ViewRegistry::Destroy(HWND key) {
  Registry& r = TheRegistry();
  auto it = r.views.find(key);
  if (it == r.views.end()) return false;
  std::shared_ptr<View> view = std::move(it->second);
  r.views.erase(it);
  if (IsHeadlessKey(r, key)) r.freeHeadless.push_back(key);
  view->Close();
  return true;
}

}  // namespace htmlengine
