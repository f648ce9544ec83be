#include "component/DownloadTaskRecord.h"

#include <cstring>

namespace ludorax {

namespace {

// Copies a stored text, which may be unterminated, into a field.
template <size_t To, size_t From>
void CopyStoredText(wchar_t (&to)[To], const wchar_t (&from)[From]) noexcept {
  size_t i = 0;
  for (; i + 1 < To && i < From && from[i]; ++i) to[i] = from[i];
  to[i] = L'\0';
}

}  // namespace

uint32_t SavedStateOf(uint32_t state) noexcept {
  switch (state) {
    case kTaskCompleted:
    case kTaskTargetFound9:
    case kTaskTargetFound10:
    case kTaskFinished:
      return kTaskFinished;
    case kTaskNeverRun:
      return kTaskNeverRun;
    default:
      return kTaskPaused;
  }
}

void PackTaskRecord(const tagDownloadData& task, uint32_t savedState, DownloadTaskRecord* record) noexcept {
  std::memset(record, 0, sizeof *record);
  record->callerId = task.callerId;
  CopyStoredText(record->name, task.name);
  CopyStoredText(record->fileName, task.fileName);
  record->percent = task.percent > 0.0 && task.percent <= 100.0 ? static_cast<int32_t>(task.percent) : 0;
  record->state = savedState;
  record->type = task.type;
  CopyStoredText(record->fullPath, task.fullPath);
  CopyStoredText(record->note, task.note);
  CopyStoredText(record->url, task.url);
  record->size = task.size;
  record->fileTime = task.fileTime;
  record->listTime = task.listTime;
  record->startTime = task.startTime;
  record->extraId1 = task.extraId1;
  record->extraId2 = task.extraId2;
  record->extraWord = static_cast<uint16_t>(task.extraWord);
  CopyStoredText(record->pageText, task.pageText);
  CopyStoredText(record->expectedMd5, task.expectedMd5);
  record->category = task.category;
}

void UnpackTaskRecord(const DownloadTaskRecord& record, tagDownloadData* task) noexcept {
  task->callerId = record.callerId;
  CopyStoredText(task->name, record.name);
  CopyStoredText(task->fileName, record.fileName);
  task->percent = record.percent;
  task->state = record.state;
  task->type = record.type;
  CopyStoredText(task->fullPath, record.fullPath);
  CopyStoredText(task->note, record.note);
  CopyStoredText(task->url, record.url);
  task->size = record.size;
  task->fileTime = record.fileTime;
  task->listTime = record.listTime;
  task->startTime = record.startTime;
  task->extraId1 = record.extraId1;
  task->extraId2 = record.extraId2;
  task->extraWord = record.extraWord;
  CopyStoredText(task->pageText, record.pageText);
  CopyStoredText(task->expectedMd5, record.expectedMd5);
  task->category = record.category;
  task->persist = 1;
}

}  // namespace ludorax
