// The stored form of a download task: 7228 bytes, little-endian, zero where no field is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "component/DownloadConstants.h"
#include "component/DownloadTaskData.h"

namespace ludorax {

struct DownloadTaskRecord {
  uint32_t callerId;
  wchar_t name[260];
  wchar_t fileName[260];
  int32_t percent;  // the percent cut toward zero
  uint32_t state;   // in saved form
  uint32_t type;
  wchar_t fullPath[260];
  wchar_t note[100];
  wchar_t url[1024];
  uint32_t size;
  uint32_t fileTime;
  uint32_t listTime;
  uint32_t startTime;
  uint8_t zero1[276];
  uint32_t extraId1;
  uint32_t extraId2;
  uint16_t extraWord;
  uint8_t zero2[6];
  wchar_t pageText[1024];
  uint8_t zero3[524];
  wchar_t expectedMd5[260];
  uint32_t category;
};

static_assert(sizeof(wchar_t) == 2, "stored texts are UTF-16");
static_assert(sizeof(DownloadTaskRecord) == kTaskRecordSize, "a stored task is 7228 bytes");
static_assert(offsetof(DownloadTaskRecord, name) == 4 && offsetof(DownloadTaskRecord, fileName) == 524 &&
              offsetof(DownloadTaskRecord, percent) == 1044 && offsetof(DownloadTaskRecord, state) == 1048 &&
              offsetof(DownloadTaskRecord, type) == 1052 && offsetof(DownloadTaskRecord, fullPath) == 1056 &&
              offsetof(DownloadTaskRecord, note) == 1576 && offsetof(DownloadTaskRecord, url) == 1776 &&
              offsetof(DownloadTaskRecord, size) == 3824 && offsetof(DownloadTaskRecord, fileTime) == 3828 &&
              offsetof(DownloadTaskRecord, listTime) == 3832 && offsetof(DownloadTaskRecord, startTime) == 3836 &&
              offsetof(DownloadTaskRecord, zero1) == 3840 && offsetof(DownloadTaskRecord, extraId1) == 4116 &&
              offsetof(DownloadTaskRecord, extraId2) == 4120 && offsetof(DownloadTaskRecord, extraWord) == 4124 &&
              offsetof(DownloadTaskRecord, pageText) == 4132 && offsetof(DownloadTaskRecord, zero3) == 6180 &&
              offsetof(DownloadTaskRecord, expectedMd5) == 6704 && offsetof(DownloadTaskRecord, category) == 7224,
              "the stored task's fields are at their offsets");

// 6, 9, 10 and 11 become 11; 0 stays 0; every other state becomes 5.
uint32_t SavedStateOf(uint32_t state) noexcept;

// A zeroed record with the task's fields; the state is the given (saved) one.
void PackTaskRecord(const tagDownloadData& task, uint32_t savedState, DownloadTaskRecord* record) noexcept;

// A restored task's fields from a record: texts stop at their field's end even when the
// stored ones are unterminated; the percent becomes a double; persist is 1.
void UnpackTaskRecord(const DownloadTaskRecord& record, tagDownloadData* task) noexcept;

}  // namespace ludorax
