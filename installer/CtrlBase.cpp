#include "installer/CtrlBase.h"

#include <string>

#include "installer/InstallerConstants.h"
#include "installer/NamedArrayStore.h"
#include "installer/SkinIniReader.h"
#include "installer/TextNumber.h"

namespace ludorax::installer {

TypeExt ParseTypeExt(const std::wstring& value) {
  static constexpr struct {
    const wchar_t* name;
    TypeExt type;
  } kNames[] = {
      {L"min", TypeExt::kMin},           {L"close", TypeExt::kClose},         {L"parent", TypeExt::kParent},
      {L"self", TypeExt::kSelf},         {L"parentwnd", TypeExt::kParentWnd}, {L"selfwnd", TypeExt::kSelfWnd},
      {L"idmapwnd", TypeExt::kIdMapWnd},
  };
  for (const auto& entry : kNames) {
    if (::lstrcmpiW(value.c_str(), entry.name) == 0) return entry.type;
  }
  return TypeExt::kOther;
}

void CCtrlBase::Load(const std::wstring& section, const std::wstring& iniPath) {
  const SkinIniReader ini(section, iniPath);
  common_.typeExt = ParseTypeExt(ini.String(L"typeext"));
  common_.controlId = ini.Int(L"ctrlid", -1);
  common_.posX = ini.Int(L"posx", 0);
  common_.posY = ini.Int(L"posy", 0);
  common_.width = ini.Int(L"width", 0);
  common_.height = ini.Int(L"height", 0);
  common_.show = ini.Flag(L"show", true);
  common_.adjustPos = ini.Flag(L"adjustpos", true);
  common_.adjustSize = ini.Flag(L"adjustsize", true);
  common_.text = ini.String(L"text");
  common_.textColor = ini.Color(L"textcolor", kDefaultTextColor);
  common_.textSize = ini.Int(L"textsize", kDefaultTextSize);
  common_.useIniText = ini.Flag(L"usecfgtext", false);
  common_.focus = ini.Flag(L"focus", false);
}

bool CCtrlBase::Attach(HWND w) {
  window_ = FindControlWindow(w);
  if (!window_) return false;
  Show(common_.show);
  Reposition();
  if (common_.focus) ::SetFocus(window_);
  return true;
}

bool CCtrlBase::Detach() { return true; }

bool CCtrlBase::Matches(int controlId, HWND window) const {
  if (common_.typeExt == TypeExt::kIdMapWnd) return window == window_;
  return controlId == common_.controlId;
}

void CCtrlBase::Paint(Gdiplus::Graphics&) {}

bool CCtrlBase::OnCommand(int, int, HWND) { return false; }

HWND CCtrlBase::FindControlWindow(HWND w) const {
  switch (common_.typeExt) {
    case TypeExt::kParent:
      return ::GetDlgItem(::GetParent(w), common_.controlId);
    case TypeExt::kParentWnd:
      return ::GetParent(w);
    case TypeExt::kSelfWnd:
      return w;
    case TypeExt::kIdMapWnd: {
      const auto value = NamedArrayStore::Instance().Get(kIdMapArrayName, std::to_wstring(common_.controlId));
      // The script stores handles as decimal text; anything that is not a live window is none.
      const auto handle = reinterpret_cast<HWND>(static_cast<INT_PTR>(value ? LeadingInteger64(*value) : 0));
      return handle && ::IsWindow(handle) ? handle : nullptr;
    }
    case TypeExt::kMin:
    case TypeExt::kClose:
    case TypeExt::kSelf:
    case TypeExt::kOther:
      break;
  }
  return ::GetDlgItem(w, common_.controlId);
}

void CCtrlBase::Reposition() {
  if (!window_ || (!common_.adjustPos && !common_.adjustSize)) return;
  RECT current{};
  ::GetWindowRect(window_, &current);
  int x = common_.posX;
  int y = common_.posY;
  int width = common_.width;
  int height = common_.height;
  if (!common_.adjustSize) {
    width = current.right - current.left;
    height = current.bottom - current.top;
  }
  if (!common_.adjustPos) {
    // The current top-left in the parent's client coordinates (the screen's for a top-level window).
    POINT topLeft{current.left, current.top};
    ::MapWindowPoints(nullptr, ::GetAncestor(window_, GA_PARENT), &topLeft, 1);
    x = topLeft.x;
    y = topLeft.y;
  }
  ::MoveWindow(window_, x, y, width, height, TRUE);
}

void CCtrlBase::Show(bool show) {
  if (window_) ::ShowWindow(window_, show ? SW_SHOWNORMAL : SW_HIDE);
}

}  // namespace ludorax::installer
