// Skin file names resolve inside the skin folder and nowhere else.
#include <gtest/gtest.h>

#include "installer/SkinFolder.h"

namespace {

using ludorax::installer::SkinFolder;

TEST(SkinFolderTest, TheFolderAlwaysGetsABackslash) {
  SkinFolder folder;
  folder.Set(L"C:\\skin");
  EXPECT_EQ(folder.Get(), L"C:\\skin\\");
  folder.Set(L"C:\\skin\\");
  EXPECT_EQ(folder.Get(), L"C:\\skin\\\\");
}

TEST(SkinFolderTest, NamesThatCouldLeaveTheFolderAreRefused) {
  SkinFolder folder;
  folder.Set(L"C:\\skin");
  struct Case {
    const wchar_t* name;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"main.ini", L"C:\\skin\\main.ini"},
      {L"images\\close.png", L"C:\\skin\\images\\close.png"},
      {L"images/close.png", L"C:\\skin\\images/close.png"},
      {L"..\\secret.ini", L""},
      {L"images\\..\\..\\secret.ini", L""},
      {L"images/../../secret.ini", L""},
      {L"...\\secret.ini", L""},
      {L".. \\secret.ini", L""},
      {L"C:\\Windows\\win.ini", L""},
      {L"C:secret.ini", L""},
      {L"\\\\server\\share\\a.ini", L""},
      {L"\\Windows\\win.ini", L""},
      {L"/etc/passwd", L""},
      {L"main.ini:stream", L""},
      {L"images\\", L""},
      {L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    EXPECT_EQ(folder.FilePath(c.name), c.expected);
  }
}

}  // namespace
