// printf-style formatting of formats that come from a file (config.xml URLs and labels).
// The caller states its arguments; a format whose conversions do not match them (a %s
// where an int is given, a conversion beyond the last argument, %n, '*', floats, ...) is
// refused instead of reaching the C library, where it would be undefined behaviour.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace ludorax {

class FormatArg {
 public:
  enum class Kind { Int32, UInt32, Int64, UInt64, Text };

  FormatArg(int v) : kind_(Kind::Int32), int_(v) {}
  FormatArg(long v) : kind_(Kind::Int32), int_(static_cast<int32_t>(v)) {}  // 32 bits on Windows
  FormatArg(unsigned v) : kind_(Kind::UInt32), int_(v) {}
  FormatArg(unsigned long v) : kind_(Kind::UInt32), int_(static_cast<uint32_t>(v)) {}
  FormatArg(long long v) : kind_(Kind::Int64), int_(v) {}
  FormatArg(unsigned long long v) : kind_(Kind::UInt64), int_(static_cast<int64_t>(v)) {}
  FormatArg(const wchar_t* v) : kind_(Kind::Text), text_(v ? v : L"") {}
  FormatArg(const std::wstring& v) : kind_(Kind::Text), text_(v) {}
  FormatArg(std::wstring_view v) : kind_(Kind::Text), text_(v) {}

  Kind kind() const { return kind_; }
  int64_t integer() const { return int_; }
  std::wstring_view text() const { return text_; }

 private:
  Kind kind_;
  int64_t int_ = 0;
  std::wstring_view text_;
};

// The formatted text, or nothing when the format does not fit the arguments.
// Integers take d, i, u, x, X or o (64-bit ones with the ll or I64 size), texts take s or ls;
// flags, width and precision up to 255 are allowed; "%%" is a percent sign.
std::optional<std::wstring> FormatChecked(std::wstring_view format, std::initializer_list<FormatArg> args);

}  // namespace ludorax
