// The registry component under test keys named with the process id, in both views.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "component/ComponentFactory.h"
#include "component/IVelRegistry.h"
#include "component/RegistryPath.h"
#include "shared/Holders.h"

using namespace ludorax;

namespace {

constexpr uint32_t k64 = 1;
constexpr uint32_t k32 = 0;

TEST(RegistryPath, SplitsRootKeyAndValueName) {
  struct Row {
    const wchar_t* path;
    HKEY root;
    const wchar_t* key;
    const wchar_t* value;
  } rows[] = {
      {L"HKCU", HKEY_CURRENT_USER, L"", L""},
      {L"HKCU\\Mode", HKEY_CURRENT_USER, L"", L"Mode"},
      {L"HKCU\\", HKEY_CURRENT_USER, L"", L""},
      {L"HKCU\\Software\\Vendor\\Mode", HKEY_CURRENT_USER, L"Software\\Vendor", L"Mode"},
      {L"HKCU\\Software\\Vendor\\", HKEY_CURRENT_USER, L"Software\\Vendor\\", L""},
      {L"hkcu\\Software\\Vendor", HKEY_CURRENT_USER, L"Software", L"Vendor"},
      {L"HKCUSTOM\\Software\\Mode", HKEY_CURRENT_USER, L"Software", L"Mode"},  // four characters compared
      {L"HKCR\\.txt\\", HKEY_CLASSES_ROOT, L".txt\\", L""},
      {L"HKLM\\Software\\", HKEY_LOCAL_MACHINE, L"Software\\", L""},
      {L"HKU\\.DEFAULT\\", HKEY_USERS, L".DEFAULT\\", L""},
      {L"HKPD\\x", HKEY_PERFORMANCE_DATA, L"", L"x"},
      {L"HKDD\\x", HKEY_DYN_DATA, L"", L"x"},
      {L"HKCC\\System\\", HKEY_CURRENT_CONFIG, L"System\\", L""},
      {L"HKEY_CLASSES_ROOT\\.txt\\", HKEY_CLASSES_ROOT, L".txt\\", L""},
      {L"HKEY_CURRENT_USER\\Software\\Mode", HKEY_CURRENT_USER, L"Software", L"Mode"},
      {L"HKEY_LOCAL_MACHINE\\Software\\Mode", HKEY_LOCAL_MACHINE, L"Software", L"Mode"},
      {L"hkey_users\\.DEFAULT\\Mode", HKEY_USERS, L".DEFAULT", L"Mode"},
      {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA, L"", L""},
      {L"HKEY_DYN_DATA\\x", HKEY_DYN_DATA, L"", L"x"},
      {L"HKEY_CURRENT_CONFIG\\System\\Mode", HKEY_CURRENT_CONFIG, L"System", L"Mode"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    const std::optional<RegistryPath> parts = ParseRegistryPath(row.path);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->root, row.root);
    EXPECT_EQ(parts->key, row.key);
    EXPECT_EQ(parts->valueName, row.value);
  }
  for (const wchar_t* unknown : {L"", L"HKC\\Software\\Mode", L"Software\\Mode", L"\\HKCU\\Software", L"HK"}) {
    SCOPED_TRACE(unknown);
    EXPECT_FALSE(ParseRegistryPath(unknown));
  }
}

// A key of this process's own under HKCU\Software (and HKLM\Software for the views),
// removed from both views afterwards.
class RegistryComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateComponent(kComponentRegisterModules, nullptr), S_OK);
    ASSERT_EQ(CreateComponentAs(kClassVelRegistry, &registry_), S_OK);
    Cleanup();
  }
  void TearDown() override {
    Cleanup();
    registry_.Reset();
    EXPECT_EQ(CreateComponent(kComponentReleaseShared, nullptr), S_OK);
  }

  // "Software\LudoraxRegistryTest<pid>", and as a component path under HKCU.
  std::wstring SubKey() const { return L"Software\\LudoraxRegistryTest" + std::to_wstring(::GetCurrentProcessId()); }
  std::wstring Path(const std::wstring& rest = L"") const { return L"HKCU\\" + SubKey() + rest; }

  // Writes a value of any type directly, as another program would.
  void WriteRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) const {
    UniqueRegKey key;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, SubKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(),
                                nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExW(key.Get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  }
  // The value's type and size as stored; type REG_NONE when it is missing.
  std::pair<DWORD, DWORD> StoredTypeAndSize(const wchar_t* name, REGSAM view = KEY_WOW64_64KEY) const {
    DWORD type = REG_NONE, size = 0;
    UniqueRegKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, SubKey().c_str(), 0, KEY_QUERY_VALUE | view, key.Put()) != ERROR_SUCCESS ||
        ::RegQueryValueExW(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      return {REG_NONE, 0};
    }
    return {type, size};
  }
  static bool KeyExists(HKEY root, const std::wstring& subKey, REGSAM view) {
    UniqueRegKey key;
    return ::RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ | view, key.Put()) == ERROR_SUCCESS;
  }

  static std::wstring Text(IVelString* s) { return s ? std::wstring(s->GetString(), s->GetLength()) : L"<null>"; }
  static std::vector<std::wstring> Names(IVelStringList* list) {
    std::vector<std::wstring> names;
    for (uint32_t i = 0; list && i < list->GetCount(); ++i) {
      VelPtr<IVelString> name;
      if (SUCCEEDED(list->GetAt(i, name.Put()))) names.push_back(Text(name.Get()));
    }
    return names;
  }

  VelPtr<IVelRegistry> registry_;

 private:
  void Cleanup() const {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        UniqueRegKey software;
        if (::RegOpenKeyExW(root, L"Software", 0, KEY_ALL_ACCESS | view, software.Put()) == ERROR_SUCCESS) {
          const std::wstring name = SubKey().substr(sizeof "Software");
          ::RegDeleteTreeW(software.Get(), name.c_str());
          ::RegDeleteKeyExW(software.Get(), name.c_str(), view, 0);
        }
      }
    }
  }
};

