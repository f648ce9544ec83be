// A save replaces the file whole or not at all.
#include <gtest/gtest.h>
#include <windows.h>

#include "shared/FileContents.h"

using namespace ludorax;

namespace {

std::wstring TempPath(const wchar_t* name) {
  wchar_t dir[MAX_PATH];
  ::GetTempPathW(MAX_PATH, dir);
  return std::wstring(dir) + name;
}

}  // namespace

TEST(FileContents, ReplacesAndReadsBack) {
  const std::wstring path = TempPath(L"ludorax_contents_a.xml");
  ::DeleteFileW(path.c_str());
  ASSERT_TRUE(ReplaceWholeFile(path, "first"));
  ASSERT_TRUE(ReplaceWholeFile(path, std::string("sec\0ond", 7)));
  std::string back;
  ASSERT_TRUE(ReadWholeFile(path, 1 << 20, &back));
  EXPECT_EQ(back, std::string("sec\0ond", 7));
  EXPECT_FALSE(ReadWholeFile(TempPath(L"ludorax_no_such_file.xml"), 1 << 20, &back));
  ::DeleteFileW(path.c_str());
}

TEST(FileContents, SaveStoppedBeforeTheReplaceLeavesTheOldFileWhole) {
  const std::wstring path = TempPath(L"ludorax_contents_b.xml");
  ASSERT_TRUE(ReplaceWholeFile(path, "old content"));
  EXPECT_FALSE(ReplaceWholeFile(path, "new", [] { return false; }));
  std::string back;
  ASSERT_TRUE(ReadWholeFile(path, 1 << 20, &back));
  EXPECT_EQ(back, "old content");
  EXPECT_EQ(::GetFileAttributesW((path + L".new").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(ReplaceWholeFile(TempPath(L"no_such_folder\\x.xml"), "x"));
  ::DeleteFileW(path.c_str());
}

TEST(FileContents, EditThroughCopyReplacesOnlyAfterTheWholeEdit) {
  const std::wstring path = TempPath(L"ludorax_contents_c.ini");
  ::DeleteFileW(path.c_str());
  auto writeEntry = [](const wchar_t* name, const wchar_t* value) {
    return [=](const std::wstring& copy) {
      return ::WritePrivateProfileStringW(L"AppInfo", name, value, copy.c_str()) != FALSE;
    };
  };
  // A missing file: the edit makes it.
  ASSERT_TRUE(EditThroughCopy(path, writeEntry(L"VerExt", L"55")));
  // The copy starts as the file, so what the edit does not touch stays.
  ASSERT_TRUE(EditThroughCopy(path, writeEntry(L"CrashCount", L"2")));
  // An edit that stops half way (a crash, played here) leaves the file as it was.
  EXPECT_FALSE(EditThroughCopy(path, [&](const std::wstring& copy) {
    writeEntry(L"CrashCount", L"3")(copy);
    return false;
  }));
  EXPECT_EQ(::GetPrivateProfileIntW(L"AppInfo", L"VerExt", 0, path.c_str()), 55u);
  EXPECT_EQ(::GetPrivateProfileIntW(L"AppInfo", L"CrashCount", 0, path.c_str()), 2u);
  EXPECT_EQ(::GetFileAttributesW((path + L".new").c_str()), INVALID_FILE_ATTRIBUTES);
  // An edit that leaves no file changes nothing.
  const std::wstring none = TempPath(L"ludorax_contents_none.ini");
  EXPECT_TRUE(EditThroughCopy(none, [](const std::wstring&) { return true; }));
  EXPECT_EQ(::GetFileAttributesW(none.c_str()), INVALID_FILE_ATTRIBUTES);
  ::DeleteFileW(path.c_str());
}
