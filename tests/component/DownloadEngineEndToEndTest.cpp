// Downloads from end to end over the real Wendrick.dll beside this program and the local
// test server: completed, checked, saved and restored; paused and resumed with a range
// request; and a file with the wrong MD5 given up with its files.
#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DownloadFlowSupport.h"
#include "component/DownloadConstants.h"
#include "component/DownloadEngine.h"
#include "shared/SystemHelpers.h"
#include "tests/shared/MessagePump.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

void FailOnAlert(const wchar_t*, const wchar_t*, UINT) { ADD_FAILURE() << "the engine could not be loaded"; }

// A body that differs along its length, so a resume at the wrong place shows.
std::string Body(size_t size) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return body;
}

CannedReply FileReply(const std::string& body, uint32_t trickle = 0) {
  CannedReply reply;
  reply.contentType = "application/octet-stream";
  reply.body = body;
  reply.headers = {{"ETag", "\"v1\""}};
  reply.trickleBytesPerSecond = trickle;
  return reply;
}

class DownloadEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetEngineLoadAlert(&FailOnAlert); }
  void SetUp() override {
    ASSERT_TRUE(FileExists(GetModulePath(0) + L"\\" + kDownloadEngineFileName));
    ASSERT_TRUE(server_.Start());
  }
  std::wstring Url(const std::string& path) { return server_.BaseUrlW() + std::wstring(path.begin(), path.end()); }

  LocalTestServer server_;
  FlowBench flow_;
};

TEST_F(DownloadEndToEnd, ATaskIsDownloadedCheckedCompletedSavedAndRestored) {
  const std::string body = Body(300 * 1024);
  server_.SetReply("/files/game.apk", FileReply(body));
  const uint32_t id = flow_.Start(Url("/files/game.apk"), L"game.apk", Md5Of(body));
  ASSERT_TRUE(flow_.WaitForState(id, kTaskCompleted, 30000));
  const std::wstring target = flow_.Folder() + L"\\game.apk";
  EXPECT_EQ(Contents(target), body);
  EXPECT_FALSE(FileExists(target + L".!downing"));
  EXPECT_FALSE(FileExists(target + L".!downing.cfg"));
  EXPECT_EQ(flow_.Task(id)->GetSize(), body.size());

  CDownloadMgr2* restarted = flow_.bench.Restart();
  VelPtr<IDownloadData> restored;
  ASSERT_TRUE(restarted->GetTask(1, restored.Put()));
  EXPECT_EQ(restored->GetState(), kTaskFinished);
  EXPECT_EQ(std::wstring(restored->GetFullPath()), target);
  EXPECT_EQ(std::wstring(restored->GetExpectedMd5()), Md5Of(body));
  EXPECT_EQ(restored->GetSize(), body.size());
  EXPECT_NE(restored->GetFileTime(), 0u);
}

TEST_F(DownloadEndToEnd, APausedTaskResumesWhereItStoppedWithARangeRequest) {
  const std::string body = Body(256 * 1024);
  server_.SetReply("/files/slow.bin", FileReply(body, 96 * 1024));
  const uint32_t id = flow_.Start(Url("/files/slow.bin"), L"slow.bin", Md5Of(body));
  const std::wstring target = flow_.Folder() + L"\\slow.bin";
  ASSERT_TRUE(PumpUntil([&] { return flow_.Task(id)->GetPercent() >= 20.0; }, 30000));
  ASSERT_TRUE(flow_.Manager()->PauseTask(id));
  EXPECT_EQ(flow_.Task(id)->GetState(), kTaskPaused);
  EXPECT_TRUE(FileExists(target + L".!downing"));

  ASSERT_TRUE(flow_.Manager()->StartTask(id));
  ASSERT_TRUE(flow_.WaitForState(id, kTaskCompleted, 30000));
  EXPECT_EQ(Contents(target), body);
  const std::vector<RecordedRequest> requests = server_.RequestsFor("/files/slow.bin");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("Range"), "");
  const std::string range = requests[1].Header("Range");
  ASSERT_EQ(range.rfind("bytes=", 0), 0u) << range;
  EXPECT_GT(std::stoull(range.substr(6)), 0u) << range;
}

TEST_F(DownloadEndToEnd, AFileWithTheWrongMd5FailsAndItsFilesAreDeleted) {
  server_.SetReply("/files/bad.bin", FileReply(Body(64 * 1024)));
  const uint32_t id = flow_.Start(Url("/files/bad.bin"), L"bad.bin", Md5Of("something else"));
  ASSERT_TRUE(flow_.WaitForState(id, kTaskFailed, 30000));
  const std::wstring target = flow_.Folder() + L"\\bad.bin";
  for (const wchar_t* suffix : {L"", L".!downing", L".!downing.cfg"}) EXPECT_FALSE(FileExists(target + suffix)) << suffix;
  EXPECT_EQ(flow_.log.StatesOf(id).back(), kTaskFailed);
}

}  // namespace
