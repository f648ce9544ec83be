#include "shared/PostedPayload.h"

#include <mutex>
#include <unordered_map>

namespace ludorax::posted_payload_detail {

namespace {
struct Outstanding {
  std::mutex lock;
  std::unordered_map<const void*, std::type_index> payloads;
};
Outstanding& Table() {
  static Outstanding table;
  return table;
}
}  // namespace

void Register(const void* payload, std::type_index type) {
  Outstanding& t = Table();
  std::lock_guard guard(t.lock);
  t.payloads.insert_or_assign(payload, type);
}

bool Unregister(const void* payload, std::type_index type) {
  Outstanding& t = Table();
  std::lock_guard guard(t.lock);
  auto it = t.payloads.find(payload);
  if (it == t.payloads.end() || it->second != type) return false;
  t.payloads.erase(it);
  return true;
}

}  // namespace ludorax::posted_payload_detail
