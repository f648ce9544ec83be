// The process-wide factory with the library's own module tables: every class id of the
// class table, and the settings component on the application's real names and files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <shlobj.h>

#include "IniTestSupport.h"
#include "NoDrivesProbe.h"
#include "component/ComponentFactory.h"
#include "component/ICfgFile.h"
#include "component/ICfgFile2.h"
#include "component/IChineseToPinyin.h"
#include "component/IDownloadMgr2.h"
#include "component/IImageMgr.h"
#include "component/IImageMgr2.h"
#include "component/IJpeg.h"
#include "component/ILibPng.h"
#include "component/ISqlite.h"
#include "component/IUrlMoniker.h"
#include "component/IUrlParser.h"
#include "component/IVelAppInfo.h"
#include "component/IVelBinaryBuffer.h"
#include "component/IVelFile.h"
#include "component/IVelIni.h"
#include "component/IVelLists.h"
#include "component/IVelRegistry.h"
#include "component/IWOW64.h"
#include "component/IWinVersion.h"
#include "component/IZlib.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

enum class Kind { kPlain, kShared, kNotBuilt };

// Calls one operation of the class's own interface, so a wrong vtable shows.
using InstanceProbe = std::function<bool(IVelPlugin*)>;

template <typename Interface>
Interface* As(IVelPlugin* plugin) {
  return static_cast<Interface*>(plugin);
}

struct ClassCase {
  uint32_t id;
  Kind kind;
  InstanceProbe probe;
};

const InstanceProbe kNoProbe;

// Every id of the class table, and the ids that no module registers.
const ClassCase kClassCases[] = {
    {kClassPluginString, Kind::kPlain,
     [](IVelPlugin* p) { return As<IVelString>(p)->SetString(L"x") == S_OK && As<IVelString>(p)->GetLength() == 1; }},
    {kClassVelList, Kind::kPlain, [](IVelPlugin* p) { return As<IVelList>(p)->GetCount() == 0; }},
    {kClassVelStringList, Kind::kPlain,
     [](IVelPlugin* p) { return As<IVelStringList>(p)->AddString(L"x") == S_OK && As<IVelStringList>(p)->GetCount() == 1; }},
    {kClassVelDWORDList, Kind::kPlain,
     [](IVelPlugin* p) { return As<IVelDWORDList>(p)->Add(7) == S_OK && As<IVelDWORDList>(p)->GetCount() == 1; }},
    {kClassVelBinaryBuffer, Kind::kPlain,
     [](IVelPlugin* p) { return As<IVelBinaryBuffer>(p)->GetBuffer(3) && As<IVelBinaryBuffer>(p)->GetSize() == 3; }},
    {kClassVelAppInfo, Kind::kShared,
     [](IVelPlugin* p) {
       VelPtr<IVelString> name;
       return SUCCEEDED(As<IVelAppInfo>(p)->GetConfigFileName(name.Put()));
     }},
    {kClassVelIni, Kind::kShared, [](IVelPlugin* p) { return As<IVelIni>(p)->Flush() == TRUE; }},
    {kClassThreadMessageAsyncResult, Kind::kNotBuilt, kNoProbe},
    {kClassWinVersion, Kind::kShared, [](IVelPlugin* p) { return As<IWinVersion>(p)->IsVistaOrLater() == TRUE; }},
    {kClassVelRegistry, Kind::kShared,
     [](IVelPlugin* p) {
       VelPtr<IVelStringList> names;
       return As<IVelRegistry>(p)->Enum(L"HKCU", 1, names.Put()) == TRUE && names && names->GetCount() > 0;
     }},
    // COM is not initialised here, so the link object cannot be made.
    {kClassVelFile, Kind::kShared,
     [](IVelPlugin* p) {
       return As<IVelFile>(p)->GetShortcutTargetEx(L"x.lnk", nullptr, nullptr, nullptr, nullptr, 0) ==
              kShortcutNotResolved;
     }},
    {kClassUrlParser, Kind::kShared,
     [](IVelPlugin* p) {
       VelPtr<IVelBinaryBuffer> encoded;
       return As<IUrlParser>(p)->EncodeA("a b", encoded.Put()) == TRUE &&
              std::string(reinterpret_cast<const char*>(encoded->GetData())) == "a+b";
     }},
    {kClassZlib, Kind::kShared,
     [](IVelPlugin* p) {
       uint8_t packed[64];
       uint32_t length = sizeof packed;
       return As<IZlib>(p)->Compress(packed, &length, reinterpret_cast<const uint8_t*>("abc"), 3, -1) == S_OK;
     }},
    {kClassLibPng, Kind::kShared, [](IVelPlugin* p) { return As<ILibPng>(p)->LoadFromMemory(nullptr, 0) == nullptr; }},
    {kClassJpeg, Kind::kShared,
     [](IVelPlugin* p) { return As<IJpeg>(p)->LoadFromMemory(reinterpret_cast<const uint8_t*>("x"), 1) == nullptr; }},
    {kClassUrlMoniker, Kind::kPlain,
     [](IVelPlugin* p) { return As<IUrlMoniker>(p)->GetState() == 0 && As<IUrlMoniker>(p)->Abort() == E_INVALIDARG; }},
    {kClassDownloadData, Kind::kPlain, [](IVelPlugin* p) { return As<IDownloadData>(p)->GetType() == 1; }},
    {kClassVelSqlite, Kind::kShared, [](IVelPlugin* p) { return As<ISqlite>(p)->Free(nullptr) == S_OK; }},
    {kClassVelWOW64, Kind::kShared, [](IVelPlugin* p) { return As<IWOW64>(p)->IsWow64() == FALSE; }},
    {kClassImageMgr, Kind::kShared, [](IVelPlugin* p) { return As<IImageMgr>(p)->FindBitmap(nullptr) == nullptr; }},
    {kClassImageMgr2, Kind::kShared,
     [](IVelPlugin* p) { return As<IImageMgr2>(p)->SaveBitmapFile(nullptr, L"x.png", 1) == FALSE; }},
    {kClassPersistentStore, Kind::kNotBuilt, kNoProbe},
    // Without the application info's folders the store has no database: it refuses.
    {kClassVelCfgFile, Kind::kShared, [](IVelPlugin* p) { return As<ICfgFile>(p)->DropTable(1) == E_FAIL; }},
    {kClassVelCfgFile2, Kind::kShared, [](IVelPlugin* p) { return As<ICfgFile2>(p)->Close() == E_FAIL; }},
    {kClassChineseToPinyin, Kind::kPlain,
     [](IVelPlugin* p) { return std::wstring(As<IChineseToPinyin>(p)->ToPinyin(L"Ab", 0)) == L"ab"; }},
    // Last: it holds the value cache and the settings, which would count one more reference.
    {kClassDownloadMgr2, Kind::kShared,
     [](IVelPlugin* p) { return As<IDownloadMgr2>(p)->GetErrorText(9) == std::wstring(L"用户手动取消"); }},
};


