// Names and numbers of the page pop-up popupWindow and its pages (settings, repair list,
// update, account pages), in one place.
#pragma once

#include <windows.h>

#include "shared/SetupConfConstants.h"

namespace ludorax {

// ---- Page functions ----
inline constexpr char kPopupFunctionSelectTab[] = "selecttab";
inline constexpr char kPopupFunctionClickButton[] = "clickBtn";
inline constexpr char kPopupFunctionCheckHotKey[] = "chekhotkey";
inline constexpr char kPopupFunctionSetNewPassword[] = "setnewpass";
inline constexpr char kPopupFunctionChangeResult[] = "changeresult";
inline constexpr char kPopupFunctionRunUpdate[] = "runupdate";
inline constexpr char kPopupFunctionGotoLogin[] = "gotologin";
inline constexpr char kPopupFunctionGotoGuestReg[] = "gotoguestreg";
inline constexpr char kPopupFunctionCloseTab[] = "closetab";
inline constexpr char kPopupFunctionChangeType[] = "getchangetype";
inline constexpr char kPopupFunctionVersion[] = "getVersion";
inline constexpr char kPopupFunctionJumpUrl[] = "jumpurl";

// The repair page's functions (each takes no argument).
inline constexpr char kRepairStartScan[] = "startScan";
inline constexpr char kRepairGetProgress[] = "getprogress";
inline constexpr char kRepairStartRepair[] = "startRepair";
inline constexpr char kRepairGetProgress2[] = "getprogress2";

// The reminder page's functions: the editor's (a fresh editor; game, server, days, hour and
// minute chosen; saved), the list, and a listed reminder edited or deleted by its id.
inline constexpr char kReminderFunctionNewEditor[] = "getOpenServer";  // no argument
inline constexpr char kReminderFunctionGame[] = "selgameid";           // game id
inline constexpr char kReminderFunctionServer[] = "selserverid";       // server id
inline constexpr char kReminderFunctionDays[] = "selday";              // no argument
inline constexpr char kReminderFunctionHour[] = "selhour";             // hour
inline constexpr char kReminderFunctionMinute[] = "selmin";            // minute
inline constexpr char kReminderFunctionSave[] = "selok";               // no argument
inline constexpr char kReminderFunctionList[] = "getclock";            // no argument
inline constexpr char kReminderFunctionEdit[] = "selupdate";           // reminder id
inline constexpr char kReminderFunctionDelete[] = "seldel";            // reminder id

// ---- The settings page (pop-up type 0) ----

// A setting's element is "#" + its key name; its value is in this attribute.
struct SettingRow {
  SetupKey key;
  const char* attribute;
};
inline constexpr char kSettingCheckAttribute[] = "check";
inline constexpr char kSettingValueAttribute[] = "value";
// Loaded, stored and reset in this order. The download folder (12) is shown and stored
// with the others: the downloads facade follows it.
inline constexpr SettingRow kSettingRows[] = {
    {kSetupAutostart, kSettingCheckAttribute},     {kSetupAutoGame, kSettingCheckAttribute},
    {kSetupQuitMini, kSettingCheckAttribute},      {kSetupQuitExit, kSettingCheckAttribute},
    {kSetupBossKey, kSettingValueAttribute},       {kSetupSilentKey, kSettingValueAttribute},
    {kSetupFullScreenKey, kSettingValueAttribute}, {kSetupPrintScreenKey, kSettingValueAttribute},
    {kSetupDataDir, kSettingValueAttribute},       {kSetupDownloadDir, kSettingValueAttribute},
};

// Check boxes and radio buttons are sprites: the position of their drawn state.
inline constexpr char kSpritePropertyName[] = "background-position";
inline constexpr wchar_t kSpriteCheckOn[] = L"-14px 0px";
inline constexpr wchar_t kSpriteCheckOff[] = L"0 0";
inline constexpr wchar_t kSpriteRadioOn[] = L"-42px 0px";
inline constexpr wchar_t kSpriteRadioOff[] = L"-28px 0px";
// Which kind of sprite a setting's element is, by a part of its key name.
inline constexpr wchar_t kCheckSettingMark[] = L"auto";
inline constexpr wchar_t kRadioSettingMark[] = L"quit";
inline constexpr wchar_t kSpeedSettingMark[] = L"speed";
inline constexpr wchar_t kHotKeySettingMark[] = L"key";
// The speed limit's text, hidden while another speed choice is on.
inline constexpr char kSpeedTextSelector[] = "#speedtext";
inline constexpr SetupKey kSpeedKeyWithText = kSetupSpeed3;

// The tabs: "#tabs" is classed by the tab shown, "#panel0" to "#panel3" are shown one at a time.
inline constexpr char kSettingsTabsSelector[] = "#tabs";
inline constexpr wchar_t kSettingsTabsClassPrefix[] = L"setbodylist";
inline constexpr char kSettingsPanelFormat[] = "#panel%d";
inline constexpr int kSettingsPanelCount = 4;

// The buttons of "clickBtn".
inline constexpr wchar_t kButtonChooseDataDir[] = L"setfolderml";
inline constexpr wchar_t kButtonChooseDownloadDir[] = L"setfolderml-2";
inline constexpr wchar_t kButtonOpenDataDir[] = L"setfolderwj";
inline constexpr wchar_t kButtonOpenDownloadDir[] = L"setfolderwj-2";
inline constexpr wchar_t kButtonLogout[] = L"logout";
inline constexpr wchar_t kButtonMessageLogout[] = L"msglogout";
inline constexpr wchar_t kButtonMessageOtherBind[] = L"msgtotherbind";
inline constexpr wchar_t kButtonSave[] = L"setsure";
inline constexpr wchar_t kButtonDefaults[] = L"setdefault";
inline constexpr wchar_t kButtonSubAccounts[] = L"subuser";
inline constexpr wchar_t kButtonShowLogin[] = L"showlogin";

// The cache button: its texts while the cache is cleared and after.
inline constexpr char kCleanButtonSelector[] = "#clean";
inline constexpr wchar_t kCleaningText[] = L"清除中";
inline constexpr wchar_t kCleanedText[] = L"清理完成";
inline constexpr wchar_t kCleanedClass[] = L"clearcache setfolderml disabled";
inline constexpr char kDisabledAttribute[] = "disabled";
inline constexpr wchar_t kDisabledValue[] = L"disabled";
// The end of the cache cleaning, sent by the request worker to the pop-up.
inline constexpr UINT WM_CACHE_CLEANED = 1280;

// ---- The repair list (pop-up type 1) ----
// The browser cache's row, which is also the template of the catalogue's rows.
inline constexpr char kRepairRowTemplateSelector[] = "#repairid0";
inline constexpr wchar_t kRepairRowIdFormat[] = L"repairid%d";
inline constexpr char kRepairRowBlock[] = "div";
inline constexpr char kRepairRowName[] = "h3";
inline constexpr char kRepairRowText[] = "p";
inline constexpr char kRepairRowSpacer[] = "p";
inline constexpr wchar_t kRepairRowSpacerClass[] = L"repairmargin";
// A row by plug-in id, and the classes that show its state.
inline constexpr wchar_t kRepairRowSelectorFormat[] = L"#repairid%d";
inline constexpr wchar_t kRepairClassIdle[] = L"repair";
inline constexpr wchar_t kRepairClassBusy[] = L"repair isscan";
inline constexpr wchar_t kRepairClassOk[] = L"repair isendok";
inline constexpr wchar_t kRepairClassError[] = L"repair isenderror";
// The summary shown when a scan or a repair has ended.
inline constexpr char kRepairStateSelector[] = "#repairstate";
inline constexpr char kRepairTotalSelector[] = "#totalnum";
inline constexpr char kRepairErrorSelector[] = "#errornum";
inline constexpr char kStartRepairSelector[] = "#startrepair";
inline constexpr char kBackgroundPositionStyle[] = "background-position";
inline constexpr wchar_t kRepairStateAllFine[] = L"-140px 0px";
inline constexpr wchar_t kRepairStateSomeBroken[] = L"-70px 0px";
inline constexpr char kBackgroundStyle[] = "background";
inline constexpr wchar_t kStartRepairIdle[] = L"#a5b5c3";
inline constexpr wchar_t kStartRepairWanted[] = L"#3dcb51";
// Progress above this has ended.
inline constexpr int kRepairProgressDone = 99;

}  // namespace ludorax
