// The URL value type: eight wide parts, parsed, rebuilt and resolved.
#pragma once

#include <string>
#include <string_view>

namespace ludorax {

class CUrlParts {
 public:
  // The eight parts, without their separators. A default or failed parse leaves all
  // eight empty.
  std::wstring scheme;
  std::wstring user;
  std::wstring password;
  std::wstring host;
  std::wstring port;
  std::wstring path;
  std::wstring query;
  std::wstring fragment;

  CUrlParts() = default;
  explicit CUrlParts(std::wstring_view text) { Parse(text); }

  // Whole-text match of the pattern
  //   ^(?=[^&])(?:([^:\/?#]+):)?(?:\/\/(?:([^\/\:@?#]*)(?:\:([^\/@?#]*))?@)?
  //   ([^\/\:?#]*)(?:\:([^\/?#]+))?)?([^?#]*)(?:\?([^#]*))?(?:#(.*))?
  // with the eight groups as the parts (an absent group gives an empty part). Written
  // by hand, in linear time and without recursion, because std::regex overflows the
  // stack on long page-controlled URLs. An empty text, a text beginning with "&" and
  // a fragment holding a line terminator ("." does not match one) do not match: then
  // every part is emptied and false returned.
  bool Parse(std::wstring_view text);

  // [user[:password]@]host[:port]; the user part appears when user or password is set.
  std::wstring GetAuthority() const;
  // scheme ":" when set; "//" and the authority when it is not empty or the scheme is
  // "file" (any case); the path; "?" query and "#" fragment when not empty.
  std::wstring ToString() const;
  // The path up to and including its last "/", or "/" when it has none.
  std::wstring GetBaseDir() const;
  std::wstring GetScheme() const { return scheme; }
  // Resolves `relative` against this URL as the base. Dot segments are kept.
  std::wstring Resolve(std::wstring_view relative) const;

  void Clear();
  bool operator==(const CUrlParts&) const = default;
};

}  // namespace ludorax
