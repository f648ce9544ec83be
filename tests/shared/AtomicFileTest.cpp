// A save replaces the file whole or not at all.
#include <gtest/gtest.h>
#include <windows.h>

#include "shared/AtomicFile.h"

using namespace ludorax;

namespace {

std::wstring TempPath(const wchar_t* name) {
  wchar_t dir[MAX_PATH];
  ::GetTempPathW(MAX_PATH, dir);
  return std::wstring(dir) + name;
}

}  // namespace

TEST(AtomicFile, ReplacesAndReadsBack) {
  const std::wstring path = TempPath(L"ludorax_atomic_a.xml");
  ::DeleteFileW(path.c_str());
  ASSERT_TRUE(WriteFileReplacing(path, "first"));
  ASSERT_TRUE(WriteFileReplacing(path, std::string("sec\0ond", 7)));
  std::string back;
  ASSERT_TRUE(ReadWholeFile(path, &back));
  EXPECT_EQ(back, std::string("sec\0ond", 7));
  EXPECT_FALSE(ReadWholeFile(TempPath(L"ludorax_no_such_file.xml"), &back));
  ::DeleteFileW(path.c_str());
}

TEST(AtomicFile, SaveStoppedBeforeTheReplaceLeavesTheOldFileWhole) {
  const std::wstring path = TempPath(L"ludorax_atomic_b.xml");
  ASSERT_TRUE(WriteFileReplacing(path, "old content"));
  EXPECT_FALSE(WriteFileReplacing(path, "new", [] { return false; }));
  std::string back;
  ASSERT_TRUE(ReadWholeFile(path, &back));
  EXPECT_EQ(back, "old content");
  EXPECT_EQ(::GetFileAttributesW((path + L".saving").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(WriteFileReplacing(TempPath(L"no_such_folder\\x.xml"), "x"));
  ::DeleteFileW(path.c_str());
}
