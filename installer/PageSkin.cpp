#include "installer/PageSkin.h"

#include <algorithm>

#include "installer/CtrlButton.h"
#include "installer/CtrlCMD.h"
#include "installer/CtrlCheckBox.h"
#include "installer/CtrlEditor.h"
#include "installer/CtrlGallery.h"
#include "installer/CtrlLine.h"
#include "installer/CtrlNavigate.h"
#include "installer/CtrlProgress.h"
#include "installer/CtrlRect.h"
#include "installer/CtrlText.h"
#include "installer/InstallerConstants.h"
#include "installer/SkinFolder.h"
#include "installer/SkinIniReader.h"

namespace ludorax::installer {

std::unique_ptr<CCtrlBase> CreateControl(const std::wstring& type) {
  auto is = [&](const wchar_t* name) { return ::lstrcmpiW(type.c_str(), name) == 0; };
  if (is(L"dlg")) return std::make_unique<CCtrlDlg>();
  if (is(L"button")) return std::make_unique<CCtrlButton>();
  if (is(L"cmd")) return std::make_unique<CCtrlCMD>();
  if (is(L"text")) return std::make_unique<CCtrlText>();
  if (is(L"editor")) return std::make_unique<CCtrlEditor>();
  if (is(L"progress")) return std::make_unique<CCtrlProgress>();
  if (is(L"checkbox")) return std::make_unique<CCtrlCheckBox>();
  if (is(L"gallery")) return std::make_unique<CCtrlGallery>();
  if (is(L"navigate")) return std::make_unique<CCtrlNavigate>();
  if (is(L"line")) return std::make_unique<CCtrlLine>();
  if (is(L"rect")) return std::make_unique<CCtrlRect>();
  return nullptr;
}

CPageSkin::~CPageSkin() { Clear(); }

void CPageSkin::Load(const std::wstring& iniName) {
  if (iniName.empty()) return;
  iniName_ = iniName;
  ownerDrawn_.clear();
  ctlColorIds_.clear();
  closeIds_.clear();

  // A name that would leave the skin folder reads as a missing file: no controls.
  const std::wstring path = SkinFilePath(iniName);
  const int count = SkinIniReader(kControlsSection, path).Int(L"num", 0);
  for (int i = 0; i < count; ++i) {
    const std::wstring section = kControlSectionPrefix + std::to_wstring(i);
    std::unique_ptr<CCtrlBase> control = CreateControl(SkinIniReader(section, path).String(L"type"));
    if (!control) continue;
    control->Load(section, path);
    if (control->Kind() == ControlKind::kDlg) {
      dlg_.reset(static_cast<CCtrlDlg*>(control.release()));
      continue;
    }
    Enlist(*control);
    controls_.push_back(std::move(control));
  }
}

void CPageSkin::Enlist(CCtrlBase& control) {
  if (control.IsOwnerDrawn()) {
    ownerDrawn_.push_back(&control);
    if (control.Kind() == ControlKind::kButton) {
      if (control.Common().typeExt == TypeExt::kMin) minimizeId_ = control.ControlId();
      if (control.Common().typeExt == TypeExt::kClose) closeIds_.push_back(control.ControlId());
    }
  }
  if (control.WantsCtlColor()) ctlColorIds_.push_back(control.ControlId());
  if (control.IsParentPainted()) parentPainted_.push_back(&control);
  if (control.HandlesCommand()) commandMap_[control.ControlId()] = &control;
}

void CPageSkin::Clear() {
  if (attached_) DetachAll();
  // A cleared skin holds no INI: loading the same name again is a new load.
  iniName_.clear();
  dlg_.reset();
  ownerDrawn_.clear();
  ctlColorIds_.clear();
  parentPainted_.clear();
  closeIds_.clear();
  commandMap_.clear();
  controls_.clear();
  minimizeId_ = kNoMinimize;
}

void CPageSkin::AttachAll(HWND w) {
  if (dlg_) dlg_->Attach(w);
  for (const auto& control : controls_) control->Attach(w);
  attached_ = true;
}

void CPageSkin::DetachAll() {
  for (const auto& control : controls_) control->Detach();
  if (dlg_) dlg_->Detach();
  attached_ = false;
}

bool CPageSkin::IsOwnerDrawnControl(int controlId, HWND window) const {
  return std::any_of(ownerDrawn_.begin(), ownerDrawn_.end(),
                     [&](const CCtrlBase* control) { return control->Matches(controlId, window); });
}

bool CPageSkin::IsCtlColorId(int controlId) const {
  return std::find(ctlColorIds_.begin(), ctlColorIds_.end(), controlId) != ctlColorIds_.end();
}

bool CPageSkin::IsCloseId(int controlId) const {
  return std::find(closeIds_.begin(), closeIds_.end(), controlId) != closeIds_.end();
}

void CPageSkin::PaintParentPainted(Gdiplus::Graphics& graphics) {
  for (CCtrlBase* control : parentPainted_) control->Paint(graphics);
}

bool CPageSkin::DispatchCommand(int notificationCode, int controlId, HWND window) {
  for (const auto& [id, control] : commandMap_) {
    if (control->Matches(controlId, window)) return control->OnCommand(notificationCode, controlId, window);
  }
  return false;
}

}  // namespace ludorax::installer
