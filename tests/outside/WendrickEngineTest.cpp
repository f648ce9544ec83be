// Wendrick.dll against the local test server, through the table its export fills: whole
// downloads, stops and resumes, refused resumes, failures, a stall, a reply without
// length, a target taken over, and many tasks driven from several threads at once.
#include <gtest/gtest.h>

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "outside/wendrick/EngineConstants.h"
#include "outside/wendrick/ResumeState.h"
#include "shared/SystemHelpers.h"
#include "tests/outside/WendrickHarness.h"
#include "tests/shared/TempFolder.h"

namespace wendrick_test {
namespace {

using ludorax::FileExists;
using ludorax::testing::CannedReply;
using ludorax::testing::LocalTestServer;

constexpr DWORD kEndWithinMs = 30000;  // every task must end well before this
constexpr uint32_t kSlowBytesPerSecond = 256 * 1024;

CannedReply GeneratedFile(uint64_t size, uint32_t seed, const char* etag) {
  CannedReply reply;
  reply.contentType = "application/octet-stream";
  reply.generatedSize = size;
  reply.generatedSeed = seed;
  if (etag) reply.headers = {{"ETag", etag}};
  return reply;
}

class WendrickEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Engine(), nullptr) << "Wendrick.dll or its InitTable export is missing";
    Engine()->setSpeedLimit(0);
    ASSERT_TRUE(server_.Start());
  }
  void TearDown() override { Engine()->setSpeedLimit(0); }

  std::wstring Url(const wchar_t* path) const { return server_.BaseUrlW() + path; }
  std::wstring Target(const wchar_t* name) const { return folder_.File(name); }
  std::wstring Partial(const wchar_t* name) const { return Target(name) + kPartialSuffix; }
  std::wstring Resume(const wchar_t* name) const { return Target(name) + kResumeSuffix; }

  // Starts a slowed download and deletes its task once part of the file is written;
  // returns the bytes its resume state vouches for.
  uint64_t StopPartWay(const wchar_t* path, const wchar_t* name) {
    Engine()->setSpeedLimit(kSlowBytesPerSecond);
    const DownloadEngineTask task = StartDownload(Url(path), folder_.Path(), name);
    EXPECT_NE(task, 0u);
    const Progress part =
        Poll(task, kEndWithinMs, [](const DownloadEngineTaskInfo& info) { return info.doneBytes >= 300 * 1024; });
    EXPECT_EQ(part.last.state, kTaskStateRunning);
    EXPECT_TRUE(Engine()->deleteTask(task));
    Engine()->setSpeedLimit(0);
    EXPECT_TRUE(FileExists(Partial(name)));
    ResumeState saved;
    EXPECT_TRUE(LoadResumeState(Resume(name), &saved));
    EXPECT_EQ(saved.url, Url(path));
    EXPECT_EQ(saved.written, FileSize(Partial(name)));
    return saved.written;
  }

  LocalTestServer server_;
  TempFolder folder_;
};

TEST_F(WendrickEngineTest, FillsOnlyItsSlotsOfTheTable) {
  DownloadEngineTable table;
  std::memset(&table, 0xA5, sizeof table);
  const auto initTable = reinterpret_cast<InitTableFn>(
      reinterpret_cast<void (*)()>(::GetProcAddress(Engine()->module, kInitTableExport)));
  ASSERT_NE(initTable, nullptr);
  EXPECT_FALSE(initTable(nullptr));
  ASSERT_TRUE(initTable(&table));
  const size_t filled[] = {kSlotInit, kSlotSetSpeedLimit, kSlotCreateTask, kSlotCloseTask,
                           kSlotDeleteTask, kSlotStartTask, kSlotQueryTask};
  for (size_t slot = 0; slot < kDownloadEngineTableSlots; ++slot) {
    const bool used = std::find(std::begin(filled), std::end(filled), slot) != std::end(filled);
    EXPECT_EQ(table.slots[slot] != nullptr, used) << "slot " << slot;
  }
}

