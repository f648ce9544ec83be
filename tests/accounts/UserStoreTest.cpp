// user.xml: round trips, the old clear-text form, sealed secrets, the save places and a
// save that fails before the replace.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <ctime>
#include <string>

#include "accounts/PendingPassword.h"
#include "accounts/UserStore.h"
#include "shared/FileContents.h"
#include "shared/Base64.h"
#include "shared/SystemHelpers.h"
#include "shared/TextCipher.h"
#include "shared/TextHelpers.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;

namespace {

struct StoreFolders {
  TempFolder user;
  TempFolder program;
  UserStorePlaces Places() const { return {user.Path(), program.Path(), nullptr}; }
};

UserInfo Account(int64_t id, const char* nickname, const char* hash) {
  UserInfo u;
  u.userId = id;
  u.nickname = nickname;
  u.hash = hash;
  return u;
}

std::string FileText(const std::wstring& path) {
  std::string text;
  ReadWholeFile(path, 1 << 20, &text);
  return text;
}

// The Base64 value of a record written the old way (secrets in the clear).
std::string OldSavedRecord(int64_t id, const wchar_t* name, const wchar_t* password, const wchar_t* hash) {
  SavedAccount a{};
  a.userId = id;
  a.autoLogin = 1;
  a.lastUsed = 1;
  SetFieldText(a.name, name);
  SetFieldText(a.password, password);
  a.passwordLength = 6;
  SetFieldText(a.loginHash, hash);
  a.kind = 7;  // anything but 1 reads as 0
  return Base64EncodeString(std::string_view(reinterpret_cast<const char*>(&a), sizeof a));
}

std::string OldGuestRecord(int64_t id, int64_t saveTime, const wchar_t* token) {
  GuestAccount g{};
  g.marker = 1;
  g.userId = id;
  g.saveTime = saveTime;
  g.timeout = 90;
  SetFieldText(g.token, token);
  return Base64EncodeString(std::string_view(reinterpret_cast<const char*>(&g), sizeof g));
}

// A user for whom the data protection API cannot protect a new key.
class RefusingKeyProtector : public KeyProtector {
 public:
  std::string Protect(std::string_view) const override { return {}; }
  std::optional<std::string> Unprotect(std::string_view protectedKey) const override {
    return SystemKeyProtector().Unprotect(protectedKey);
  }
};

}  // namespace

TEST(UserStore, RoundTripSealsSecretsAndStripsTokens) {
  StoreFolders folders;
  {
    UserStore store(folders.Places());
    UserInfo user = Account(1001, "\xE7\x8E\xA9\xE5\xAE\xB6", "HASH-SECRET-1");  // a Chinese nickname
    user.remember = 1;
    ThePendingPassword().enciphered = L"A87BF2F4A18B152A";
    ThePendingPassword().length = 3;
    store.SaveCurrent(user);
    UserInfo guest = Account(2002, "guest", "GUEST-HASH");
    guest.token = "GUEST-TOKEN-SECRET";
    store.AddGuest(guest, 120);
    store.GameUrls().push_back(L"http://127.0.0.1/game?gameid=3&zftoken=TOKEN-IN-URL#top");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.FilePath(), folders.user.File(L"user.xml"));
  }
  ThePendingPassword().Clear();

  const std::string file = FileText(folders.user.File(L"user.xml"));
  EXPECT_EQ(file.find("TOKEN-IN-URL"), std::string::npos);
  for (const char* secret : {"HASH-SECRET-1", "GUEST-TOKEN-SECRET", "GUEST-HASH"}) {
    // neither as text nor inside a record's UTF-16 fields
    std::wstring wide(secret, secret + std::strlen(secret));
    std::string asUtf16(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    EXPECT_EQ(file.find(secret), std::string::npos) << secret;
    size_t at = 0;
    while ((at = file.find("value=\"", at)) != std::string::npos) {
      at += 7;
      const std::string decoded = Base64DecodeString(file.substr(at, file.find('"', at) - at));
      EXPECT_EQ(decoded.find(asUtf16), std::string::npos) << secret;
    }
  }

  UserStore back(folders.Places());
  back.Load();
  ASSERT_EQ(back.SavedAccounts().size(), 1u);
  const SavedAccount& saved = back.SavedAccounts()[0].record;
  EXPECT_EQ(saved.userId, 1001);
  EXPECT_EQ(saved.lastUsed, 1);
  EXPECT_EQ(FieldText(saved.name), L"\x73A9\x5BB6");
  EXPECT_EQ(back.SavedAccounts()[0].password, L"A87BF2F4A18B152A");
  EXPECT_EQ(saved.passwordLength, 3);
  EXPECT_EQ(FieldText(saved.loginHash), L"HASH-SECRET-1");
  ASSERT_EQ(back.GetGuests().size(), 1u);
  EXPECT_EQ(FieldText(back.GetGuests()[0].token), L"GUEST-TOKEN-SECRET");
  EXPECT_EQ(back.GetGuests()[0].timeout, 120);
  ASSERT_EQ(back.GameUrls().size(), 1u);
  EXPECT_EQ(back.GameUrls()[0], L"http://127.0.0.1/game?gameid=3#top");
}

