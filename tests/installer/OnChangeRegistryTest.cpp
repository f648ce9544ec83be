// On-change functions: registering, removing, and running them through the installer.
#include <gtest/gtest.h>

#include <vector>

#include "InstallerTestSupport.h"
#include "installer/OnChangeRegistry.h"
#include "installer/PluginCallContext.h"

namespace {

using ludorax::installer::InstallerExtraParameters;
using ludorax::installer::OnChangeRegistry;
using ludorax::installer::PluginCallContext;

using installer_test::InstallerFunctions;

class OnChangeRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallerFunctions::Reset();
    extra_.executeCodeSegment = &InstallerFunctions::Execute;
    PluginCallContext::Instance().Store({parent_, 1024, nullptr, nullptr, &extra_});
  }
  void TearDown() override { PluginCallContext::Instance().Store({}); }

  OnChangeRegistry registry_;
  InstallerExtraParameters extra_{};
  HWND parent_ = reinterpret_cast<HWND>(0x1234);
  HWND control_ = reinterpret_cast<HWND>(0x5678);
};

TEST_F(OnChangeRegistryTest, RunsTheFunctionWithTheAddressLessOneAndTheStoredParent) {
  registry_.Set(control_, 7);
  EXPECT_TRUE(registry_.Dispatch(control_));
  ASSERT_EQ(InstallerFunctions::Calls().size(), 1u);
  EXPECT_EQ(InstallerFunctions::Calls()[0].address, 6);
  EXPECT_EQ(InstallerFunctions::Calls()[0].parent, parent_);

  InstallerFunctions::Answer() = 1;  // the function reported an error: not handled
  EXPECT_FALSE(registry_.Dispatch(control_));
}

TEST_F(OnChangeRegistryTest, SetReplacesAndMinusOneRemoves) {
  registry_.Set(control_, 3);
  registry_.Set(control_, 9);
  EXPECT_EQ(registry_.Find(control_), 9);
  registry_.Set(control_, OnChangeRegistry::kRemoveAddress);
  EXPECT_FALSE(registry_.Find(control_).has_value());
  // Removing what is not there changes nothing else.
  HWND other = reinterpret_cast<HWND>(0x9999);
  registry_.Set(other, 4);
  registry_.Set(control_, OnChangeRegistry::kRemoveAddress);
  EXPECT_EQ(registry_.Find(other), 4);
  registry_.Clear();
  EXPECT_FALSE(registry_.Find(other).has_value());
}

TEST_F(OnChangeRegistryTest, NothingRunsWithoutAnEntryOrTheInstallersCallbacks) {
  EXPECT_FALSE(registry_.Dispatch(control_));
  registry_.Set(control_, 7);
  PluginCallContext::Instance().Store({parent_, 1024, nullptr, nullptr, nullptr});
  EXPECT_FALSE(registry_.Dispatch(control_));
  EXPECT_TRUE(InstallerFunctions::Calls().empty());
}

OnChangeRegistry* g_reentered = nullptr;
HWND g_reenteredControl = nullptr;

int __stdcall RemoveItselfWhileRunning(int, HWND) {
  g_reentered->Set(g_reenteredControl, OnChangeRegistry::kRemoveAddress);
  return 0;
}

TEST_F(OnChangeRegistryTest, AFunctionMayChangeTheRegistryWhileItRuns) {
  g_reentered = &registry_;
  g_reenteredControl = control_;
  extra_.executeCodeSegment = &RemoveItselfWhileRunning;
  registry_.Set(control_, 5);
  EXPECT_TRUE(registry_.Dispatch(control_));
  EXPECT_FALSE(registry_.Find(control_).has_value());
}

}  // namespace
