// SciterBaseWnd<T>: a window of the one window class whose content is an HTML page loaded
// from the program's folder. It sizes itself by its borders, can be dragged by its
// background and rounds its corners. The work is in the non-template SciterWindowBase;
// the template gives each window kind its own base, as its owners name it.
#pragma once

#include <windows.h>

#include <string>

#include "shell/ShellConstants.h"
#include "shell/WindowBaseMessage.h"

namespace ludorax {

class SciterWindowBase : public WindowBaseMessage {
 public:
  SciterWindowBase(DWORD style, DWORD exStyle) : style_(style), exStyle_(exStyle) {}
  // A window that still exists is destroyed with its object.
  ~SciterWindowBase() override;

  // 1 on success, 0 on failure (the system error tells why).
  int Create(int x, int y, int width, int height, const wchar_t* title, HWND parent = nullptr);
  // Centred on the primary screen.
  int CreateCentered(int width, int height, const wchar_t* title, HWND parent = nullptr);
  bool LoadPage(const std::wstring& pageName);
  // Sizing borders; the window is resizable when any is above 0.
  void SetBorder(int left, int top, int right, int bottom);
  bool HitTestBorder(POINT client, int* zone) const;
  // The sizing zone (1 to 8 as the WMSZ_ codes) of a client point, or -1.
  static int BorderZoneAt(const RECT& client, const int border[4], POINT point);

  HWND Handle() const { return hwnd_; }
  int Attach(HWND window) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;
  // Answers "debug" (any arguments): the arguments, comma-separated, to the debugger output.
  bool on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) override;

 protected:
  void SetCornerRounding(int width, int height, int third = 0, int fourth = 0);
  void SetDragByBackground(bool drag) { dragByBackground_ = drag; }
  void SetPresetPage(const std::wstring& pageName) { pageName_ = pageName; }
  DWORD Style() const { return style_; }

 private:
  void ApplyRoundedRegion();

  DWORD style_;
  DWORD exStyle_;
  int zone_ = -1;
  bool inZone_ = false;
  bool resizable_ = false;
  bool dragByBackground_ = false;
  int border_[4] = {0, 0, 0, 0};   // left, top, right, bottom
  int corners_[4] = {0, 0, 0, 0};  // ellipse width and height first
  HWND hwnd_ = nullptr;
  std::wstring pageName_;
};

template <typename T>
class SciterBaseWnd : public SciterWindowBase {
 public:
  explicit SciterBaseWnd(DWORD style = kStyleUseDefault, DWORD exStyle = 0) : SciterWindowBase(style, exStyle) {}
};

}  // namespace ludorax
