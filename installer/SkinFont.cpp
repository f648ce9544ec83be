#include "installer/SkinFont.h"

#include <cwchar>

#include "installer/InstallerConstants.h"

namespace ludorax::installer {

UniqueFont CreateSkinFont(int size) {
  LOGFONTW font{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  wcsncpy_s(font.lfFaceName, LF_FACESIZE, kSkinFontFace, _TRUNCATE);
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfHeight = -size;
  return UniqueFont(::CreateFontIndirectW(&font));
}

}  // namespace ludorax::installer
