// The portal's replies read into records: good replies, other codes, wrong JSON kinds,
// missing fields and text that is not JSON.
#include <gtest/gtest.h>

#include "accounts/ApiReplyParsers.h"
#include "accounts/JsonFields.h"

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using namespace ludorax;

namespace {

// Beyond the JSON reader's nesting limit (1,000 levels), where it throws.
std::string DeeplyNested(char open, char close) {
  constexpr size_t kLevels = 5000;
  std::string text(kLevels, open);
  if (open == '{') {
    text.clear();
    for (size_t i = 0; i < kLevels; ++i) text += "{\"a\":";
    text += "1";
  }
  return text + std::string(kLevels, close);
}

}  // namespace

TEST(ApiReplyParsers, Envelope) {
  const std::string nested = DeeplyNested('[', ']');
  struct Case {
    const char* name;
    const char* text;
    bool ok;
    int code;
    const char* msg;
    const char* data;
  };
  const Case cases[] = {
      {"success with data object", R"({"code":1,"msg":"ok","data":{"a":1}})", true, 1, "ok", "{\"a\":1}\n"},
      {"code as text stays -1", R"({"code":"1"})", true, -1, "", ""},
      {"real code stays -1", R"({"code":1.5})", true, -1, "", ""},
      {"code beyond int stays -1", R"({"code":4294967296})", true, -1, "", ""},
      {"data array is dropped", R"({"code":0,"msg":"m","data":[1]})", true, 0, "m", ""},
      {"msg not a string", R"({"code":2,"msg":5})", true, 2, "", ""},
      {"not json", "<html>", false, -1, "", ""},
      {"nested beyond the reader's limit", nested.c_str(), false, -1, "", ""},
  };
  for (const Case& c : cases) {
    ApiReply reply;
    EXPECT_EQ(ParseApiReply(c.text, &reply), c.ok) << c.name;
    EXPECT_EQ(reply.code, c.code) << c.name;
    EXPECT_EQ(reply.msg, c.msg) << c.name;
    EXPECT_EQ(reply.data, c.data) << c.name;
  }
}

TEST(ApiReplyParsers, UserInfoFieldsAndKinds) {
  UserInfo user;
  ASSERT_TRUE(ParseUserInfo(R"({"username":"u","head":"h","token":"t","hash":"x","nickname":"n",
      "bind_status":"2","user_id":"9007199254740993","logintype":"7","vip":3,"message":true,"credit":12.9})",
                            &user));
  EXPECT_EQ(user.userName, "u");
  EXPECT_EQ(user.token, "t");
  EXPECT_EQ(user.hash, "x");
  EXPECT_EQ(user.bindStatus, 2);
  EXPECT_EQ(user.userId, 9007199254740993LL);  // beyond a double's exact range: read as text
  EXPECT_EQ(user.loginType, 7);
  EXPECT_EQ(user.vip, 3);
  EXPECT_EQ(user.message, 1);
  EXPECT_EQ(user.credit, 12);

  struct Case {
    const char* name;
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"vip as text fails", R"({"vip":"3"})", false},
      {"credit beyond int fails", R"({"credit":3000000000})", false},
      {"message as object fails", R"({"message":{}})", false},
      {"logintype of another kind is skipped", R"({"logintype":[1]})", true},
      {"not json", "nope", false},
  };
  for (const Case& c : cases) {
    UserInfo u;
    EXPECT_EQ(ParseUserInfo(c.text, &u), c.ok) << c.name;
  }

  UserInfo kept;
  kept.userId = 42;
  ASSERT_TRUE(ParseUserInfo(R"({"user_id":"","logintype":5})", &kept));
  EXPECT_EQ(kept.userId, 42);  // an empty id leaves it alone
  EXPECT_EQ(kept.loginType, 5);
  EXPECT_EQ(kept.credit, 0);   // a missing integer reads as null, which is 0
}

