#include "shared/CheckedFormat.h"

#include <cwchar>
#include <iterator>
#include <vector>

namespace ludorax {
namespace {

constexpr int kMaxWidth = 255;  // bounds the memory one conversion can ask for

struct Spec {
  std::wstring flags;
  int width = -1;
  int precision = -1;
  bool wide64 = false;  // ll or I64
  bool long32 = false;  // l
  wchar_t conversion = 0;
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Reads a run of digits; false when it exceeds the bound.
bool ReadNumber(std::wstring_view f, size_t* at, int* out) {
  int value = 0;
  while (*at < f.size() && IsDigit(f[*at])) {
    value = value * 10 + (f[*at] - L'0');
    if (value > kMaxWidth) return false;
    ++*at;
  }
  *out = value;
  return true;
}

// Parses the conversion after a '%' at *at; false for anything outside the accepted set.
bool ParseSpec(std::wstring_view f, size_t* at, Spec* spec) {
  while (*at < f.size() && std::wstring_view(L"-+ #0").find(f[*at]) != std::wstring_view::npos) {
    spec->flags.push_back(f[(*at)++]);
  }
  if (*at < f.size() && IsDigit(f[*at]) && !ReadNumber(f, at, &spec->width)) return false;
  if (*at < f.size() && f[*at] == L'.') {
    ++*at;
    if (!ReadNumber(f, at, &spec->precision)) return false;
  }
  if (f.substr(*at, 2) == L"ll") {
    spec->wide64 = true;
    *at += 2;
  } else if (f.substr(*at, 3) == L"I64") {
    spec->wide64 = true;
    *at += 3;
  } else if (*at < f.size() && f[*at] == L'l') {
    spec->long32 = true;
    ++*at;
  }
  if (*at >= f.size()) return false;
  spec->conversion = f[(*at)++];
  return true;
}

bool IsIntegerConversion(wchar_t c) { return std::wstring_view(L"diuxXo").find(c) != std::wstring_view::npos; }

bool AppendInteger(const Spec& spec, const FormatArg& arg, std::wstring* out) {
  bool is64 = arg.kind() == FormatArg::Kind::Int64 || arg.kind() == FormatArg::Kind::UInt64;
  if (!IsIntegerConversion(spec.conversion) || spec.wide64 != is64) return false;
  // The spec below is rebuilt from parsed parts only, with the size that matches the value.
  std::wstring c = L"%" + spec.flags;
  if (spec.width >= 0) c += std::to_wstring(spec.width);
  if (spec.precision >= 0) c += L"." + std::to_wstring(spec.precision);
  if (is64) c += L"ll";
  c += spec.conversion;
  bool is_signed = spec.conversion == L'd' || spec.conversion == L'i';
  wchar_t buffer[kMaxWidth * 2 + 32];
  int n;
  if (is64) {
    n = is_signed ? std::swprintf(buffer, std::size(buffer), c.c_str(), static_cast<long long>(arg.integer()))
                  : std::swprintf(buffer, std::size(buffer), c.c_str(), static_cast<unsigned long long>(arg.integer()));
  } else {
    n = is_signed ? std::swprintf(buffer, std::size(buffer), c.c_str(), static_cast<int>(arg.integer()))
                  : std::swprintf(buffer, std::size(buffer), c.c_str(), static_cast<unsigned>(arg.integer()));
  }
  if (n < 0) return false;
  out->append(buffer, n);
  return true;
}

bool AppendText(const Spec& spec, const FormatArg& arg, std::wstring* out) {
  if (spec.conversion != L's' || spec.wide64 || arg.kind() != FormatArg::Kind::Text) return false;
  std::wstring_view text = arg.text();
  if (spec.precision >= 0 && text.size() > size_t(spec.precision)) text = text.substr(0, spec.precision);
  size_t pad = spec.width > 0 && size_t(spec.width) > text.size() ? spec.width - text.size() : 0;
  bool left = spec.flags.find(L'-') != std::wstring::npos;
  if (!left) out->append(pad, L' ');
  out->append(text);
  if (left) out->append(pad, L' ');
  return true;
}

}  // namespace

std::optional<std::wstring> FormatChecked(std::wstring_view format, std::initializer_list<FormatArg> args) {
  std::wstring out;
  out.reserve(format.size() + 32);
  const FormatArg* next = args.begin();
  for (size_t at = 0; at < format.size();) {
    wchar_t c = format[at++];
    if (c != L'%') {
      out.push_back(c);
      continue;
    }
    if (at < format.size() && format[at] == L'%') {
      out.push_back(L'%');
      ++at;
      continue;
    }
    Spec spec;
    if (!ParseSpec(format, &at, &spec) || next == args.end()) return std::nullopt;
    const FormatArg& arg = *next++;
    bool ok = arg.kind() == FormatArg::Kind::Text ? AppendText(spec, arg, &out) : AppendInteger(spec, arg, &out);
    if (!ok) return std::nullopt;
  }
  return out;
}

}  // namespace ludorax
