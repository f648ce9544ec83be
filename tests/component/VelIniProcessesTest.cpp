// Two processes share one settings table: each sees the other's values, watchers hear only
// the changes of their own process, and the file holds everything both wrote.
#include <gtest/gtest.h>

#include <string>

#include "IniTestSupport.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/shared/TempFolder.h"
#include "component/VelIni.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

void STDMETHODCALLTYPE CountChange(void* context, const wchar_t*) { ++*static_cast<int*>(context); }

// Runs the peer to its end; its exit code, or -1 when it could not run.
DWORD RunPeer(const std::wstring& mapping, const std::wstring& mutex, const std::wstring& iniPath) {
  return RunToEnd(std::wstring(LUDORAX_BINARY_DIR) + L"/tests/component_ini_peer.exe",
                  L"\"" + mapping + L"\" \"" + mutex + L"\" \"" + iniPath + L"\"", 60000);
}

TEST(VelIniProcesses, ShareValuesThroughTheMappingAndTheFile) {
  TempFolder folder;
  const std::wstring iniPath = folder.File(L"ludorax_cfg.ini");
  const std::wstring suffix = UniqueSuffix();
  const std::wstring mapping = kIniMappingName + suffix;
  const std::wstring mutex = kIniMutexName + suffix;

  VelPtr<IVelPlugin> plugin;
  ASSERT_EQ(CVelIni::CreateWithNames(iniPath.c_str(), mapping.c_str(), mutex.c_str(), plugin.Put()), S_OK);
  VelPtr<IVelIni> ini = VelPtr<IVelIni>::Attach(static_cast<IVelIni*>(plugin.Detach()));
  ASSERT_TRUE(ini->SetDWORD(L"Options\\LimitSpeed", 100));
  int heardHere = 0;
  uint32_t cookie = 0;
  ASSERT_TRUE(ini->Watch(L"Options\\Folder", &CountChange, &heardHere, &cookie));

  EXPECT_EQ(RunPeer(mapping, mutex, iniPath), 0u);

  VelPtr<IVelString> folderValue;
  ASSERT_TRUE(ini->GetString(L"Options\\Folder", folderValue.Put()));
  EXPECT_STREQ(folderValue->GetString(), L"D:\\Games");
  EXPECT_EQ(heardHere, 0);  // another process's change reaches readers, not watchers
  EXPECT_EQ(ReadIniValue(iniPath, L"Options", L"LimitSpeed"), L"100");
  EXPECT_EQ(ReadIniValue(iniPath, L"Options", L"Folder"), L"D:\\Games");

  // Writing after the peer keeps what the peer wrote.
  ASSERT_TRUE(ini->SetDWORD(L"Options\\DelFile1Week", 1));
  EXPECT_EQ(ReadIniValue(iniPath, L"Options", L"Folder"), L"D:\\Games");
  EXPECT_EQ(ReadIniValue(iniPath, L"Options", L"DelFile1Week"), L"1");
}

}  // namespace
