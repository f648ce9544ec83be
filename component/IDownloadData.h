// One download task (class kClassDownloadData), made only by the download manager.
// Text getters give a pointer into the task, valid while the caller holds it; setters copy,
// cut to the field. UI thread.
#pragma once

#include "component/IVelPlugin.h"

namespace ludorax {

struct IDownloadData : IVelPlugin {
  virtual double STDMETHODCALLTYPE GetPercent() noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetState() noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetCategory() noexcept = 0;
  virtual void STDMETHODCALLTYPE SetCategory(uint32_t category) noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetError() noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetType() noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE SetType(uint32_t type) noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetSize() noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetCallerId() noexcept = 0;
  virtual const wchar_t* STDMETHODCALLTYPE GetName() noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE ClearMark() noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetFileTime() noexcept = 0;
  // The time it was listed; set to now on the first read while unset.
  virtual uint32_t STDMETHODCALLTYPE GetAddTime() noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetStartTime() noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE SetAddTime(uint32_t time) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE SetStartTimeIfUnset(uint32_t time) noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE Reserved1() noexcept = 0;  // 0
  virtual const wchar_t* STDMETHODCALLTYPE GetSizeText() noexcept = 0;
  virtual const wchar_t* STDMETHODCALLTYPE GetFullPath() noexcept = 0;
  virtual const wchar_t* STDMETHODCALLTYPE GetFileName() noexcept = 0;
  virtual const wchar_t* STDMETHODCALLTYPE SetFileName(const wchar_t* name) noexcept = 0;
  virtual const wchar_t* STDMETHODCALLTYPE GetShortText() noexcept = 0;
  virtual const wchar_t* STDMETHODCALLTYPE GetUrl() noexcept = 0;
  virtual const wchar_t* STDMETHODCALLTYPE GetExpectedMd5() noexcept = 0;
  // Bytes per second while downloading, else 0.
  virtual uint32_t STDMETHODCALLTYPE GetSpeed() noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE Reserved2() noexcept = 0;  // 0
  virtual BOOL STDMETHODCALLTYPE Reserved3() noexcept = 0;      // TRUE
  virtual const wchar_t* STDMETHODCALLTYPE GetPageText() noexcept = 0;
  // Null is ignored.
  virtual const wchar_t* STDMETHODCALLTYPE SetPageText(const wchar_t* text) noexcept = 0;
  virtual const wchar_t* STDMETHODCALLTYPE GetNote() noexcept = 0;
  // The same as GetNote, in a slot of its own.
  virtual const wchar_t* STDMETHODCALLTYPE GetNote2() noexcept = 0;
  virtual const wchar_t* STDMETHODCALLTYPE GetExtraText() noexcept = 0;
  virtual void STDMETHODCALLTYPE SetExtraText(const wchar_t* text) noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetExtraWord() noexcept = 0;
  virtual void STDMETHODCALLTYPE SetExtraWord(uint32_t word) noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetExtraId1() noexcept = 0;
  virtual void STDMETHODCALLTYPE SetExtraId1(uint32_t id) noexcept = 0;
  virtual uint32_t STDMETHODCALLTYPE GetExtraId2() noexcept = 0;
  virtual void STDMETHODCALLTYPE SetExtraId2(uint32_t id) noexcept = 0;
  virtual void STDMETHODCALLTYPE SetState(uint32_t state) noexcept = 0;
  virtual void STDMETHODCALLTYPE SetFullPath(const wchar_t* path) noexcept = 0;
  virtual void STDMETHODCALLTYPE SetSize(uint32_t size) noexcept = 0;
  // Writes the size as decimal text; returns it.
  virtual uint32_t STDMETHODCALLTYPE SetSizeText(uint32_t size) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE SetNote(const wchar_t* note) noexcept = 0;

 protected:
  ~IDownloadData() = default;
};

}  // namespace ludorax