TEST_F(RegistryComponent, PathsReachTheirRootKeyAndValue) {
  ASSERT_TRUE(registry_->SetString(Path(L"\\Mode").c_str(), k64, L"fast", 0));
  VelPtr<IVelString> text;
  for (const std::wstring& path : {Path(L"\\Mode"), L"hkcu\\" + SubKey() + L"\\Mode",
                                   L"HKCUSTOM\\" + SubKey() + L"\\Mode", L"HKEY_CURRENT_USER\\" + SubKey() + L"\\Mode"}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(registry_->GetString(path.c_str(), k64, text.Put()));
    EXPECT_EQ(Text(text.Get()), L"fast");
  }

  // A path that ends with a backslash names the key; its default value is the empty name.
  ASSERT_TRUE(registry_->SetString(Path(L"\\").c_str(), k64, L"default", 0));
  EXPECT_EQ(StoredTypeAndSize(L"").first, DWORD{REG_SZ});

  // A value directly under the root.
  const std::wstring rootValue = L"HKCU\\LudoraxRegistryTest" + std::to_wstring(::GetCurrentProcessId());
  ASSERT_TRUE(registry_->SetDWORD(rootValue.c_str(), k64, 7));
  uint32_t number = 0;
  EXPECT_TRUE(registry_->GetDWORD(rootValue.c_str(), k64, &number));
  EXPECT_EQ(number, 7u);
  EXPECT_TRUE(registry_->DeleteValue(rootValue.c_str(), k64));
  EXPECT_FALSE(registry_->GetDWORD(rootValue.c_str(), k64, &number));

  // The root alone: its subkeys.
  VelPtr<IVelStringList> names;
  ASSERT_TRUE(registry_->Enum(L"HKCU", k64, names.Put()));
  bool software = false;
  for (const std::wstring& name : Names(names.Get())) software = software || _wcsicmp(name.c_str(), L"Software") == 0;
  EXPECT_TRUE(software);

  // No known root: nothing is written.
  const std::wstring unknown = L"HKXX\\" + SubKey() + L"\\Other\\Mode";
  EXPECT_FALSE(registry_->SetString(unknown.c_str(), k64, L"x", 0));
  EXPECT_FALSE(registry_->SetDWORD(unknown.c_str(), k64, 1));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, SubKey() + L"\\Other", KEY_WOW64_64KEY));
  text.Reset();
  EXPECT_FALSE(registry_->GetString(unknown.c_str(), k64, text.Put()));
  EXPECT_FALSE(text);
  EXPECT_FALSE(registry_->DeleteKey(unknown.c_str(), k64));
  IVelStringList* const untouched = reinterpret_cast<IVelStringList*>(0x1234);
  IVelStringList* list = untouched;
  EXPECT_FALSE(registry_->Enum(unknown.c_str(), k64, &list));
  EXPECT_EQ(list, nullptr);  // Enum clears its out pointer first
}

