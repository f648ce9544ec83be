#include "component/PluginString.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <new>
#include <string_view>

namespace ludorax {

namespace {

// Every new or emptied string shares this one; it is never written, because a write
// always finds it shared and copies first.
const std::shared_ptr<std::vector<wchar_t>>& EmptyBuffer() noexcept {
  static const std::shared_ptr<std::vector<wchar_t>> empty = std::make_shared<std::vector<wchar_t>>(1, L'\0');
  return empty;
}

int Clamp(int value, int low, int high) noexcept { return std::min(std::max(value, low), high); }

int Sign(int value) noexcept { return (value > 0) - (value < 0); }

}  // namespace

CPluginString::CPluginString() noexcept : buffer_(EmptyBuffer()) {}

HRESULT STDMETHODCALLTYPE CPluginString::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CPluginString(), out);
}

bool CPluginString::MakeWritable(int minCapacity) noexcept {
  if (buffer_.use_count() == 1 && Capacity() >= minCapacity) return true;
  try {
    const int capacity = std::max(minCapacity, buffer_.use_count() == 1 ? Capacity() : length_);
    auto fresh = std::make_shared<Buffer>(static_cast<size_t>(capacity) + 1, L'\0');
    std::copy_n(buffer_->data(), length_, fresh->data());
    buffer_ = std::move(fresh);
    return true;
  } catch (...) {
    return false;
  }
}

