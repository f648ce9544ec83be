// The other end for the ipc tests and the benchmark: a game-host-like process that listens
// on its channel, echoes every ping to channel 0 and checks that pings come in order.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "shared/Holders.h"
#include "shared/SyncMgr.h"
#include "tests/ipc/IpcTestProtocol.h"

namespace {

class Echo : public ludorax::IMsgProcess {
 public:
  explicit Echo(HANDLE quit) : quit_(quit) {}
  void OnMessage(int command, const char* body, int length) override {
    std::string text(body, size_t(length));
    if (command == ipc_test::kPing) {
      if (text != std::to_string(expected_)) inOrder_ = false;
      ++expected_;
      ludorax::CSyncMgr::GetInstance()->Send(ipc_test::kEcho, text.c_str());
    } else if (command == ipc_test::kQuit) {
      ::SetEvent(quit_);
    }
  }
  bool InOrder() const { return inOrder_; }

 private:
  HANDLE quit_;
  long expected_ = 0;
  bool inOrder_ = true;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  ludorax::UniqueHandle parent(::OpenProcess(SYNCHRONIZE, FALSE, DWORD(_wtoi(argv[2]))));
  if (!parent) return 2;
  ludorax::UniqueHandle quit(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  Echo echo(quit.Get());
  auto* sync = ludorax::CSyncMgr::GetInstance();
  sync->SetListener(&echo);
  sync->Init(_wtoi(argv[1]));
  sync->Send(ipc_test::kHello, nullptr);
  HANDLE ends[] = {quit.Get(), parent.Get()};  // told to quit, or the test is gone
  DWORD waited = ::WaitForMultipleObjects(2, ends, FALSE, INFINITE);
  ludorax::CSyncMgr::Destroy();
  return waited == WAIT_OBJECT_0 && echo.InOrder() ? 0 : 1;
}
