#include "shell/PageCommandTable.h"

#include <cstdio>
#include <cwchar>
#include <map>

#include "shared/Base64.h"
#include "shared/BrowserConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/HttpRequest.h"
#include "shared/PageTrust.h"
#include "shared/TextHelpers.h"
#include "shell/PageCommandConstants.h"
#include "shell/PageDom.h"
#include "shell/TabRecord.h"

namespace ludorax {

namespace {

enum class NameTest { kExact, kContains };

struct PageCommandRow {
  const wchar_t* name;
  NameTest test;
  PageCommandId command;
};

// Tested top to bottom. The two "contains" rows stand third and fourth: a name that holds
// "_popup" or "_top" anywhere never reaches the exact names below them.
constexpr PageCommandRow kPageCommands[] = {
    {kCommandBlank, NameTest::kExact, PageCommandId::kBlank},
    {kCommandAdBlank, NameTest::kExact, PageCommandId::kAdBlank},
    {kCommandPopup, NameTest::kContains, PageCommandId::kPopup},
    {kCommandTop, NameTest::kContains, PageCommandId::kTop},
    {kCommandWeb, NameTest::kExact, PageCommandId::kWeb},
    {kCommandToolbar, NameTest::kExact, PageCommandId::kToolbar},
    {kCommandMain, NameTest::kExact, PageCommandId::kMain},
    {kCommandLogSuccess, NameTest::kExact, PageCommandId::kLogSuccess},
    {kEventTitleChange, NameTest::kExact, PageCommandId::kTitleChange},
    {kEventTitleIconChange, NameTest::kExact, PageCommandId::kTitleIconChange},
    {kEventDocumentComplete, NameTest::kExact, PageCommandId::kDocumentComplete},
    {kCommandWindowClose, NameTest::kExact, PageCommandId::kWindowClose},
    {kCommandGoGame, NameTest::kExact, PageCommandId::kGoGame},
    {kCommandSetGameId, NameTest::kExact, PageCommandId::kSetGameId},
    {kEventNewWindow, NameTest::kExact, PageCommandId::kNewWindow},
    {kCommandPlugin, NameTest::kExact, PageCommandId::kPlugin},
    {kCommandSetCredit, NameTest::kExact, PageCommandId::kSetCredit},
    {kCommandShowLogin, NameTest::kExact, PageCommandId::kShowLogin},
    {kCommandShowLogout, NameTest::kExact, PageCommandId::kShowLogout},
    {kEventCommandStateChange, NameTest::kExact, PageCommandId::kCommandStateChange},
    {kCommandShowGuestBind, NameTest::kExact, PageCommandId::kShowGuestBind},
    {kCommandBind, NameTest::kExact, PageCommandId::kBind},
    {kCommandModifyPassword, NameTest::kExact, PageCommandId::kModifyPassword},
};

}  // namespace

PageCommandId MatchPageCommand(std::wstring_view eventName) {
  for (const PageCommandRow& row : kPageCommands) {
    const bool matches = row.test == NameTest::kExact ? eventName == row.name
                                                      : eventName.find(row.name) != std::wstring_view::npos;
    if (matches) return row.command;
  }
  return PageCommandId::kNone;
}

bool NeedsPortalPage(PageCommandId command) {
  switch (command) {
    case PageCommandId::kLogSuccess:
    case PageCommandId::kPopup:
    case PageCommandId::kTop:
    case PageCommandId::kShowGuestBind:
    case PageCommandId::kBind:
    case PageCommandId::kModifyPassword:
    case PageCommandId::kMain:
      return true;
    default:
      return false;
  }
}

bool AcceptsPageUrl(PageCommandId command, const std::wstring& value) {
  switch (command) {
    case PageCommandId::kBlank:
    case PageCommandId::kAdBlank:
    case PageCommandId::kPopup:
    case PageCommandId::kTop:
    case PageCommandId::kWeb:
    case PageCommandId::kGoGame:
    case PageCommandId::kNewWindow:
      return IsWebUrl(value);
    case PageCommandId::kMain:
      return value.empty() || IsWebUrl(value);
    default:
      return true;
  }
}

bool IsPortalViewBrowserId(int browserId) {
  return browserId == kHomeViewBrowserId || browserId == kHomeTabBrowserId || browserId >= kPopupBrowserIdBase;
}

std::optional<PopupSize> ReadBindPopupSize(std::wstring_view eventName) {
  const size_t mark = eventName.find(kBindPopupSizeMark);
  if (mark == std::wstring_view::npos) return std::nullopt;
  const std::wstring size(eventName.substr(mark + 1));
  PopupSize read{kBindPopupDefaultSide, kBindPopupDefaultSide};
  std::swscanf(size.c_str(), kNumberPairFormat, &read.width, &read.height);
  return read;
}

NumberPair ReadNumberPair(const std::wstring& value) {
  NumberPair read;
  std::swscanf(value.c_str(), kNumberPairFormat, &read.first, &read.second);
  return read;
}

std::optional<ToolbarGroupDisplays> ToolbarDisplays(int layout) {
  using Displays = ToolbarGroupDisplays;
  switch (layout) {
    case kToolbarLayoutGame:
      return Displays{kDisplayBlock, kDisplayNone, kDisplayNone};
    case kToolbarLayoutWeb:
      return Displays{kDisplayNone, kDisplayBlock, kDisplayBlock};
    case kToolbarLayoutDefault:
      return Displays{kDisplayNone, kDisplayBlock, kDisplayNone};
    default:
      return std::nullopt;
  }
}

int GoGameTabKind(const std::wstring& url) {
  std::map<std::wstring, std::wstring> query;
  ParseUrlQuery(url, query);
  const auto gameId = query.find(L"gameid");
  return gameId != query.end() && _wtoi(gameId->second.c_str()) > 0 ? kTabKindGame : kTabKindWebPage;
}

std::string DecodePartnerSignIn(const std::wstring& value) {
  const std::string ansi = WideToAnsi(value);
  if (ansi.empty()) return {};
  return Base64DecodeString(ansi);
}

std::optional<std::wstring> AfterPartnerSignInUrl(const CConfigXml& config, const std::wstring& pageUrl, int now) {
  for (const int markId : {kUrlPartnerDoneMark1, kUrlPartnerDoneMark2}) {
    // An empty mark would be found in every page.
    const std::wstring mark = config.GetUrl(markId);
    if (!mark.empty() && pageUrl.find(mark) != std::wstring::npos) {
      return config.FormatUrl(kUrlAfterPartnerSignIn, {now});
    }
  }
  return std::nullopt;
}

}  // namespace ludorax