HRESULT CPluginString::Assign(const wchar_t* text, int n) noexcept {
  if (!text || n < 0) return E_INVALIDARG;
  try {
    // Always a fresh buffer: the text may point into this string's own buffer.
    auto fresh = std::make_shared<Buffer>(static_cast<size_t>(n) + 1, L'\0');
    std::copy_n(text, n, fresh->data());
    buffer_ = std::move(fresh);
    length_ = n;
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

void CPluginString::ShareWith(const CPluginString& other) noexcept {
  buffer_ = other.buffer_;
  length_ = other.length_;
}

HRESULT STDMETHODCALLTYPE CPluginString::SetString(const wchar_t* text) noexcept {
  if (!text) return E_INVALIDARG;
  return Assign(text, static_cast<int>(wcslen(text)));
}

HRESULT STDMETHODCALLTYPE CPluginString::SetStringA(const char* text) noexcept {
  if (!text) return E_INVALIDARG;
  const int chars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0);
  if (chars <= 0) return HRESULT_FROM_WIN32(::GetLastError());
  try {
    std::vector<wchar_t> wide(static_cast<size_t>(chars));
    if (::MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, wide.data(), chars) != chars) return E_FAIL;
    return Assign(wide.data(), chars - 1);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

wchar_t* STDMETHODCALLTYPE CPluginString::GetBuffer() noexcept {
  return MakeWritable(length_) ? buffer_->data() : nullptr;
}

wchar_t* STDMETHODCALLTYPE CPluginString::GetBufferSetLength(int n) noexcept {
  if (n < 0) return nullptr;
  return MakeWritable(n) ? buffer_->data() : nullptr;
}

HRESULT STDMETHODCALLTYPE CPluginString::ReleaseBufferSetLength(int n) noexcept {
  if (n < 0) return E_INVALIDARG;
  if (!MakeWritable(n)) return E_OUTOFMEMORY;
  length_ = n;
  (*buffer_)[n] = L'\0';
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CPluginString::ReleaseBuffer() noexcept {
  if (!MakeWritable(length_)) return E_OUTOFMEMORY;
  length_ = static_cast<int>(wcsnlen(buffer_->data(), static_cast<size_t>(Capacity())));
  (*buffer_)[length_] = L'\0';
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CPluginString::SetLength(int n) noexcept {
  if (n < 0 || n > Capacity()) return E_INVALIDARG;
  if (!MakeWritable(n)) return E_OUTOFMEMORY;
  length_ = n;
  (*buffer_)[n] = L'\0';
  return S_OK;
}

const wchar_t* STDMETHODCALLTYPE CPluginString::GetString() noexcept { return buffer_->data(); }

int STDMETHODCALLTYPE CPluginString::GetLength() noexcept { return length_; }

HRESULT STDMETHODCALLTYPE CPluginString::MakeUpper() noexcept {
  if (length_ == 0) return S_OK;
  if (!MakeWritable(length_)) return E_OUTOFMEMORY;
  ::CharUpperBuffW(buffer_->data(), static_cast<DWORD>(length_));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CPluginString::MakeLower() noexcept {
  if (length_ == 0) return S_OK;
  if (!MakeWritable(length_)) return E_OUTOFMEMORY;
  ::CharLowerBuffW(buffer_->data(), static_cast<DWORD>(length_));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CPluginString::MakeReverse() noexcept {
  if (length_ == 0) return S_OK;
  if (!MakeWritable(length_)) return E_OUTOFMEMORY;
  std::reverse(buffer_->data(), buffer_->data() + length_);
  return S_OK;
}

int STDMETHODCALLTYPE CPluginString::ReplaceChar(wchar_t oldChar, wchar_t newChar) noexcept {
  const int count = static_cast<int>(std::count(buffer_->data(), buffer_->data() + length_, oldChar));
  if (count == 0 || oldChar == newChar) return count;
  if (!MakeWritable(length_)) return 0;
  std::replace(buffer_->data(), buffer_->data() + length_, oldChar, newChar);
  return count;
}

int STDMETHODCALLTYPE CPluginString::Replace(const wchar_t* oldText, const wchar_t* newText) noexcept {
  if (!oldText || !*oldText) return 0;
  const std::wstring_view from(oldText);
  const std::wstring_view to(newText ? newText : L"");
  const std::wstring_view text(buffer_->data(), static_cast<size_t>(length_));
  try {
    std::wstring result;
    int count = 0;
    size_t start = 0;
    for (size_t hit = text.find(from); hit != std::wstring_view::npos; hit = text.find(from, start)) {
      result.append(text.substr(start, hit - start)).append(to);
      start = hit + from.size();
      ++count;
    }
    if (count == 0) return 0;
    result.append(text.substr(start));
    return SUCCEEDED(Assign(result.data(), static_cast<int>(result.size()))) ? count : 0;
  } catch (...) {
    return 0;
  }
}

int STDMETHODCALLTYPE CPluginString::Compare(const wchar_t* text) noexcept {
  if (!text) return 1;
  return Sign(wcscmp(buffer_->data(), text));
}

int STDMETHODCALLTYPE CPluginString::CompareNoCase(const wchar_t* text) noexcept {
  if (!text) return 1;
  const int result = ::CompareStringOrdinal(buffer_->data(), -1, text, -1, TRUE);
  return result == 0 ? 1 : result - CSTR_EQUAL;
}

BOOL STDMETHODCALLTYPE CPluginString::IsEmpty() noexcept { return length_ == 0; }

void STDMETHODCALLTYPE CPluginString::Empty() noexcept {
  buffer_ = EmptyBuffer();
  length_ = 0;
}

HRESULT CPluginString::Format(const wchar_t* format, ...) noexcept {
  va_list args;
  va_start(args, format);
  const HRESULT hr = FormatV(format, args);
  va_end(args);
  return hr;
}

HRESULT STDMETHODCALLTYPE CPluginString::FormatV(const wchar_t* format, va_list args) noexcept {
  if (!format) return E_INVALIDARG;
  va_list measure;
  va_copy(measure, args);
  const int needed = __mingw_vsnwprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (needed < 0) return E_INVALIDARG;
  try {
    auto fresh = std::make_shared<Buffer>(static_cast<size_t>(needed) + 1, L'\0');
    if (__mingw_vsnwprintf(fresh->data(), fresh->size(), format, args) != needed) return E_FAIL;
    buffer_ = std::move(fresh);
    length_ = needed;
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT STDMETHODCALLTYPE CPluginString::Trim() noexcept {
  const HRESULT hr = TrimRight();
  return FAILED(hr) ? hr : TrimLeft();
}

HRESULT STDMETHODCALLTYPE CPluginString::TrimLeft() noexcept {
  const wchar_t* text = buffer_->data();
  int skip = 0;
  while (skip < length_ && iswspace(text[skip])) ++skip;
  if (skip == 0) return S_OK;
  if (!MakeWritable(length_)) return E_OUTOFMEMORY;
  std::copy(buffer_->data() + skip, buffer_->data() + length_ + 1, buffer_->data());
  length_ -= skip;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CPluginString::TrimRight() noexcept {
  const wchar_t* text = buffer_->data();
  int end = length_;
  while (end > 0 && iswspace(text[end - 1])) --end;
  return end == length_ ? S_OK : SetLength(end);
}

HRESULT CPluginString::Substring(int position, int count, IVelString** out) noexcept {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  position = Clamp(position, 0, length_);
  count = Clamp(count, 0, length_ - position);
  return MakePluginString(buffer_->data() + position, count, out);
}

HRESULT STDMETHODCALLTYPE CPluginString::Left(int count, IVelString** out) noexcept { return Substring(0, count, out); }

HRESULT STDMETHODCALLTYPE CPluginString::Right(int count, IVelString** out) noexcept {
  count = Clamp(count, 0, length_);
  return Substring(length_ - count, count, out);
}

HRESULT STDMETHODCALLTYPE CPluginString::Mid(int position, int count, IVelString** out) noexcept {
  return Substring(position, count, out);
}

HRESULT MakePluginString(const wchar_t* text, int length, IVelString** out) noexcept {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  VelPtr<CPluginString> made = VelPtr<CPluginString>::Attach(new (std::nothrow) CPluginString());
  if (!made) return E_OUTOFMEMORY;
  if (text && length > 0) {
    const HRESULT hr = made->Assign(text, length);
    if (FAILED(hr)) return hr;
  }
  *out = made.Detach();
  return S_OK;
}

HRESULT MakePluginString(const wchar_t* text, IVelString** out) noexcept {
  return MakePluginString(text, text ? static_cast<int>(wcslen(text)) : 0, out);
}

HRESULT MakePluginStringFromCString(IVelString* source, IVelString** out) noexcept {
  if (!source || source->GetId() != kClassPluginString) {
    return MakePluginString(source ? source->GetString() : nullptr, source ? source->GetLength() : 0, out);
  }
  HRESULT hr = MakePluginString(nullptr, out);
  if (SUCCEEDED(hr)) static_cast<CPluginString*>(*out)->ShareWith(*static_cast<CPluginString*>(source));
  return hr;
}

HRESULT MakePluginStringA(const char* text, IVelString** out) noexcept {
  HRESULT hr = MakePluginString(nullptr, out);
  if (FAILED(hr) || !text) return hr;
  hr = (*out)->SetStringA(text);
  if (FAILED(hr)) {
    (*out)->Release();
    *out = nullptr;
  }
  return hr;
}

}  // namespace ludorax
