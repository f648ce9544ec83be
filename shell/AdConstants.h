// Names, numbers and limits of the advertisements: the bottom advertisements of the main
// page, the daily schedule of pop-up advertisements and the advertisement window, in one
// place. (The main window's timers 4 and 6 that drive them are in shell/ShellConstants.h.)
#pragma once

#include <windows.h>

namespace ludorax {

// ---- Bottom advertisements ----
// The main page's element that shows the entry in view.
inline constexpr char kBottomAdSelector[] = "#bottom_ad";
inline constexpr char kBottomAdColorStyle[] = "color";
// An entry's "open": as a page command (its mode names the command), or in the user's browser.
inline constexpr char kBottomAdOpenAsCommand[] = "_blank";
inline constexpr char kBottomAdOpenInBrowser[] = "_web";
// The first entries' urls carry the click code of their place, after this key.
inline constexpr char kBottomAdPlaceKey[] = "&pid=";
inline constexpr int kClickBottomAdFirst = 46;  // 46, 47 and 48
inline constexpr int kBottomAdPlacedCount = 3;

// ---- The daily schedule (named items of the settings store) ----
inline constexpr wchar_t kAdDayStartItem[] = L"adtime";  // seconds since 1970, "%I64d"
inline constexpr wchar_t kAdShownCountItem[] = L"adtick";
inline constexpr wchar_t kAdShownIdsItem[] = L"adid";  // "0", then "|<id>" for each shown
inline constexpr wchar_t kAdShownIdsStart[] = L"0";
inline constexpr wchar_t kAdShownIdsSeparator[] = L"|";
inline constexpr wchar_t kAdShownCountStart[] = L"0";
// At most this many advertisements a day.
inline constexpr int kAdsPerDay = 3;
// Slot numbers the server is asked for; a slot that fails past the last is dropped.
inline constexpr int kAdLastSlotNumber = 3;
inline constexpr int kSecondsPerMinute = 60;

// ---- The advertisement window (pop-up type 103) ----
inline constexpr wchar_t kAdNoticePage[] = L"popup1.html";
inline constexpr DWORD kAdNoticeExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
// The text layout (pop type 1) and the picture layout (any other).
inline constexpr int kAdPopTypeText = 1;
inline constexpr char kAdTextBoxSelector[] = "#box1";
inline constexpr char kAdTitleSelector[] = "#box1_title";
inline constexpr char kAdTextSelector[] = "#box1_text";
inline constexpr char kAdButtonSelector[] = "#box1_btn";
inline constexpr char kAdPictureBoxSelector[] = "#box2";
inline constexpr char kAdPictureSelector[] = "#box2-pic";
inline constexpr char kAdDisplayStyle[] = "display";
inline constexpr wchar_t kAdDisplayShown[] = L"block";
inline constexpr wchar_t kAdDisplayHidden[] = L"none";
// The page's click on the advertisement.
inline constexpr char kAdWebCallFunction[] = "web_call";
// Closes the window after the advertisement's close time.
inline constexpr UINT_PTR kAdCloseTimer = 1;
inline constexpr int kMillisecondsPerSecond = 1000;
// Click statistics: shown (show flag 1) and clicked (0), and closed.
inline constexpr int kClickAdNotice = 39;
inline constexpr int kClickAdNoticeClosed = 40;
// Their extra text: "&url=<url>&aid=<id>".
inline constexpr char kAdStatisticUrlKey[] = "&url=";
inline constexpr char kAdStatisticIdKey[] = "&aid=";

}  // namespace ludorax
