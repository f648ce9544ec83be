// Which pages count as the client's own when they ask window.external for private values.
#include <gtest/gtest.h>

#include "shared/PageTrust.h"
#include "shared/TextHelpers.h"

namespace ludorax {
namespace {

TEST(PageTrustTest, PortalDomainAndOwnResourcePagesOnly) {
  const std::wstring domain = L".ludorax.example";
  const std::wstring res = L"C:\\Program Files\\Ludorax\\res\\";
  struct Case {
    const wchar_t* url;
    bool trusted;
  } cases[] = {
      {L"http://www.ludorax.example/home", true},
      {L"HTTPS://WWW.Ludorax.Example:8443/a?b#c", true},
      {L"http://ludorax.example/", true},
      {L"http://evilludorax.example/", false},
      {L"http://www.ludorax.example.evil.net/", false},
      {L"http://www.ludorax.example@evil.net/", false},
      {L"http://evil.net/?u=www.ludorax.example", false},
      {L"ftp://www.ludorax.example/", false},
      {L"javascript:alert(1)", false},
      {L"about:blank", false},
      {L"", false},
      {L"file:///C:/Program%20Files/Ludorax/res/html/login.htm", true},
      {L"file:///c:/program files/ludorax/res/html/pop.html", true},
      {L"file:///C:/Program%20Files/Ludorax/res/html/../../evil.html", false},
      {L"file:///C:/Program%20Files/Ludorax/resources/x.html", false},
      {L"file:///C:/Users/me/Downloads/x.html", false},
      {L"file://server/share/res/x.html", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTrustedPageUrl(c.url, domain, res), c.trusted) << WideToUtf8(c.url);
  }
  // The domain as deployments write it, with its leading dot, or without.
  EXPECT_TRUE(IsUrlOnDomain(L"http://www.portal.com/", L".portal.com"));
  EXPECT_TRUE(IsUrlOnDomain(L"http://www.portal.com/", L"portal.com"));
  EXPECT_FALSE(IsUrlOnDomain(L"http://www.portal.com/", L"."));
  // A bare host works as the domain too (the shipped default is the local test server).
  EXPECT_TRUE(IsTrustedPageUrl(L"http://127.0.0.1:8088/portal/home", L"127.0.0.1", res));
  EXPECT_FALSE(IsTrustedPageUrl(L"http://127.0.0.10/", L"127.0.0.1", res));
  EXPECT_FALSE(IsTrustedPageUrl(L"http://www.ludorax.example/", L"", res));
}

}  // namespace
}  // namespace ludorax
