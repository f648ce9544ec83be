// Numbers of the image managers: request kinds, completion codes, icon sizes and the
// workers' waits.
#pragma once

#include <cstdint>

namespace ludorax {

// What one queued request loads.
enum ImageRequestKind : uint32_t {
  kImageFromUrl = 1,
  kImageFromFile = 2,
  kImageIcon = 3,
};

// Codes that the managers pass to their callers' callbacks.
constexpr int32_t kImageRequestFinished = 1;  // the image can be asked for again
constexpr int32_t kImageRequestFailed = 2;

// Icon index of a source without ", index": the file's own default icon.
constexpr int32_t kIconIndexDefault = -3;
constexpr int kLargeIconPixels = 32;
constexpr int kSmallIconPixels = 16;

// The key of the one icon that stands for every folder.
inline constexpr wchar_t kFolderIconKey[] = L"?dir";

// Only these keys are fetched from the web; "https://" keys are opened as files.
inline constexpr wchar_t kHttpKeyPrefix[] = L"http://";

// The file thread waits this long for its stop event between requests, and not at all
// while requests pile up; the URL thread waits this long for a message or its stop event.
constexpr uint32_t kFileThreadIdleWaitMs = 20;
constexpr uint32_t kUrlThreadWaitMs = 30;

// Bitmap formats that CImageMgr2::SaveBitmapFile writes.
constexpr uint32_t kSaveBitmapPng = 1;

// Icon files: the directory head, one directory entry per icon, and the resource type.
constexpr uint32_t kIconDirectoryHeadBytes = 6;
constexpr uint32_t kIconDirectoryEntryBytes = 16;
constexpr uint16_t kIconResourceType = 1;

}  // namespace ludorax
