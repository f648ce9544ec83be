// How an icon source becomes a path, an index and a cache key: pure text rules.
#include <gtest/gtest.h>

#include <string>

#include "component/IconKey.h"

using namespace ludorax;

namespace {

struct KeyCase {
  const char* name;
  const wchar_t* source;
  int large;
  bool isFolder;
  const wchar_t* path;
  const wchar_t* key;
};

const KeyCase kKeyCases[] = {
    {"program, default icon printed unsigned", L"D:\\Games\\app.exe", 1, false, L"D:\\Games\\app.exe",
     L"D:\\Games\\app.exe|4294967293|1"},
    {"program with an index", L"D:\\Games\\app.exe,2", 0, false, L"D:\\Games\\app.exe", L"D:\\Games\\app.exe|2|0"},
    {"the last comma splits", L"D:\\a,b\\lib.dll,-101", 1, false, L"D:\\a,b\\lib.dll",
     L"D:\\a,b\\lib.dll|4294967195|1"},
    {"library by its first four characters", L"C:\\x\\ui.DLLX", 0, false, L"C:\\x\\ui.DLLX",
     L"C:\\x\\ui.DLLX|4294967293|0"},
    {"input method", L"C:\\x\\pinyin.ime", 1, false, L"C:\\x\\pinyin.ime", L"C:\\x\\pinyin.ime|4294967293|1"},
    {"icon file has no index", L"C:\\x\\logo.ICO", 1, false, L"C:\\x\\logo.ICO", L"C:\\x\\logo.ICO|1"},
    {"a large text file shares its type's key", L"C:\\docs\\one.txt", 1, false, L"C:\\docs\\one.txt", L".txt"},
    {"a small text file too", L"D:\\other\\two.txt", 0, false, L"D:\\other\\two.txt", L".txt"},
    {"folder", L"C:\\Games", 1, true, L"C:\\Games", L"?dir"},
    {"no extension, no folder", L"C:\\Games\\README", 1, false, L"C:\\Games\\README", L"C:\\Games\\README"},
    {"a dot in a folder name is no extension", L"C:\\v1.2\\tool", 0, false, L"C:\\v1.2\\tool", L"C:\\v1.2\\tool"},
    {"network path keeps its leading pair", L"\\\\server\\share\\\\app.exe", 1, false, L"\\\\server\\share\\app.exe",
     L"\\\\server\\share\\app.exe|4294967293|1"},
    {"runs of backslashes collapse", L"D:\\\\Games\\\\\\app.exe", 1, false, L"D:\\Games\\app.exe",
     L"D:\\Games\\app.exe|4294967293|1"},
    {"runs of slashes collapse, a leading one too", L"//D://Games///a.txt", 1, false, L"/D:/Games/a.txt", L".txt"},
    {"mixed slashes stay", L"D:\\/Games\\a.ico", 0, false, L"D:\\/Games\\a.ico", L"D:\\/Games\\a.ico|0"},
};

TEST(IconKey, SourcesGiveTheirPathAndKey) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    const IconSource parsed = ParseIconSource(c.source);
    EXPECT_EQ(parsed.path, c.path);
    EXPECT_EQ(BuildIconKey(parsed.path, parsed.index, c.large, c.isFolder), c.key);
  }
}

}  // namespace
