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
