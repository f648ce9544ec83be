#include "outside/trelka/CommandRelay.h"

#include <cstring>
#include <memory>
#include <string>

#include "outside/trelka/TrelkaConstants.h"
#include "shared/IpcCommands.h"
#include "shared/PostedPayload.h"

namespace trelka {

using namespace ludorax;

bool CommandRelay::IsHostCommand(int command) noexcept {
  switch (command) {
    case IPC_CMD_NAVIGATE:
    case IPC_CMD_SHOW:
    case IPC_CMD_CLOSE:
    case IPC_CMD_LAYOUT:
    case IPC_CMD_SHOW_QUIET:
    case IPC_CMD_ENABLE:
    case IPC_CMD_UNMUTE:
    case IPC_CMD_MUTE:
    case IPC_CMD_GO_BACK:
    case IPC_CMD_GO_FORWARD:
    case IPC_CMD_REFRESH:
    case IPC_CMD_QUIT:
      return true;
    default:
      return false;
  }
}

void CommandRelay::OnMessage(int command, const char* body, int length) {
  if (!IsHostCommand(command)) return;
  // The body is not terminated at `length`; a zero inside it ends the text.
  const size_t size = body && length > 0 ? ::strnlen(body, size_t(length)) : 0;
  auto text = std::make_unique<std::string>(body ? body : "", size);
  // A window that is gone refuses the post, and the copy is freed here.
  PostPayload(window_, WM_TRELKA_COMMAND, WPARAM(command), std::move(text));
}

}  // namespace trelka
