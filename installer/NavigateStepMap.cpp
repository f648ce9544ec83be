#include "installer/NavigateStepMap.h"

namespace ludorax::installer {

NavigateStepMap& NavigateStepMap::Instance() {
  static NavigateStepMap map;
  return map;
}

void NavigateStepMap::Set(int controlId, int step) {
  std::lock_guard guard(lock_);
  steps_[controlId] = step;
}

int NavigateStepMap::Get(int controlId) const {
  std::lock_guard guard(lock_);
  const auto it = steps_.find(controlId);
  return it == steps_.end() ? 0 : it->second;
}

void NavigateStepMap::Clear() {
  std::lock_guard guard(lock_);
  steps_.clear();
}

}  // namespace ludorax::installer
