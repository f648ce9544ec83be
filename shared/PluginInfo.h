// One browser plug-in record: filled by the catalogue parser, driven by the plug-in repair
// and kept by the settings store (which persists id, hash, version and status).
#pragma once

#include <cstdint>
#include <string>

namespace ludorax {

struct PluginInfo {
  int downloadTask = 0;
  int id = 0;
  int status = 0;
  uint8_t shown = 0;
  int64_t sizeTotal = 0;
  int state = 0;
  std::string name;
  std::string introduction;
  std::string version;
  std::string fileUri;
  std::string fileHash;
  std::string registryProbe;
  std::string logoUrl;
  std::string userInstall;
};

}  // namespace ludorax