TEST_F(WendrickEngineTest, DownloadsALargeFileWithItsTotals) {
  constexpr uint64_t kSize = 24 * 1024 * 1024 + 123;
  server_.SetReply("/large.bin", GeneratedFile(kSize, 1, "\"large-1\""));
  const DownloadEngineTask task = StartDownload(Url(L"/large.bin"), folder_.Path(), L"large.bin");
  ASSERT_NE(task, 0u);
  const Progress progress = Poll(task, kEndWithinMs);
  ASSERT_FALSE(progress.timedOut);
  EXPECT_EQ(progress.last.state, kTaskStateComplete);
  EXPECT_EQ(progress.last.totalBytes, kSize);
  EXPECT_EQ(progress.last.doneBytes, kSize);
  EXPECT_TRUE(progress.sawRunningWithTotal);
  DownloadEngineTaskInfo info{};
  EXPECT_FALSE(Engine()->queryTask(task, &info)) << "nothing changed since the last query";
  EXPECT_TRUE(Engine()->closeTask(task));

  EXPECT_TRUE(HoldsGeneratedBody(Target(L"large.bin"), 1, kSize));
  EXPECT_FALSE(FileExists(Partial(L"large.bin")));
  EXPECT_FALSE(FileExists(Resume(L"large.bin")));
  const auto requests = server_.RequestsFor("/large.bin");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].version, "HTTP/1.1");
  EXPECT_EQ(requests[0].Header("Range"), "");
}

TEST_F(WendrickEngineTest, ResumesAStoppedTransferWithARangeRequest) {
  constexpr uint64_t kSize = 2 * 1024 * 1024;
  server_.SetReply("/game.apk", GeneratedFile(kSize, 2, "\"game-1\""));
  const uint64_t kept = StopPartWay(L"/game.apk", L"game.apk");
  ASSERT_GT(kept, 0u);

  const DownloadEngineTask task = StartDownload(Url(L"/game.apk"), folder_.Path(), L"game.apk");
  const Progress progress = Poll(task, kEndWithinMs);
  EXPECT_EQ(progress.last.state, kTaskStateComplete);
  EXPECT_EQ(progress.last.totalBytes, kSize);
  EXPECT_TRUE(Engine()->closeTask(task));
  EXPECT_TRUE(HoldsGeneratedBody(Target(L"game.apk"), 2, kSize));
  EXPECT_FALSE(FileExists(Resume(L"game.apk")));

  const auto requests = server_.RequestsFor("/game.apk");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Header("Range"), "bytes=" + std::to_string(kept) + "-");
  EXPECT_EQ(requests[1].Header("If-Range"), "\"game-1\"");
}

TEST_F(WendrickEngineTest, StartsOverWhenTheServerRefusesTheRange) {
  struct Case {
    const char* name;
    bool ignoreRange;
    uint32_t newSeed;
    const char* newEtag;
  };
  const Case cases[] = {
      {"200 to the range", true, 3, "\"v-1\""},
      {"changed validator", false, 4, "\"v-2\""},
  };
  constexpr uint64_t kSize = 1536 * 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.ClearRequests();
    server_.SetReply("/v.bin", GeneratedFile(kSize, 3, "\"v-1\""));
    ASSERT_GT(StopPartWay(L"/v.bin", L"v.bin"), 0u);

    CannedReply changed = GeneratedFile(kSize, c.newSeed, c.newEtag);
    changed.ignoreRange = c.ignoreRange;
    server_.SetReply("/v.bin", changed);
    const DownloadEngineTask task = StartDownload(Url(L"/v.bin"), folder_.Path(), L"v.bin");
    const Progress progress = Poll(task, kEndWithinMs);
    EXPECT_EQ(progress.last.state, kTaskStateComplete);
    EXPECT_TRUE(Engine()->closeTask(task));
    EXPECT_TRUE(HoldsGeneratedBody(Target(L"v.bin"), c.newSeed, kSize));
    const auto requests = server_.RequestsFor("/v.bin");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].Header("Range"), "");
  }
}

