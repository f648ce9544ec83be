// One control of a skin INI: how its window is found, where it goes and how it looks.
// The subclasses add their own keys and say what they can do (the capability
// operations), which decides the page skin's lists a control joins.
#pragma once

#include <windows.h>

#include <string>

namespace Gdiplus {
class Graphics;
}

namespace ludorax::installer {

enum class ControlKind : int {
  kDlg = 0,
  kButton = 1,
  kText = 2,
  kEditor = 3,
  kProgress = 4,
  kCheckBox = 5,
  kGallery = 6,
  kNavigate = 7,
  kLine = 8,
  kRect = 9,
  kCmd = 10,
};

// How the control's window is found (INI key typeext).
enum class TypeExt : int {
  kMin = 0,
  kClose = 1,
  kParent = 2,
  kSelf = 3,
  kParentWnd = 4,
  kSelfWnd = 5,
  kIdMapWnd = 6,
  kOther = 7,
};

TypeExt ParseTypeExt(const std::wstring& value);

// The keys every control section has.
struct CtrlCommon {
  TypeExt typeExt = TypeExt::kOther;
  int controlId = -1;
  int posX = 0;
  int posY = 0;
  int width = 0;
  int height = 0;
  bool show = true;
  bool adjustPos = true;
  bool adjustSize = true;
  bool useIniText = false;
  std::wstring text;
  COLORREF textColor = 0;
  int textSize = 0;
  bool focus = false;
};

class CCtrlBase {
 public:
  explicit CCtrlBase(ControlKind kind) noexcept : kind_(kind) {}
  virtual ~CCtrlBase() = default;
  CCtrlBase(const CCtrlBase&) = delete;
  CCtrlBase& operator=(const CCtrlBase&) = delete;

  // Reads the common keys; subclasses read theirs after calling this.
  virtual void Load(const std::wstring& section, const std::wstring& iniPath);
  // Finds the control's window under w (the window the skin is attached to), shows,
  // places and focuses it; false when there is no such window.
  virtual bool Attach(HWND w);
  virtual bool Detach();
  virtual bool IsVisual() const { return false; }
  virtual bool IsParentPainted() const { return false; }
  virtual bool Matches(int controlId, HWND window) const;
  virtual bool IsOwnerDrawn() const { return false; }
  virtual bool WantsCtlColor() const { return false; }
  virtual bool HandlesCommand() const { return false; }
  virtual void Paint(Gdiplus::Graphics& graphics);
  virtual bool OnCommand(int notificationCode, int controlId, HWND window);
  virtual HWND FindControlWindow(HWND w) const;
  virtual void Reposition();
  virtual void Show(bool show);

  ControlKind Kind() const noexcept { return kind_; }
  HWND Window() const noexcept { return window_; }
  const CtrlCommon& Common() const noexcept { return common_; }
  int ControlId() const noexcept { return common_.controlId; }

 protected:
  HWND window_ = nullptr;
  CtrlCommon common_;

 private:
  ControlKind kind_;
};

}  // namespace ludorax::installer