TEST_F(RegistryComponent, EnumListsSubkeysOrValueNames) {
  ASSERT_TRUE(registry_->SetString(Path(L"\\Games\\First\\Name").c_str(), k64, L"a", 0));
  ASSERT_TRUE(registry_->SetString(Path(L"\\Games\\Second\\Name").c_str(), k64, L"b", 0));
  ASSERT_TRUE(registry_->SetDWORD(Path(L"\\Games\\Count").c_str(), k64, 2));
  ASSERT_TRUE(registry_->SetString(Path(L"\\Games\\Title").c_str(), k64, L"t", 0));

  VelPtr<IVelStringList> names;
  ASSERT_TRUE(registry_->Enum(Path(L"\\Games\\").c_str(), k64, names.Put()));
  EXPECT_EQ(Names(names.Get()), (std::vector<std::wstring>{L"First", L"Second"}));

  ASSERT_TRUE(registry_->Enum(Path(L"\\Games").c_str(), k64, names.Put()));
  std::vector<std::wstring> values = Names(names.Get());
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<std::wstring>{L"Count", L"Title"}));

  // An empty key gives an empty list; a missing one fails.
  EXPECT_FALSE(registry_->Enum(Path(L"\\Games\\None\\").c_str(), k64, names.Put()));
  ASSERT_TRUE(registry_->SetString(Path(L"\\Empty\\Child\\V").c_str(), k64, L"", 0));
  ASSERT_TRUE(registry_->DeleteValue(Path(L"\\Empty\\Child\\V").c_str(), k64));
  ASSERT_TRUE(registry_->Enum(Path(L"\\Empty\\Child\\").c_str(), k64, names.Put()));
  ASSERT_TRUE(names);
  EXPECT_EQ(names->GetCount(), 0u);
  ASSERT_TRUE(registry_->Enum(Path(L"\\Empty\\Child").c_str(), k64, names.Put()));
  ASSERT_TRUE(names);
  EXPECT_EQ(names->GetCount(), 0u);
}

