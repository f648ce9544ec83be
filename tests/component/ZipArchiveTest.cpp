// Zip archives through CZlib, with archives written here by minizip's zip API: unpacking
// everything and one entry, entries that would leave their folder, damaged and oversized
// entries, packing a file with its date, and names and paths outside the ANSI code page.
#include <gtest/gtest.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>
// After the two above, which bring what it needs.
#include <minizip/iowin32.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ChineseCodePage.h"
#include "component/DownloadFiles.h"
#include "component/Zlib.h"
#include "shared/FileContents.h"
#include "shared/Holders.h"
#include "shared/SystemHelpers.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

struct Entry {
  std::string name;  // bytes as stored
  std::string data;
  int method = Z_DEFLATED;
};

zlib_filefunc64_def WideFunctions() {
  zlib_filefunc64_def functions{};
  fill_win32_filefunc64W(&functions);
  return functions;
}

// An archive of the entries, in their order.
bool WriteArchive(const std::wstring& path, const std::vector<Entry>& entries) {
  zlib_filefunc64_def functions = WideFunctions();
  zipFile zip = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
  if (!zip) return false;
  bool ok = true;
  for (const Entry& entry : entries) {
    zip_fileinfo info{};
    ok = ok && zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, entry.method,
                                   Z_DEFAULT_COMPRESSION) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::string Read(const std::wstring& path) {
  std::string bytes;
  return ReadWholeFile(path, 64u << 20, &bytes) ? bytes : std::string("<missing>");
}

// Every file and folder below the folder, as paths relative to it.
std::set<std::wstring> Tree(const std::wstring& folder, const std::wstring& prefix = L"") {
  std::set<std::wstring> found;
  WIN32_FIND_DATAW data;
  const UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &data));
  if (!find) return found;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    found.insert(prefix + name);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      const std::set<std::wstring> below = Tree(folder + L"\\" + name, prefix + name + L"\\");
      found.insert(below.begin(), below.end());
    }
  } while (::FindNextFileW(find.Get(), &data));
  return found;
}

// Patches the little-endian u32 at the offset from the first header of the signature.
void Patch(std::string& archive, uint32_t signature, size_t offset, uint32_t value) {
  const std::string mark(reinterpret_cast<const char*>(&signature), 4);
  const size_t at = archive.find(mark);
  ASSERT_NE(at, std::string::npos);
  std::memcpy(&archive[at + offset], &value, 4);
}
constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;

class ZipArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    VelPtr<IVelPlugin> plugin;
    ASSERT_EQ(CZlib::Create(plugin.Put()), S_OK);
    zlib_ = VelPtr<IZlib>::Attach(static_cast<IZlib*>(plugin.Detach()));
  }
  std::wstring Archive(const std::vector<Entry>& entries, const wchar_t* name = L"a.zip") {
    const std::wstring path = temp_.File(name);
    EXPECT_TRUE(WriteArchive(path, entries));
    return path;
  }

  TempFolder temp_;
  VelPtr<IZlib> zlib_;
};

TEST_F(ZipArchive, UnzipAllMakesEachEntryBelowTheFolder) {
  const std::wstring archive =
      Archive({{"docs/a.txt", "alpha"}, {"empty/", ""}, {"docs/deeper/b.txt", "beta", 0}, {"zero.txt", ""}});
  // Neither the destination nor its parent exists yet.
  const std::wstring destination = temp_.File(L"out\\dest");
  ASSERT_EQ(zlib_->UnzipAll(archive.c_str(), destination.c_str()), S_OK);
  EXPECT_EQ(Read(destination + L"\\docs\\a.txt"), "alpha");
  EXPECT_EQ(Read(destination + L"\\docs\\deeper\\b.txt"), "beta");
  EXPECT_TRUE(IsFolder(destination + L"\\empty"));
  EXPECT_EQ(Read(destination + L"\\zero.txt"), "");
  EXPECT_EQ(Tree(destination).size(), 6u);
}