TEST(ApiReplyParsers, GuestLoginBindStatusAndTip) {
  UserInfo guest;
  int timeout = 60;
  EXPECT_TRUE(ParseGuestLogin(R"({"code":1,"data":{"username":"g","token":"tk","user_id":"77","timeout":"120"}})",
                              &guest, &timeout));
  EXPECT_EQ(guest.userId, 77);
  EXPECT_EQ(guest.token, "tk");
  EXPECT_EQ(timeout, 120);

  UserInfo other;
  int otherTimeout = 60;
  EXPECT_FALSE(ParseGuestLogin(R"({"code":0,"data":{"username":"g"}})", &other, &otherTimeout));
  EXPECT_EQ(other.userName, "");
  EXPECT_FALSE(ParseGuestLogin(R"({"code":1,"data":{"username":"g","timeout":120}})", &other, &otherTimeout));
  EXPECT_EQ(other.userName, "g");  // written before the failure, kept
  EXPECT_EQ(otherTimeout, 60);

  UserInfo bound;
  bound.bindText = "old";
  bound.bound = 0;
  EXPECT_TRUE(ParseBindStatus(R"({"code":1})", &bound));
  EXPECT_EQ(bound.bound, 1);
  EXPECT_EQ(bound.bindText, "old");
  EXPECT_EQ(bound.bindStatus, -1);
  UserInfo unbound;
  EXPECT_TRUE(ParseBindStatus(R"({"code":0,"data":{"content":"bind now","bind_status":"3"}})", &unbound));
  EXPECT_EQ(unbound.bound, 0);
  EXPECT_EQ(unbound.bindText, "bind now");
  EXPECT_EQ(unbound.bindStatus, 3);
  EXPECT_FALSE(ParseBindStatus(R"({"code":"0"})", &unbound));

  std::string tip;
  EXPECT_FALSE(ParseGuestTip(R"({"code":1,"data":{"tips":"t"}})", &tip));
  EXPECT_TRUE(ParseGuestTip(R"({"code":0,"data":{"tips":"t"}})", &tip));
  EXPECT_EQ(tip, "t");
  EXPECT_FALSE(ParseGuestTip(R"({"code":0,"data":{"tips":1}})", &tip));
  EXPECT_FALSE(ParseGuestTip(R"({"code":0,"data":"x"})", &tip));
}

TEST(ApiReplyParsers, GameAndServerLists) {
  std::vector<GameEntry> games;
  EXPECT_FALSE(ParseGameList(R"({"code":1,"data":[{"id":12,"name":"x"}]})", &games));
  EXPECT_TRUE(games.empty());
  EXPECT_TRUE(ParseGameList(R"({"code":1,"data":[{"id":"12","name":"x"},{"id":"13","name":5}]})", &games));
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].id, 12);
  EXPECT_EQ(games[1].name, "5");
  EXPECT_FALSE(ParseGameList(R"({"code":0,"data":[{"id":"1"}]})", &games));
  EXPECT_TRUE(ParseGameList(R"({"code":1,"data":{}})", &games));
  EXPECT_FALSE(ParseGameList(R"({"code":1,"data":[{"id":"14"},{"id":"15","name":[1]}]})", &games));
  EXPECT_EQ(games.size(), 3u);  // the element read before the bad one stays

  std::vector<ServerEntry> servers;
  EXPECT_TRUE(ParseServerList(R"({"code":1,"data":[{"serverid":"3","servername":null}]})", &servers));
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(servers[0].serverId, 3);
  EXPECT_EQ(servers[0].serverName, "");
}

