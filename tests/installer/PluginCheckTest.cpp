// A real installer, built from PluginCheck.nsi, loads the plug-in and reports what it saw.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "InstallerTestSupport.h"

namespace {

std::wstring ReadUtf16File(const std::wstring& path) {
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return L"<no file>";
  std::wstring text;
  wchar_t ch;
  while (std::fread(&ch, sizeof ch, 1, f) == 1) text.push_back(ch);
  std::fclose(f);
  return text;
}

TEST(PluginCheckTest, ARealInstallerLoadsThePluginAndRoundTripsArrays) {
  TempFolder scratch;
  const std::wstring seen = scratch.File(L"seen.txt");
  std::wstring commandLine = L"\"" LUDORAX_PLUGIN_CHECK_SETUP L"\" /S /OUT=" + seen;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(LUDORAX_PLUGIN_CHECK_SETUP, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
  const DWORD waited = ::WaitForSingleObject(process.hProcess, 60000);
  DWORD exitCode = 1;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  if (waited != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 1);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  ASSERT_EQ(waited, WAIT_OBJECT_0);
  EXPECT_EQ(exitCode, 0u);

  EXPECT_EQ(ReadUtf16File(seen),
            L"before initialize: 0|welcome|welcome.ini|sentinel\r\n"
            L"after initialize: sentinel\r\n"
            L"size fruit: 2\r\n"
            L"fruit b: banana split\r\n"
            L"fruit missing: []\r\n"
            L"none a: []\r\n"
            L"size none: 0\r\n"
            L"kept between calls: apple 胡萝卜\r\n"
            L"size after release: 0\r\n"
            L"after release: carrot\r\n");
}

}  // namespace
