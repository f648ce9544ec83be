// CChineseToPinyin: Chinese text to pinyin for searching and sorting by pronunciation. The
// text is read as GB2312 through the calling thread's ANSI code page.
#pragma once

#include <string>

#include "component/ComponentConstants.h"
#include "component/IChineseToPinyin.h"
#include "component/VelPluginImpl.h"

namespace ludorax {

class CChineseToPinyin final : public VelPluginImpl<IChineseToPinyin, kClassChineseToPinyin> {
 public:
  static HRESULT STDMETHODCALLTYPE Create(IVelPlugin** out) noexcept;

  const wchar_t* STDMETHODCALLTYPE ToPinyin(const wchar_t* text, uint32_t mode) noexcept override;

 private:
  CChineseToPinyin() = default;
  ~CChineseToPinyin() override = default;

  std::wstring result_;
};

}  // namespace ludorax
