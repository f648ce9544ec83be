// The download facade over a real manager whose task runs the tests script, with shared
// options and a settings store of their own: the targets told of a task's end, the state
// questions, the settings mirrored into the options, and calls from another thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "DownloadTestSupport.h"
#include "WorkFlowTestWindow.h"
#include "component/DownloadConstants.h"
#include "shared/SetupConf.h"
#include "shared/TextHelpers.h"
#include "shell/DownloadFacadeConstants.h"
#include "shell/DownloadManager.h"
#include "shell/SetupConfListener.h"
#include "PostedTextReceiver.h"
#include "tests/shared/MessagePump.h"
#include "tests/shared/TempFolder.h"

namespace ludorax {
namespace {

using testing::ManagerBench;
using testing::PostedTextReceiver;
using testing::PumpFor;
using testing::PumpUntil;

constexpr UINT kTargetMessage = WM_APP + 40;
constexpr DWORD kWaitMs = 10000;

// A runner whose task runs fail at once, before AddAndStartTask has returned.
class FailingAtOnceRunner : public DownloadTaskRunner {
 public:
  void StartTaskWorkFlow(CDownloadMgr2& manager, CDownloadData& task, bool) override {
    task.Data().state = kTaskFailed;
    manager.NotifyStateChange(task);
  }
  bool EnsureDownloadEngine(bool) override { return true; }
  void SetSpeedLimit(uint32_t) override {}
};

// Notes on which thread the manager starts task runs, then runs them as scripted.
class ThreadNotingRunner : public testing::ScriptedRunner {
 public:
  void StartTaskWorkFlow(CDownloadMgr2& manager, CDownloadData& task, bool targetPresent) override {
    threads.push_back(::GetCurrentThreadId());
    ScriptedRunner::StartTaskWorkFlow(manager, task, targetPresent);
  }
  std::vector<DWORD> threads;
};

void STDMETHODCALLTYPE CountChange(void* count, const wchar_t*) { ++*static_cast<int*>(count); }

std::wstring Upper(std::wstring text) {
  ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

class DownloadFacade : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(testing::WorkFlowTestWindow(), nullptr); }

  explicit DownloadFacade(DownloadTaskRunner* runner = nullptr)
      : bench_(runner),
        settings_(SetupConfPlaces{program_.File(L"VxLudorax.exe"), user_.Path(), L"Software\\LudoraxTests\\NoRun"}) {
    EXPECT_TRUE(facade_.InitWith(VelPtr<IDownloadMgr2>::Share(bench_.Manager()), bench_.ini, settings_));
  }

  uint32_t Add(const wchar_t* url, const DownloadTarget* target) {
    return facade_.AddTask(0, 0, url, L"file.exe", nullptr, nullptr, nullptr, 0, target);
  }
  CDownloadData* Task(uint32_t taskId) { return bench_.Task(taskId); }
  std::wstring Option(const wchar_t* key) {
    VelPtr<IVelString> value;
    return bench_.ini->GetString(key, value.Put()) ? std::wstring(value->GetString()) : L"<missing>";
  }
  // How often the manager read its options since the speed limit was first set: each reload
  // passes the limit to the engine.
  size_t Reloads() const { return bench_.runner.speedLimits.size(); }

