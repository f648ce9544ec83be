// CVelIni within one process: import of the file, reads, writes through to the file,
// watchers, long texts, and tables that are full, broken or too small.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IniTestSupport.h"
#include "tests/shared/TempFolder.h"
#include "component/IniSharedLayout.h"
#include "component/VelIni.h"
#include "shared/FileContents.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

// Records what watchers heard as "tag:key".
struct Heard {
  std::vector<std::wstring> events;
};

struct Listener {
  Heard* heard;
  const wchar_t* tag;
};

void STDMETHODCALLTYPE Record(void* context, const wchar_t* key) {
  auto* listener = static_cast<Listener*>(context);
  listener->heard->events.push_back(std::wstring(listener->tag) + L":" + key);
}

class VelIniTest : public ::testing::Test {
 protected:
  VelPtr<IVelIni> Open(const std::wstring& iniPath) {
    VelPtr<IVelPlugin> plugin;
    EXPECT_EQ(CVelIni::CreateWithNames(iniPath.c_str(), mapping_.c_str(), mutex_.c_str(), plugin.Put()), S_OK);
    return VelPtr<IVelIni>::Attach(static_cast<IVelIni*>(plugin.Detach()));
  }
  VelPtr<IVelIni> Open() { return Open(iniPath_); }

  std::wstring Value(IVelIni* ini, const wchar_t* key) {
    VelPtr<IVelString> value;
    if (!ini->GetString(key, value.Put())) return L"<missing>";
    return value->GetString();
  }

  // A mapping of our name made before the component opens it, as another process might leave it.
  IniSharedHeader* MakeRawTable(DWORD size) {
    rawMapping_.Reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, mapping_.c_str()));
    EXPECT_TRUE(rawMapping_);
    rawView_.Reset(::MapViewOfFile(rawMapping_.Get(), FILE_MAP_ALL_ACCESS, 0, 0, size));
    EXPECT_TRUE(rawView_);
    return static_cast<IniSharedHeader*>(rawView_.Get());
  }
  IniSharedRecord& RawRecord(uint32_t index) {
    auto* first = static_cast<uint8_t*>(rawView_.Get()) + sizeof(IniSharedHeader);
    return *reinterpret_cast<IniSharedRecord*>(first + size_t{index} * sizeof(IniSharedRecord));
  }
  static void Fill(wchar_t (&field)[kIniTextChars], const wchar_t* text) { wcsncpy(field, text, kIniTextChars); }

  TempFolder folder_;
  std::wstring iniPath_ = folder_.File(L"ludorax_cfg.ini");
  std::wstring suffix_ = UniqueSuffix();
  std::wstring mapping_ = kIniMappingName + suffix_;
  std::wstring mutex_ = kIniMutexName + suffix_;
  UniqueHandle rawMapping_;
  UniqueMappedView rawView_;
};

TEST_F(VelIniTest, TheProcessThatMakesTheTableImportsTheFile) {
  folder_.Write(L"ludorax_cfg.ini",
                "[Options]\r\nLimitSpeed=100\r\nFolder=C:\\games=new\r\nno equals sign\r\n"
                "[Other]\r\nName=Value\r\n");
  VelPtr<IVelIni> ini = Open();
  uint32_t speed = 0;
  EXPECT_TRUE(ini->GetDWORD(L"Options\\LimitSpeed", &speed));
  EXPECT_EQ(speed, 100u);
  EXPECT_EQ(Value(ini.Get(), L"options\\FOLDER"), L"C:\\games=new");
  EXPECT_EQ(Value(ini.Get(), L"Other\\Name"), L"Value");
  EXPECT_EQ(Value(ini.Get(), L"Options\\no equals sign"), L"<missing>");

  // Later openers use the table as they find it; the file is not read again.
  folder_.Write(L"ludorax_cfg.ini", "[Options]\r\nLimitSpeed=5\r\n");
  VelPtr<IVelIni> second = Open();
  EXPECT_TRUE(second->GetDWORD(L"Options\\LimitSpeed", &speed));
  EXPECT_EQ(speed, 100u);
}

TEST_F(VelIniTest, ImportsAFileWithManySections) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "[Section number " + std::to_string(i) + "]\r\nKey=" + std::to_string(i) + "\r\n";
  folder_.Write(L"ludorax_cfg.ini", text);  // the section list alone is far beyond 2600 characters
  VelPtr<IVelIni> ini = Open();
  EXPECT_EQ(Value(ini.Get(), L"Section number 0\\Key"), L"0");
  EXPECT_EQ(Value(ini.Get(), L"Section number 399\\Key"), L"399");
}

