// Names, ids and page texts of the main window's page commands, in one place. The event
// names a browser raises on its own (title, icon, document complete, command state) are
// the browser host's, in shared/BrowserConstants.h.
#pragma once

#include "shell/PopupType.h"  // the pop-up types the page commands reach
#include "shell/TabConstants.h"

namespace ludorax {

// Page-given target names (window.external's invoke_client) the main window knows.
inline constexpr wchar_t kCommandBlank[] = L"_blank";
inline constexpr wchar_t kCommandAdBlank[] = L"_adblank";
inline constexpr wchar_t kCommandPopup[] = L"_popup";  // matched anywhere in the name
inline constexpr wchar_t kCommandTop[] = L"_top";      // matched anywhere in the name
inline constexpr wchar_t kCommandWeb[] = L"_web";
inline constexpr wchar_t kCommandToolbar[] = L"_toolbar";
inline constexpr wchar_t kCommandMain[] = L"_main";
inline constexpr wchar_t kCommandLogSuccess[] = L"_logSuccessNew";
inline constexpr wchar_t kCommandWindowClose[] = L"_windowClose";
inline constexpr wchar_t kCommandGoGame[] = L"_gogame";
inline constexpr wchar_t kCommandSetGameId[] = L"_setgameid";
inline constexpr wchar_t kCommandPlugin[] = L"_plugin";
inline constexpr wchar_t kCommandSetCredit[] = L"_setCredit";
inline constexpr wchar_t kCommandShowLogin[] = L"_showlogin";
inline constexpr wchar_t kCommandShowLogout[] = L"_showlogout";
inline constexpr wchar_t kCommandShowGuestBind[] = L"_showguestbind";
inline constexpr wchar_t kCommandBind[] = L"_bind";
inline constexpr wchar_t kCommandModifyPassword[] = L"_modifyPwd";

// Browser ids: the source of a page command.
inline constexpr int kHomeViewBrowserId = -1;
inline constexpr int kHomeTabBrowserId = 0;
inline constexpr int kPopupBrowserIdBase = 10000;  // + the pop-up type

// "_bind": an unbound account with this bind status sees the bind notice first.
inline constexpr int kBindStatusWithNotice = 1;

// The binding pop-up's size follows the first ":" of its name; a missing number is 1.
inline constexpr wchar_t kBindPopupSizeMark = L':';
inline constexpr int kBindPopupDefaultSide = 1;
// "%d,%d" values: binding size, command state, guest-binding game and server.
inline constexpr wchar_t kNumberPairFormat[] = L"%d,%d";

// Titles that are addresses rather than names, and the only icons a tab takes.
inline constexpr wchar_t kTitleIgnoredHttp[] = L"http://";
inline constexpr wchar_t kTitleIgnoredAbout[] = L"about:";
inline constexpr wchar_t kTabIconMark[] = L"http://";

// The main page: the toolbar's three layout groups, the tab strip and the history buttons.
inline constexpr char kToolbarGroupsSelector[] = "#features";
inline constexpr unsigned kToolbarGroupCount = 3;
inline constexpr char kTabTitleChild[] = " > span";
inline constexpr char kTabIconChild[] = " > i img";
inline constexpr wchar_t kBackEnabledClass[] = L"sound-down";
inline constexpr wchar_t kBackDisabledClass[] = L"back-disabled";
inline constexpr wchar_t kForwardEnabledClass[] = L"sound-up";
inline constexpr wchar_t kForwardDisabledClass[] = L"forward-disabled";

}  // namespace ludorax
