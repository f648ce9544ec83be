// The rules of the settings page and its buttons that need no window: how a setting's
// sprite shows its value, which tab class and panel a tab number selects, which hotkey
// names the page may check, which program name "runupdate" may start, and how the file
// manager is asked to open a folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ludorax {

// The sprite position that shows a setting's value, by its key name; none when the
// element keeps the position it has. Loaded values move only the sprites that are on;
// defaults set check boxes and radio buttons either way (speed choices are not reset).
std::optional<std::wstring> SettingSpritePosition(std::wstring_view keyName, std::wstring_view value, bool defaults);
// Whether the speed limit's text is hidden when the setting is shown with that value.
bool HidesSpeedText(int key, std::wstring_view keyName, std::wstring_view value);

// "#tabs"' class for the tab's text, and the panel a tab text shows.
std::wstring SettingsTabsClass(std::wstring_view tab);
int SettingsPanelFor(std::wstring_view tab);

// The four hotkey settings' names; GetKeyIndex would read any other name as key 0.
bool IsHotKeySettingName(std::wstring_view keyName);

// A name of a file right in the program's folder: not empty, no folder part, drive, stream
// or parent step, no wildcard, no control character.
bool IsPlainFileName(std::wstring_view name);

// The command line that opens a folder in the file manager: the file manager's full path
// and the folder, each as one quoted argument; empty when the folder could not be one
// argument (a quote, a line break).
std::wstring FolderOpenCommandLine(std::wstring_view fileManager, std::wstring_view folder);

}  // namespace ludorax
