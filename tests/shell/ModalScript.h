// Steps of a test run one after another from a timer while a modal run (a pop-up's own
// message loop) handles the messages; a step returns true when it is done.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

namespace ludorax::testing {

class ModalScript {
 public:
  explicit ModalScript(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
    current_ = this;
    timer_ = ::SetTimer(nullptr, 0, 50, &Tick);
  }
  ~ModalScript() {
    ::KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;
  bool Done() const { return next_ == steps_.size(); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalScript* script = current_;
    if (!script || script->running_ || script->Done()) return;
    script->running_ = true;  // a step may pump messages itself
    if (script->steps_[script->next_]()) ++script->next_;
    script->running_ = false;
  }

  static inline ModalScript* current_ = nullptr;
  std::vector<std::function<bool()>> steps_;
  size_t next_ = 0;
  bool running_ = false;
  UINT_PTR timer_ = 0;
};

}  // namespace ludorax::testing
