// The commands that the main page's buttons and the pop-up menus send to the main window's
// "clickTool": each element id with the last-action code it stores, the click statistic it
// sends and what it does. Looked up in table order; every id compares exactly except the
// full-screen one, which any id containing it matches.
#pragma once

#include <cstddef>
#include <string>

#include "shell/LastActionCode.h"

namespace ludorax {

enum class ToolAction {
  kMessages,        // the gate, then the messages pop-up; the counts go to 0
  kUserPage,        // the user's page pop-up (gate on)
  kHomeStyle,       // tool style 1
  kAllGamesStyle,   // tool style 2
  kH5Style,         // tool style 4
  kMobileStyle,     // the gate, then tool style 3
  kBack,
  kForward,
  kRefresh,
  kFullScreen,
  kMuteTab,
  kUnmuteTab,       // and shows the tab's host
  kMuteAll,
  kUnmuteAll,
  kPluginRepair,    // pop-up 1
  kBossKey,
  kScreenCapture,
  kDesktopShortcut,
  kSubAccounts,     // pop-up 7 on its first settings tab
  kRecharge,
  kGamePackage,
  kCustomerService,
  kStarHost,
  kAccounts,        // pop-up 7 showing the account management page
  kReminders,       // pop-up 6
  kPasswordChange,
  kSwitchUser,
  kLogout,
  kSettings,        // pop-up 0
  kUpdate,          // pop-up 2
  kOfficialSite,
  kFaq,
  kAbout,           // pop-up 4
  kBottomAd,
  kGuideClosed,     // the statistic alone
};

inline constexpr int kToolNoActionCode = 0;   // the row stores no last-action code
inline constexpr int kToolNoClick = -1;       // the row sends no click statistic

struct ToolCommand {
  const wchar_t* id;
  int actionCode;
  int click;
  ToolAction action;
  bool clickAfterAction = false;  // the statistic follows the action
};

// In dispatch order.
inline constexpr ToolCommand kToolCommands[] = {
    {L"m-num", kActionMessages, 9, ToolAction::kMessages},
    {L"msg-ico", kActionMessages, 9, ToolAction::kMessages},
    {L"msg-bottom", kActionMessages, 37, ToolAction::kMessages},
    {L"name", kActionLoginRequest, 8, ToolAction::kUserPage},
    {L"home-page cur", kToolNoActionCode, kToolNoClick, ToolAction::kHomeStyle},
    {L"home-page", kToolNoActionCode, kToolNoClick, ToolAction::kHomeStyle},
    {L"all-game", kToolNoActionCode, kToolNoClick, ToolAction::kAllGamesStyle},
    {L"all-game cur", kToolNoActionCode, kToolNoClick, ToolAction::kAllGamesStyle},
    {L"h5-game", kToolNoActionCode, kToolNoClick, ToolAction::kH5Style},
    {L"h5-game cur", kToolNoActionCode, kToolNoClick, ToolAction::kH5Style},
    {L"phone-game", kToolNoActionCode, 49, ToolAction::kMobileStyle},
    {L"phone-game cur", kToolNoActionCode, 49, ToolAction::kMobileStyle},
    {L"sound-down", kActionBack, 17, ToolAction::kBack},
    {L"sound-up", kActionForward, 16, ToolAction::kForward},
    {L"refresh", kActionRefresh, 18, ToolAction::kRefresh},
    {L"full-screen", kToolNoActionCode, kToolNoClick, ToolAction::kFullScreen},
    {L"sound-on", kActionTabSound, 19, ToolAction::kMuteTab},
    {L"sound-off", kActionTabSound, 19, ToolAction::kUnmuteTab},
    {L"allsound-on", kActionAllSound, 20, ToolAction::kMuteAll},
    {L"allsound-off", kActionAllSound, 20, ToolAction::kUnmuteAll},
    {L"yjxf", kActionPluginRepair, 3, ToolAction::kPluginRepair},
    {L"yjxf-nav", kActionPluginRepair, 22, ToolAction::kPluginRepair},
    {L"lbj", kActionBossKey, 23, ToolAction::kBossKey},
    {L"jt", kActionScreenCapture, 24, ToolAction::kScreenCapture},
    {L"fdzm", kActionDesktopShortcut, 25, ToolAction::kDesktopShortcut},
    {L"kjj", kActionSubAccounts, 26, ToolAction::kSubAccounts},
    {L"recharge-btn", kActionRecharge, kToolNoClick, ToolAction::kRecharge},
    {L"package-btn", kActionGamePackage, kToolNoClick, ToolAction::kGamePackage},
    {L"service-btn", kActionCustomerService, kToolNoClick, ToolAction::kCustomerService},
    {L"star-host", kToolNoActionCode, 31, ToolAction::kStarHost},
    {L"star-host cur", kToolNoActionCode, 31, ToolAction::kStarHost},
    {L"xhgl", kActionAccounts, 1, ToolAction::kAccounts},
    {L"xh", kActionAccounts, 21, ToolAction::kAccounts},
    {L"clock", kActionReminders, 2, ToolAction::kReminders},
    {L"kftx", kActionReminders, 27, ToolAction::kReminders},
    {L"mmxg", kActionPasswordChange, 4, ToolAction::kPasswordChange},
    {L"qhyh", kActionSwitchUser, 6, ToolAction::kSwitchUser},
    {L"zxzh", kToolNoActionCode, 7, ToolAction::kLogout},
    {L"setup", kActionSettings, 11, ToolAction::kSettings},
    {L"hzsz", kActionSettings, 5, ToolAction::kSettings},
    {L"update", kActionUpdate, 12, ToolAction::kUpdate},
    {L"offical-web", kActionOfficialSite, 13, ToolAction::kOfficialSite, true},
    {L"faq", kActionFaq, 14, ToolAction::kFaq},
    {L"about", kActionAbout, 15, ToolAction::kAbout},
    {L"bottom-ad", kToolNoActionCode, kToolNoClick, ToolAction::kBottomAd},
    {L"boxguide_btnclose", kToolNoActionCode, 42, ToolAction::kGuideClosed},
};

// The first command the element id matches; null when it matches none.
const ToolCommand* FindToolCommand(const std::wstring& elementId);

// What window::CaptureScreenOnce runs: the capture over the desktop by default. Tests put
// a recorder in its place; null gives the capture back. Returns the one before.
using ScreenCaptureRunner = void (*)();
ScreenCaptureRunner SetScreenCaptureRunner(ScreenCaptureRunner runner);

}  // namespace ludorax
