#include "component/ChineseToPinyin.h"

#include <windows.h>

#include <new>

#include "component/PinyinTable.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

constexpr unsigned char kFirstGb2312Byte = 0xA1;
constexpr wchar_t kNoSyllable[] = L"?";
constexpr wchar_t kSyllableSeparator = L',';

// Appends a syllable, written by the mode.
void AppendSyllable(std::wstring& result, const std::wstring& syllable, uint32_t mode) {
  switch (mode) {
    case kPinyinModeInitials:
      result.append(syllable, 0, 1);
      break;
    case kPinyinModeCommas:
      result += kSyllableSeparator;
      result += syllable;
      break;
    default:
      result += syllable;
      break;
  }
}

}  // namespace

HRESULT STDMETHODCALLTYPE CChineseToPinyin::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CChineseToPinyin(), out);
}

const wchar_t* STDMETHODCALLTYPE CChineseToPinyin::ToPinyin(const wchar_t* text, uint32_t mode) noexcept {
  result_.clear();
  try {
    const std::string bytes = WideToThreadAnsi(text ? text : L"");
    for (size_t i = 0; i < bytes.size();) {
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (lead < 0x80) {
        result_ += static_cast<wchar_t>(lead);
        ++i;
        continue;
      }
      const auto trail = static_cast<unsigned char>(i + 1 < bytes.size() ? bytes[i + 1] : 0);
      // Not a GB2312 pair: the lead byte goes, and the next byte is read on its own.
      if (lead < kFirstGb2312Byte || trail < kFirstGb2312Byte) {
        ++i;
        continue;
      }
      const char* syllable = PinyinSyllableOf((lead - 0xA0u) * 100u + (trail - 0xA0u));
      AppendSyllable(result_, syllable ? ThreadAnsiToWide(syllable) : kNoSyllable, mode);
      i += 2;
    }
    if (!result_.empty()) ::CharLowerBuffW(result_.data(), static_cast<DWORD>(result_.size()));
  } catch (...) {
    ::OutputDebugStringW(L"Pinyin: out of memory\n");
    result_.clear();
  }
  return result_.c_str();
}

}  // namespace ludorax
