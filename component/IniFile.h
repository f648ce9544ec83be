// The settings ini file behind the shared table: read once by the process that makes the
// table, and rewritten with every change.
#pragma once

#include <string>
#include <vector>

#include "component/IniSharedTable.h"

namespace ludorax {

// Every "name=value" line of every section as {"Section\\name", value}, in file order.
// Lines without "=" and keys too long for the shared table are skipped.
std::vector<IniEntry> ReadIniFileEntries(const std::wstring& path);

// Writes each entry under its section and name, or deletes the name when the value is
// empty. Keys without a backslash stay out of the file. The file is replaced only once the
// new one is complete, so a crash mid-save leaves the old one. False when it could not be written.
bool WriteIniFileEntries(const std::wstring& path, const std::vector<IniEntry>& entries);

}  // namespace ludorax
