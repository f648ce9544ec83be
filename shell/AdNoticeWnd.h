// AdNoticeWnd: the pop-up advertisement (pop-up type 103), a topmost tool window at the
// bottom-right corner of the primary monitor's work area, owned by no program window.
// It shows one advertisement at a time, as text or as a picture; a click on it opens the
// advertisement's link (after a login when nobody is logged in), and it closes after the
// advertisement's close time. It stays when the main window hides. UI thread only.
#pragma once

#include <windows.h>

#include <string>

#include "accounts/ApiRecords.h"
#include "shell/BasePopDialog.h"

namespace ludorax {

class AdNoticeWnd final : public BasePopDialog {
 public:
  // Made hidden in its corner.
  AdNoticeWnd();

  // Shows the advertisement in the window's page and arms its close time.
  void ShowAd(const AdRecord& ad);

  void OnCreate() override;
  void OnTimer(UINT_PTR timerId) override;
  // Reports the close; the window is then destroyed.
  int OnClose() override;
  // The page's only function, "web_call"; there is no "debug".
  bool on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) override;

 private:
  // "web_call": the advertisement's link is opened, or kept for after a login; it closes.
  void OnWebCall();
  // The statistic's extra text for the advertisement in view.
  std::wstring StatisticExtra() const;

  int id_ = -1;
  int popType_ = 0;
  std::string url_;
  std::string openMode_;
};

// Where the advertisement window goes: the bottom-right corner of the work area.
POINT AdNoticeCorner(const RECT& workArea, SIZE size);

}  // namespace ludorax
