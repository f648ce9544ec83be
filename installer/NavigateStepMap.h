// The current step of each step bar, by control id, for the whole process: a page's
// cmd control selects it, the main skin's step bar of the same id draws it.
#pragma once

#include <map>
#include <mutex>

namespace ludorax::installer {

class NavigateStepMap {
 public:
  static NavigateStepMap& Instance();

  void Set(int controlId, int step);
  // 0 when no step was set for the id.
  int Get(int controlId) const;
  void Clear();

 private:
  mutable std::mutex lock_;
  std::map<int, int> steps_;
};

}  // namespace ludorax::installer