TEST_F(ZipArchive, UnzipFileFindsTheEntryByItsNameInAnyCase) {
  const std::wstring archive = Archive({{"b.txt", "other"}, {"docs/a.txt", "alpha"}, {"docs/A.txt", "second"}});
  const std::wstring target = temp_.File(L"got\\a copy.txt");
  ASSERT_EQ(zlib_->UnzipFile(archive.c_str(), L"\\Docs\\A.TXT", target.c_str()), S_OK);
  EXPECT_EQ(Read(target), "alpha");
  EXPECT_EQ(zlib_->UnzipFile(archive.c_str(), L"docs\\b.txt", target.c_str()), E_FAIL);
  EXPECT_EQ(zlib_->UnzipFile(archive.c_str(), nullptr, target.c_str()), E_FAIL);
}

TEST_F(ZipArchive, ArchivesThatCannotBeUnpackedFail) {
  const std::wstring destination = temp_.File(L"dest");
  const std::wstring empty = Archive({}, L"empty.zip");
  EXPECT_EQ(zlib_->UnzipAll(empty.c_str(), destination.c_str()), E_FAIL);
  const std::wstring notZip = temp_.Write(L"text.zip", "no archive here");
  EXPECT_EQ(zlib_->UnzipAll(notZip.c_str(), destination.c_str()), E_FAIL);
  EXPECT_EQ(zlib_->UnzipAll(temp_.File(L"missing.zip").c_str(), destination.c_str()), E_FAIL);
  EXPECT_EQ(zlib_->UnzipAll(nullptr, destination.c_str()), E_FAIL);
  EXPECT_EQ(zlib_->UnzipAll(empty.c_str(), nullptr), E_FAIL);
}

TEST_F(ZipArchive, EntriesThatWouldLeaveTheFolderAreRefusedWithNothingWritten) {
  const std::wstring destination = temp_.File(L"case\\dest");
  ASSERT_TRUE(::CreateDirectoryW(temp_.File(L"case").c_str(), nullptr));
  // "C:x.txt" is relative to the current folder of drive C:.
  wchar_t previous[MAX_PATH];
  ::GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(::SetCurrentDirectoryW(temp_.File(L"case").c_str()));
  const size_t room = MAX_PATH - (destination.size() + 1);
  const struct {
    const char* name;
    std::string entry;
  } cases[] = {
      {"parent", "../x.txt"},
      {"parent inside", "docs/../../x.txt"},
      {"drive-relative", "C:x.txt"},
      {"stream", "a.txt:s"},
      {"rooted", "/x.txt"},
      {"rooted backslash", "\\x.txt"},
      {"target of MAX_PATH characters", std::string(room, 'n')},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring archive = Archive({{c.entry, "escaped"}}, (L"hostile" + std::to_wstring(++n) + L".zip").c_str());
    EXPECT_EQ(zlib_->UnzipAll(archive.c_str(), destination.c_str()), E_FAIL);
    EXPECT_EQ(Tree(temp_.File(L"case")), (std::set<std::wstring>{}));
    EXPECT_FALSE(FileExists(temp_.File(L"x.txt")));
  }
  {
    // A name longer than an entry name may be would come back cut: another file.
    const ChineseThreadLocale chinese;
    std::string name;
    for (int i = 0; i < 131; ++i) name += "\xB0\xA1";  // 262 bytes, 131 characters
    const std::wstring archive = Archive({{name, "cut"}}, L"long name.zip");
    EXPECT_EQ(zlib_->UnzipAll(archive.c_str(), destination.c_str()), E_FAIL);
    EXPECT_EQ(Tree(temp_.File(L"case")), (std::set<std::wstring>{}));
  }
  // One character less fits.
  const std::wstring archive = Archive({{std::string(room - 1, 'n'), "fits"}}, L"fits.zip");
  EXPECT_EQ(zlib_->UnzipAll(archive.c_str(), destination.c_str()), S_OK);
  EXPECT_EQ(Tree(destination).size(), 1u);
  ::SetCurrentDirectoryW(previous);
}