TEST(UserStore, ReadsTheOldFormAndSealsItOnTheNextSave) {
  StoreFolders folders;
  const std::string old = "<LOGINCONFIG>"
                          "<login value=\"" + OldSavedRecord(7, L"nick", L"ABCDEF", L"OLDHASH") + "\"/>"
                          "<login value=\"!!not base64!!=x\"/>"
                          "<tmplogin value=\"" + OldGuestRecord(70, 1000, L"TOKEN-A") + "\"/>"
                          "<tmplogin value=\"" + OldGuestRecord(71, 2000, L"TOKEN-B") + "\"/>"
                          "<gameurl value=\"http://127.0.0.1/a\"/>"
                          "</LOGINCONFIG>";
  folders.user.Write(L"user.xml", old);
  UserStore store(folders.Places());
  store.Load();
  ASSERT_EQ(store.SavedAccounts().size(), 1u);  // the broken value is skipped
  EXPECT_EQ(store.SavedAccounts()[0].password, L"ABCDEF");
  EXPECT_EQ(store.SavedAccounts()[0].record.kind, 0);
  EXPECT_TRUE(store.HasAutoLoginAccount());
  ASSERT_EQ(store.GetGuests().size(), 2u);  // in file order
  EXPECT_EQ(store.GetGuests()[0].userId, 70);
  EXPECT_EQ(store.GetGuests()[1].userId, 71);
  ASSERT_TRUE(store.Save());
  const std::string sealed = FileText(folders.user.File(L"user.xml"));
  EXPECT_EQ(sealed.find(OldSavedRecord(7, L"nick", L"ABCDEF", L"OLDHASH")), std::string::npos);

  UserStore again(folders.Places());
  again.Load();
  EXPECT_EQ(FieldText(again.SavedAccounts()[0].record.loginHash), L"OLDHASH");
  EXPECT_EQ(FieldText(again.GetGuests()[1].token), L"TOKEN-B");
}

TEST(UserStore, RememberedPasswordsOfEveryLengthComeBackWhole) {
  // From 24 bytes on, the enciphered form is longer than the record's 49-character field.
  for (size_t bytes : {0u, 7u, 23u, 24u, 31u, 32u, 64u}) {
    StoreFolders folders;
    const std::string plain(bytes, 'p');
    const std::wstring enciphered = DesEncryptToHex(plain.c_str());
    {
      UserStore store(folders.Places());
      UserInfo user = Account(77, "long", "H77");
      user.remember = 1;
      ThePendingPassword().enciphered = enciphered;
      ThePendingPassword().length = static_cast<int>(bytes);
      ASSERT_TRUE(store.SaveCurrent(user)) << bytes;
      ThePendingPassword().Clear();
    }
    const std::string file = FileText(folders.user.File(L"user.xml"));
    EXPECT_EQ(file.find(WideToAnsi(enciphered)), std::string::npos) << bytes;  // never in the clear

    UserStore back(folders.Places());
    back.Load();
    ASSERT_EQ(back.SavedAccounts().size(), 1u) << bytes;
    EXPECT_EQ(back.SavedAccounts()[0].password, enciphered) << bytes;
    EXPECT_EQ(back.SavedAccounts()[0].record.passwordLength, static_cast<int>(bytes));
    EXPECT_EQ(FieldText(back.SavedAccounts()[0].record.loginHash), L"H77");
  }
}

