// The page-command vocabulary as data: which command an event name selects (the rows are
// tested in order and the first match wins), which commands only the portal's own pages
// may give, and how the commands' texts are read. No window is needed for any of it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "shell/PageCommandConstants.h"

namespace ludorax {

class CConfigXml;

// In the order the names are tested; kNone for a name that selects nothing.
enum class PageCommandId : int {
  kNone = 0,
  kBlank,
  kAdBlank,
  kPopup,
  kTop,
  kWeb,
  kToolbar,
  kMain,
  kLogSuccess,
  kTitleChange,
  kTitleIconChange,
  kDocumentComplete,
  kWindowClose,
  kGoGame,
  kSetGameId,
  kNewWindow,
  kPlugin,
  kSetCredit,
  kShowLogin,
  kShowLogout,
  kCommandStateChange,
  kShowGuestBind,
  kBind,
  kModifyPassword,
};

// The first row whose name the event name equals (exact) or holds anywhere (contains).
PageCommandId MatchPageCommand(std::wstring_view eventName);

// Commands that change the account, open a modal browser at a URL the page gives or steer
// the home tab: only the portal's own pages may give them. "_plugin" is not one: it comes
// from the game pages that wait for a plug-in, and names no more than a plug-in of the
// portal's catalogue, whose installer runs only when its digest matches.
bool NeedsPortalPage(PageCommandId command);

// Whether the command's value may be opened: a command that opens its value in a tab or a
// browser takes web addresses only ("_main" also takes none, which only selects the home tab).
bool AcceptsPageUrl(PageCommandId command, const std::wstring& value);

// Browser ids of the portal's own views: the home view, the home tab and the pop-up browsers
// (game host tabs are the ids between).
bool IsPortalViewBrowserId(int browserId);

// A binding pop-up's size, read with "%d,%d" after the first ":" of the name; a number that
// is not given is 1. Nothing when the name has no ":".
struct PopupSize {
  int width;
  int height;
};
std::optional<PopupSize> ReadBindPopupSize(std::wstring_view eventName);

// A "%d,%d" value; numbers that do not read stay 0.
struct NumberPair {
  int first = 0;
  int second = 0;
};
NumberPair ReadNumberPair(const std::wstring& value);

// The display of the first three children of the toolbar for a layout; nothing for a layout
// that changes nothing.
using ToolbarGroupDisplays = std::array<const wchar_t*, kToolbarGroupCount>;
std::optional<ToolbarGroupDisplays> ToolbarDisplays(int layout);

// "_gogame" opens a game tab, reused by game identity; a URL without a game id has none to
// match, so it opens as a web page (a game-id-less identity would match the home tab).
int GoGameTabKind(const std::wstring& url);

// The decoded login text of a partner sign-in: the value in the ANSI code page, Base64.
// Empty when the value is empty or does not decode.
std::string DecodePartnerSignIn(const std::wstring& value);

// Where a partner sign-in pop-up goes once its page shows that the sign-in is done (the
// page's URL holds the text of configuration URL 117 or 118): URL 119 filled with `now`.
// Nothing otherwise, and nothing for a mark the configuration leaves empty.
std::optional<std::wstring> AfterPartnerSignInUrl(const CConfigXml& config, const std::wstring& pageUrl, int now);

}  // namespace ludorax
