// Constants of the HTTP request manager and its synchronous helpers.
#pragma once

#include <windows.h>

namespace ludorax {

// What one queued request does.
enum HttpRequestType : int {
  kHttpGet = 0,          // the query text is appended to the URL
  kHttpPost = 1,         // the query text is the body
  kHttpSetCookie = 2,
  kHttpGetCookie = 3,
  kHttpClearCache = 4,
};

inline constexpr wchar_t kHttpAgent[] = L"Ludorax";
inline constexpr wchar_t kHttpVersion[] = L"HTTP/1.1";
inline constexpr wchar_t kHttpVerbGet[] = L"GET";
inline constexpr wchar_t kHttpVerbPost[] = L"POST";

// Parameter names under which a set-cookie request keeps its cookie.
inline constexpr char kParamCookieName[] = "param_cookiename";
inline constexpr char kParamCookieData[] = "param_cookiedata";
// Parameter that carries the current time, so that no cache answers the request.
inline constexpr char kParamTime[] = "param_r";

// Size of one read of a reply.
inline constexpr DWORD kHttpReadChunk = 1024;

// Time-outs of one request. WinINet's defaults let a silent server hold the worker for
// many minutes.
struct HttpTimeouts {
  DWORD connectMs;
  DWORD sendMs;
  DWORD receiveMs;
};
inline constexpr HttpTimeouts kHttpDefaultTimeouts{15000, 30000, 30000};

}  // namespace ludorax