TEST_F(RegistryComponent, ReadsEachValueType) {
  const wchar_t sz[] = L"plain";
  const wchar_t expand[] = L"%TEMP%\\x";
  const wchar_t multi[] = L"a\0b\0";
  const DWORD dword = 0x12345678;
  const ULONGLONG qword = 5;
  const BYTE binary[] = {1, 2, 3, 4};
  WriteRaw(L"sz", REG_SZ, sz, sizeof sz);
  WriteRaw(L"expand", REG_EXPAND_SZ, expand, sizeof expand);
  WriteRaw(L"multi", REG_MULTI_SZ, multi, sizeof multi);
  WriteRaw(L"dword", REG_DWORD, &dword, sizeof dword);
  WriteRaw(L"qword", REG_QWORD, &qword, sizeof qword);
  WriteRaw(L"binary", REG_BINARY, binary, sizeof binary);

  struct Row {
    const wchar_t* name;
    bool isString;
    const wchar_t* text;
    bool isDword;
  } rows[] = {
      {L"sz", true, L"plain", false},
      {L"expand", true, L"%TEMP%\\x", false},  // not expanded
      {L"multi", false, nullptr, false},
      {L"dword", false, nullptr, true},
      {L"qword", false, nullptr, false},
      {L"binary", false, nullptr, false},
      {L"missing", false, nullptr, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::wstring path = Path(L"\\") + row.name;
    VelPtr<IVelString> text;
    EXPECT_EQ(registry_->GetString(path.c_str(), k64, text.Put()), row.isString ? TRUE : FALSE);
    if (row.isString) {
      EXPECT_EQ(Text(text.Get()), row.text);
    } else {
      EXPECT_FALSE(text);
    }
    uint32_t number = 99;
    EXPECT_EQ(registry_->GetDWORD(path.c_str(), k64, &number), row.isDword ? TRUE : FALSE);
    EXPECT_EQ(number, row.isDword ? dword : 99u);
  }
}

TEST_F(RegistryComponent, TextThatFillsTheBufferWithoutAZeroEndsThere) {
  const std::wstring full(2048, L'a');  // 4096 bytes, no terminating zero
  WriteRaw(L"full", REG_SZ, full.data(), DWORD(full.size() * sizeof(wchar_t)));
  VelPtr<IVelString> text;
  ASSERT_TRUE(registry_->GetString(Path(L"\\full").c_str(), k64, text.Put()));
  EXPECT_EQ(Text(text.Get()), full);

  const std::wstring longer(2049, L'b');  // more than the buffer holds
  WriteRaw(L"longer", REG_SZ, longer.c_str(), DWORD((longer.size() + 1) * sizeof(wchar_t)));
  EXPECT_FALSE(registry_->GetString(Path(L"\\longer").c_str(), k64, text.Put()));
}

TEST_F(RegistryComponent, WritesStringsWithTheirTypeAndZero) {
  ASSERT_TRUE(registry_->SetString(Path(L"\\Plain").c_str(), k64, L"abc", 0));
  ASSERT_TRUE(registry_->SetString(Path(L"\\Expand").c_str(), k64, L"%TEMP%", 1));
  EXPECT_EQ(StoredTypeAndSize(L"Plain"), std::make_pair(DWORD{REG_SZ}, DWORD{8}));
  EXPECT_EQ(StoredTypeAndSize(L"Expand"), std::make_pair(DWORD{REG_EXPAND_SZ}, DWORD{14}));
  EXPECT_FALSE(registry_->SetString(Path(L"\\Null").c_str(), k64, nullptr, 0));

  ASSERT_TRUE(registry_->SetDWORD(Path(L"\\Number").c_str(), k64, 0xFFFFFFFF));
  EXPECT_EQ(StoredTypeAndSize(L"Number"), std::make_pair(DWORD{REG_DWORD}, DWORD{4}));

  EXPECT_TRUE(registry_->DeleteValue(Path(L"\\Plain").c_str(), k64));
  EXPECT_EQ(StoredTypeAndSize(L"Plain").first, DWORD{REG_NONE});
  EXPECT_FALSE(registry_->DeleteValue(Path(L"\\Plain").c_str(), k64));
  EXPECT_EQ(StoredTypeAndSize(L"Expand").first, DWORD{REG_EXPAND_SZ});  // the others stay
}

TEST_F(RegistryComponent, DeleteKeyIgnoresTheValueName) {
  ASSERT_TRUE(registry_->SetString(Path(L"\\A\\B\\V").c_str(), k64, L"x", 0));
  // "...\A\B" names the value B of A: A is the key, and it still has B.
  EXPECT_FALSE(registry_->DeleteKey(Path(L"\\A\\B").c_str(), k64));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, SubKey() + L"\\A\\B", KEY_WOW64_64KEY));
  EXPECT_TRUE(registry_->DeleteKey(Path(L"\\A\\B\\").c_str(), k64));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, SubKey() + L"\\A\\B", KEY_WOW64_64KEY));
  EXPECT_TRUE(registry_->DeleteKey(Path(L"\\A\\B").c_str(), k64));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, SubKey() + L"\\A", KEY_WOW64_64KEY));
  EXPECT_FALSE(registry_->DeleteKey(Path(L"\\A\\B").c_str(), k64));  // already gone
}

TEST_F(RegistryComponent, TheThirtyTwoBitViewIsKeptApart) {
  // HKLM\Software has a key of its own in each view.
  const std::wstring key = L"HKLM\\" + SubKey() + L"\\Only32\\";
  const std::wstring value = key + L"Mode";
  ASSERT_TRUE(registry_->SetString(value.c_str(), k32, L"thirty-two", 0));
  VelPtr<IVelString> text;
  ASSERT_TRUE(registry_->GetString(value.c_str(), k32, text.Put()));
  EXPECT_EQ(Text(text.Get()), L"thirty-two");
  EXPECT_FALSE(registry_->GetString(value.c_str(), k64, text.Put()));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, SubKey() + L"\\Only32", KEY_WOW64_64KEY));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, SubKey() + L"\\Only32", KEY_WOW64_32KEY));

  // A 64-bit process, too, deletes in the view it names.
  EXPECT_FALSE(registry_->DeleteKey(key.c_str(), k64));
  EXPECT_TRUE(registry_->DeleteKey(key.c_str(), k32));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, SubKey() + L"\\Only32", KEY_WOW64_32KEY));
}

}  // namespace