TEST_F(WendrickEngineTest, FailuresEndInTheErrorState) {
  ScopedTimeouts timeouts(L"2000,800,5000");
  CannedReply missing;
  missing.status = 404;
  server_.SetReply("/missing", missing);
  CannedReply broken;
  broken.status = 500;
  broken.body = "oops";
  server_.SetReply("/broken", broken);
  CannedReply silent = GeneratedFile(1000, 5, nullptr);
  silent.delayMs = 5000;
  server_.SetReply("/silent", silent);
  LocalTestServer closed;
  ASSERT_TRUE(closed.Start());
  const std::wstring closedUrl = closed.BaseUrlW() + L"/file";
  closed.Stop();

  struct Case {
    const char* name;
    std::wstring url;
    uint32_t error;
    uint32_t orError;
  };
  const Case cases[] = {
      {"404", Url(L"/missing"), 404, 404},
      {"500", Url(L"/broken"), 500, 500},
      {"closed port", closedUrl, kEngineErrorConnect, kEngineErrorConnect},
      // Wine's WinINet reports a receive time-out before the reply as a broken connection.
      {"no answer", Url(L"/silent"), kEngineErrorTimeout, kEngineErrorInterrupted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DownloadEngineTask task = StartDownload(c.url, folder_.Path(), L"failed.bin");
    ASSERT_NE(task, 0u);
    const Progress progress = Poll(task, kEndWithinMs);
    ASSERT_FALSE(progress.timedOut);
    EXPECT_EQ(progress.last.state, kTaskStateError);
    EXPECT_TRUE(progress.last.error == c.error || progress.last.error == c.orError) << progress.last.error;
    // What the program does after an engine error: close at once, then delete.
    EXPECT_TRUE(Engine()->closeTask(task));
    EXPECT_FALSE(Engine()->deleteTask(task));
    EXPECT_FALSE(FileExists(Target(L"failed.bin")));
  }
}

TEST_F(WendrickEngineTest, ACutConnectionFailsAndTheRetryResumes) {
  constexpr uint64_t kSize = 800 * 1024;
  CannedReply cut = GeneratedFile(kSize, 6, "\"cut-1\"");
  cut.cutAfterHeaders = true;
  server_.SetReply("/cut.bin", cut);
  DownloadEngineTask task = StartDownload(Url(L"/cut.bin"), folder_.Path(), L"cut.bin");
  Progress progress = Poll(task, kEndWithinMs);
  EXPECT_EQ(progress.last.state, kTaskStateError);
  EXPECT_EQ(progress.last.error, kEngineErrorInterrupted);
  EXPECT_TRUE(Engine()->closeTask(task));
  EXPECT_EQ(FileSize(Partial(L"cut.bin")), kSize / 2);

  server_.SetReply("/cut.bin", GeneratedFile(kSize, 6, "\"cut-1\""));
  task = StartDownload(Url(L"/cut.bin"), folder_.Path(), L"cut.bin");
  progress = Poll(task, kEndWithinMs);
  EXPECT_EQ(progress.last.state, kTaskStateComplete);
  EXPECT_TRUE(Engine()->closeTask(task));
  EXPECT_TRUE(HoldsGeneratedBody(Target(L"cut.bin"), 6, kSize));
  const auto requests = server_.RequestsFor("/cut.bin");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Header("Range"), "bytes=" + std::to_string(kSize / 2) + "-");
}

TEST_F(WendrickEngineTest, AStalledTrickleEndsAtTheStallLimit) {
  ScopedTimeouts timeouts(L"2000,5000,1500");
  CannedReply trickle = GeneratedFile(100 * 1024, 7, "\"t\"");
  trickle.trickleBytesPerSecond = 100;
  server_.SetReply("/trickle", trickle);
  const ULONGLONG started = ::GetTickCount64();
  const DownloadEngineTask task = StartDownload(Url(L"/trickle"), folder_.Path(), L"trickle.bin");
  const Progress progress = Poll(task, kEndWithinMs);
  EXPECT_EQ(progress.last.state, kTaskStateError);
  EXPECT_EQ(progress.last.error, kEngineErrorStalled);
  EXPECT_GE(::GetTickCount64() - started, 1500u) << "not before the stall limit";
  EXPECT_TRUE(Engine()->deleteTask(task));
}

TEST_F(WendrickEngineTest, AReplyWithoutLengthCompletesWithTotalZero) {
  constexpr uint64_t kSize = 300 * 1024 + 7;
  CannedReply open = GeneratedFile(kSize, 8, nullptr);
  open.noContentLength = true;
  server_.SetReply("/open.bin", open);
  const DownloadEngineTask task = StartDownload(Url(L"/open.bin"), folder_.Path(), L"open.bin");
  const Progress progress = Poll(task, kEndWithinMs);
  EXPECT_EQ(progress.last.state, kTaskStateComplete);
  EXPECT_EQ(progress.last.totalBytes, 0u);
  EXPECT_EQ(progress.last.doneBytes, kSize);
  EXPECT_FALSE(progress.sawRunningWithTotal);
  EXPECT_TRUE(Engine()->closeTask(task));
  EXPECT_TRUE(HoldsGeneratedBody(Target(L"open.bin"), 8, kSize));
}

TEST_F(WendrickEngineTest, ASecondTaskForTheSameTargetTakesItOver) {
  constexpr uint64_t kSize = 2 * 1024 * 1024;
  server_.SetReply("/same.bin", GeneratedFile(kSize, 9, "\"same\""));
  Engine()->setSpeedLimit(kSlowBytesPerSecond);
  const DownloadEngineTask first = StartDownload(Url(L"/same.bin"), folder_.Path(), L"same.bin");
  Poll(first, kEndWithinMs, [](const DownloadEngineTaskInfo& info) { return info.doneBytes >= 300 * 1024; });

  const DownloadEngineTask second = StartDownload(Url(L"/same.bin"), folder_.Path(), L"same.bin");
  EXPECT_EQ(Poll(first, kEndWithinMs).last.state, kTaskStateStopped);
  Engine()->setSpeedLimit(0);
  EXPECT_EQ(Poll(second, kEndWithinMs).last.state, kTaskStateComplete);
  EXPECT_TRUE(Engine()->deleteTask(first));
  EXPECT_TRUE(Engine()->closeTask(second));
  EXPECT_TRUE(HoldsGeneratedBody(Target(L"same.bin"), 9, kSize));
  EXPECT_NE(server_.RequestsFor("/same.bin").back().Header("Range"), "") << "the second resumed the first's file";
}

