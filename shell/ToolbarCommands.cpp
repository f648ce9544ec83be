#include "shell/ToolbarCommands.h"

namespace ludorax {

const ToolCommand* FindToolCommand(const std::wstring& elementId) {
  for (const ToolCommand& command : kToolCommands) {
    const bool matches = command.action == ToolAction::kFullScreen ? elementId.find(command.id) != std::wstring::npos
                                                                   : elementId == command.id;
    if (matches) return &command;
  }
  return nullptr;
}

}  // namespace ludorax
