// CPluginString: the implementation of IVelString, and the helpers that build strings
// directly, without a factory call.
#pragma once

#include <memory>
#include <vector>

#include "component/ComponentConstants.h"
#include "component/IVelString.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CPluginString final : public VelPluginImpl<IVelString, kClassPluginString> {
 public:
  CPluginString() noexcept;

  // Creator of the class: an empty string.
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  HRESULT STDMETHODCALLTYPE SetString(const wchar_t* text) noexcept override;
  HRESULT STDMETHODCALLTYPE SetStringA(const char* text) noexcept override;
  wchar_t* STDMETHODCALLTYPE GetBuffer() noexcept override;
  wchar_t* STDMETHODCALLTYPE GetBufferSetLength(int n) noexcept override;
  HRESULT STDMETHODCALLTYPE ReleaseBufferSetLength(int n) noexcept override;
  HRESULT STDMETHODCALLTYPE ReleaseBuffer() noexcept override;
  HRESULT STDMETHODCALLTYPE SetLength(int n) noexcept override;
  const wchar_t* STDMETHODCALLTYPE GetString() noexcept override;
  int STDMETHODCALLTYPE GetLength() noexcept override;
  HRESULT STDMETHODCALLTYPE MakeUpper() noexcept override;
  HRESULT STDMETHODCALLTYPE MakeLower() noexcept override;
  HRESULT STDMETHODCALLTYPE MakeReverse() noexcept override;
  int STDMETHODCALLTYPE ReplaceChar(wchar_t oldChar, wchar_t newChar) noexcept override;
  int STDMETHODCALLTYPE Replace(const wchar_t* oldText, const wchar_t* newText) noexcept override;
  int STDMETHODCALLTYPE Compare(const wchar_t* text) noexcept override;
  int STDMETHODCALLTYPE CompareNoCase(const wchar_t* text) noexcept override;
  BOOL STDMETHODCALLTYPE IsEmpty() noexcept override;
  void STDMETHODCALLTYPE Empty() noexcept override;
  HRESULT Format(const wchar_t* format, ...) noexcept override;
  HRESULT STDMETHODCALLTYPE FormatV(const wchar_t* format, va_list args) noexcept override;
  HRESULT STDMETHODCALLTYPE Trim() noexcept override;
  HRESULT STDMETHODCALLTYPE TrimLeft() noexcept override;
  HRESULT STDMETHODCALLTYPE TrimRight() noexcept override;
  HRESULT STDMETHODCALLTYPE Left(int count, IVelString** out) noexcept override;
  HRESULT STDMETHODCALLTYPE Right(int count, IVelString** out) noexcept override;
  HRESULT STDMETHODCALLTYPE Mid(int position, int count, IVelString** out) noexcept override;

  // Copies n characters (any characters, zeros included).
  HRESULT Assign(const wchar_t* text, int n) noexcept;
  // Shares another string's buffer; the first write to either copies it.
  void ShareWith(const CPluginString& other) noexcept;

 private:
  using Buffer = std::vector<wchar_t>;  // capacity + 1 characters

  int Capacity() const noexcept { return static_cast<int>(buffer_->size()) - 1; }
  // Makes the buffer this string's own with room for at least minCapacity characters,
  // keeping the text. False when memory runs out (nothing changed then).
  bool MakeWritable(int minCapacity) noexcept;
  HRESULT Substring(int position, int count, IVelString** out) noexcept;

  std::shared_ptr<Buffer> buffer_;
  int length_ = 0;
};

// A new string (count 1) holding a copy of the text; NULL gives an empty string.
HRESULT MakePluginString(const wchar_t* text, IVelString** out) noexcept;
HRESULT MakePluginString(const wchar_t* text, int length, IVelString** out) noexcept;
// A new string that shares the buffer of an existing one (copy on write).
HRESULT MakePluginStringFromCString(IVelString* source, IVelString** out) noexcept;
// A new string converted from 8-bit text with the thread's ANSI code page.
HRESULT MakePluginStringA(const char* text, IVelString** out) noexcept;

}  // namespace ludorax
