// CVelAppInfo: nothing before Init, then the folders and names of the first Init only.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "component/VelAppInfo.h"

using namespace ludorax;

namespace {

VelPtr<IVelAppInfo> NewAppInfo() {
  VelPtr<IVelPlugin> plugin;
  EXPECT_EQ(CVelAppInfo::Create(plugin.Put()), S_OK);
  return VelPtr<IVelAppInfo>::Attach(static_cast<IVelAppInfo*>(plugin.Detach()));
}

using Getter = HRESULT (STDMETHODCALLTYPE IVelAppInfo::*)(IVelString**) noexcept;

std::wstring Get(IVelAppInfo* info, Getter getter) {
  VelPtr<IVelString> text;
  EXPECT_EQ((info->*getter)(text.Put()), S_OK);
  return text ? text->GetString() : L"<none>";
}

TEST(VelAppInfo, GettersWaitForInit) {
  VelPtr<IVelAppInfo> info = NewAppInfo();
  IVelString* untouched = reinterpret_cast<IVelString*>(0x1234);
  for (Getter getter : {&IVelAppInfo::GetExeDir, &IVelAppInfo::GetConfigFileName, &IVelAppInfo::GetConfigDir,
                        &IVelAppInfo::GetDataDir, &IVelAppInfo::GetCacheDbName, &IVelAppInfo::GetDownloadSubDir}) {
    EXPECT_EQ((info.Get()->*getter)(&untouched), S_FALSE);
    EXPECT_EQ(untouched, reinterpret_cast<IVelString*>(0x1234));
  }
  EXPECT_EQ(info->Init(nullptr, L"ignored"), S_OK);  // no product folder: still not initialised
  EXPECT_EQ(info->GetConfigDir(&untouched), S_FALSE);
}

TEST(VelAppInfo, KnowsTheFoldersAndNamesOfTheFirstInit) {
  VelPtr<IVelAppInfo> info = NewAppInfo();
  ASSERT_EQ(info->Init(L"LudoraxAppInfoTest", nullptr), S_OK);
  ASSERT_EQ(info->Init(L"Other", L"Other"), S_OK);  // changes nothing

  wchar_t module[MAX_PATH];
  ::GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring exeDir(module);
  exeDir.resize(exeDir.rfind(L'\\') + 1);
  wchar_t appData[MAX_PATH];
  ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData), S_OK);
  const std::wstring configDir = std::wstring(appData) + L"\\LudoraxAppInfoTest";

  struct Case {
    Getter getter;
    std::wstring expected;
  } cases[] = {
      {&IVelAppInfo::GetExeDir, exeDir},
      {&IVelAppInfo::GetConfigFileName, L"ludorax_cfg.ini"},
      {&IVelAppInfo::GetConfigDir, configDir},
      {&IVelAppInfo::GetDataDir, configDir},
      {&IVelAppInfo::GetCacheDbName, L"ludorax_cache.db"},
      {&IVelAppInfo::GetDownloadSubDir, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(info.Get(), c.getter), c.expected);
  EXPECT_EQ(exeDir.back(), L'\\');

  EXPECT_EQ(info->AddPointer(&info), S_OK);
  EXPECT_EQ(info->RemovePointer(&info), S_OK);
}

TEST(VelAppInfo, KeepsTheDownloadSubFolder) {
  VelPtr<IVelAppInfo> info = NewAppInfo();
  ASSERT_EQ(info->Init(L"LudoraxAppInfoTest", L"Downloads\\Games"), S_OK);
  EXPECT_EQ(Get(info.Get(), &IVelAppInfo::GetDownloadSubDir), L"Downloads\\Games");
}

}  // namespace