TEST_F(VelIniTest, ReadsNumbers) {
  VelPtr<IVelIni> ini = Open();
  struct Case {
    const wchar_t* value;  // nullptr: key missing
    BOOL found;
    uint32_t number;
  } cases[] = {
      {L"100", TRUE, 100},      {L"12abc", TRUE, 12},        {L"abc", TRUE, 0},
      {L"", FALSE, 0},          {L"99999999999", TRUE, 0xFFFFFFFFu}, {nullptr, FALSE, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::wstring key = L"Numbers\\n" + std::to_wstring(n++);
    if (c.value) {
      ASSERT_TRUE(ini->SetString(key.c_str(), c.value, TRUE));
    }
    uint32_t number = 0;
    EXPECT_EQ(ini->GetDWORD(key.c_str(), &number), c.found) << key;
    if (c.found) {
      EXPECT_EQ(number, c.number) << key;
    }
  }
  EXPECT_FALSE(ini->GetDWORD(L"Numbers\\n0", nullptr));
}

TEST_F(VelIniTest, WatchersHearRealChangesInOrder) {
  VelPtr<IVelIni> ini = Open();
  Heard heard;
  Listener blanks{&heard, L"blanks"};
  Listener capitals{&heard, L"capitals"};
  Listener other{&heard, L"other"};
  uint32_t c1 = 0, c2 = 0, c3 = 0;
  ASSERT_TRUE(ini->Watch(L"  Options\\LimitSpeed\t", &Record, &blanks, &c1));
  ASSERT_TRUE(ini->Watch(L"OPTIONS\\LIMITSPEED", &Record, &capitals, &c2));
  ASSERT_TRUE(ini->Watch(L"Options\\Other", &Record, &other, &c3));
  EXPECT_NE(c1, c2);

  EXPECT_TRUE(ini->SetDWORD(L"Options\\LimitSpeed", 100));
  EXPECT_TRUE(ini->SetDWORD(L"Options\\LimitSpeed", 100));           // no change, no notice
  EXPECT_TRUE(ini->SetString(L"Options\\LimitSpeed", L"200", TRUE));  // silent
  EXPECT_EQ(Value(ini.Get(), L"Options\\LimitSpeed"), L"200");
  EXPECT_TRUE(ini->SetString(L"options\\limitspeed", L"300", FALSE));  // the same record, other case
  EXPECT_EQ(heard.events, (std::vector<std::wstring>{L"blanks:Options\\LimitSpeed", L"capitals:Options\\LimitSpeed",
                                                     L"blanks:options\\limitspeed", L"capitals:options\\limitspeed"}));

  heard.events.clear();
  EXPECT_TRUE(ini->Unwatch(c1));
  EXPECT_FALSE(ini->Unwatch(c1));
  EXPECT_TRUE(ini->SetDWORD(L"Options\\LimitSpeed", 400));
  EXPECT_EQ(heard.events, (std::vector<std::wstring>{L"capitals:Options\\LimitSpeed"}));

  uint32_t cookie = 0;
  EXPECT_FALSE(ini->Watch(nullptr, &Record, &blanks, &cookie));
  EXPECT_FALSE(ini->Watch(L"A\\B", nullptr, &blanks, &cookie));
  EXPECT_FALSE(ini->Watch(L"A\\B", &Record, &blanks, nullptr));
}

TEST_F(VelIniTest, AChangeOfLetterCaseIsKept) {
  VelPtr<IVelIni> ini = Open();
  Heard heard;
  Listener listener{&heard, L"mode"};
  uint32_t cookie = 0;
  ASSERT_TRUE(ini->Watch(L"Options\\Mode", &Record, &listener, &cookie));
  ASSERT_TRUE(ini->SetString(L"Options\\Mode", L"fast", FALSE));
  ASSERT_TRUE(ini->SetString(L"Options\\Mode", L"FAST", FALSE));
  EXPECT_EQ(Value(ini.Get(), L"Options\\Mode"), L"FAST");
  EXPECT_EQ(ReadIniValue(iniPath_, L"Options", L"Mode"), L"FAST");
  EXPECT_EQ(heard.events.size(), 2u);
}

// A watcher that reads the settings and unwatches itself while it is told.
struct SelfRemover {
  IVelIni* ini;
  uint32_t cookie;
  std::wstring seen;
};

void STDMETHODCALLTYPE ReadAndLeave(void* context, const wchar_t* key) {
  auto* self = static_cast<SelfRemover*>(context);
  VelPtr<IVelString> value;
  if (self->ini->GetString(key, value.Put())) self->seen = value->GetString();
  self->ini->Unwatch(self->cookie);
}

TEST_F(VelIniTest, AWatcherMayReadAndUnwatchWhileItIsTold) {
  VelPtr<IVelIni> ini = Open();
  SelfRemover remover{ini.Get(), 0, L""};
  Heard heard;
  Listener after{&heard, L"after"};
  uint32_t cookie = 0;
  ASSERT_TRUE(ini->Watch(L"Options\\Folder", &ReadAndLeave, &remover, &remover.cookie));
  ASSERT_TRUE(ini->Watch(L"Options\\Folder", &Record, &after, &cookie));
  ASSERT_TRUE(ini->SetString(L"Options\\Folder", L"D:\\Games", FALSE));
  EXPECT_EQ(remover.seen, L"D:\\Games");
  EXPECT_EQ(heard.events.size(), 1u);
  ASSERT_TRUE(ini->SetString(L"Options\\Folder", L"E:\\Games", FALSE));
  EXPECT_EQ(remover.seen, L"D:\\Games");  // gone
  EXPECT_EQ(heard.events.size(), 2u);
}

TEST_F(VelIniTest, WritesThroughToTheFile) {
  folder_.Write(L"ludorax_cfg.ini", "; kept comment\r\n[Other]\r\nName=Value\r\n[Options]\r\nGone=1\r\n");
  VelPtr<IVelIni> ini = Open();
  const std::wstring longValue(300, L'v');
  const std::wstring longKey = L"Options\\" + std::wstring(300, L'k');
  struct Case {
    const wchar_t* name;
    std::wstring key;
    std::wstring value;
    BOOL set;
    std::wstring stored;  // what the table gives back
    const wchar_t* section;
    const wchar_t* entry;
    std::wstring inFile;
  } cases[] = {
      {L"plain", L"Options\\LimitSpeed", L"100", TRUE, L"100", L"Options", L"LimitSpeed", L"100"},
      {L"cut to the field", L"Options\\Long", longValue, TRUE, longValue.substr(0, 259), L"Options", L"Long",
       longValue.substr(0, 259)},
      {L"empty deletes", L"Options\\Gone", L"", TRUE, L"", L"Options", L"Gone", L"<missing>"},
      {L"no section stays out", L"Loose", L"1", TRUE, L"1", L"Loose", L"Loose", L"<missing>"},
      {L"key too long", longKey, L"1", FALSE, L"<missing>", L"Options", L"k", L"<missing>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini->SetString(c.key.c_str(), c.value.c_str(), FALSE), c.set) << c.name;
    EXPECT_EQ(Value(ini.Get(), c.key.c_str()), c.stored) << c.name;
    EXPECT_EQ(ReadIniValue(iniPath_, c.section, c.entry), c.inFile) << c.name;
  }
  uint32_t number = 0;
  EXPECT_FALSE(ini->GetDWORD(L"Options\\Gone", &number));
  EXPECT_EQ(ReadIniValue(iniPath_, L"Other", L"Name"), L"Value");
  std::string text;
  ASSERT_TRUE(ReadWholeFile(iniPath_, 1 << 20, &text));
  EXPECT_NE(text.find("; kept comment"), std::string::npos);
  EXPECT_EQ(::GetFileAttributesW((iniPath_ + L".new").c_str()), INVALID_FILE_ATTRIBUTES);  // no leftovers
  EXPECT_FALSE(ini->SetString(nullptr, L"1", FALSE));
  EXPECT_FALSE(ini->SetString(L"A\\B", nullptr, FALSE));
  EXPECT_TRUE(ini->Flush());
}

// A text that the ANSI code page lacks turns the file into UTF-16, where it keeps; an ANSI
// file that needs no such text stays as it is.
TEST_F(VelIniTest, KeepsATextOutsideTheAnsiCodePage) {
  const std::wstring folderName = L"T:\\Ludorax\\\u6e38\u620f\u4e0b\u8f7d";  // the download folder's name
  folder_.Write(L"ludorax_cfg.ini", "; kept comment\r\n[Other]\r\nName=Value\r\n");
  VelPtr<IVelIni> ini = Open();
  EXPECT_TRUE(ini->SetString(L"Options\\Plain", L"1", FALSE));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(iniPath_, 1 << 20, &text));
  EXPECT_EQ(text.rfind("; kept comment", 0), 0u) << "an ANSI file stays ANSI";

  EXPECT_TRUE(ini->SetString(L"Options\\Mobilegame_TaskDlFolder", folderName.c_str(), FALSE));
  EXPECT_EQ(ReadIniValue(iniPath_, L"Options", L"Mobilegame_TaskDlFolder"), folderName);
  EXPECT_EQ(ReadIniValue(iniPath_, L"Other", L"Name"), L"Value");
  EXPECT_EQ(ReadIniValue(iniPath_, L"Options", L"Plain"), L"1");
  ASSERT_TRUE(ReadWholeFile(iniPath_, 1 << 20, &text));
  const std::wstring comment = L"; kept comment";
  EXPECT_EQ(text.substr(0, 2 + comment.size() * 2),
            "\xFF\xFE" + std::string(reinterpret_cast<const char*>(comment.data()), comment.size() * 2));

  const std::wstring fresh = folder_.File(L"Fresh\\ludorax_cfg.ini");
  VelPtr<IVelIni> other = Open(fresh);
  EXPECT_TRUE(other->SetString(L"Options\\Mobilegame_TaskDlFolder", folderName.c_str(), FALSE));
  EXPECT_EQ(ReadIniValue(fresh, L"Options", L"Mobilegame_TaskDlFolder"), folderName);
}

TEST_F(VelIniTest, MakesTheFolderOfTheFile) {
  const std::wstring nested = folder_.File(L"Product\\ludorax_cfg.ini");
  VelPtr<IVelIni> ini = Open(nested);
  EXPECT_TRUE(ini->SetDWORD(L"Options\\LimitSpeed", 7));
  EXPECT_EQ(ReadIniValue(nested, L"Options", L"LimitSpeed"), L"7");
}

TEST_F(VelIniTest, AFullTableStillReadsAndUpdatesExistingKeys) {
  IniSharedHeader* header = MakeRawTable(kIniMappingSize);
  header->count = kIniMaxRecords;
  header->used = sizeof(IniSharedHeader) + kIniMaxRecords * sizeof(IniSharedRecord);
  Fill(RawRecord(3).key, L"Options\\LimitSpeed");
  Fill(RawRecord(3).value, L"100");
  Fill(RawRecord(kIniMaxRecords - 1).key, L"Options\\Last");
  Fill(RawRecord(kIniMaxRecords - 1).value, L"last");

  VelPtr<IVelIni> ini = Open();
  EXPECT_EQ(Value(ini.Get(), L"Options\\Last"), L"last");
  EXPECT_TRUE(ini->SetDWORD(L"Options\\LimitSpeed", 200));
  EXPECT_EQ(Value(ini.Get(), L"Options\\LimitSpeed"), L"200");
  EXPECT_FALSE(ini->SetDWORD(L"Options\\New", 1));  // no room for a record
  EXPECT_EQ(Value(ini.Get(), L"Options\\New"), L"<missing>");
  EXPECT_EQ(header->count, kIniMaxRecords);
}

TEST_F(VelIniTest, ABrokenTableIsReadWithinItsBounds) {
  IniSharedHeader* header = MakeRawTable(kIniMappingSize);
  header->count = 2;
  header->used = 0xFFFFFFFF;  // disagrees with the count: the count wins
  std::fill(std::begin(RawRecord(0).key), std::end(RawRecord(0).key), L'A');  // no terminators
  std::fill(std::begin(RawRecord(0).value), std::end(RawRecord(0).value), L'B');
  Fill(RawRecord(1).key, L"Options\\Good");
  Fill(RawRecord(1).value, L"1");

  VelPtr<IVelIni> ini = Open();
  EXPECT_EQ(Value(ini.Get(), L"Options\\Good"), L"1");
  EXPECT_EQ(Value(ini.Get(), std::wstring(259, L'A').c_str()), L"<missing>");
  EXPECT_TRUE(ini->SetDWORD(L"Options\\Added", 5));
  EXPECT_EQ(header->count, 3u);
  EXPECT_EQ(header->used, sizeof(IniSharedHeader) + 3 * sizeof(IniSharedRecord));
  EXPECT_EQ(Value(ini.Get(), L"Options\\Added"), L"5");

  header->count = 0xFFFFFFFF;  // beyond the mapping: only what fits is read
  header->used = 0xFFFFFFFF;
  EXPECT_EQ(Value(ini.Get(), L"Options\\Good"), L"1");
  EXPECT_EQ(Value(ini.Get(), L"Options\\Missing"), L"<missing>");
  EXPECT_FALSE(ini->SetDWORD(L"Options\\Missing", 1));
}

TEST_F(VelIniTest, AMappingTooSmallIsNotUsed) {
  IniSharedHeader* header = MakeRawTable(4096);
  header->count = 1000;
  header->used = sizeof(IniSharedHeader) + 1000 * sizeof(IniSharedRecord);
  VelPtr<IVelIni> ini = Open();
  EXPECT_EQ(Value(ini.Get(), L"Options\\LimitSpeed"), L"<missing>");
  EXPECT_FALSE(ini->SetDWORD(L"Options\\LimitSpeed", 1));
  EXPECT_EQ(::GetFileAttributesW(iniPath_.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
