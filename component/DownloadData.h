// CDownloadData: one download task, its fields in a tagDownloadData.
#pragma once

#include "component/ComponentConstants.h"
#include "component/DownloadTaskData.h"
#include "component/IDownloadData.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

// Made by the download manager only (a new task, or a restored one); UI thread. Its end
// cancels its running workflow.
class CDownloadData final : public VelPluginImpl<IDownloadData, kClassDownloadData> {
 public:
  // A new task with a zero record.
  static VelPtr<CDownloadData> New() noexcept;
  // The creator of the class in the module table.
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  // The manager's and the task workflow's own access to every field.
  tagDownloadData& Data() noexcept { return data_; }
  const tagDownloadData& Data() const noexcept { return data_; }

  double STDMETHODCALLTYPE GetPercent() noexcept override { return data_.percent; }
  uint32_t STDMETHODCALLTYPE GetState() noexcept override { return data_.state; }
  uint32_t STDMETHODCALLTYPE GetCategory() noexcept override { return data_.category; }
  void STDMETHODCALLTYPE SetCategory(uint32_t category) noexcept override { data_.category = category; }
  uint32_t STDMETHODCALLTYPE GetError() noexcept override { return data_.error; }
  uint32_t STDMETHODCALLTYPE GetType() noexcept override { return data_.type; }
  BOOL STDMETHODCALLTYPE SetType(uint32_t type) noexcept override;
  uint32_t STDMETHODCALLTYPE GetSize() noexcept override { return data_.size; }
  uint32_t STDMETHODCALLTYPE GetCallerId() noexcept override { return data_.callerId; }
  const wchar_t* STDMETHODCALLTYPE GetName() noexcept override { return data_.name; }
  BOOL STDMETHODCALLTYPE ClearMark() noexcept override;
  uint32_t STDMETHODCALLTYPE GetFileTime() noexcept override { return data_.fileTime; }
  uint32_t STDMETHODCALLTYPE GetAddTime() noexcept override;
  uint32_t STDMETHODCALLTYPE GetStartTime() noexcept override { return data_.startTime; }
  BOOL STDMETHODCALLTYPE SetAddTime(uint32_t time) noexcept override;
  BOOL STDMETHODCALLTYPE SetStartTimeIfUnset(uint32_t time) noexcept override;
  uint32_t STDMETHODCALLTYPE Reserved1() noexcept override { return 0; }
  const wchar_t* STDMETHODCALLTYPE GetSizeText() noexcept override { return data_.sizeText; }
  const wchar_t* STDMETHODCALLTYPE GetFullPath() noexcept override { return data_.fullPath; }
  const wchar_t* STDMETHODCALLTYPE GetFileName() noexcept override { return data_.fileName; }
  const wchar_t* STDMETHODCALLTYPE SetFileName(const wchar_t* name) noexcept override;
  const wchar_t* STDMETHODCALLTYPE GetShortText() noexcept override { return data_.shortName; }
  const wchar_t* STDMETHODCALLTYPE GetUrl() noexcept override { return data_.url; }
  const wchar_t* STDMETHODCALLTYPE GetExpectedMd5() noexcept override { return data_.expectedMd5; }
  uint32_t STDMETHODCALLTYPE GetSpeed() noexcept override;
  uint32_t STDMETHODCALLTYPE Reserved2() noexcept override { return 0; }
  BOOL STDMETHODCALLTYPE Reserved3() noexcept override { return TRUE; }
  const wchar_t* STDMETHODCALLTYPE GetPageText() noexcept override { return data_.pageText; }
  const wchar_t* STDMETHODCALLTYPE SetPageText(const wchar_t* text) noexcept override;
  const wchar_t* STDMETHODCALLTYPE GetNote() noexcept override { return data_.note; }
  const wchar_t* STDMETHODCALLTYPE GetNote2() noexcept override { return data_.note; }
  const wchar_t* STDMETHODCALLTYPE GetExtraText() noexcept override { return data_.extraText; }
  void STDMETHODCALLTYPE SetExtraText(const wchar_t* text) noexcept override;
  uint32_t STDMETHODCALLTYPE GetExtraWord() noexcept override { return data_.extraWord; }
  void STDMETHODCALLTYPE SetExtraWord(uint32_t word) noexcept override { data_.extraWord = word; }
  uint32_t STDMETHODCALLTYPE GetExtraId1() noexcept override { return data_.extraId1; }
  void STDMETHODCALLTYPE SetExtraId1(uint32_t id) noexcept override { data_.extraId1 = id; }
  uint32_t STDMETHODCALLTYPE GetExtraId2() noexcept override { return data_.extraId2; }
  void STDMETHODCALLTYPE SetExtraId2(uint32_t id) noexcept override { data_.extraId2 = id; }
  void STDMETHODCALLTYPE SetState(uint32_t state) noexcept override { data_.state = state; }
  void STDMETHODCALLTYPE SetFullPath(const wchar_t* path) noexcept override;
  void STDMETHODCALLTYPE SetSize(uint32_t size) noexcept override { data_.size = size; }
  uint32_t STDMETHODCALLTYPE SetSizeText(uint32_t size) noexcept override;
  BOOL STDMETHODCALLTYPE SetNote(const wchar_t* note) noexcept override;

 private:
  CDownloadData() noexcept;
  ~CDownloadData() override;

  tagDownloadData data_{};
};

// Seconds since 1970, as the task times count.
uint32_t TaskTimeNow() noexcept;

}  // namespace ludorax
