#include "shell/DesktopShortcutOffer.h"

#include <windows.h>
#include <urlmon.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "shared/CheckedFormat.h"
#include "shared/Holders.h"
#include "shared/PageTrust.h"
#include "shared/ShortcutHelpers.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

constexpr size_t kMaxLinkNameChars = 100;
constexpr wchar_t kRefusedNameChars[] = L"\\/:*?\"<>|";
constexpr wchar_t kLinkPathFormat[] = L"%ls\\%ls.lnk";
constexpr wchar_t kIconPathFormat[] = L"%ls\\%d.ico";
constexpr wchar_t kLinkArgumentsFormat[] = L"gid=%d&sid=%d&from=%d";
constexpr int kLinkStartSource = 100;  // a start from the game's desktop link
constexpr const wchar_t* kReservedDeviceNames[] = {
    L"con",  L"prn",  L"aux",  L"nul",  L"com1", L"com2", L"com3", L"com4", L"com5", L"com6", L"com7",
    L"com8", L"com9", L"lpt1", L"lpt2", L"lpt3", L"lpt4", L"lpt5", L"lpt6", L"lpt7", L"lpt8", L"lpt9"};

bool IsReservedDeviceName(const std::wstring& name) {
  // "nul.txt" names the device as well.
  const std::wstring stem = ToLowerCopy(name.substr(0, name.find(L'.')));
  return std::find_if(std::begin(kReservedDeviceNames), std::end(kReservedDeviceNames),
                      [&stem](const wchar_t* device) { return stem == device; }) != std::end(kReservedDeviceNames);
}

void TrimDotsAndSpaces(std::wstring& name) {
  const size_t first = name.find_first_not_of(L". ");
  if (first == std::wstring::npos) {
    name.clear();
    return;
  }
  name = name.substr(first, name.find_last_not_of(L". ") - first + 1);
}

// The icon, downloaded; empty when it could not be had.
std::wstring DownloadIcon(const std::wstring& imageUrl, int gameId, const std::wstring& folder) {
  if (!IsWebUrl(imageUrl) || folder.empty()) return std::wstring();
  const auto path = FormatChecked(kIconPathFormat, {folder, gameId});
  if (!path) return std::wstring();
  // This thread is the request worker's: the moniker needs COM for the call.
  ComInit com;
  if (FAILED(::URLDownloadToFileW(nullptr, imageUrl.c_str(), path->c_str(), 0, nullptr)) || !FileExists(*path))
    return std::wstring();
  return *path;
}

}  // namespace

std::wstring ToPlainFileName(const std::wstring& name) {
  std::wstring plain;
  plain.reserve(name.size());
  for (const wchar_t c : name) {
    const bool refused = c < 0x20 || c == 0x7F || std::wcschr(kRefusedNameChars, c) != nullptr;
    plain.push_back(refused ? L'_' : c);
  }
  TrimDotsAndSpaces(plain);
  if (plain.size() > kMaxLinkNameChars) {
    plain.resize(kMaxLinkNameChars);
    TrimDotsAndSpaces(plain);
  }
  if (!plain.empty() && IsReservedDeviceName(plain)) plain.insert(0, 1, L'_');
  return plain;
}

bool CreateOfferedShortcut(const ShortcutIconInfo& offer, int gameId, int serverId, const ShortcutPlaces& places) {
  // Straight from UTF-8: through the ANSI code page a Chinese name would lose its
  // characters on any system whose code page has none.
  const std::wstring name = ToPlainFileName(Utf8ToWide(offer.name));
  if (name.empty() || places.desktop.empty()) return false;
  const auto link = FormatChecked(kLinkPathFormat, {places.desktop, name});
  const auto arguments = FormatChecked(kLinkArgumentsFormat, {gameId, serverId, kLinkStartSource});
  if (!link || !arguments) return false;
  const std::wstring icon = offer.imageUrl.empty() ? std::wstring()
                                                   : DownloadIcon(Utf8ToWide(offer.imageUrl), gameId, places.iconFolder);
  return CreateLinkFile(link->c_str(), places.program.c_str(), arguments->c_str(), icon.empty() ? nullptr : icon.c_str(),
                        places.programFolder.c_str()) == 1;
}

}  // namespace ludorax
