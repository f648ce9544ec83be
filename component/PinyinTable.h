// The pinyin of a GB2312 character by its area-position code ((lead - 0xA0) x 100 + trail -
// 0xA0, so bytes B0 A1 are 1601).
#pragma once

#include <cstdint>

namespace ludorax {

// The syllable as GB2312 bytes, upper case without tone marks (ü as A8 B9); null for a code
// the table does not cover.
const char* PinyinSyllableOf(uint32_t code) noexcept;

}  // namespace ludorax
