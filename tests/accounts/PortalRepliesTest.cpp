// The by-hand portal that tools/run serves (tests/fixtures/portal) answers what the client
// asks on its roads: each request goes to the path that the shipped config.xml names, and
// each reply reads with the parser that the client uses for it.
#include <gtest/gtest.h>

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounts/ApiReplyParsers.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/HttpRequest.h"
#include "shared/UrlParts.h"
#include "tests/fixtures/ReplyFolder.h"

using namespace ludorax;

namespace {

// A portal account's login reply: the user record in its data.
bool ReadsAsAccountLogin(const std::string& text) {
  ApiReply reply;
  UserInfo user;
  return ParseApiReply(text, &reply) && reply.code == 1 && ParseUserInfo(reply.data, &user) && user.userId != 0 &&
         !user.token.empty() && user.loginType != kLoginTypeGuest;
}

}  // namespace

TEST(PortalReplies, EveryRequestOfTheRoadsHasAReplyTheClientReads) {
  ludorax::testing::LocalTestServer portal;
  ASSERT_GT(ludorax::testing::SetRepliesFromFolder(portal, LUDORAX_SOURCE_DIR L"/tests/fixtures/portal"), 0);
  ASSERT_TRUE(portal.Start());
  const CConfigXml config(LUDORAX_SOURCE_DIR L"/res/config.xml");

  struct Case {
    const char* name;
    int urlId;
    std::function<bool(const std::string&)> reads;
  };
  const auto anyPage = [](const std::string& text) { return text.find("<html") != std::string::npos; };
  const auto anyReply = [](const std::string& text) {
    ApiReply reply;
    return ParseApiReply(text, &reply);
  };
  const Case cases[] = {
      {"guest login", kUrlGuestAccount,
       [](const std::string& text) {
         UserInfo guest;
         int timeout = 0;
         return ParseGuestLogin(text, &guest, &timeout) && guest.userId != 0 && !guest.userName.empty() &&
                !guest.token.empty() && guest.loginType == kLoginTypeGuest && timeout > 0;
       }},
      {"automatic login", kUrlAutoLogin, ReadsAsAccountLogin},
      {"ticket login", kUrlTicketLogin, ReadsAsAccountLogin},
      {"bind state: bound", kUrlBindStatus,
       [](const std::string& text) {
         UserInfo user;
         user.bound = 0;
         return ParseBindStatus(text, &user) && user.bound == 1;
       }},
      {"guest binding tip", kUrlBindTip,
       [](const std::string& text) {
         std::string tip;
         return ParseGuestTip(text, &tip) && !tip.empty();
       }},
      {"no update", kUrlUpdateCheck,
       [](const std::string& text) {
         UpdateInfo update;
         update.upgradeType = -1;
         ParseUpdateInfo(text, &update);
         return update.upgradeType == 0 && update.downloadUrl.empty();
       }},
      {"no plug-ins to repair", kUrlPluginCatalog,
       [](const std::string& text) {
         std::vector<PluginInfo> plugins;
         return ParsePluginCatalog(text, &plugins) && plugins.empty();
       }},
      {"bottom advertisements", kUrlBottomAds,
       [](const std::string& text) {
         std::vector<LinkEntry> links;
         if (!ParseLinkEntries(text, &links) || links.size() < 2) return false;
         for (const LinkEntry& link : links) {
           if (link.name.empty() || link.url.find("http://127.0.0.1:8088/") != 0) return false;
         }
         return true;
       }},
      {"advertisement schedule", kUrlAdSchedule,
       [](const std::string& text) {
         std::vector<int> minutes;
         return ParseAdSchedule(text, &minutes) && minutes == std::vector<int>{1, 2, 3};
       }},
      {"advertisement content", kUrlAdContent,
       [](const std::string& text) {
         AdRecord ad;
         return ParseAdNotices(text, &ad) && ad.id > 0 && ad.popType == 1 && ad.closeTime > 0 && !ad.title.empty() &&
                ad.openMode == "_gogame" && ad.url.find("http://127.0.0.1:8088/") == 0;
       }},
      {"reminders", kUrlReminderList,
       [](const std::string& text) {
         std::map<int, ServerReminder> reminders;
         ParseReminderList(text, &reminders);
         return reminders.size() == 1 && !reminders.begin()->second.type.empty();
       }},
      {"opening games", kUrlOpeningGames,
       [](const std::string& text) {
         std::vector<GameEntry> games;
         return ParseGameList(text, &games) && !games.empty();
       }},
      {"opening servers", kUrlOpeningServers,
       [](const std::string& text) {
         std::vector<ServerEntry> servers;
         return ParseServerList(text, &servers) && !servers.empty();
       }},
      {"reminder added", kUrlReminderAdd, anyReply},
      {"reminder changed", kUrlReminderChange, anyReply},
      {"reminder deleted", kUrlReminderDelete, anyReply},
      {"usage event", kUrlStatEvent, anyReply},
      {"usage click", kUrlStatClick, anyReply},
      {"session end", kUrlSessionEnd, anyReply},
      {"home view", kUrlHome, anyPage},
      {"home tab", kUrlFirstTab, anyPage},
      {"tool style page", kUrlToolStyle2, anyPage},
      {"second tool style page", kUrlToolStyle4, anyPage},
      {"game page", kUrlGameStartWithServer, anyPage},
      {"game page without server", kUrlGameStart, anyPage},
  };
  for (const Case& c : cases) {
    const std::wstring path = CUrlParts(config.GetUrl(c.urlId)).path;
    ASSERT_FALSE(path.empty()) << c.name;
    std::string reply;
    ASSERT_TRUE(HttpRequest(portal.BaseUrlW() + path, reply, {}, L"GET")) << c.name;
    EXPECT_TRUE(c.reads(reply)) << c.name << ": " << reply;
  }
}
