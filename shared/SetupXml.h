// The setup.xml format: name-keyed items and plug-in records, texts in the ANSI code page.
#pragma once

#include <map>
#include <string>

#include "shared/PluginInfo.h"

namespace ludorax {

struct SetupItem {
  std::wstring value;
  std::wstring defaultValue;
};

struct SetupData {
  std::map<std::wstring, SetupItem> items;  // ordered by name (UTF-16 code units)
  std::map<int, PluginInfo> plugins;        // ordered by id
};

// Reads every item (name, value, optional default) and plug-in record (id, hash, ver,
// status) of the root element; the first of a repeated name or id is kept, an item without
// a name is skipped, a missing attribute reads as empty or 0. False for a document that
// does not parse (the caller then has no settings, as with no file).
bool ParseSetupXml(const std::string& bytes, SetupData* data);

// The file's text: declaration, root, the plug-in records by id, then the items by name;
// defaults are not written.
std::string FormatSetupXml(const SetupData& data);

}  // namespace ludorax