TEST(UserStore, AccountAndGuestUpdates) {
  StoreFolders folders;
  UserStore store(folders.Places());
  ThePendingPassword().enciphered = L"PW";
  ThePendingPassword().length = 2;
  UserInfo first = Account(1, "one", "h1");
  first.autoLogin = 1;
  store.SaveCurrent(first);
  UserInfo second = Account(2, "two", "h2");  // neither remember nor auto-login
  store.SaveCurrent(second);
  ThePendingPassword().Clear();
  ASSERT_EQ(store.SavedAccounts().size(), 2u);
  EXPECT_EQ(store.SavedAccounts()[0].record.lastUsed, 0);
  EXPECT_EQ(store.SavedAccounts()[0].password, L"PW");
  EXPECT_EQ(store.SavedAccounts()[1].record.lastUsed, 1);
  EXPECT_EQ(store.SavedAccounts()[1].password, L"");
  EXPECT_EQ(store.SavedAccounts()[1].record.passwordLength, 0);
  EXPECT_FALSE(store.HasAutoLoginAccount());
  store.DeleteAccount(2);
  ASSERT_EQ(store.SavedAccounts().size(), 1u);

  UserInfo guest = Account(9, "g", "gh");
  store.AddGuest(guest, 60);
  const int64_t firstSave = store.GetGuests()[0].saveTime;
  EXPECT_NEAR(static_cast<double>(firstSave), static_cast<double>(std::time(nullptr)), 5.0);
  ::Sleep(1100);
  guest.token = "new";
  store.AddGuest(guest, 61);
  ASSERT_EQ(store.GetGuests().size(), 1u);
  EXPECT_EQ(store.GetGuests()[0].saveTime, firstSave);  // the 30 days count from the first save
  EXPECT_EQ(store.GetGuests()[0].timeout, 61);
  store.RemoveGuest(9);
  EXPECT_TRUE(store.GetGuests().empty());
}

TEST(UserStore, FileBesideTheProgramIsReadWithNameConversionAndMovesToTheUserFolder) {
  StoreFolders folders;
  // Old files beside the program held the UTF-8 bytes of the name in its code units.
  const std::string utf8Name = "\xE7\x8E\xA9";
  std::wstring bytesAsUnits;
  for (unsigned char c : utf8Name) bytesAsUnits.push_back(c);
  std::wstring ansiForm(bytesAsUnits.size(), L'\0');
  // The text that gives those bytes through the ANSI code page.
  const int n = ::MultiByteToWideChar(CP_ACP, 0, utf8Name.data(), static_cast<int>(utf8Name.size()), ansiForm.data(),
                                      static_cast<int>(ansiForm.size()));
  ansiForm.resize(n > 0 ? n : 0);
  folders.program.Write(L"user.xml", "<LOGINCONFIG><login value=\"" +
                                         OldSavedRecord(5, ansiForm.c_str(), L"", L"") + "\"/></LOGINCONFIG>");
  ::RemoveDirectoryW(folders.user.Path().c_str());  // no per-user folder yet

  UserStore store(folders.Places());
  store.Load();
  EXPECT_EQ(store.FilePath(), folders.program.File(L"user.xml"));
  ASSERT_EQ(store.SavedAccounts().size(), 1u);
  EXPECT_EQ(FieldText(store.SavedAccounts()[0].record.name), L"\x73A9");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(store.FilePath(), folders.user.File(L"user.xml"));  // the folder test created it
}

TEST(UserStore, FailedSaveLeavesTheOldFileWhole) {
  StoreFolders folders;
  {
    UserStore store(folders.Places());
    store.SaveCurrent(Account(3, "three", "h3"));
  }
  const std::string before = FileText(folders.user.File(L"user.xml"));
  ASSERT_FALSE(before.empty());
  // Something in the way of the temporary file: the save fails before any replace.
  ASSERT_TRUE(::CreateDirectoryW(folders.user.File(L"user.xml.new").c_str(), nullptr));
  {
    UserStore store(folders.Places());
    store.Load();
    store.SaveCurrent(Account(4, "four", "h4"));
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.SavedAccounts().size(), 2u);  // the lists stay in memory
  }
  EXPECT_EQ(FileText(folders.user.File(L"user.xml")), before);
  ::RemoveDirectoryW(folders.user.File(L"user.xml.new").c_str());
}

TEST(UserStore, ASaveThatCannotSealFailsEveryChangeAndKeepsTheOldFile) {
  StoreFolders folders;
  {
    UserStore store(folders.Places());
    ASSERT_TRUE(store.SaveCurrent(Account(3, "three", "h3")));
  }
  const std::string before = FileText(folders.user.File(L"user.xml"));
  RefusingKeyProtector refusing;
  {
    UserStore store(folders.Places(), refusing);
    store.Load();
    ASSERT_EQ(store.SavedAccounts().size(), 1u);  // the file's key still opens
    EXPECT_FALSE(store.SaveCurrent(Account(4, "four", "h4")));
    EXPECT_FALSE(store.AddGuest(Account(5, "guest", "h5"), 60));
    EXPECT_FALSE(store.RemoveGuest(5));
    EXPECT_FALSE(store.DeleteAccount(4));
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.GetGuests().empty());
  }
  EXPECT_EQ(FileText(folders.user.File(L"user.xml")), before);
}
