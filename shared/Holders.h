// Scoped owners for Windows handles, one per kind, so that no path leaks or closes twice.
// Every area uses these instead of closing handles by hand.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <string>
#include <utility>

namespace ludorax {

// A move-only owner of one handle value; Traits say what "none" is and how to close.
template <typename Traits>
class UniqueHolder {
 public:
  using Handle = typename Traits::Handle;

  UniqueHolder() noexcept = default;
  explicit UniqueHolder(Handle h) noexcept : h_(h) {}
  ~UniqueHolder() { Reset(); }
  UniqueHolder(UniqueHolder&& other) noexcept : h_(other.Release()) {}
  UniqueHolder& operator=(UniqueHolder&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueHolder(const UniqueHolder&) = delete;
  UniqueHolder& operator=(const UniqueHolder&) = delete;

  Handle Get() const noexcept { return h_; }
  bool Valid() const noexcept { return h_ != Traits::None(); }
  explicit operator bool() const noexcept { return Valid(); }

  // Gives up ownership without closing.
  Handle Release() noexcept { return std::exchange(h_, Traits::None()); }
  void Reset(Handle h = Traits::None()) noexcept {
    Handle old = std::exchange(h_, h);
    if (old != Traits::None()) Traits::Close(old);
  }
  // For APIs that fill a handle through an out-pointer: closes the old one first.
  Handle* Put() noexcept {
    Reset();
    return &h_;
  }

 private:
  Handle h_ = Traits::None();
};

struct KernelHandleTraits {  // events, mutexes, processes, threads, mappings: null is none
  using Handle = HANDLE;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::CloseHandle(h); }
};
struct FileHandleTraits {  // CreateFile and friends: INVALID_HANDLE_VALUE is none
  using Handle = HANDLE;
  static Handle None() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) noexcept { ::CloseHandle(h); }
};
struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle None() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) noexcept { ::FindClose(h); }
};
struct RegKeyTraits {
  using Handle = HKEY;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::RegCloseKey(h); }
};
struct ModuleTraits {
  using Handle = HMODULE;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::FreeLibrary(h); }
};
struct MappedViewTraits {
  using Handle = void*;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::UnmapViewOfFile(h); }
};
template <typename T>
struct GdiObjectTraits {  // fonts, bitmaps, brushes, pens, regions
  using Handle = T;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::DeleteObject(h); }
};
struct MemoryDcTraits {  // CreateCompatibleDC
  using Handle = HDC;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::DeleteDC(h); }
};
struct IconTraits {
  using Handle = HICON;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::DestroyIcon(h); }
};
struct MenuTraits {
  using Handle = HMENU;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::DestroyMenu(h); }
};
struct GlobalMemoryTraits {
  using Handle = HGLOBAL;
  static Handle None() noexcept { return nullptr; }
  static void Close(Handle h) noexcept { ::GlobalFree(h); }
};

using UniqueHandle = UniqueHolder<KernelHandleTraits>;
using UniqueFile = UniqueHolder<FileHandleTraits>;
using UniqueFind = UniqueHolder<FindHandleTraits>;
using UniqueRegKey = UniqueHolder<RegKeyTraits>;
using UniqueModule = UniqueHolder<ModuleTraits>;
using UniqueMappedView = UniqueHolder<MappedViewTraits>;
template <typename T>
using UniqueGdiObject = UniqueHolder<GdiObjectTraits<T>>;
using UniqueFont = UniqueGdiObject<HFONT>;
using UniqueBitmap = UniqueGdiObject<HBITMAP>;
using UniqueBrush = UniqueGdiObject<HBRUSH>;
using UniquePen = UniqueGdiObject<HPEN>;
using UniqueRegion = UniqueGdiObject<HRGN>;
using UniqueMemoryDc = UniqueHolder<MemoryDcTraits>;
using UniqueIcon = UniqueHolder<IconTraits>;
using UniqueMenu = UniqueHolder<MenuTraits>;
using UniqueGlobal = UniqueHolder<GlobalMemoryTraits>;

