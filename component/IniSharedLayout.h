// The layout of the settings table in the named shared mapping. Every process of the
// application, 32-bit or 64-bit, reads the same bytes, so the layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "component/ComponentConstants.h"

namespace ludorax {

struct IniSharedHeader {
  uint32_t used;   // bytes in use: the header and every record
  uint32_t count;  // records
};

// Records are appended and never removed.
struct IniSharedRecord {
  uint8_t dirty;  // set once this session changed or added it; records read from the file have 0
  uint8_t reserved;
  wchar_t key[kIniTextChars];    // "Section\\Entry", zero-terminated
  wchar_t value[kIniTextChars];  // zero-terminated
};

static_assert(sizeof(wchar_t) == 2, "records hold UTF-16 text");
static_assert(sizeof(IniSharedHeader) == 8, "the header is two 32-bit words");
static_assert(sizeof(IniSharedRecord) == 1042, "records are 1042 bytes");
static_assert(offsetof(IniSharedRecord, key) == 2 && offsetof(IniSharedRecord, value) == 522, "record fields");

constexpr uint32_t kIniMaxTextLength = kIniTextChars - 1;
constexpr uint32_t kIniMaxRecords = (kIniMappingSize - sizeof(IniSharedHeader)) / sizeof(IniSharedRecord);
static_assert(kIniMaxRecords == 10063, "records that fit the mapping");

}  // namespace ludorax
