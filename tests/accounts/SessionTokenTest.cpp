#include <gtest/gtest.h>

#include "accounts/SessionToken.h"

using namespace ludorax;

TEST(SessionToken, AppendStripAndDomain) {
  EXPECT_EQ(AppendSessionToken(L"http://p.com/a", L"T"), L"http://p.com/a?zftoken=T");
  EXPECT_EQ(AppendSessionToken(L"http://p.com/a?x=1#f", L"T"), L"http://p.com/a?x=1&zftoken=T#f");

  struct StripCase {
    const wchar_t* url;
    const wchar_t* stripped;
  };
  const StripCase strips[] = {
      {L"http://p.com/a?zftoken=T", L"http://p.com/a"},
      {L"http://p.com/a?x=1&zftoken=T&y=2#f", L"http://p.com/a?x=1&y=2#f"},
      {L"http://p.com/a?ZFTOKEN=T", L"http://p.com/a"},
      {L"http://p.com/a?zftokenx=1", L"http://p.com/a?zftokenx=1"},
      {L"http://p.com/a", L"http://p.com/a"},
  };
  for (const StripCase& c : strips) EXPECT_EQ(StripSessionToken(c.url), c.stripped) << c.url;

  struct DomainCase {
    const wchar_t* url;
    bool on;
  };
  const DomainCase domains[] = {
      {L"http://portal.com/x", true},       {L"https://www.Portal.com:8080/x", true},
      {L"http://evilportal.com/x", false},  {L"http://portal.com.evil.net/x", false},
      {L"file:///C:/portal.com", false},    {L"http://user@evil.net/?portal.com", false},
  };
  for (const DomainCase& c : domains) EXPECT_EQ(IsUrlOnDomain(c.url, L"portal.com"), c.on) << c.url;
  EXPECT_FALSE(IsUrlOnDomain(L"http://portal.com/", L""));
}
