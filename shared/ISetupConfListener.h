// Takes over the default, the value and the change of one numbered setting. Called on the
// thread that uses the store, never while the store holds its lock, so a listener may call
// the store back.
#pragma once

#include <string>

namespace ludorax {

class ISetupConfListener {
 public:
  virtual ~ISetupConfListener() = default;
  virtual void OnChanged(int /*key*/, const std::wstring& /*value*/) {}
  virtual bool GetDefault(int /*key*/, std::wstring* /*value*/) { return false; }
  virtual bool GetValue(int /*key*/, std::wstring* /*value*/) { return false; }
};

}  // namespace ludorax
