// Sizes and texts of the URL download component.
#pragma once

#include <cstdint>

namespace ludorax {

// Each read of the body asks for what is announced and not yet read, within these bounds.
constexpr uint32_t kUrlReadLeastBytes = 4096;
constexpr uint32_t kUrlReadMostBytes = 10 * 1024 * 1024;

// The extra request header of a form POST.
inline constexpr wchar_t kFormContentTypeHeader[] = L"Content-Type: application/x-www-form-urlencoded\r\n";

}  // namespace ludorax