  ManagerBench bench_;
  TempFolder program_;
  TempFolder user_;
  CSetupConf settings_;
  DownloadManager facade_;  // shut down first, while the manager and the store exist
};

TEST_F(DownloadFacade, OnlyATasksEndIsPostedOnceToItsTargetWithTheStoredValues) {
  PostedTextReceiver window(false);
  const DownloadTarget target{window.Handle(), kTargetMessage, 11, 22, std::nullopt};
  const DownloadTarget nowhere{nullptr, kTargetMessage, 33, 44, std::nullopt};
  const uint32_t withTarget = Add(L"http://host/target.exe", &target);
  const uint32_t withoutTarget = Add(L"http://host/plain.exe", nullptr);
  const uint32_t toNoWindow = Add(L"http://host/nowindow.exe", &nowhere);
  ASSERT_TRUE(withTarget && withoutTarget && toNoWindow);
  PumpFor(50);
  ASSERT_TRUE(window.received.empty());

  for (uint32_t state = kTaskQueued; state <= kTaskCancelled; ++state) {
    SCOPED_TRACE(state);
    window.received.clear();
    for (uint32_t taskId : {withTarget, withoutTarget, toNoWindow}) facade_.OnEvent(kDownloadEventStateChanged, state, taskId);
    facade_.OnEvent(kDownloadEventStateChanged + 1, state, withTarget);  // not a state change
    PumpFor(20);
    const bool ended = state >= kTaskPaused;
    ASSERT_EQ(window.received.size(), ended ? 1u : 0u);
    if (ended) {
      EXPECT_EQ(window.received[0].wParam, 11u);
      EXPECT_EQ(window.received[0].lParam, 22);
    }
  }
}

TEST_F(DownloadFacade, APausedThenCompletedTaskPostsTwoPayloadsEachTakenOnce) {
  PostedTextReceiver window(true);
  const std::wstring package = L"C:\\data\\0123456789abcdef0123456789abcdef.exe";
  const DownloadTarget target{window.Handle(), kTargetMessage, 0, 0, package};
  const uint32_t taskId = Add(L"http://host/update.exe", &target);
  ASSERT_NE(taskId, 0u);
  bench_.runner.Advance(Task(taskId), kTaskPaused, 40.0);
  ASSERT_TRUE(PumpUntil([&] { return window.received.size() == 1; }, kWaitMs));
  ASSERT_TRUE(bench_.Manager()->StartTask(taskId));
  bench_.runner.Advance(Task(taskId), kTaskCompleted, 100.0);
  ASSERT_TRUE(PumpUntil([&] { return window.received.size() == 2; }, kWaitMs));
  PumpFor(50);
  ASSERT_EQ(window.received.size(), 2u);
  for (const PostedTextReceiver::Received& got : window.received) {
    EXPECT_TRUE(got.taken);  // each a payload of its own, not one posted twice
    EXPECT_EQ(got.text, package);
    EXPECT_EQ(got.wParam, 0u);
    EXPECT_FALSE(TakePostedPayload<wchar_t[]>(got.lParam));  // and each freed once
  }
}

class DownloadFacadeFailingAtOnce : public DownloadFacade {
 protected:
  DownloadFacadeFailingAtOnce() : DownloadFacade(&failing_) {}
  static inline FailingAtOnceRunner failing_;
};

TEST_F(DownloadFacadeFailingAtOnce, ARunThatEndsBeforeTheAddReturnsIsToldToTheNewTarget) {
  PostedTextReceiver window(false);
  const DownloadTarget target{window.Handle(), kTargetMessage, 5, 6, std::nullopt};
  const uint32_t taskId = Add(L"http://host/fails.exe", &target);
  ASSERT_NE(taskId, 0u);
  EXPECT_EQ(Task(taskId)->GetState(), kTaskFailed);
  PumpFor(50);
  ASSERT_EQ(window.received.size(), 1u);
  EXPECT_EQ(window.received[0].lParam, 6);
}

TEST_F(DownloadFacade, TaskStateQuestions) {
  const struct {
    const char* name;
    uint32_t state;  // 0: no such task
    bool running;
    bool finished;
  } rows[] = {
      {"queued", kTaskQueued, true, false},       {"downloading", kTaskDownloading, true, false},
      {"paused", kTaskPaused, false, false},      {"completed", kTaskCompleted, false, false},
      {"failed", kTaskFailed, false, true},       {"cancelled", kTaskCancelled, false, true},
      {"unknown id", 0, false, true},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    uint32_t taskId = 9999;
    if (row.state != 0) {
      taskId = Add((L"http://host/state" + std::to_wstring(++n) + L".exe").c_str(), nullptr);
      ASSERT_NE(taskId, 0u);
      Task(taskId)->SetState(row.state);
    }
    EXPECT_EQ(facade_.IsTaskRunning(taskId), row.running);
    EXPECT_EQ(facade_.IsTaskFinished(taskId), row.finished);
  }
}

TEST_F(DownloadFacade, SpeedSettingsSetTheLimitWithOneReloadPerChange) {
  const struct {
    int key;
    const wchar_t* value;
    uint32_t limit;
    size_t reloads;  // 0 when the limit stays
  } steps[] = {
      {kSetupSpeed1, L"1", kFixedSpeedLimit, 1},  // the store's default is on, the option unset
      {kSetupSpeedLimit, L"300", kFixedSpeedLimit, 0},
      {kSetupSpeed3, L"1", kFixedSpeedLimit, 0},
      {kSetupSpeed1, L"0", 300 * 1024, 1},
      {kSetupSpeedLimit, L"500", 500 * 1024, 1},
      {kSetupSpeed3, L"0", 0, 1},
      {kSetupSpeedLimit, L"200", 0, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(WideToUtf8(CSetupConf::GetKeyName(step.key) + L"=" + step.value));
    const size_t before = Reloads();
    ASSERT_TRUE(settings_.SetValue(step.key, step.value));
    EXPECT_EQ(Option(kOptionLimitSpeed), std::to_wstring(step.limit));
    EXPECT_EQ(Reloads() - before, step.reloads);
    if (step.reloads) {
      EXPECT_EQ(bench_.runner.speedLimits.back(), step.limit);
    }
  }
}

TEST(SpeedLimitFor, TheKilobytesAreReadAsLeadingDigitsAndSaturate) {
  const struct {
    const wchar_t* kilobytes;
    uint32_t limit;
  } rows[] = {{L"300", 307200}, {L"", 0}, {L"abc", 0}, {L"-5", 0}, {L"12kb", 12288}, {L"99999999999", UINT32_MAX}};
  for (const auto& row : rows) {
    EXPECT_EQ(SetupConfListener::SpeedLimitFor(L"0", L"1", row.kilobytes), row.limit) << WideToUtf8(row.kilobytes);
  }
  EXPECT_EQ(SetupConfListener::SpeedLimitFor(L"1", L"1", L"300"), kFixedSpeedLimit);
  EXPECT_EQ(SetupConfListener::SpeedLimitFor(L"0", L"0", L"300"), 0u);
}

TEST_F(DownloadFacade, TheDownloadFolderSettingIsTheSharedOption) {
  ASSERT_TRUE(facade_.SetSpeedLimit(1000));  // from here on every reload shows
  const std::wstring folder = Option(kOptionDownloadFolder);
  ASSERT_EQ(folder, bench_.defaultFolder);
  EXPECT_EQ(facade_.GetDownloadFolder(), folder);
  EXPECT_EQ(settings_.GetValue(kSetupDownloadDir), folder);
  EXPECT_EQ(settings_.GetDefault(kSetupDownloadDir), folder);

  int heard = 0;
  uint32_t cookie = 0;
  ASSERT_TRUE(bench_.ini->Watch(kOptionDownloadFolder, &CountChange, &heard, &cookie));
  size_t before = Reloads();
  settings_.SetValue(kSetupDownloadDir, Upper(folder).c_str());
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(Reloads(), before);
  EXPECT_EQ(Option(kOptionDownloadFolder), folder);

  const std::wstring other = bench_.driveRoot + L"Other";
  before = Reloads();
  settings_.SetValue(kSetupDownloadDir, other.c_str());
  EXPECT_EQ(heard, 1);
  EXPECT_GE(Reloads(), before + 1);
  EXPECT_EQ(Option(kOptionDownloadFolder), other);
  EXPECT_EQ(std::wstring(bench_.Manager()->GetDownloadFolder(0, 0, 0)), other);
  EXPECT_FALSE(facade_.SetDownloadFolder(nullptr));
  bench_.ini->Unwatch(cookie);
}

class DownloadFacadeOtherThread : public DownloadFacade {
 protected:
  DownloadFacadeOtherThread() : DownloadFacade(&noting_) { noting_.threads.clear(); }
  static inline ThreadNotingRunner noting_;
};

TEST_F(DownloadFacadeOtherThread, AnotherThreadAddsAndAsksWhileTheUiThreadRunsItsLoop) {
  PostedTextReceiver window(false);
  std::atomic<bool> done{false};
  std::vector<uint32_t> ids;
  std::vector<bool> running;
  std::vector<bool> finished;
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) {
      const DownloadTarget target{window.Handle(), kTargetMessage, 0, static_cast<LPARAM>(i), std::nullopt};
      const std::wstring url = L"http://host/worker" + std::to_wstring(i) + L".exe";
      ids.push_back(facade_.AddTask(0, 0, url.c_str(), L"w.exe", nullptr, nullptr, nullptr, 0, &target));
      running.push_back(facade_.IsTaskRunning(ids.back()));
      finished.push_back(facade_.IsTaskFinished(ids.back()));
    }
    done = true;
  });
  const bool ended = PumpUntil([&] { return done.load(); }, kWaitMs);
  worker.join();
  ASSERT_TRUE(ended);
  ASSERT_EQ(noting_.threads.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(ids[i], 0u);
    EXPECT_TRUE(running[i]);
    EXPECT_FALSE(finished[i]);
    EXPECT_EQ(noting_.threads[i], ::GetCurrentThreadId());  // the manager saw only the UI thread
  }
  // Their targets were stored on the UI thread too: an end reaches the right one.
  noting_.Advance(Task(ids[3]), kTaskCompleted, 100.0);
  ASSERT_TRUE(PumpUntil([&] { return !window.received.empty(); }, kWaitMs));
  EXPECT_EQ(window.received[0].lParam, 3);
}

