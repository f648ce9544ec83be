// Takes a browser's page events by call, for owners without a window of their own in
// this process (the game host forwards them to the main program).
#pragma once

namespace ludorax {

class IBrowerEvent {
 public:
  // UI thread; `value` is never null (empty when the event has none).
  virtual void OnBrowserEvent(int browserId, const wchar_t* name, const wchar_t* value) = 0;

 protected:
  ~IBrowerEvent() = default;
};

}  // namespace ludorax
