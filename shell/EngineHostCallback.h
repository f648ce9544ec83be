// The HTML engine's host callback of every page window: the resources a page names that
// the engine cannot read itself. "res:" and "this://app/" addresses are served from the
// program's own resources; anything else stays missing.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "outside/htmlengine/SciterApi.h"

namespace ludorax {

UINT CALLBACK ServeEngineHostRequest(EngineHostNotification* notification, void* param);

// The bytes of a program resource for a "res:" or "this://app/" address of `module`: the
// resource named by the path without its extension whose type is the extension ("CSS",
// "JS", "PNG"), else a page resource (RT_HTML) by that name or by the whole path. Nothing
// for other addresses and for resources the module does not have.
std::optional<std::string_view> FindProgramResource(HMODULE module, std::wstring_view address);

}  // namespace ludorax
