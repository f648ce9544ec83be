#include "shared/InternetHelpers.h"

namespace ludorax {

bool CrackUrl(const std::wstring& url, CrackedUrl& out) {
  if (url.empty()) return false;
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof(parts);
  // Non-zero lengths with null buffers: WinINet points into the URL, so no part is cut.
  parts.dwSchemeLength = 1;
  parts.dwHostNameLength = 1;
  parts.dwUrlPathLength = 1;
  parts.dwExtraInfoLength = 1;
  if (!::InternetCrackUrlW(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return false;
  auto part = [](const wchar_t* p, DWORD n) { return p ? std::wstring(p, n) : std::wstring(); };
  out.scheme = parts.nScheme;
  out.schemeName = part(parts.lpszScheme, parts.dwSchemeLength);
  out.host = part(parts.lpszHostName, parts.dwHostNameLength);
  out.port = parts.nPort;
  out.path = part(parts.lpszUrlPath, parts.dwUrlPathLength);
  out.extra = part(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  return true;
}

void SetInternetTimeouts(HINTERNET handle, const HttpTimeouts& timeouts) {
  DWORD connect = timeouts.connectMs, send = timeouts.sendMs, receive = timeouts.receiveMs;
  ::InternetSetOptionW(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof(connect));
  ::InternetSetOptionW(handle, INTERNET_OPTION_SEND_TIMEOUT, &send, sizeof(send));
  ::InternetSetOptionW(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &receive, sizeof(receive));
}

bool QueryHttpNumber(HINTERNET request, DWORD what, DWORD& value) {
  DWORD size = sizeof(value);
  return ::HttpQueryInfoW(request, what | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr) != FALSE;
}

std::wstring QueryHttpText(HINTERNET request, DWORD what) {
  std::wstring text(128, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (::HttpQueryInfoW(request, what, text.data(), &bytes, nullptr)) {
      text.resize(bytes / sizeof(wchar_t));
      return text;
    }
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    text.assign(bytes / sizeof(wchar_t) + 1, L'\0');  // the size the header needs
  }
  return {};
}

}  // namespace ludorax
