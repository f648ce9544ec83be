// One skin INI in use: its dlg entry and controls, and the lists the skinned windows
// ask (which controls are owner-drawn, want control colours, are painted by the page,
// minimise, close or handle commands).
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "installer/CtrlBase.h"
#include "installer/CtrlDlg.h"

namespace ludorax::installer {

class CPageSkin {
 public:
  static constexpr int kNoMinimize = -1;

  CPageSkin() = default;
  ~CPageSkin();
  CPageSkin(const CPageSkin&) = delete;
  CPageSkin& operator=(const CPageSkin&) = delete;

  // Reads the INI (a name relative to the skin folder); callers Clear first.
  void Load(const std::wstring& iniName);
  void Clear();
  void AttachAll(HWND w);
  void DetachAll();

  bool IsOwnerDrawnControl(int controlId, HWND window) const;
  bool IsCtlColorId(int controlId) const;
  bool IsCloseId(int controlId) const;
  void PaintParentPainted(Gdiplus::Graphics& graphics);
  bool DispatchCommand(int notificationCode, int controlId, HWND window);

  const std::wstring& IniName() const noexcept { return iniName_; }
  bool Attached() const noexcept { return attached_; }
  CCtrlDlg* Dlg() const noexcept { return dlg_.get(); }
  const std::vector<std::unique_ptr<CCtrlBase>>& Controls() const noexcept { return controls_; }
  int MinimizeId() const noexcept { return minimizeId_; }
  const std::vector<int>& CloseIds() const noexcept { return closeIds_; }
  const std::vector<int>& CtlColorIds() const noexcept { return ctlColorIds_; }
  const std::vector<CCtrlBase*>& OwnerDrawn() const noexcept { return ownerDrawn_; }
  const std::vector<CCtrlBase*>& ParentPainted() const noexcept { return parentPainted_; }
  const std::map<int, CCtrlBase*>& CommandMap() const noexcept { return commandMap_; }

 private:
  void Enlist(CCtrlBase& control);

  std::wstring iniName_;
  bool attached_ = false;
  std::unique_ptr<CCtrlDlg> dlg_;
  std::vector<std::unique_ptr<CCtrlBase>> controls_;
  std::vector<CCtrlBase*> ownerDrawn_;
  std::vector<int> ctlColorIds_;
  std::vector<CCtrlBase*> parentPainted_;
  int minimizeId_ = kNoMinimize;
  std::vector<int> closeIds_;
  std::map<int, CCtrlBase*> commandMap_;
};

// Creates the control class for a section's type (any letter case); null for an unknown type.
std::unique_ptr<CCtrlBase> CreateControl(const std::wstring& type);

}  // namespace ludorax::installer
