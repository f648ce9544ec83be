// The component library's reference-counted wide string (class kClassPluginString).
#pragma once

#include <cstdarg>

#include "component/IVelPlugin.h"

namespace ludorax {

// Counts and positions are in UTF-16 characters. Every text a component returns is a new
// IVelString with count 1 that the caller releases. Invalid lengths and NULL texts are
// refused with E_INVALIDARG (or a null pointer) instead of writing.
struct IVelString : IVelPlugin {
  virtual HRESULT STDMETHODCALLTYPE SetString(const wchar_t* text) noexcept = 0;
  // Converted with the thread's ANSI code page.
  virtual HRESULT STDMETHODCALLTYPE SetStringA(const char* text) noexcept = 0;
  // Writable text, unshared first.
  virtual wchar_t* STDMETHODCALLTYPE GetBuffer() noexcept = 0;
  // Writable room for at least n characters; the length stays. n < 0 gives nullptr.
  virtual wchar_t* STDMETHODCALLTYPE GetBufferSetLength(int n) noexcept = 0;
  // After direct writes: room for n, length n, zero-terminated.
  virtual HRESULT STDMETHODCALLTYPE ReleaseBufferSetLength(int n) noexcept = 0;
  // After direct writes: the length runs to the first zero within the buffer.
  virtual HRESULT STDMETHODCALLTYPE ReleaseBuffer() noexcept = 0;
  // 0 <= n <= capacity.
  virtual HRESULT STDMETHODCALLTYPE SetLength(int n) noexcept = 0;
  // Valid while the string lives and is not changed.
  virtual const wchar_t* STDMETHODCALLTYPE GetString() noexcept = 0;
  virtual int STDMETHODCALLTYPE GetLength() noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE MakeUpper() noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE MakeLower() noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE MakeReverse() noexcept = 0;
  // Both return how many occurrences were replaced.
  virtual int STDMETHODCALLTYPE ReplaceChar(wchar_t oldChar, wchar_t newChar) noexcept = 0;
  virtual int STDMETHODCALLTYPE Replace(const wchar_t* oldText, const wchar_t* newText) noexcept = 0;
  // Ordinal by code unit: -1, 0 or 1. A NULL text sorts before every text.
  virtual int STDMETHODCALLTYPE Compare(const wchar_t* text) noexcept = 0;
  // Case-insensitive: negative, 0 or positive. A NULL text sorts before every text.
  virtual int STDMETHODCALLTYPE CompareNoCase(const wchar_t* text) noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE IsEmpty() noexcept = 0;
  virtual void STDMETHODCALLTYPE Empty() noexcept = 0;
  // printf-style: %ls for wide, %hs for 8-bit arguments.
  virtual HRESULT Format(const wchar_t* format, ...) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE FormatV(const wchar_t* format, va_list args) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE Trim() noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE TrimLeft() noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE TrimRight() noexcept = 0;
  // New strings; counts and positions are clamped to the text.
  virtual HRESULT STDMETHODCALLTYPE Left(int count, IVelString** out) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE Right(int count, IVelString** out) noexcept = 0;
  virtual HRESULT STDMETHODCALLTYPE Mid(int position, int count, IVelString** out) noexcept = 0;

 protected:
  ~IVelString() = default;
};

}  // namespace ludorax