TEST_F(ZipArchive, EntriesThatFailLeaveNoFile) {
  const std::string text(4000, 'z');
  struct Case {
    const char* name;
    uint32_t signature;
    size_t offset;  // of the u32 patched; 0: the first data byte of a deflated entry
    uint32_t value;
  } cases[] = {
      // Sizes of 2 GB in both headers: refused before anything is made.
      {"2 GB", kCentralHeader, 24, 0x80000000u},
      // A deflate block of the reserved type.
      {"damaged data", kLocalHeader, 0, 0},
      // Found only when the whole entry has been read.
      {"wrong check sum", kCentralHeader, 16, 0x12345678u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = Read(Archive({{"e.txt", text}}, L"good.zip"));
    if (c.offset == 0) {
      bytes[30 + 5] = static_cast<char>(0xFF);  // after the 30-byte local header and the name
    } else {
      Patch(bytes, c.signature, c.offset, c.value);
      Patch(bytes, kLocalHeader, c.signature == kCentralHeader && c.offset == 24 ? 22 : 14, c.value);
    }
    const std::wstring archive = temp_.Write(L"bad.zip", bytes);
    const std::wstring destination = temp_.File(L"dest");
    EXPECT_EQ(zlib_->UnzipAll(archive.c_str(), destination.c_str()), E_FAIL);
    EXPECT_FALSE(FileExists(destination + L"\\e.txt"));
    const std::wstring target = temp_.File(L"one.txt");
    EXPECT_EQ(zlib_->UnzipFile(archive.c_str(), L"e.txt", target.c_str()), E_FAIL);
    EXPECT_FALSE(FileExists(target));
  }
}

TEST_F(ZipArchive, ALargeFileIsPackedWithItsDateAndUnpackedWhole) {
  std::string data(5u << 20, '\0');
  uint32_t seed = 12345;
  for (size_t i = 0; i < data.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    data[i] = static_cast<char>(i % 3 ? 'a' + (seed >> 24) % 8 : seed >> 16);
  }
  const std::wstring source = temp_.Write(L"large.bin", data);
  // An odd second: a zip date holds two.
  SYSTEMTIME local{2021, 6, 0, 15, 13, 45, 27, 0};
  SYSTEMTIME utc{};
  FILETIME written{};
  ASSERT_TRUE(::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
  ASSERT_TRUE(::SystemTimeToFileTime(&utc, &written));
  {
    const UniqueFile file(::CreateFileW(source.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file && ::SetFileTime(file.Get(), nullptr, nullptr, &written));
  }
  const std::wstring archive = temp_.File(L"large.zip");
  ASSERT_EQ(zlib_->ZipFile(source.c_str(), archive.c_str()), S_OK);

  zlib_filefunc64_def functions = WideFunctions();
  unzFile unz = unzOpen2_64(archive.c_str(), &functions);
  ASSERT_NE(unz, nullptr);
  ASSERT_EQ(unzGoToFirstFile(unz), UNZ_OK);
  unz_file_info64 info{};
  char name[64] = {};
  ASSERT_EQ(unzGetCurrentFileInfo64(unz, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
  EXPECT_EQ(unzGoToNextFile(unz), UNZ_END_OF_LIST_OF_FILE);
  unzClose(unz);
  EXPECT_STREQ(name, "large.bin");
  EXPECT_EQ(info.compression_method, static_cast<uLong>(Z_DEFLATED));
  EXPECT_LT(info.compressed_size, data.size());
  EXPECT_EQ(info.tmu_date.tm_year, 2021u);
  EXPECT_EQ(info.tmu_date.tm_mon, 5u);
  EXPECT_EQ(info.tmu_date.tm_mday, 15u);
  EXPECT_EQ(info.tmu_date.tm_hour, 13u);
  EXPECT_EQ(info.tmu_date.tm_min, 45u);
  EXPECT_EQ(info.tmu_date.tm_sec, 26u);

  const std::wstring destination = temp_.File(L"dest");
  ASSERT_EQ(zlib_->UnzipAll(archive.c_str(), destination.c_str()), S_OK);
  EXPECT_TRUE(Read(destination + L"\\large.bin") == data);
}

TEST_F(ZipArchive, PackingThatFailsLeavesNoArchive) {
  const std::wstring archive = temp_.Write(L"old.zip", "an older archive");
  const std::wstring empty = temp_.Write(L"empty.txt", "");
  EXPECT_EQ(zlib_->ZipFile(empty.c_str(), archive.c_str()), E_FAIL);
  EXPECT_FALSE(FileExists(archive));
  temp_.Write(L"old.zip", "an older archive");
  EXPECT_EQ(zlib_->ZipFile(temp_.File(L"missing.txt").c_str(), archive.c_str()), E_FAIL);
  EXPECT_FALSE(FileExists(archive));
  // 4 GB and more do not fit the read (a sparse file: nothing is written).
  const std::wstring huge = temp_.File(L"huge.bin");
  {
    const UniqueFile file(::CreateFileW(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    LARGE_INTEGER size;
    size.QuadPart = 4ll << 30;
    ASSERT_TRUE(file && ::SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN) && ::SetEndOfFile(file.Get()));
  }
  EXPECT_EQ(zlib_->ZipFile(huge.c_str(), archive.c_str()), E_FAIL);
  EXPECT_FALSE(FileExists(archive));
  EXPECT_EQ(zlib_->ZipFile(nullptr, archive.c_str()), E_FAIL);
}

TEST_F(ZipArchive, AChineseEntryNameRoundTripsUnderCodePage936) {
  const ChineseThreadLocale chinese;
  const std::wstring source = temp_.Write(L"中文.txt", "zhongwen");
  const std::wstring archive = temp_.File(L"cn.zip");
  ASSERT_EQ(zlib_->ZipFile(source.c_str(), archive.c_str()), S_OK);
  zlib_filefunc64_def functions = WideFunctions();
  unzFile unz = unzOpen2_64(archive.c_str(), &functions);
  ASSERT_NE(unz, nullptr);
  char name[64] = {};
  ASSERT_EQ(unzGoToFirstFile(unz), UNZ_OK);
  ASSERT_EQ(unzGetCurrentFileInfo64(unz, nullptr, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
  unzClose(unz);
  EXPECT_STREQ(name, "\xD6\xD0\xCE\xC4.txt");  // 中文 in GB2312

  const std::wstring destination = temp_.File(L"dest");
  ASSERT_EQ(zlib_->UnzipAll(archive.c_str(), destination.c_str()), S_OK);
  EXPECT_EQ(Read(destination + L"\\中文.txt"), "zhongwen");
  ASSERT_EQ(zlib_->UnzipFile(archive.c_str(), L"中文.TXT", temp_.File(L"one.txt").c_str()), S_OK);
  EXPECT_EQ(Read(temp_.File(L"one.txt")), "zhongwen");
}

TEST_F(ZipArchive, AnArchiveUnderAChinesePathWorksOutsideTheChineseCodePage) {
  ASSERT_NE(::GetACP(), 936u);
  ASSERT_TRUE(::CreateDirectoryW(temp_.File(L"档案").c_str(), nullptr));
  const std::wstring source = temp_.Write(L"plain.txt", "plain");
  const std::wstring archive = temp_.File(L"档案\\归档.zip");
  ASSERT_EQ(zlib_->ZipFile(source.c_str(), archive.c_str()), S_OK);
  EXPECT_TRUE(FileExists(archive));
  const std::wstring destination = temp_.File(L"档案\\解压");
  ASSERT_EQ(zlib_->UnzipAll(archive.c_str(), destination.c_str()), S_OK);
  EXPECT_EQ(Read(destination + L"\\plain.txt"), "plain");
}

}  // namespace
