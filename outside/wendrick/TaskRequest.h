// What one create block asks for, checked: an http or https URL, a plain file name and an
// absolute folder, and the paths of the target and its side files derived from them.
#pragma once

#include <string>

#include "outside/wendrick/DownloadEngineApi.h"

namespace ludorax::wendrick {

struct TaskRequest {
  std::wstring url;
  std::wstring target;       // folder + "\" + file name
  std::wstring partialPath;  // target + ".!downing"
  std::wstring resumePath;   // target + ".!downing.cfg"
};

// False when a text is not terminated inside its field, the URL is not http or https
// with a host or holds control characters, the name is not a plain file name, the
// folder is not absolute, or a side file's path would not fit MAX_PATH.
bool ReadTaskRequest(const DownloadEngineTaskParams& params, TaskRequest* request);

}  // namespace ludorax::wendrick
