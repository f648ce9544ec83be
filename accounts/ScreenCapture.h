// CScreenCapture: freezes the whole virtual screen in an overlay, lets the user drag out a
// rectangle and move it, and copies it to the clipboard or saves it as an image file. Made
// on the caller's stack; Run shows the overlay and runs its own message loop (every
// message of the thread goes through it meanwhile) until the overlay closes. The overlay
// is a plain window drawn with GDI. UI thread only.
#pragma once

#include <windows.h>

#include <functional>

#include "accounts/CaptureSaveDialog.h"
#include "accounts/CaptureToolbar.h"
#include "accounts/ScreenSnapshot.h"
#include "shared/Holders.h"
#include "shared/WindowHolder.h"

namespace ludorax {

class CScreenCapture {
 public:
  // What tests put in place of the save dialog and the clock of the default file name.
  struct Seams {
    SaveDialog saveDialog = SystemSaveDialog();
    std::function<SYSTEMTIME()> localTime = [] {
      SYSTEMTIME now{};
      ::GetLocalTime(&now);
      return now;
    };
  };

  CScreenCapture();
  explicit CScreenCapture(Seams seams);
  virtual ~CScreenCapture();
  CScreenCapture(const CScreenCapture&) = delete;
  CScreenCapture& operator=(const CScreenCapture&) = delete;

  // Creates the overlay over `parent` (callers pass the desktop window) and runs the loop
  // until it is gone; a WM_QUIT that ends the loop is posted again for the caller's loop.
  // Then `closingStep` runs: the caller brings its window back. 1 when the overlay could
  // not be created (nothing else happens), else 0.
  int Run(HWND parent, const std::function<void()>& closingStep);

  // Copies the selection to the clipboard and closes the overlay.
  virtual void Finish();
  virtual const wchar_t* GetClassName() const;
  virtual UINT GetClassStyle() const;
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  HWND Handle() const { return window_.Get(); }

 private:
  static LRESULT CALLBACK CaptureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  void OnCreate();
  void OnMouseMove(POINT point);
  void OnLButtonDown(POINT point);
  void OnLButtonUp(POINT point);
  void OnRButtonUp(POINT point);
  void Draw(HDC target);
  void Redraw();
  void DrawInfoBox(COLORREF underCursor);
  void SetCurrentCursor(HCURSOR cursor);
  void DropSelection();

  // Selecting or selected, with a rectangle that is not empty.
  bool HasSelection() const;
  RECT NormalSelection() const;
  void CopyToClipboard();
  void SaveSelection();
  void Close();

  Seams seams_;
  UniqueWindow window_;
  ScreenSnapshot snapshot_;
  // The frame each redraw composes before one copy to the overlay, and the info box.
  UniqueBitmap frameBitmap_;
  UniqueBitmap infoBitmap_;
  UniqueMemoryDc frameDc_;
  UniqueMemoryDc infoDc_;
  const BLENDFUNCTION infoBlend_;
  HCURSOR cursor_ = nullptr;  // shared system or resource cursor: not destroyed
  HCURSOR crossCursor_ = nullptr;
  UniqueFont font_;
  POINT cursorPos_{};
  POINT infoPos_{};
  RECT selection_{};
  bool selected_ = false;
  bool selecting_ = false;
  bool cursorInside_ = false;
  bool dragging_ = false;
  POINT anchor_{};
  CaptureToolbar toolbar_;
};

}  // namespace ludorax