TEST_F(WendrickEngineTest, RefusesBlocksThatDescribeNoDownload) {
  struct Case {
    const char* name;
    std::wstring url;
    std::wstring folder;
    std::wstring file;
  };
  const Case cases[] = {
      {"no URL", L"", folder_.Path(), L"a.bin"},
      {"not http", L"ftp://127.0.0.1/a.bin", folder_.Path(), L"a.bin"},
      {"name with a folder", Url(L"/a"), folder_.Path(), L"..\\a.bin"},
      {"name of a device", Url(L"/a"), folder_.Path(), L"nul.apk"},
      {"name that Windows shortens", Url(L"/a"), folder_.Path(), L"a.bin."},
      {"relative folder", Url(L"/a"), L"downloads", L"a.bin"},
      {"path too long", Url(L"/a"), folder_.Path(), std::wstring(250, L'n')},
  };
  for (const Case& c : cases) {
    const DownloadEngineTaskParams params = MakeParams(c.url, c.folder, c.file);
    EXPECT_EQ(Engine()->createTask(&params), 0u) << c.name;
  }
  EXPECT_EQ(Engine()->createTask(nullptr), 0u);
}

TEST_F(WendrickEngineTest, ManyTasksFromSeveralThreadsWhileAnotherEndsThem) {
  server_.SetReply("/small.bin", GeneratedFile(64 * 1024, 10, "\"s\""));
  constexpr int kThreads = 4;
  constexpr int kTasksEach = 10;
  std::mutex mutex;
  std::vector<DownloadEngineTask> created;
  std::atomic<int> producersLeft{kThreads};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kTasksEach; ++i) {
        const std::wstring name = L"many-" + std::to_wstring(t) + L"-" + std::to_wstring(i) + L".bin";
        const DownloadEngineTaskParams params = MakeParams(Url(L"/small.bin"), folder_.Path(), name);
        const DownloadEngineTask task = Engine()->createTask(&params);
        Engine()->startTask(task);
        std::lock_guard lock(mutex);
        created.push_back(task);
      }
      --producersLeft;
    });
  }
  // The program's UI thread: queries everything, ends each task as it finishes, some by
  // Close then Delete, and meets handles that name nothing.
  int ended = 0, completed = 0;
  std::vector<DownloadEngineTask> pending;
  const ULONGLONG deadline = ::GetTickCount64() + kEndWithinMs;
  while ((producersLeft > 0 || !pending.empty() || ended < kThreads * kTasksEach) && ::GetTickCount64() < deadline) {
    {
      std::lock_guard lock(mutex);
      pending.insert(pending.end(), created.begin(), created.end());
      created.clear();
    }
    for (auto it = pending.begin(); it != pending.end();) {
      DownloadEngineTaskInfo info{};
      Engine()->queryTask(*it, &info);
      const bool endNow = info.state == kTaskStateComplete || info.state == kTaskStateError || (ended % 7 == 3);
      if (!endNow) {
        ++it;
        continue;
      }
      if (info.state == kTaskStateComplete) ++completed;
      EXPECT_TRUE(ended % 2 == 0 ? Engine()->closeTask(*it) : Engine()->deleteTask(*it));
      EXPECT_FALSE(Engine()->deleteTask(*it)) << "an ended handle names nothing";
      EXPECT_FALSE(Engine()->queryTask(*it, &info));
      ++ended;
      it = pending.erase(it);
    }
    ::Sleep(5);
  }
  for (std::thread& producer : producers) producer.join();
  EXPECT_EQ(ended, kThreads * kTasksEach);
  EXPECT_GT(completed, 0);

  DownloadEngineTaskInfo info{};
  for (DownloadEngineTask unknown : {DownloadEngineTask{0}, DownloadEngineTask{0x7FFFFFF0}}) {
    EXPECT_FALSE(Engine()->queryTask(unknown, &info));
    EXPECT_FALSE(Engine()->startTask(unknown));
    EXPECT_FALSE(Engine()->closeTask(unknown));
    EXPECT_FALSE(Engine()->deleteTask(unknown));
  }
}

}  // namespace
}  // namespace wendrick_test
