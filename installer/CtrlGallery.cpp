#include "installer/CtrlGallery.h"

#include "installer/SkinIniReader.h"

namespace ludorax::installer {

void CCtrlGallery::Load(const std::wstring& section, const std::wstring& iniPath) {
  CCtrlBase::Load(section, iniPath);
  const SkinIniReader ini(section, iniPath);
  for (std::size_t i = 0; i < keys_.images.size(); ++i)
    keys_.images[i] = ini.String((L"image" + std::to_wstring(i)).c_str());
  keys_.intervalMs = ini.Int(L"time", kDefaultGalleryInterval);
  keys_.imageRect = RECT{ini.Int(L"imageposx", 0), ini.Int(L"imageposy", 0), ini.Int(L"imagewidth", 0),
                         ini.Int(L"imageheight", 0)};
}

bool CCtrlGallery::Attach(HWND w) {
  CCtrlBase::Attach(w);
  painter_.Release();
  painter_.SetImages(keys_.images);
  painter_.SetInterval(keys_.intervalMs);
  painter_.SetImageRect(keys_.imageRect);
  return painter_.SubclassWindow(window_);
}

bool CCtrlGallery::Detach() {
  painter_.Release();
  return true;
}

}  // namespace ludorax::installer
