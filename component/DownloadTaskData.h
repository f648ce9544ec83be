// The fields of one download task, kept inside its CDownloadData.
#pragma once

#include <cstddef>
#include <cstdint>

#include "component/AsyncWorkFlow.h"

namespace ludorax {

// Text fields, in characters with the terminating zero.
constexpr size_t kTaskNameChars = 260;
constexpr size_t kTaskUrlChars = 1024;
constexpr size_t kTaskFileNameChars = 260;
constexpr size_t kTaskNoteChars = 100;
constexpr size_t kTaskFullPathChars = 260;
constexpr size_t kTaskShortNameChars = 100;
constexpr size_t kTaskSizeTextChars = 40;
constexpr size_t kTaskMd5Chars = 260;
constexpr size_t kTaskPageTextChars = 1024;
constexpr size_t kTaskExtraTextChars = 260;

// Zero at creation except the type (kTaskTypeInitial). Times are seconds since 1970.
struct tagDownloadData {
  uint32_t callerId;
  uint32_t taskId;  // given by the manager, from 1 in each process
  uint32_t size;
  uint32_t fileTime;   // last-write time of the finished file
  uint32_t listTime;   // set to now when first read while 0, and at completion
  uint32_t startTime;  // of the first start; set only while below 1
  uint32_t state;
  uint32_t type;
  uint32_t error;
  wchar_t name[kTaskNameChars];
  wchar_t url[kTaskUrlChars];
  wchar_t fileName[kTaskFileNameChars];
  wchar_t note[kTaskNoteChars];
  wchar_t fullPath[kTaskFullPathChars];
  wchar_t shortName[kTaskShortNameChars];  // the file-name part of the full path, for restored tasks
  wchar_t sizeText[kTaskSizeTextChars];
  wchar_t expectedMd5[kTaskMd5Chars];
  uint32_t extraId1;
  uint32_t extraId2;
  uint32_t startTick;  // GetTickCount when last added, restarted or begun
  double percent;      // 0.0 to 100.0
  uint32_t speed;      // bytes per second, as last reported
  wchar_t pageText[kTaskPageTextChars];
  uint32_t reserved;
  uint32_t extraWord;  // stored as 16 bits
  uint32_t category;
  wchar_t extraText[kTaskExtraTextChars];
  uint32_t newMark;  // 1 when the last AddTask made the task
  WorkFlowHandle workFlow;
  uint32_t persist;
};

// Copies a text into a field, cut to fit and always terminated; null leaves it alone.
template <size_t N>
void CopyTaskText(wchar_t (&field)[N], const wchar_t* text) noexcept {
  if (!text) return;
  size_t i = 0;
  for (; i + 1 < N && text[i]; ++i) field[i] = text[i];
  field[i] = L'\0';
}

}  // namespace ludorax
