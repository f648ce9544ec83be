// Chinese text to pinyin (class kClassChineseToPinyin).
#pragma once

#include "component/IVelPlugin.h"

namespace ludorax {

// How ToPinyin writes each syllable.
enum PinyinMode : uint32_t {
  kPinyinModeSyllables = 0,  // also any other value but the two below
  kPinyinModeInitials = 1,   // the first letter of each
  kPinyinModeCommas = 2,     // a comma before each
};

struct IChineseToPinyin : IVelPlugin {
  // The text (null as empty) with each GB2312 character as its syllable in lower case, "?"
  // for one without. The result belongs to the object and holds until its next call.
  virtual const wchar_t* STDMETHODCALLTYPE ToPinyin(const wchar_t* text, uint32_t mode) noexcept = 0;

 protected:
  ~IChineseToPinyin() = default;
};

}  // namespace ludorax
