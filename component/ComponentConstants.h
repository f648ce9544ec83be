// Numbers and names of the component library: class ids, module-table flags, the
// application's file names and the layout of the shared settings table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ludorax {

// Class ids given to CreateComponent. Ids without a class in this build fail cleanly.
enum ComponentClassId : uint32_t {
  kClassPluginString = 3,
  kClassVelList = 4,
  kClassVelStringList = 5,
  kClassVelDWORDList = 6,
  kClassVelBinaryBuffer = 7,
  kClassThreadMessageAsyncResult = 8,
  kClassWinVersion = 10,
  kClassVelRegistry = 22,
  kClassVelFile = 23,
  kClassUrlParser = 24,
  kClassZlib = 25,
  kClassLibPng = 26,
  kClassJpeg = 27,
  kClassUrlMoniker = 28,
  kClassVelAppInfo = 40,
  kClassVelIni = 47,
  kClassDownloadData = 59,
  kClassVelSqlite = 80,
  kClassVelWOW64 = 81,
  kClassImageMgr = 85,
  kClassImageMgr2 = 93,
  kClassPersistentStore = 94,
  kClassDownloadMgr2 = 96,
  kClassVelCfgFile = 106,
  kClassVelCfgFile2 = 107,
  kClassChineseToPinyin = 142,
};

// Posted to the image manager's URL thread when a download stops; wParam is the download id.
constexpr uint32_t WM_IMAGE_URL_DONE = 0x1400;

// Special requests of CreateComponent: register the module tables, release the shared instances.
constexpr uint32_t kComponentRegisterModules = static_cast<uint32_t>(-1);
constexpr uint32_t kComponentReleaseShared = static_cast<uint32_t>(-2);

// One slot per class id below this bound.
constexpr uint32_t kComponentClassTableSize = 1024;

// First word of every module table; a table without it is skipped. The value of 'velp'.
constexpr uint32_t kComponentModuleTag =
    (uint32_t{'v'} << 24) | (uint32_t{'e'} << 16) | (uint32_t{'l'} << 8) | uint32_t{'p'};

// Module record flags.
constexpr uint16_t ComponentFlagShared = 0x1;        // one instance per process, made on first request
constexpr uint16_t ComponentFlagReleaseFirst = 0x2;  // its instance gets one extra Release at shutdown

// The byte buffer keeps this many zero bytes behind its usable bytes: a zero char for
// 8-bit and a zero wchar for 16-bit readers.
constexpr uint32_t kBinaryBufferTerminatorBytes = 2;

// Application info.
inline constexpr wchar_t kVelIniFileName[] = L"ludorax_cfg.ini";  // the shared settings ini
inline constexpr wchar_t kCacheDbName[] = L"ludorax_cache.db";

// Settings shared between processes: one named mapping guarded by one named mutex.
inline constexpr wchar_t kIniMappingName[] = L"velIniM{F4476FBA-B400-46C8-B483-2DA00AE93236}";
inline constexpr wchar_t kIniMutexName[] = L"velIniEvectM{9ADED78D-1BA1-435A-9878-1E2EC82CCDC7}";
constexpr uint32_t kIniMappingSize = 0xA00000;
constexpr uint32_t kIniTextChars = 260;  // key and value, terminating zero included
constexpr uint32_t kIniMutexTimeoutMs = 180000;
// First buffer sizes (in characters) for reading the settings file; they grow when a list is longer.
constexpr uint32_t kIniSectionNamesStartChars = 2600;
constexpr uint32_t kIniSectionStartChars = 51200;
// Longest section and entry names that are written to the file.
constexpr size_t kIniLongestSectionChars = 260;
constexpr size_t kIniLongestNameChars = 260;

}  // namespace ludorax
