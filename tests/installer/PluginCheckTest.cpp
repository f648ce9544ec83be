// A real installer, built from PluginCheck.nsi, loads the plug-in and reports what it saw.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "InstallerTestSupport.h"

namespace {

TEST(PluginCheckTest, ARealInstallerLoadsThePluginAndRoundTripsArrays) {
  TempFolder scratch;
  const std::wstring seen = scratch.File(L"seen.txt");
  installer_test::TestProcess setup(LUDORAX_PLUGIN_CHECK_SETUP, L"/S /OUT=" + seen);
  ASSERT_TRUE(setup.Started());
  DWORD exitCode = 1;
  ASSERT_TRUE(setup.WaitForExit(60000, &exitCode));
  EXPECT_EQ(exitCode, 0u);

  EXPECT_EQ(installer_test::ReadUtf16File(seen),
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
