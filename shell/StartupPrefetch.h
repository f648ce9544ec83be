// Reads the files that the start-up reads first, loads the page engine and reads the
// portal's cookies on a thread of its own while the main thread initialises OLE and the
// window system, which spends tens of milliseconds waiting on the display. Joined before
// the start-up's first step.
#pragma once

#include <thread>

namespace ludorax {

class StartupPrefetch {
 public:
  // Starts the reading; without a thread the start-up reads them itself, as it would.
  StartupPrefetch() noexcept;
  ~StartupPrefetch();
  StartupPrefetch(const StartupPrefetch&) = delete;
  StartupPrefetch& operator=(const StartupPrefetch&) = delete;

  // Waits until the reading is done.
  void Join() noexcept;

 private:
  std::thread thread_;
};

}  // namespace ludorax
