// How the plug-in repair worker reaches the program's downloads: the shell hands an
// implementation over its download facade to the engine at start (tests hand a stand-in).
// Each call is made on the worker's thread and gives up (0 or false) once `stop` is
// requested.
#pragma once

#include <windows.h>

#include <cstdint>
#include <stop_token>
#include <string>

namespace ludorax {

// Where a download's end is told: `message` posted to `window` with wParam and lParam.
struct PluginDownloadTarget {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class IPluginDownloads {
 public:
  virtual ~IPluginDownloads() = default;
  // Starts a download of `url` to `path`, checked against `md5`, told to the target when
  // it has a window; the task's id, or 0.
  virtual uint32_t AddTask(const std::wstring& url, const std::wstring& md5, const std::wstring& path,
                           const PluginDownloadTarget& target, std::stop_token stop) = 0;
  // Starts the same download straight on the manager, with nobody to tell and no id kept.
  virtual void Prefetch(const std::wstring& url, const std::wstring& md5, const std::wstring& path,
                        std::stop_token stop) = 0;
  // The task exists and is queued, starting or downloading.
  virtual bool IsTaskRunning(uint32_t taskId, std::stop_token stop) = 0;
};

}  // namespace ludorax