TEST(ApiReplyParsers, PluginCatalog) {
  std::vector<PluginInfo> plugins;
  EXPECT_TRUE(ParsePluginCatalog(R"({"data":{"id":"3","file_size":"1024","is_show":"1","name":"Flash",
      "file_hash":"ABCDEF","registry":"HKLM\\x","file_uri":"http://h/f.exe","version":"32"}})",
                                 &plugins));
  ASSERT_EQ(plugins.size(), 1u);  // one object, one plug-in
  EXPECT_EQ(plugins[0].id, 3);
  EXPECT_EQ(plugins[0].sizeTotal, 1024);
  EXPECT_EQ(plugins[0].shown, 1);
  EXPECT_EQ(plugins[0].fileHash, "abcdef");
  EXPECT_EQ(plugins[0].registryProbe, "HKLM\\x");
  EXPECT_EQ(plugins[0].status, 0);
  EXPECT_TRUE(ParsePluginCatalog(R"({"data":[{"id":"4","file_size":"1","is_show":"0"},
      {"id":"5","file_size":"2","is_show":"0"}]})", &plugins));
  EXPECT_EQ(plugins.size(), 3u);
  EXPECT_TRUE(ParsePluginCatalog(R"({"data":"none"})", &plugins));
  EXPECT_FALSE(ParsePluginCatalog(R"({"data":[{"id":"6","file_size":"1","is_show":"0"},{"id":"7"}]})", &plugins));
  EXPECT_EQ(plugins.size(), 4u);  // the one before the bad element (no file_size) stays
  EXPECT_FALSE(ParsePluginCatalog("{", &plugins));
}

TEST(ApiReplyParsers, RemindersKeepTheFirstOfARepeatedId) {
  std::map<int, ServerReminder> reminders;
  ParseReminderList(R"({"data":[
      {"id":"1","gameid":"10","serverid":"20","sec":"1700000000","gamename":"G","servername":"S","remarks":"r","type":"t","voice":"1"},
      {"id":"1","gameid":"99","serverid":"99","voice":"0"},
      {"id":"2","gameid":"11","serverid":"21","voice":"0"}]})",
                    &reminders);
  ASSERT_EQ(reminders.size(), 2u);
  EXPECT_EQ(reminders[1].gameId, 10);
  EXPECT_EQ(reminders[1].alarmTime, 1700000000);
  EXPECT_TRUE(reminders[1].voice);
  EXPECT_EQ(reminders[1].gameName, "G");
  EXPECT_FALSE(reminders[2].voice);
}

TEST(ApiReplyParsers, UpdateShortcutIconsLinksAdsAndSchedule) {
  UpdateInfo update;
  update.fileHash = "keep";
  ParseUpdateInfo(R"({"code":1,"data":{"download":"http://x/p.exe","upgrade_type":"2"}})", &update);
  EXPECT_EQ(update.downloadUrl, "http://x/p.exe");
  EXPECT_EQ(update.fileHash, "keep");
  EXPECT_EQ(update.upgradeType, 2);
  UpdateInfo untouched;
  ParseUpdateInfo(R"({"code":0,"data":{"download":"x"}})", &untouched);
  EXPECT_EQ(untouched.downloadUrl, "");

  ShortcutIconInfo icon;
  EXPECT_TRUE(ParseShortcutIcons(R"({"code":1,"data":{"name":"n","image":"i","url":"u"}})", &icon));
  EXPECT_EQ(icon.imageUrl, "i");
  EXPECT_EQ(icon.targetUrl, "u");
  EXPECT_TRUE(ParseShortcutIcons(R"({"code":1})", &icon));
  EXPECT_FALSE(ParseShortcutIcons(R"({"code":2})", &icon));

  std::vector<LinkEntry> links;
  EXPECT_FALSE(ParseLinkEntries("broken", &links));
  EXPECT_TRUE(ParseLinkEntries(R"({"code":1,"data":[{"name":"a","url":"u","text_color":"#fff"}]})", &links));
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].textColor, "#fff");
  EXPECT_TRUE(ParseLinkEntries("broken", &links));  // not JSON: whether the list held entries already
  EXPECT_FALSE(ParseLinkEntries(R"({"code":"1","data":[]})", &links));

  AdRecord ad;
  EXPECT_TRUE(ParseAdNotices(R"({"code":1,"data":{"id":"5","pop_type":"2","pop_close_time":"30","pop_count":"3",
      "title":"T","url":"U","button_text":"B","open_mode":"O","pop_content":"C"}})",
                             &ad));
  EXPECT_EQ(ad.id, 5);
  EXPECT_EQ(ad.closeTime, 30);
  EXPECT_EQ(ad.content, "C");
  EXPECT_FALSE(ParseAdNotices(R"({"code":1,"data":[]})", &ad));

  std::vector<int> schedule;
  EXPECT_TRUE(ParseAdSchedule(R"({"code":1,"data":["10",20,"30x"]})", &schedule));
  EXPECT_EQ(schedule, (std::vector<int>{10, 30}));
  EXPECT_FALSE(ParseAdSchedule(R"({"code":0,"data":["1"]})", &schedule));
}

