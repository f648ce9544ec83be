// CUrlParts: parsing against the URL pattern itself, rebuilding and resolving.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <regex>

#include "shared/UrlParts.h"

using namespace ludorax;

namespace {

// The pattern the parser stands for. std::regex is fine here on short texts; the
// parser exists because it is not on long ones.
const std::wregex& UrlPattern() {
  static const std::wregex pattern(
      L"^(?=[^&])(?:([^:\\/?#]+):)?(?:\\/\\/(?:([^\\/\\:@?#]*)(?:\\:([^\\/@?#]*))?@)?([^\\/\\:?#]*)"
      L"(?:\\:([^\\/?#]+))?)?([^?#]*)(?:\\?([^#]*))?(?:#(.*))?",
      std::regex::ECMAScript);
  return pattern;
}

// What the pattern says: matched, and the eight groups.
bool PatternParse(const std::wstring& text, CUrlParts* parts) {
  std::wsmatch m;
  if (!std::regex_match(text, m, UrlPattern())) return false;
  std::wstring* fields[] = {&parts->scheme, &parts->user, &parts->password, &parts->host,
                            &parts->port,   &parts->path, &parts->query,    &parts->fragment};
  for (int i = 0; i < 8; ++i) *fields[i] = m[i + 1].matched ? m[i + 1].str() : std::wstring();
  return true;
}

std::string Show(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
  }
  return out;
}

void ExpectSameAsPattern(const std::wstring& text) {
  CUrlParts expected;
  const bool matched = PatternParse(text, &expected);
  CUrlParts parsed;
  ASSERT_EQ(parsed.Parse(text), matched) << Show(text);
  EXPECT_EQ(parsed, expected) << Show(text);
}

}  // namespace

TEST(UrlParts, ParsesIntoTheEightParts) {
  struct Case {
    const wchar_t* text;
    std::array<const wchar_t*, 8> parts;  // scheme, user, password, host, port, path, query, fragment
  } cases[] = {
      {L"http://u:p@www.ludorax.com:8080/a/b.html?x=1&y=2#top",
       {L"http", L"u", L"p", L"www.ludorax.com", L"8080", L"/a/b.html", L"x=1&y=2", L"top"}},
      {L"https://host", {L"https", L"", L"", L"host", L"", L"", L"", L""}},
      {L"file:///C:/games/index.html", {L"file", L"", L"", L"", L"", L"/C:/games/index.html", L"", L""}},
      {L"//cdn.host/img.png", {L"", L"", L"", L"cdn.host", L"", L"/img.png", L"", L""}},
      {L"img/a.png?v=2", {L"", L"", L"", L"", L"", L"img/a.png", L"v=2", L""}},
      {L"http://u@h/p", {L"http", L"u", L"", L"h", L"", L"/p", L"", L""}},
      {L"http://u:p:q@h", {L"http", L"u", L"p:q", L"h", L"", L"", L"", L""}},
      {L"http://h:/p", {L"http", L"", L"", L"h", L"", L":/p", L"", L""}},  // empty port stays in the path
      {L"mailto:a@b", {L"mailto", L"", L"", L"", L"", L"a@b", L"", L""}},
      {L"C:\\Games\\a.exe", {L"C", L"", L"", L"", L"", L"\\Games\\a.exe", L"", L""}},
      {L"?q#f", {L"", L"", L"", L"", L"", L"", L"q", L"f"}},
      {L"#", {L"", L"", L"", L"", L"", L"", L"", L""}},
  };
  for (const Case& c : cases) {
    CUrlParts expected;
    std::wstring* fields[] = {&expected.scheme, &expected.user, &expected.password, &expected.host,
                              &expected.port,   &expected.path, &expected.query,    &expected.fragment};
    for (int i = 0; i < 8; ++i) *fields[i] = c.parts[i];
    EXPECT_EQ(CUrlParts(c.text), expected) << Show(c.text);
    ExpectSameAsPattern(c.text);
  }
}

TEST(UrlParts, TextsThatDoNotMatchEmptyEveryPart) {
  for (const wchar_t* text : {L"", L"&a=b", L"http://h/p#frag\nment", L"#a\rb", L"#\u2028"}) {
    CUrlParts parts(L"http://old/value?x#y");
    EXPECT_FALSE(parts.Parse(text)) << Show(text);
    EXPECT_EQ(parts, CUrlParts()) << Show(text);
    ExpectSameAsPattern(text);
  }
  // Line terminators before the fragment are part of the path or query.
  ExpectSameAsPattern(L"a\nb?c\rd");
}

