#include "shared/UrlParts.h"

#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

constexpr size_t npos = std::wstring_view::npos;

// First position at or after `from` of any character of `set`, or the text's end.
size_t RunEnd(std::wstring_view text, size_t from, std::wstring_view set) {
  const size_t hit = text.find_first_of(set, from);
  return hit == npos ? text.size() : hit;
}

// ECMAScript's line terminators, which "." does not match.
bool IsLineTerminator(wchar_t c) { return c == L'\n' || c == L'\r' || c == 0x2028 || c == 0x2029; }

}  // namespace

void CUrlParts::Clear() { *this = CUrlParts(); }

// Each optional group of the pattern is greedy, and no later part of the pattern can
// fail once the earlier groups have matched (the path, query and fragment take every
// remaining character, up to the fragment's line-terminator rule, which does not depend
// on the earlier groups): so the first way each group can match is the match, and one
// left-to-right pass gives exactly the pattern's groups.
bool CUrlParts::Parse(std::wstring_view text) {
  Clear();
  // (?=[^&])
  if (text.empty() || text[0] == L'&') return false;
  const size_t n = text.size();
  CUrlParts r;
  size_t pos = 0;

  // (?:([^:\/?#]+):)?
  const size_t schemeEnd = RunEnd(text, 0, L":/?#");
  if (schemeEnd > 0 && schemeEnd < n && text[schemeEnd] == L':') {
    r.scheme = text.substr(0, schemeEnd);
    pos = schemeEnd + 1;
  }

  // (?:\/\/ userinfo? host port?)?
  if (text.substr(pos, 2) == L"//") {
    pos += 2;
    // (?:([^\/\:@?#]*)(?:\:([^\/@?#]*))?@)?
    const size_t userEnd = RunEnd(text, pos, L"/:@?#");
    if (userEnd < n && text[userEnd] == L'@') {
      r.user = text.substr(pos, userEnd - pos);
      pos = userEnd + 1;
    } else if (userEnd < n && text[userEnd] == L':') {
      const size_t passwordEnd = RunEnd(text, userEnd + 1, L"/@?#");
      if (passwordEnd < n && text[passwordEnd] == L'@') {
        r.user = text.substr(pos, userEnd - pos);
        r.password = text.substr(userEnd + 1, passwordEnd - userEnd - 1);
        pos = passwordEnd + 1;
      }
    }
    // ([^\/\:?#]*)
    const size_t hostEnd = RunEnd(text, pos, L"/:?#");
    r.host = text.substr(pos, hostEnd - pos);
    pos = hostEnd;
    // (?:\:([^\/?#]+))?
    if (pos < n && text[pos] == L':') {
      const size_t portEnd = RunEnd(text, pos + 1, L"/?#");
      if (portEnd > pos + 1) {
        r.port = text.substr(pos + 1, portEnd - pos - 1);
        pos = portEnd;
      }
    }
  }

  // ([^?#]*)
  const size_t pathEnd = RunEnd(text, pos, L"?#");
  r.path = text.substr(pos, pathEnd - pos);
  pos = pathEnd;
  // (?:\?([^#]*))?
  if (pos < n && text[pos] == L'?') {
    const size_t queryEnd = RunEnd(text, pos + 1, L"#");
    r.query = text.substr(pos + 1, queryEnd - pos - 1);
    pos = queryEnd;
  }
  // (?:#(.*))?  and the end of the text
  if (pos < n) {  // text[pos] is '#'
    const std::wstring_view rest = text.substr(pos + 1);
    for (const wchar_t c : rest) {
      if (IsLineTerminator(c)) return false;
    }
    r.fragment = rest;
  }
  *this = std::move(r);
  return true;
}

std::wstring CUrlParts::GetAuthority() const {
  std::wstring out;
  if (!user.empty() || !password.empty()) {
    out += user;
    if (!password.empty()) {
      out += L':';
      out += password;
    }
    out += L'@';
  }
  out += host;
  if (!port.empty()) {
    out += L':';
    out += port;
  }
  return out;
}

std::wstring CUrlParts::ToString() const {
  std::wstring out;
  if (!scheme.empty()) {
    out += scheme;
    out += L':';
  }
  const std::wstring authority = GetAuthority();
  if (!authority.empty() || ToLowerCopy(scheme) == L"file") {
    out += L"//";
    out += authority;
  }
  out += path;
  if (!query.empty()) {
    out += L'?';
    out += query;
  }
  if (!fragment.empty()) {
    out += L'#';
    out += fragment;
  }
  return out;
}

std::wstring CUrlParts::GetBaseDir() const {
  const size_t slash = path.rfind(L'/');
  if (slash == std::wstring::npos) return L"/";
  return path.substr(0, slash + 1);
}

std::wstring CUrlParts::Resolve(std::wstring_view relative) const {
  CUrlParts r(relative);
  if (!r.scheme.empty()) return std::wstring(relative);
  r.scheme = scheme;
  if (!r.GetAuthority().empty()) return r.ToString();
  r.user = user;
  r.password = password;
  r.host = host;
  r.port = port;
  if (r.path.empty() || r.path[0] != L'/') r.path = GetBaseDir() + r.path;
  return r.ToString();
}

}  // namespace ludorax
