// The image manager's queued requests and its downloads in flight.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "component/IUrlMoniker.h"
#include "component/IVelAsyncResult.h"

namespace ludorax {

struct ImageRequest {
  uint32_t kind;      // ImageRequestKind
  int32_t large;      // icons: 32 x 32 when non-zero, else 16 x 16
  int32_t iconIndex;  // icons: kIconIndexDefault or an index into the file
  std::wstring key;   // the URL, the file path, or the icon's path
  VelPtr<IVelAsyncResult> callback;  // may be empty
  std::wstring iconKey;              // icons: the cache key
};

// One URL being fetched, and everyone waiting for it (each callback once).
struct ImageDownload {
  VelPtr<IUrlMoniker> moniker;
  std::vector<VelPtr<IVelAsyncResult>> callbacks;
  std::wstring key;
};

// Tells a caller's callback (when there is one) how its request ended.
inline void NotifyImageCallback(IVelAsyncResult* callback, int32_t code) noexcept {
  if (callback) callback->Complete(static_cast<HRESULT>(code), nullptr);
}

}  // namespace ludorax
