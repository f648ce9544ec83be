#include "component/PinyinTable.h"

#include <algorithm>

#include "component/PinyinTableData.h"

namespace ludorax {

const char* PinyinSyllableOf(uint32_t code) noexcept {
  if (code >= kPinyinLevel2FirstCode && code <= kPinyinLevel2LastCode) {
    const uint16_t syllable = kPinyinLevel2[code - kPinyinLevel2FirstCode];
    return syllable == kNoPinyin ? nullptr : kPinyinSyllables[syllable];
  }
  const PinyinRun* end = kPinyinLevel1Runs + kPinyinLevel1RunCount;
  // The first run that ends at or after the code.
  const PinyinRun* run =
      std::lower_bound(kPinyinLevel1Runs, end, code, [](const PinyinRun& r, uint32_t c) { return r.lastCode < c; });
  if (run == end || code < run->firstCode) return nullptr;
  return kPinyinSyllables[run->syllable];
}

}  // namespace ludorax
