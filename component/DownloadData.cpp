#include "component/DownloadData.h"

#include <cstdio>
#include <ctime>
#include <new>

#include "component/DownloadConstants.h"

namespace ludorax {

uint32_t TaskTimeNow() noexcept { return static_cast<uint32_t>(std::time(nullptr)); }

CDownloadData::CDownloadData() noexcept { data_.type = kTaskTypeInitial; }

CDownloadData::~CDownloadData() { CancelWorkFlow(&data_.workFlow); }

VelPtr<CDownloadData> CDownloadData::New() noexcept {
  return VelPtr<CDownloadData>::Attach(new (std::nothrow) CDownloadData());
}

HRESULT STDMETHODCALLTYPE CDownloadData::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(static_cast<IDownloadData*>(New().Detach()), out);
}

BOOL STDMETHODCALLTYPE CDownloadData::SetType(uint32_t type) noexcept {
  data_.type = type;
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadData::ClearMark() noexcept {
  data_.newMark = 0;
  return TRUE;
}

uint32_t STDMETHODCALLTYPE CDownloadData::GetAddTime() noexcept {
  if (data_.listTime == 0) data_.listTime = TaskTimeNow();
  return data_.listTime;
}

BOOL STDMETHODCALLTYPE CDownloadData::SetAddTime(uint32_t time) noexcept {
  data_.listTime = time;
  return TRUE;
}

BOOL STDMETHODCALLTYPE CDownloadData::SetStartTimeIfUnset(uint32_t time) noexcept {
  if (data_.startTime < 1) data_.startTime = time;
  return TRUE;
}

const wchar_t* STDMETHODCALLTYPE CDownloadData::SetFileName(const wchar_t* name) noexcept {
  CopyTaskText(data_.fileName, name);
  return data_.fileName;
}

uint32_t STDMETHODCALLTYPE CDownloadData::GetSpeed() noexcept {
  return data_.state == kTaskDownloading ? data_.speed : 0;
}

const wchar_t* STDMETHODCALLTYPE CDownloadData::SetPageText(const wchar_t* text) noexcept {
  CopyTaskText(data_.pageText, text);
  return data_.pageText;
}

void STDMETHODCALLTYPE CDownloadData::SetExtraText(const wchar_t* text) noexcept { CopyTaskText(data_.extraText, text); }

void STDMETHODCALLTYPE CDownloadData::SetFullPath(const wchar_t* path) noexcept { CopyTaskText(data_.fullPath, path); }

uint32_t STDMETHODCALLTYPE CDownloadData::SetSizeText(uint32_t size) noexcept {
  // Unsigned: sizes of 2 GiB and more are no negative numbers.
  std::swprintf(data_.sizeText, kTaskSizeTextChars, L"%u", size);
  return size;
}

BOOL STDMETHODCALLTYPE CDownloadData::SetNote(const wchar_t* note) noexcept {
  CopyTaskText(data_.note, note);
  return TRUE;
}

}  // namespace ludorax
