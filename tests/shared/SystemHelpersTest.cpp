// Program and user folders, the file and folder tests, and the directory chain.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <map>

#include "shared/SystemHelpers.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;

namespace {

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsFolder(const std::wstring& path) {
  const DWORD a = ::GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

TEST(SystemPaths, ModuleAndExecutableFolder) {
  const std::wstring full = GetModulePath(1);
  EXPECT_TRUE(EndsWith(full, L"\\shared_tests.exe")) << full;
  const std::wstring folder = GetModulePath(0);
  EXPECT_EQ(folder + L"\\shared_tests.exe", full);
  EXPECT_EQ(GetExeDir(), folder + L"\\");
  EXPECT_EQ(GetLoadingPageUrl(), L"file://" + folder + L"/res/html/loading.html");
}

TEST(SystemPaths, SpecialFolders) {
  const std::wstring appData = GetSpecialFolderPath(CSIDL_APPDATA);
  ASSERT_FALSE(appData.empty());
  EXPECT_TRUE(IsFolder(appData));
  EXPECT_NE(appData.back(), L'\\');
  EXPECT_EQ(GetSpecialFolderDir(CSIDL_APPDATA), appData + L"\\");
  EXPECT_EQ(GetDesktopPath(), GetSpecialFolderPath(CSIDL_DESKTOP));
  EXPECT_FALSE(GetDesktopPath().empty());
  // A CSIDL the shell does not know: empty, and the folder form stays empty.
  EXPECT_EQ(GetSpecialFolderPath(0x7E), L"");
  EXPECT_EQ(GetSpecialFolderDir(0x7E), L"");
}

TEST(SystemPaths, UserDataPathJoinsWithOneBackslash) {
  const std::wstring root = GetSpecialFolderDir(CSIDL_APPDATA) + L"VxLudorax";
  EXPECT_EQ(GetUserDataPath(), root);
  EXPECT_EQ(GetUserDataPath(L"setup.xml"), root + L"\\setup.xml");
  EXPECT_EQ(GetUserDataPath(L"\\setup.xml"), root + L"\\setup.xml");
  EXPECT_EQ(GetUserDataPath(L"users\\user.xml"), root + L"\\users\\user.xml");
}

TEST(SystemFolders, FileExistsAndWritable) {
  TempFolder temp;
  const std::wstring file = temp.Write(L"a.txt", "x");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(temp.Path()));  // a folder is no file
  EXPECT_FALSE(FileExists(temp.File(L"missing.txt")));
  EXPECT_FALSE(FileExists(L""));

  EXPECT_TRUE(IsFolderWritable(temp.Path()));
  // The probe file is gone again: only a.txt is left.
  WIN32_FIND_DATAW data;
  int files = 0;
  HANDLE find = ::FindFirstFileW((temp.Path() + L"\\*").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  EXPECT_EQ(files, 1);
  EXPECT_FALSE(IsFolderWritable(temp.File(L"missing")));
  EXPECT_FALSE(IsFolderWritable(L""));
}

namespace {

// Answers of a made-up drive; records what was asked.
class FakeProbe : public FolderProbe {
 public:
  bool exists = true, creates = true, queryWorks = true, writable = true;
  UINT driveType = DRIVE_FIXED;
  uint64_t freeBytes = 1ull << 30;
  std::wstring created, rootAsked;

  bool Exists(const std::wstring&) override { return exists; }
  bool CreateOneLevel(const std::wstring& folder) override {
    created = folder;
    return creates;
  }
  UINT DriveType(const std::wstring& root) override {
    rootAsked = root;
    return driveType;
  }
  bool TotalFreeBytes(const std::wstring&, uint64_t* bytes) override {
    *bytes = freeBytes;
    return queryWorks;
  }
  bool Writable(const std::wstring&) override { return writable; }
};

}  // namespace

TEST(SystemFolders, CheckFolderUsableDecisions) {
  struct Case {
    const char* name;
    void (*setUp)(FakeProbe&);
    int result;
  } cases[] = {
      {"usable", [](FakeProbe&) {}, 1},
      {"not writable", [](FakeProbe& p) { p.writable = false; }, 0},
      {"missing, created", [](FakeProbe& p) { p.exists = false; }, 1},
      {"missing, creation fails", [](FakeProbe& p) { p.exists = false, p.creates = false; }, 0},
      {"network drive", [](FakeProbe& p) { p.driveType = DRIVE_REMOTE; }, 0},
      {"removable drive", [](FakeProbe& p) { p.driveType = DRIVE_REMOVABLE; }, 0},
      {"free space unknown", [](FakeProbe& p) { p.queryWorks = false; }, -1},
      {"exactly 1 MiB free", [](FakeProbe& p) { p.freeBytes = 1048576; }, -1},
      {"1 MiB and a byte free", [](FakeProbe& p) { p.freeBytes = 1048577; }, 1},
  };
  for (const Case& c : cases) {
    FakeProbe probe;
    c.setUp(probe);
    EXPECT_EQ(CheckFolderUsable(L"D:\\Data\\Ludorax", probe), c.result) << c.name;
    if (!probe.exists) {
      EXPECT_EQ(probe.created, L"D:\\Data\\Ludorax") << c.name;
    }
    if (!probe.rootAsked.empty()) {
      EXPECT_EQ(probe.rootAsked, L"D:\\") << c.name;
    }
  }
  FakeProbe probe;
  EXPECT_EQ(CheckFolderUsable(L"", probe), 0);
}

TEST(SystemFolders, CheckFolderUsableOnTheRealDisk) {
  TempFolder temp;
  // Wine's C: is a fixed drive with room: a new folder is created (one level) and used.
  const std::wstring folder = temp.File(L"store");
  EXPECT_EQ(CheckFolderUsable(folder), 1);
  EXPECT_TRUE(IsFolder(folder));
  EXPECT_EQ(CheckFolderUsable(temp.File(L"two\\levels")), 0);
}

TEST(SystemFolders, DirectoryChainKeepsTheRoot) {
  struct Case {
    const wchar_t* path;
    std::vector<std::wstring> levels;
  } cases[] = {
      {L"D:/a/b", {L"D:\\a", L"D:\\a\\b"}},
      {L"D:\\a\\\\b\\", {L"D:\\a", L"D:\\a\\b"}},
      {L"\\\\server\\share\\a\\b", {L"\\\\server\\share\\a", L"\\\\server\\share\\a\\b"}},
      {L"//server/share/a", {L"\\\\server\\share\\a"}},
      {L"\\\\server\\share", {}},
      {L"\\\\?\\C:\\a\\b", {L"\\\\?\\C:\\a", L"\\\\?\\C:\\a\\b"}},
      {L"\\\\?\\UNC\\server\\share\\a", {L"\\\\?\\UNC\\server\\share\\a"}},
      {L"\\a\\b", {L"\\a", L"\\a\\b"}},
      {L"rel\\x", {L"rel", L"rel\\x"}},
      {L"D:", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryChainLevels(c.path), c.levels) << testing::PrintToString(c.path);
}

TEST(SystemFolders, CreateDirectoryChainOnDisk) {
  TempFolder temp;
  std::wstring slashed = temp.Path() + L"/x/y/z";
  EXPECT_TRUE(CreateDirectoryChain(slashed));
  EXPECT_TRUE(IsFolder(temp.File(L"x\\y\\z")));
  EXPECT_FALSE(CreateDirectoryChain(slashed));  // exists already
  EXPECT_FALSE(CreateDirectoryChain(L""));
  // Partly there: only the missing levels are made.
  EXPECT_TRUE(CreateDirectoryChain(temp.File(L"x\\y\\w")));
  EXPECT_TRUE(IsFolder(temp.File(L"x\\y\\w")));
  // Below a file: fails.
  temp.Write(L"file", "");
  EXPECT_FALSE(CreateDirectoryChain(temp.File(L"file\\sub")));
}