TEST(ApiReplyParsers, GamePairs) {
  std::vector<GamePair> pairs;
  EXPECT_FALSE(ParseGamePairList("[]", &pairs));
  EXPECT_TRUE(ParseGamePairList(R"([{"game_id":"1","server_id":"2"}])", &pairs));
  EXPECT_TRUE(ParseGamePairList("[]", &pairs));  // earlier contents count
  EXPECT_TRUE(ParseGamePairList(R"({"game_id":"9"})", &pairs));
  EXPECT_EQ(pairs.size(), 1u);

  GamePair pair;
  EXPECT_TRUE(ParseGamePair(R"({"gameid":"12","serverid":34})", &pair));
  EXPECT_EQ(pair.gameId, 12);
  EXPECT_EQ(pair.serverId, 34);
  EXPECT_FALSE(ParseGamePair("[1]", &pair));
  EXPECT_FALSE(ParseGamePair(R"({"gameid":{}})", &pair));
}

TEST(ApiReplyParsers, NestingBeyondTheReadersLimitFailsEveryParser) {
  for (const std::string& text : {DeeplyNested('[', ']'), DeeplyNested('{', '}')}) {
    ApiReply reply;
    UserInfo user;
    int timeout = 0;
    std::string tip;
    std::vector<GameEntry> games;
    std::vector<ServerEntry> servers;
    std::map<int, ServerReminder> reminders;
    std::vector<PluginInfo> plugins;
    UpdateInfo update;
    ShortcutIconInfo icon;
    std::vector<LinkEntry> links;
    AdRecord ad;
    std::vector<int> schedule;
    std::vector<GamePair> pairs;
    GamePair pair;
    EXPECT_FALSE(ParseApiReply(text, &reply));
    EXPECT_FALSE(ParseUserInfo(text, &user));
    EXPECT_FALSE(ParseGuestLogin(text, &user, &timeout));
    EXPECT_FALSE(ParseBindStatus(text, &user));
    EXPECT_FALSE(ParseGuestTip(text, &tip));
    EXPECT_FALSE(ParseGameList(text, &games));
    EXPECT_FALSE(ParseServerList(text, &servers));
    ParseReminderList(text, &reminders);
    EXPECT_TRUE(reminders.empty());
    EXPECT_FALSE(ParsePluginCatalog(text, &plugins));
    ParseUpdateInfo(text, &update);
    EXPECT_EQ(update.downloadUrl, "");
    EXPECT_FALSE(ParseShortcutIcons(text, &icon));
    EXPECT_FALSE(ParseLinkEntries(text, &links));
    EXPECT_FALSE(ParseAdNotices(text, &ad));
    EXPECT_FALSE(ParseAdSchedule(text, &schedule));
    EXPECT_FALSE(ParseGamePairList(text, &pairs));
    EXPECT_FALSE(ParseGamePair(text, &pair));
  }
}

TEST(JsonFields, DecimalPrefixReadsAsAtoiAndHoldsAtTheBounds) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {{"42", 42},         {"  -7x", -7},        {"+3", 3},  {"abc", 0}, {"", 0},
                        {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"-2147483648", INT_MIN},
                        {"-99999999999", INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(json_fields::DecimalPrefix(c.text), c.expected) << c.text;
  EXPECT_EQ(json_fields::DecimalPrefix64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(json_fields::DecimalPrefix64("99999999999999999999"), INT64_MAX);
}