// GetDC/ReleaseDC for one window (or the screen when the window is null).
class WindowDc {
 public:
  explicit WindowDc(HWND hwnd) noexcept : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
  ~WindowDc() {
    if (dc_) ::ReleaseDC(hwnd_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const noexcept { return dc_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// BeginPaint/EndPaint for one WM_PAINT.
class PaintDc {
 public:
  explicit PaintDc(HWND hwnd) noexcept : hwnd_(hwnd), dc_(::BeginPaint(hwnd, &ps_)) {}
  ~PaintDc() { ::EndPaint(hwnd_, &ps_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  HDC Get() const noexcept { return dc_; }
  const PAINTSTRUCT& Info() const noexcept { return ps_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// SelectObject for a scope: puts the old object back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ obj) noexcept : dc_(dc), old_(::SelectObject(dc, obj)) {}
  ~SelectedObject() {
    if (old_) ::SelectObject(dc_, old_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// CoInitializeEx / OleInitialize for the calling thread, undone only when it succeeded.
class ComInit {
 public:
  explicit ComInit(DWORD model = COINIT_APARTMENTTHREADED) noexcept : hr_(::CoInitializeEx(nullptr, model)) {}
  ~ComInit() {
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }
  ComInit(const ComInit&) = delete;
  ComInit& operator=(const ComInit&) = delete;
  HRESULT Result() const noexcept { return hr_; }

 private:
  HRESULT hr_;
};

class OleInit {
 public:
  OleInit() noexcept : hr_(::OleInitialize(nullptr)) {}
  ~OleInit() {
    if (SUCCEEDED(hr_)) ::OleUninitialize();
  }
  OleInit(const OleInit&) = delete;
  OleInit& operator=(const OleInit&) = delete;
  HRESULT Result() const noexcept { return hr_; }

 private:
  HRESULT hr_;
};

// One BSTR, freed with SysFreeString.
class UniqueBstr {
 public:
  UniqueBstr() noexcept = default;
  explicit UniqueBstr(const std::wstring& text) : value_(::SysAllocStringLen(text.data(), UINT(text.size()))) {}
  ~UniqueBstr() { ::SysFreeString(value_); }
  UniqueBstr(const UniqueBstr&) = delete;
  UniqueBstr& operator=(const UniqueBstr&) = delete;
  BSTR Get() const noexcept { return value_; }
  // For APIs that fill a BSTR through an out-pointer: frees the old one first.
  BSTR* Put() noexcept {
    ::SysFreeString(std::exchange(value_, nullptr));
    return &value_;
  }
  BSTR Release() noexcept { return std::exchange(value_, nullptr); }
  std::wstring Text() const { return value_ ? std::wstring(value_, ::SysStringLen(value_)) : std::wstring(); }

 private:
  BSTR value_ = nullptr;
};

// A VARIANT, cleared on scope exit.
class ScopedVariant {
 public:
  ScopedVariant() noexcept { ::VariantInit(&value_); }
  ~ScopedVariant() { ::VariantClear(&value_); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
  VARIANT* Get() noexcept { return &value_; }
  VARIANT* operator->() noexcept { return &value_; }

 private:
  VARIANT value_;
};

// Holds one COM reference.
template <typename T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  // Takes a reference the caller already owns (no AddRef).
  static ComPtr Attach(T* p) noexcept {
    ComPtr c;
    c.p_ = p;
    return c;
  }
  // Shares a borrowed pointer (AddRef).
  static ComPtr Share(T* p) noexcept {
    if (p) p->AddRef();
    return Attach(p);
  }
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr& other) noexcept : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  T* Get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  T* Detach() noexcept { return std::exchange(p_, nullptr); }
  void Reset() noexcept {
    if (T* old = std::exchange(p_, nullptr)) old->Release();
  }
  T** Put() noexcept {
    Reset();
    return &p_;
  }
  void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

  template <typename U>
  HRESULT As(ComPtr<U>* out) const noexcept {
    if (!p_) return E_POINTER;
    return p_->QueryInterface(__uuidof(U), out->PutVoid());
  }

 private:
  T* p_ = nullptr;
};

}  // namespace ludorax