// The application's own mapping and mutex: only this test takes them (the test program
// holds the lock that every user of those names takes).
constexpr wchar_t kTestProduct[] = L"LudoraxComponentTests";

std::wstring AppDataProductFolder() {
  wchar_t appData[MAX_PATH];
  EXPECT_EQ(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData), S_OK);
  return std::wstring(appData) + L"\\" + kTestProduct;
}

TEST(ComponentFactory, EveryClassIdGivesItsClassOrFailsCleanly) {
  NoDrivesProbe noDrives;
  SetProgramDownloadDiskProbeForTest(&noDrives);
  ASSERT_EQ(CreateComponent(kComponentRegisterModules, nullptr), S_OK);
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(c.id);
    VelPtr<IVelPlugin> first;
    VelPtr<IVelPlugin> second;
    const HRESULT expected = c.kind == Kind::kNotBuilt ? E_FAIL : S_OK;
    EXPECT_EQ(CreateComponent(c.id, first.Put()), expected);
    EXPECT_EQ(CreateComponent(c.id, second.Put()), expected);
    if (c.kind == Kind::kNotBuilt) {
      EXPECT_FALSE(first);
      continue;
    }
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetId(), c.id);
    EXPECT_TRUE(c.probe(first.Get()));
    if (c.kind == Kind::kShared) {
      EXPECT_EQ(first.Get(), second.Get());
      EXPECT_EQ(first->GetRefCount(), 3);
    } else {
      EXPECT_NE(first.Get(), second.Get());
      EXPECT_EQ(first->GetRefCount(), 1);
    }
  }
  IVelPlugin* out = reinterpret_cast<IVelPlugin*>(0x1234);
  EXPECT_EQ(CreateComponent(kClassVelList, nullptr), E_INVALIDARG);
  EXPECT_EQ(CreateComponent(5000, &out), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);

  VelPtr<IVelPlugin> held;
  ASSERT_EQ(CreateComponent(kClassVelAppInfo, held.Put()), S_OK);
  const LONG before = held->GetRefCount();
  EXPECT_EQ(CreateComponent(kComponentReleaseShared, nullptr), S_OK);
  EXPECT_EQ(held->GetRefCount(), before - 1);  // the table let go of its reference
  SetProgramDownloadDiskProbeForTest(nullptr);
}

TEST(ComponentFactory, SettingsUseTheApplicationsNamesAndFile) {
  const std::wstring folder = AppDataProductFolder();
  const std::wstring file = folder + L"\\ludorax_cfg.ini";
  ::DeleteFileW(file.c_str());
  ASSERT_EQ(CreateComponent(kComponentRegisterModules, nullptr), S_OK);
  {
    VelPtr<IVelAppInfo> info;
    ASSERT_EQ(CreateComponentAs(kClassVelAppInfo, &info), S_OK);
    ASSERT_EQ(info->Init(kTestProduct, L"Downloads"), S_OK);

    VelPtr<IVelIni> ini;
    ASSERT_EQ(CreateComponentAs(kClassVelIni, &ini), S_OK);
    ASSERT_TRUE(ini->SetDWORD(L"Options\\LimitSpeed", 204800));

    // The application's names: a handle opened by name reaches the same table.
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_READ, FALSE, kIniMappingName);
    ASSERT_NE(mapping, nullptr);
    ::CloseHandle(mapping);
    HANDLE mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, kIniMutexName);
    ASSERT_NE(mutex, nullptr);
    ::CloseHandle(mutex);
  }
  EXPECT_EQ(ReadIniValue(file, L"Options", L"LimitSpeed"), L"204800");
  EXPECT_EQ(CreateComponent(kComponentReleaseShared, nullptr), S_OK);
  EXPECT_EQ(::OpenFileMappingW(FILE_MAP_READ, FALSE, kIniMappingName), nullptr);  // gone with the last holder
  ::DeleteFileW(file.c_str());
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace
