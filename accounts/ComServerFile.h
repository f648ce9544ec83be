// Where a plug-in's COM server lives: the file that its ProgID's class names under
// InprocServer32, looked up in the machine's classes and in the merged classes view.
#pragma once

#include <windows.h>

#include <string>

namespace ludorax {

// The server file of the ProgID (UTF-8), or empty when its class is not registered or no
// key names an existing file. `machineKeyFirst` (an elevated process) tries the machine's
// key before the merged view's; the other key is the fall-back either way. Tests give
// their own key in place of the merged view.
std::wstring FindComServerFile(const std::string& progId, bool machineKeyFirst, HKEY classesRoot = HKEY_CLASSES_ROOT);
// Whether the ProgID's server file exists, in the order that suits this process.
bool ComServerFileExists(const std::string& progId);

}  // namespace ludorax