// Every text over the characters that steer the pattern, as far as length 6, plus
// longer random ones: the parser and the pattern agree on all of them.
TEST(UrlParts, AgreesWithThePatternOnGeneratedTexts) {
  const std::wstring alphabet = L":/?#@&a\n";
  std::wstring text;
  std::function<void(int)> every = [&](int left) {
    ExpectSameAsPattern(text);
    if (left == 0 || HasFailure()) return;
    for (wchar_t c : alphabet) {
      text.push_back(c);
      every(left - 1);
      text.pop_back();
    }
  };
  every(5);
  std::mt19937 random(20261217);
  const std::wstring wider = alphabet + L"b.=%\\ \r\u4E2D";
  for (int i = 0; i < 3000 && !HasFailure(); ++i) {
    text.clear();
    const int length = 6 + static_cast<int>(random() % 20);
    for (int k = 0; k < length; ++k) text.push_back(wider[random() % wider.size()]);
    ExpectSameAsPattern(text);
  }
}

TEST(UrlParts, LongUrlsParseWithoutRecursion) {
  std::wstring url = L"http://host/";
  url.append(100000 - url.size() - 20, L'a');
  url += L"?q=1&r=2#fragment-end";
  CUrlParts parts;
  ASSERT_TRUE(parts.Parse(url));
  EXPECT_EQ(parts.host, L"host");
  EXPECT_EQ(parts.path.size(), url.size() - 11 - 21);
  EXPECT_EQ(parts.fragment, L"fragment-end");
  EXPECT_EQ(parts.ToString(), url);

  const std::wstring colons(100000, L':');  // every group tried at every step
  EXPECT_TRUE(parts.Parse(colons));
  EXPECT_EQ(parts.path, colons);
}

TEST(UrlParts, AuthorityAndToString) {
  struct Case {
    const wchar_t* text;
    const wchar_t* authority;
    const wchar_t* rebuilt;
  } cases[] = {
      {L"http://u:p@h:81/x?q#f", L"u:p@h:81", L"http://u:p@h:81/x?q#f"},
      {L"http://u@h", L"u@h", L"http://u@h"},
      {L"http://:p@h", L":p@h", L"http://:p@h"},
      {L"http://@h", L"h", L"http://h"},
      {L"file:///C:/a.html", L"", L"file:///C:/a.html"},  // keeps "//" for file
      {L"FILE:///x", L"", L"FILE:///x"},
      {L"about:blank", L"", L"about:blank"},
      {L"http:///p", L"", L"http:/p"},  // no authority, no "//"
      {L"/p?#", L"", L"/p"},  // empty query and fragment drop their marks
      {L"/p?q=#", L"", L"/p?q="},
  };
  for (const Case& c : cases) {
    const CUrlParts parts(c.text);
    EXPECT_EQ(parts.GetAuthority(), c.authority) << Show(c.text);
    EXPECT_EQ(parts.ToString(), c.rebuilt) << Show(c.text);
  }
}

TEST(UrlParts, BaseDirAndScheme) {
  EXPECT_EQ(CUrlParts(L"http://h/p/q.html").GetBaseDir(), L"/p/");
  EXPECT_EQ(CUrlParts(L"http://h/p/").GetBaseDir(), L"/p/");
  EXPECT_EQ(CUrlParts(L"http://h").GetBaseDir(), L"/");
  EXPECT_EQ(CUrlParts(L"page.html").GetBaseDir(), L"/");
  EXPECT_EQ(CUrlParts(L"HTTPS://h").GetScheme(), L"HTTPS");
}

TEST(UrlParts, Resolve) {
  const CUrlParts base(L"http://u:pw@www.ludorax.com:8080/p/q.html?x=1#top");
  struct Case {
    const wchar_t* relative;
    const wchar_t* resolved;
  } cases[] = {
      {L"img/a.png", L"http://u:pw@www.ludorax.com:8080/p/img/a.png"},
      {L"/root.css?v=3", L"http://u:pw@www.ludorax.com:8080/root.css?v=3"},
      {L"//cdn.host/x.js", L"http://cdn.host/x.js"},
      {L"https://other/y", L"https://other/y"},
      {L"HTTPS://other/y?z#w", L"HTTPS://other/y?z#w"},  // returned as given
      {L"../up.html", L"http://u:pw@www.ludorax.com:8080/p/../up.html"},  // dot segments kept
      {L"?y=2", L"http://u:pw@www.ludorax.com:8080/p/?y=2"},
      {L"#frag", L"http://u:pw@www.ludorax.com:8080/p/#frag"},
      {L"", L"http://u:pw@www.ludorax.com:8080/p/"},
  };
  for (const Case& c : cases) EXPECT_EQ(base.Resolve(c.relative), c.resolved) << Show(c.relative);

  // Against a file URL with an empty host the two slashes survive.
  EXPECT_EQ(CUrlParts(L"file:///C:/res/html/main.html").Resolve(L"img/b.png"), L"file:///C:/res/html/img/b.png");
}
