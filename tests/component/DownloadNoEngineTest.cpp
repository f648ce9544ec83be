// Downloads with no Wendrick.dll beside the program: the first one tells the user once, every
// download then fails without a word, and the speed limit asks for nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DownloadFlowSupport.h"
#include "component/DownloadConstants.h"
#include "component/DownloadEngine.h"
#include "shared/SystemHelpers.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

struct Alert {
  std::wstring text;
  std::wstring title;
  UINT style;
};
std::vector<Alert> g_alerts;  // told on a pool thread, read here after the task has ended
void RecordAlert(const wchar_t* text, const wchar_t* title, UINT style) { g_alerts.push_back({text, title, style}); }

TEST(DownloadWithoutEngine, TheFirstDownloadTellsOnceAndLaterOnesFailSilently) {
  ASSERT_FALSE(FileExists(GetModulePath(0) + L"\\Wendrick.dll"));
  SetEngineLoadAlert(&RecordAlert);
  FlowBench flow;
  const uint32_t first = flow.Start(L"http://127.0.0.1:9/first", L"first.exe");
  ASSERT_TRUE(flow.WaitForState(first, kTaskFailed));
  EXPECT_EQ(flow.log.StatesOf(first), (std::vector<uint32_t>{1, 2, 3, 4, 7}));
  ASSERT_EQ(g_alerts.size(), 1u);
  EXPECT_EQ(g_alerts[0].title, L"在运行程序时出现错误");
  EXPECT_EQ(g_alerts[0].text, L"加载Wendrick.dll文件时发生错误，请检查安装包是否完整，建议重新安装后重试。");
  EXPECT_EQ(g_alerts[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING | MB_TOPMOST));

  const uint32_t second = flow.Start(L"http://127.0.0.1:9/second", L"second.exe");
  ASSERT_TRUE(flow.WaitForState(second, kTaskFailed));
  flow.bench.ini->SetDWORD(kOptionLimitSpeed, 1024);
  flow.Manager()->ReloadOptions(TRUE);
  EXPECT_FALSE(EnsureDownloadEngine(false));
  EXPECT_EQ(g_alerts.size(), 1u);
}

}  // namespace
