#include "shell/ReminderPage.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "accounts/ReminderRequests.h"
#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/TextHelpers.h"
#include "shell/AlarmSound.h"
#include "shell/BasePopDialog.h"
#include "shell/MainWindow.h"
#include "shell/PageDom.h"
#include "shell/PopupWindowConstants.h"
#include "shell/SciterEngine.h"

namespace ludorax {

namespace {

// The reminder page.
constexpr char kGameListSelector[] = "#gamename ul";
constexpr char kServerBoxSelector[] = "#severname";
constexpr char kServerListSelector[] = "#severname ul";
constexpr char kListTag[] = "ul";
constexpr char kItemTag[] = "li";
constexpr wchar_t kServerListClass[] = L"game-specific";
constexpr char kGameItemFormat[] = "<a href=\"#\" onclick=\"click_name(%d)\">%s</a>";
constexpr char kServerItemFormat[] = "<a href=\"#\" onclick=\"click_server(%d)\" >%s</a>";
constexpr char kCurrentGame[] = "#curgamename";
constexpr char kCurrentServer[] = "#curservername";
constexpr char kCurrentDays[] = "#curday";
constexpr char kDayBoxFormat[] = "#curday%d";
constexpr char kCurrentHour[] = "#curhour";
constexpr char kCurrentMinute[] = "#curmin";
constexpr char kRemarks[] = "#curremark";
constexpr char kSound[] = "#clocksound";
constexpr char kError[] = "#errormsg";
constexpr char kNoReminders[] = "#noclock";
constexpr char kEditor[] = "#editclock";
constexpr char kReminderList[] = "#haveclock";
constexpr char kRows[] = "#clockexist";
constexpr char kReminderIdAttribute[] = "cid";
constexpr char kBackground[] = "background";
// The check boxes' sprite: the settings page's, shown checked at this position.
constexpr wchar_t kSpriteOn[] = L"-14px 0";
constexpr wchar_t kRowBackgroundBefore[] = L"url(";
constexpr wchar_t kRowBackgroundAfter[] = L") no-repeat 0 25px";
// Children of a listed row.
constexpr UINT kRowTitle = 0;
constexpr UINT kRowDays = 1;
constexpr UINT kRowRemarks = 3;

// The toast page.
constexpr char kToastRemarks[] = "#remark";
constexpr char kToastGame[] = "#gamename";
constexpr char kToastServer[] = "#servername";
constexpr wchar_t kQuote[] = L"\"";

UserSession& Session() { return UserStore::Instance().Session(); }

std::wstring ConfigText(int id) { return CConfigXml::GetInstance().GetString(id); }
std::wstring ConfigNumber(int id, int value) {
  return CConfigXml::GetInstance().FormatString(id, {value}).value_or(std::wstring());
}
std::wstring DayLabel(int box) { return ConfigText(kStringDayLabelBase + box); }

std::string DayBoxSelector(int box) {
  char selector[32];
  std::snprintf(selector, sizeof(selector), kDayBoxFormat, box);
  return selector;
}

// An item of a list: the format with the id and the name, which is shown as text.
std::string ItemHtml(const char* format, int id, const std::string& nameUtf8) {
  const std::string name = EscapeHtmlText(nameUtf8);
  const int length = std::snprintf(nullptr, 0, format, id, name.c_str());
  if (length <= 0) return {};
  std::string html(static_cast<size_t>(length), '\0');
  std::snprintf(html.data(), html.size() + 1, format, id, name.c_str());
  return html;
}

bool AppendItem(ElementHandle list, const std::string& html) {
  return SetElementHtml(AppendNewElement(kItemTag, list), html);
}

// The user's reminders by id: through the main window, whose list they also renew.
void LoadReminders(std::map<int, ServerReminder>* reminders) {
  if (window* main = window::Main()) {
    main->LoadReminders(reminders);
    return;
  }
  reminders->clear();
  if (Session().IsLoggedIn()) FetchReminderList(Session(), reminders);
}

}  // namespace

int ReminderPage::GetOpenServer(HWND page) {
  edited_ = ServerReminder();
  edited_.type = std::string(1, static_cast<char>('0' + kReminderOneTimeBox));
  editedId_ = 0;
  time_ = DefaultEditorTime(SystemClock().ToLocal(SystemClock().Now()));
  SetPageText(page, kCurrentDays, DayLabel(kReminderOneTimeBox));
  ShowEditorTime(page);
  SetPageText(page, kCurrentGame, Utf8ToWide(edited_.gameName));
  SetPageText(page, kCurrentServer, Utf8ToWide(edited_.serverName));
  if (games_.empty() && FetchOpeningGames(Session(), &games_)) {
    ElementHandle list = FindPageElement(page, kGameListSelector);
    for (const GameEntry& game : games_) AppendItem(list, ItemHtml(kGameItemFormat, game.id, game.name));
  }
  return 0;
}

int ReminderPage::SelectGame(HWND page, int gameId) {
  if (ElementHandle old = FindPageElement(page, kServerListSelector)) SciterEngine().SciterDeleteElement(old);
  ElementHandle list = AppendNewElement(kListTag, FindPageElement(page, kServerBoxSelector));
  SetElementAttribute(list, "class", kServerListClass);
  for (GameEntry& game : games_) {
    if (game.id != gameId) continue;
    if (game.servers.empty()) FetchOpeningServers(Session(), gameId, &game.servers);
    for (const ServerEntry& server : game.servers) {
      AppendItem(list, ItemHtml(kServerItemFormat, server.serverId, server.serverName));
    }
    edited_.gameId = game.id;
    edited_.gameName = game.name;
    // The server belonged to the game chosen before.
    edited_.serverId = 0;
    edited_.serverName.clear();
    SetPageText(page, kCurrentGame, Utf8ToWide(game.name));
    SetPageText(page, kCurrentServer, ConfigText(kStringServerChoice));
    break;
  }
  return 0;
}

int ReminderPage::SelectServer(HWND page, int serverId) {
  const GameEntry* game = ChosenGame();
  if (!game) return 0;
  for (const ServerEntry& server : game->servers) {
    if (server.serverId != serverId) continue;
    edited_.serverId = server.serverId;
    edited_.serverName = server.serverName;
    SetPageText(page, kCurrentServer, Utf8ToWide(server.serverName));
    break;
  }
  return 0;
}

int ReminderPage::SelectDay(HWND page) {
  std::array<bool, kReminderDayBoxCount> checked{};
  for (int box = 0; box < kReminderDayBoxCount; ++box) {
    checked[box] = GetPageAttribute(page, DayBoxSelector(box).c_str(), kSettingCheckAttribute) == kSettingOn;
  }
  edited_.type = TypeFromBoxes(checked);
  return 0;
}

int ReminderPage::SelectHour(int hour) {
  if (hour >= 0 && hour < kHoursPerDay) time_.hour = hour;
  return 0;
}

int ReminderPage::SelectMinute(int minute) {
  if (minute >= 0 && minute < kMinutesPerHour) time_.minute = minute;
  return 0;
}

int ReminderPage::Save(HWND page) {
  edited_.remarks = WideToUtf8(GetPageValue(page, kRemarks));
  edited_.alarmTime = AlarmSecondsOf(time_);
  edited_.voice = _wtoi(GetPageAttribute(page, kSound, kSettingCheckAttribute).c_str()) != 0;
  ApiReply reply;
  SaveReminder(Session(), edited_, editedId_, &reply);
  if (reply.code == kApiCodeSuccess) {
    List(page);
    SetPageStyle(page, kError, kStyleDisplay, kDisplayNone);
  } else {
    SetPageText(page, kError, Utf8ToWide(reply.msg));
    SetPageStyle(page, kError, kStyleDisplay, kDisplayBlock);
  }
  return 0;
}

int ReminderPage::List(HWND page) {
  LoadReminders(&reminders_);
  RenderList(page);
  return 0;
}

int ReminderPage::Delete(HWND page, int reminderId) {
  if (DeleteReminder(Session(), reminderId)) List(page);
  return 0;
}

int ReminderPage::Edit(HWND page, int reminderId) {
  const auto found = reminders_.find(reminderId);
  if (found == reminders_.end()) return 0;  // not one of the listed reminders
  editedId_ = reminderId;
  edited_ = found->second;
  time_ = EditorTimeOf(edited_, SystemClock());
  std::wstring days;
  for (int box = 0; box < kReminderDayBoxCount; ++box) {
    const std::string selector = DayBoxSelector(box);
    const bool inType = ReminderTypeHasBox(edited_.type, box);
    SetPageStyle(page, selector.c_str(), kSpritePropertyName, inType ? kSpriteOn : kSpriteCheckOff);
    SetPageAttribute(page, selector.c_str(), kSettingCheckAttribute, inType ? kSettingOn : L"");
    if (inType) days += DayLabel(box) + kReminderTypeSeparator;
  }
  SetPageText(page, kCurrentDays, days);
  ShowEditorTime(page);
  SetPageText(page, kCurrentGame, Utf8ToWide(edited_.gameName));
  SetPageText(page, kCurrentServer, Utf8ToWide(edited_.serverName));
  SetPageValue(page, kRemarks, Utf8ToWide(edited_.remarks));
  SetPageAttribute(page, kSound, kSettingCheckAttribute, std::to_wstring(edited_.voice ? 1 : 0));
  SetPageStyle(page, kSound, kSpritePropertyName, edited_.voice ? kSpriteOn : kSpriteCheckOff);
  return 0;
}

const GameEntry* ReminderPage::ChosenGame() const {
  for (const GameEntry& game : games_) {
    if (game.id == edited_.gameId) return &game;
  }
  return nullptr;
}

void ReminderPage::ShowEditorTime(HWND page) const {
  SetPageText(page, kCurrentHour, ConfigNumber(kStringHourFormat, time_.hour));
  SetPageText(page, kCurrentMinute, ConfigNumber(kStringMinuteFormat, time_.minute));
}

void ReminderPage::RenderList(HWND page) const {
  if (reminders_.empty()) {
    SetPageStyle(page, kNoReminders, kStyleDisplay, kDisplayBlock);
    SetPageStyle(page, kEditor, kStyleDisplay, kDisplayNone);
    SetPageStyle(page, kReminderList, kStyleDisplay, kDisplayNone);
    return;
  }
  SetPageStyle(page, kNoReminders, kStyleDisplay, kDisplayNone);
  SetPageStyle(page, kEditor, kStyleDisplay, kDisplayNone);
  SetPageStyle(page, kReminderList, kStyleDisplay, kDisplayBlock);
  ElementHandle rows = FindPageElement(page, kRows);
  HeldElement templateRow;
  if (SciterEngine().SciterCloneElement(NthChildElement(rows, 0), templateRow.Put()) != ENGINE_OK ||
      !templateRow.Get()) {
    return;
  }
  SetElementHtml(rows, std::string());
  const CConfigXml& config = CConfigXml::GetInstance();
  for (const auto& [id, reminder] : reminders_) {
    ElementHandle row = AppendCopy(templateRow.Get(), rows);
    if (!row) continue;
    SetElementAttribute(row, kReminderIdAttribute, std::to_wstring(id));
    const std::wstring icon = config.FormatUrl(kUrlReminderGameIcon, {reminder.gameId}).value_or(std::wstring());
    SetElementStyle(row, kBackground, kRowBackgroundBefore + icon + kRowBackgroundAfter);
    SetElementText(NthChildElement(row, kRowTitle),
                   Utf8ToWide(reminder.gameName + reminder.serverName) + L" " +
                       ReminderTimeText(reminder, SystemClock()));
    SetElementText(NthChildElement(row, kRowDays), DayLabelsText(reminder.type, DayLabel));
    SetElementText(NthChildElement(NthChildElement(row, kRowRemarks), 0), Utf8ToWide(reminder.remarks));
  }
}

void ReminderPage::ShowAlarm(BasePopDialog& toast, const ServerReminder& reminder) {
  HWND page = toast.Handle();
  const std::wstring remarks = Utf8ToWide(reminder.remarks);
  SetPageText(page, kToastRemarks, remarks.empty() ? std::wstring() : kQuote + remarks + kQuote);
  SetPageText(page, kToastGame, Utf8ToWide(reminder.gameName));
  SetPageText(page, kToastServer, Utf8ToWide(reminder.serverName));
  if (toast.GetPopupType() == kPopupAlarmToast && reminder.voice) PlayAlarmSound();
}

}  // namespace ludorax
