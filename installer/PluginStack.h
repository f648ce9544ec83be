// The installer's string stack, for ANSI (char) and Unicode (wchar_t) installers alike.
// Items are GlobalAlloc blocks: a link to the next item, then the text. We pop items
// the installer made and push items of the size it expects to read back.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <type_traits>

#include "installer/InstallerConstants.h"
#include "installer/InstallerInterface.h"
#include "installer/TextNumber.h"

namespace ludorax::installer {

#ifndef _WIN64
// The 32-bit ANSI installer's items: a 4-byte link and 1024 bytes of text.
static_assert(kStackTextOffset<char> + kDefaultStringSize * sizeof(char) == 1028);
#endif

template <typename Char>
class PluginStack {
  static_assert(std::is_same_v<Char, char> || std::is_same_v<Char, wchar_t>);

 public:
  // stringSize is the installer's characters per string, terminator included; a
  // nonsensical value falls back to the standard size.
  PluginStack(StackItem<Char>** top, int stringSize) noexcept
      : top_(top), stringSize_(stringSize > 0 ? static_cast<std::size_t>(stringSize) : kDefaultStringSize) {}

  // The top item's text, or "" (stack untouched) when there is none.
  std::wstring PopString() {
    if (!top_ || !*top_) return {};
    StackItem<Char>* item = *top_;
    const std::size_t length = BoundedLength(item->text, stringSize_ - 1);
    std::wstring text = ToWide(std::basic_string_view<Char>(item->text, length));
    *top_ = item->next;
    ::GlobalFree(item);
    return text;
  }

  int PopInt() { return LeadingInt(PopString()); }

  // Window handles, wParam and lParam are pointer-sized on 64-bit installers.
  INT_PTR PopIntPtr() {
    const std::int64_t v = LeadingInteger64(PopString());
    if constexpr (sizeof(INT_PTR) < sizeof(std::int64_t)) {
      return static_cast<INT_PTR>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
    } else {
      return static_cast<INT_PTR>(v);
    }
  }

  // Pushes text cut to the installer's string size; does nothing without a stack.
  void PushString(std::wstring_view text) {
    if (!top_) return;
    const std::basic_string<Char> converted = FromWide(text);
    // At least the standard size: older scripts read items as if they were that long.
    const std::size_t capacity = std::max<std::size_t>(stringSize_, kDefaultStringSize);
    auto* item = static_cast<StackItem<Char>*>(
        ::GlobalAlloc(GPTR, kStackTextOffset<Char> + capacity * sizeof(Char)));
    if (!item) return;
    const std::size_t length = CutLength(converted, stringSize_ - 1);
    std::memcpy(item->text, converted.data(), length * sizeof(Char));  // zero-filled: terminated
    item->next = *top_;
    *top_ = item;
  }

  void PushInt(long long value) { PushString(std::to_wstring(value)); }

 private:
  static std::size_t BoundedLength(const Char* text, std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && text[n]) ++n;
    return n;
  }

  // How much of the text fits in limit characters without splitting a double-byte character.
  static std::size_t CutLength(const std::basic_string<Char>& text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    if constexpr (std::is_same_v<Char, char>) {
      std::size_t n = 0;
      while (n < limit) {
        const std::size_t step = ::IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(text[n])) ? 2 : 1;
        if (n + step > limit) break;
        n += step;
      }
      return n;
    } else {
      return limit;
    }
  }

  static std::wstring ToWide(std::basic_string_view<Char> text) {
    if constexpr (std::is_same_v<Char, wchar_t>) {
      return std::wstring(text);
    } else {
      if (text.empty()) return {};
      const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
      std::wstring out(static_cast<std::size_t>(std::max(n, 0)), L'\0');
      if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
      return out;
    }
  }

  static std::basic_string<Char> FromWide(std::wstring_view text) {
    if constexpr (std::is_same_v<Char, wchar_t>) {
      return std::wstring(text);
    } else {
      if (text.empty()) return {};
      const int n = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
      std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
      if (n > 0)
        ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                              nullptr);
      return out;
    }
  }

  StackItem<Char>** top_;
  std::size_t stringSize_;
};

}  // namespace ludorax::installer
