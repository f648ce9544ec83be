// The offered game shortcut: the server's name made a plain file name, the link made in an
// injected desktop folder and read back through the shell link object, with the icon when
// its download worked and without it otherwise.
#include <gtest/gtest.h>

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <string>
#include <vector>

#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shell/DesktopShortcutOffer.h"
#include "tests/shared/ShellLinkReader.h"
#include "tests/shared/TempFolder.h"

namespace ludorax {
namespace {

TEST(DesktopShortcutOffer, TheServersNameBecomesAPlainFileName) {
  struct Row {
    std::wstring name;
    std::wstring plain;
  } rows[] = {
      {L"Game 1", L"Game 1"},
      {L"\u6e38\u620f", L"\u6e38\u620f"},
      {L"..\\..\\Startup\\evil", L"_.._Startup_evil"},
      {L"C:\\evil", L"C__evil"},
      {L"a/b", L"a_b"},
      {L"tab\there\r\n", L"tab_here__"},
      {L"what?*<>|\"", L"what______"},
      {L"..", L""},
      {L" . ", L""},
      {L"trailing. . ", L"trailing"},
      {L"CON", L"_CON"},
      {L"nul.txt", L"_nul.txt"},
      {L"com1", L"_com1"},
      {L"console", L"console"},
      {std::wstring(300, L'x'), std::wstring(100, L'x')},
  };
  for (const Row& row : rows) EXPECT_EQ(row.plain, ToPlainFileName(row.name)) << WideToUtf8(row.name);
}

class ShortcutOfferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    places_ = {desktop_.Path(), icons_.Path(), GetModulePath(1), GetModulePath(0)};
  }

  std::vector<std::wstring> LinksOnTheDesktop() const {
    std::vector<std::wstring> links;
    WIN32_FIND_DATAW found{};
    HANDLE find = ::FindFirstFileW(desktop_.File(L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return links;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) links.push_back(found.cFileName);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return links;
  }

  testing::LocalTestServer server_;
  TempFolder desktop_;
  TempFolder icons_;
  ShortcutPlaces places_;
};

TEST_F(ShortcutOfferTest, EachNameGivesOneLinkOnTheDesktopThatStartsTheGame) {
  // Nothing listens there: the download fails.
  const std::string missingImage = "http://127.0.0.1:1/game.ico";
  const std::vector<std::string> names = {"..\\..\\Startup\\game", "C:game", "a/b", "bell\x07name"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::vector<std::wstring> before = LinksOnTheDesktop();
    ASSERT_TRUE(CreateOfferedShortcut({name, missingImage, "http://unused"}, 12, 3, places_));
    const std::vector<std::wstring> after = LinksOnTheDesktop();
    ASSERT_EQ(before.size() + 1, after.size());
    const std::wstring link = desktop_.File((ToPlainFileName(Utf8ToWide(name)) + L".lnk").c_str());
    LinkFields read;
    ASSERT_TRUE(ReadLink(link, &read));
    EXPECT_EQ(L"gid=12&sid=3&from=100", read.arguments);
    EXPECT_EQ(ToLowerCopy(GetModulePath(1)), ToLowerCopy(read.path));
    EXPECT_EQ(ToLowerCopy(GetModulePath(0)), ToLowerCopy(read.workingFolder));
    EXPECT_EQ(L"", read.icon);  // the icon's download failed: the program's own
  }
  EXPECT_FALSE(FileExists(icons_.File(L"12.ico")));
}

TEST_F(ShortcutOfferTest, TheIconIsAWebImageThatDownloaded) {
  testing::CannedReply icon;
  icon.body = std::string("\0\0\1\0", 4) + "icon bytes";
  server_.SetReply("/game.ico", icon);
  ASSERT_TRUE(CreateOfferedShortcut({"With icon", server_.BaseUrl() + "/game.ico", ""}, 12, 3, places_));
  LinkFields read;
  ASSERT_TRUE(ReadLink(desktop_.File(L"With icon.lnk"), &read));
  EXPECT_EQ(ToLowerCopy(icons_.File(L"12.ico")), ToLowerCopy(read.icon));
  EXPECT_EQ(1u, server_.RequestsFor("/game.ico").size());

  // Only a web image is fetched; anything else leaves the program's icon.
  const std::wstring local = icons_.Write(L"local.ico", "x");
  ASSERT_TRUE(CreateOfferedShortcut({"Local icon", WideToUtf8(L"file:///" + local), ""}, 13, 3, places_));
  ASSERT_TRUE(ReadLink(desktop_.File(L"Local icon.lnk"), &read));
  EXPECT_EQ(L"", read.icon);
  EXPECT_FALSE(FileExists(icons_.File(L"13.ico")));

  // A name with nothing left makes no link.
  EXPECT_FALSE(CreateOfferedShortcut({"..", "", ""}, 14, 3, places_));
  EXPECT_EQ(2u, LinksOnTheDesktop().size());
}

}  // namespace
}  // namespace ludorax
