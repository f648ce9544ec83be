// The pinyin table's data (component/PinyinTableData.cpp, written by tools/gen-pinyin-table
// from the Unihan data): syllables as GB2312 bytes, upper case without tone marks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ludorax {

// Level 1 (codes 1601 to 5589) is ordered by pinyin: one run of codes per syllable.
struct PinyinRun {
  uint16_t firstCode;
  uint16_t lastCode;
  uint16_t syllable;  // index into kPinyinSyllables
};

constexpr uint32_t kPinyinLevel2FirstCode = 5601;
constexpr uint32_t kPinyinLevel2LastCode = 8794;
constexpr size_t kPinyinLevel2Codes = kPinyinLevel2LastCode - kPinyinLevel2FirstCode + 1;
// A level-2 code without a syllable.
constexpr uint16_t kNoPinyin = 0xFFFF;

extern const size_t kPinyinSyllableCount;
extern const char* const kPinyinSyllables[];
extern const size_t kPinyinLevel1RunCount;
extern const PinyinRun kPinyinLevel1Runs[];  // ascending
// Level 2 (codes 5601 to 8794), by code - 5601: a syllable index or kNoPinyin.
extern const uint16_t kPinyinLevel2[kPinyinLevel2Codes];

}  // namespace ludorax
