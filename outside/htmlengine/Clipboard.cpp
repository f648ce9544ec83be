#include "outside/htmlengine/Clipboard.h"

#include <cstring>

#include "shared/Holders.h"

namespace htmlengine {
namespace {

// OpenClipboard/CloseClipboard for a scope. Another program may hold the clipboard
// for a moment: a few short retries before giving up.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) {
    for (int attempt = 0; attempt < 5 && !open_; ++attempt) {
      open_ = ::OpenClipboard(owner) != FALSE;
      if (!open_) ::Sleep(10);
    }
  }
  ~OpenedClipboard() {
    if (open_) ::CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  explicit operator bool() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace

std::optional<std::wstring> Clipboard::ReadText(HWND owner) {
  OpenedClipboard clipboard(owner);
  if (!clipboard) return std::nullopt;
  HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
  if (!data) return std::nullopt;
  const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data));
  if (!chars) return std::nullopt;
  // The block's size bounds the text: a block without a terminating zero is not read past.
  size_t capacity = ::GlobalSize(data) / sizeof(wchar_t);
  std::wstring text(chars, wcsnlen(chars, capacity));
  ::GlobalUnlock(data);
  return text;
}

bool Clipboard::WriteText(HWND owner, std::wstring_view text) {
  ludorax::UniqueGlobal block(::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t)));
  if (!block) return false;
  auto* chars = static_cast<wchar_t*>(::GlobalLock(block.Get()));
  if (!chars) return false;
  std::memcpy(chars, text.data(), text.size() * sizeof(wchar_t));
  chars[text.size()] = L'\0';
  ::GlobalUnlock(block.Get());
  OpenedClipboard clipboard(owner);
  if (!clipboard || !::EmptyClipboard()) return false;
  if (!::SetClipboardData(CF_UNICODETEXT, block.Get())) return false;
  block.Release();  // the clipboard owns it now
  return true;
}

}  // namespace htmlengine