// Another thread calls the facade over and over while the UI thread, without running its
// loop, ends the facade or stops that thread and then joins it.
TEST_F(DownloadFacade, TheUiThreadEndingWhileAnotherThreadIsMidCallDoesNotDeadlock) {
  for (const bool byShutdown : {false, true}) {
    SCOPED_TRACE(byShutdown ? "facade shut down" : "caller stopped");
    std::stop_source stop;
    std::atomic<int> calls{0};
    std::atomic<bool> ended{false};
    std::thread worker([&] {
      while (!stop.stop_requested()) {
        ++calls;
        if (facade_.AddTask(0, 0, L"http://host/loop.exe", L"l.exe", nullptr, nullptr, nullptr, 0, nullptr,
                            stop.get_token()) == 0)
          break;
      }
      ended = true;
    });
    // The UI thread answers a few calls, then stops answering with one waiting.
    ASSERT_TRUE(PumpUntil([&] { return calls.load() >= 3; }, kWaitMs));
    ::Sleep(100);
    if (byShutdown)
      facade_.Shutdown();
    else
      stop.request_stop();
    for (DWORD waited = 0; !ended && waited < kWaitMs; waited += 10) ::Sleep(10);
    const bool endedInTime = ended.load();
    stop.request_stop();
    if (!endedInTime) PumpUntil([&] { return ended.load(); }, kWaitMs);  // let it go before failing
    worker.join();
    ASSERT_TRUE(endedInTime);
  }
  // Shut down: calls fail at once, and the store's changes reach nothing.
  EXPECT_EQ(Add(L"http://host/late.exe", nullptr), 0u);
  EXPECT_TRUE(facade_.IsTaskFinished(1));
  settings_.SetValue(kSetupSpeed1, L"1");
  EXPECT_EQ(Option(kOptionLimitSpeed), L"<missing>");
}

}  // namespace
}  // namespace ludorax
