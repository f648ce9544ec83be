// Ids of the config.xml table that the programs read, by kind. The readers' comments say
// which arguments each URL format takes.
#pragma once

namespace ludorax {

enum ConfigUrlId : int {
  kUrlGameStartWithServer = 0,   // game id, server id
  kUrlOpeningGames = 3,
  kUrlOpeningServers = 4,        // game id
  kUrlTicketLogin = 5,           // uid, sid, ticket, aid, channel, t
  kUrlReminderList = 6,
  kUrlReminderAdd = 7,
  kUrlReminderChange = 8,
  kUrlReminderDelete = 9,
  kUrlPluginCatalog = 10,        // 0
  kUrlReminderGameIcon = 11,     // game id
  kUrlStatEvent = 12,
  kUrlGuestAccount = 13,
  kUrlBottomAds = 14,
  kUrlStatClick = 15,
  kUrlBindTip = 17,
  kUrlAutoLogin = 19,            // user id (64-bit), login hash, from, version
  kUrlBindStatus = 20,
  kUrlGameStart = 21,            // game id
  kUrlStarHost = 23,
  kUrlAdSchedule = 25,
  kUrlAdContent = 26,            // user id (64-bit), slot
  kUrlHome = 100,
  kUrlFirstTab = 101,
  kUrlToolStyle2 = 102,
  kUrlGamePackage = 103,         // game id
  kUrlMessages = 105,
  kUrlPackage = 107,
  kUrlAccountManagement = 108,   // game id, server id
  kUrlCustomerService = 109,
  kUrlRecharge = 110,            // game id, server id
  kUrlShortcutOffer = 111,
  kUrlUpdateCheck = 112,         // version text, time (64-bit)
  kUrlOfficialSite = 113,
  kUrlSessionEnd = 114,
  kUrlPartnerSignIn10 = 115,
  kUrlPartnerSignIn12 = 116,
  kUrlPartnerDoneMark1 = 117,
  kUrlPartnerDoneMark2 = 118,
  kUrlAfterPartnerSignIn = 119,  // time (32-bit)
  kUrlFaq = 120,
  kUrlPartnerSignIn14 = 122,
  kUrlUserPage = 123,
  kUrlToolStyle4 = 127,
  kUrlPopupPageBase = 1000,      // + pop-up type
};

enum ConfigRectId : int {
  kRectHomeView = 0,
  kRectHomeTab = 1,
  kRectGameArea = 2,
  kRectBindNotice = 3,
  kRectBindTip = 4,
  // A pop-up's embedded browser uses the rectangle with its type's id.
};

enum ConfigSizeId : int {
  kSizeMessages = 9,
  kSizeUserPage = 15,
  kSizeMainWindow = 100,
  kSizeTabStrip = 101,
  kSizeTabStrip2 = 102,
  kSizeBelowGameArea = 106,
  kSizeGuestWindow = 107,
  kSizeCornerRounding = 108,
  kSizeGuestBindWindow = 109,
  kSizeTabStrip3 = 110,
  kSizeAdPopup = 111,
  // A pop-up window uses the size with its type's id.
};

enum ConfigStringId : int {
  kStringRepairStatus = 1,
  kStringRepairStateBase = 2,    // + repair state
  kStringServerChoice = 10,
  kStringDayLabelBase = 20,      // + day box 0..8
  kStringHourFormat = 29,        // one integer
  kStringMinuteFormat = 30,      // one integer
  kStringHotKeyConflict = 32,
  kStringHotKeyUsable = 33,
  kStringUserDisplay = 34,
  kStringRechargeTitle = 35,
  kStringPackageTitle = 36,
  kStringServiceTitle = 37,
  kStringStarHostTitle = 38,
  kStringMainTitle = 100,
  kStringDebugSwitch = 101,      // "debug" selects the full crash dump
};

}  // namespace ludorax
