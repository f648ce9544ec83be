// The server file of a ProgID, from the registry of the test prefix: the machine's key and
// the classes view (a key of the test's own stands in for it, since Wine's view is the
// machine's), in both orders, with the fall-back when a file is missing.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ProgIdRegistration.h"
#include "accounts/ComServerFile.h"
#include "shared/Holders.h"
#include "tests/shared/TempFolder.h"

namespace ludorax {
namespace {

using testing::ProgIdRegistration;

TEST(ComServerFile, KeyOrderAndFallBacks) {
  ComInit com;
  TempFolder folder;
  const std::wstring machine = folder.Write(L"machine.dll", "MZ");
  const std::wstring user = folder.Write(L"user.dll", "MZ");
  const std::wstring gone = folder.File(L"gone.dll");
  struct Row {
    const char* name;
    std::wstring machineServer;  // "": the class has no machine key
    std::wstring viewServer;     // "": none in the classes view
    bool elevated;
    std::wstring expected;
  } rows[] = {
      {"elevated: the machine's first", machine, user, true, machine},
      {"not elevated: the classes view first", machine, user, false, user},
      {"elevated, machine file missing: the view's", gone, user, true, user},
      {"not elevated, view file missing: the machine's", machine, gone, false, machine},
      {"machine names a folder", folder.Path(), user, true, user},
      {"only the machine's", machine, L"", false, machine},
      {"no file anywhere", gone, gone, true, L""},
  };
  for (const Row& row : rows) {
    ProgIdRegistration reg;
    ASSERT_TRUE(reg.RegisterMachine(row.machineServer)) << row.name;
    if (!row.viewServer.empty()) {
      ASSERT_TRUE(reg.RegisterStandInServer(row.viewServer)) << row.name;
    }
    EXPECT_EQ(FindComServerFile(reg.ProgId(), row.elevated, reg.StandInClasses()), row.expected) << row.name;
  }
  EXPECT_EQ(FindComServerFile("Ludorax.NoSuchProgId.1", true), L"");
  EXPECT_EQ(FindComServerFile("", false), L"");
}

}  // namespace
}  // namespace ludorax
