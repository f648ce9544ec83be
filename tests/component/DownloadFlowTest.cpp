// The download workflow over the scripted engine beside this program: the order of the task
// states, the engine gate and the mobile-game gate, pausing, restarting, removing, the
// target's place and name, progress, and the failures with their codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DownloadFlowSupport.h"
#include "ScriptedEngineClient.h"
#include "component/DownloadConstants.h"
#include "component/DownloadEngine.h"
#include "component/EngineDownloadFile.h"
#include "shared/FileContents.h"
#include "shared/Holders.h"
#include "shared/SystemHelpers.h"
#include "tests/shared/MessagePump.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

using States = std::vector<uint32_t>;

int g_alerts = 0;
void CountAlert(const wchar_t*, const wchar_t*, UINT) { ++g_alerts; }

// A running report: total, done and speed.
ScriptedReport Running(uint64_t total, uint64_t done, uint32_t speed = 0) {
  return {wendrick::kTaskStateRunning, 0, total, done, speed};
}
ScriptedReport Complete(uint64_t total = 0, uint32_t speed = 0) {
  return {wendrick::kTaskStateComplete, 0, total, total, speed};
}

// Where a call stands in the engine's log; -1 when it is not there.
long IndexOf(const std::vector<ScriptedCallRecord>& calls, ScriptedCall call, UINT_PTR task) {
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].call == call && calls[i].task == task) return static_cast<long>(i);
  }
  return -1;
}

// The handles CreateTask gave, in order.
std::vector<UINT_PTR> Handles(const ScriptedEngineClient& engine) {
  std::vector<UINT_PTR> handles;
  for (const ScriptedCallRecord& record : engine.CallsOf(ScriptedCall::CreateTask)) handles.push_back(record.task);
  return handles;
}

// Whether the registry's list of files to delete at the next restart names the path.
bool MarkedForDeletionAtRestart(const std::wstring& path) {
  wchar_t value[32768];
  DWORD bytes = sizeof value - sizeof(wchar_t) * 2;
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                     L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, value, &bytes) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring list(value, bytes / sizeof(wchar_t));
  return list.find(path) != std::wstring::npos;
}

class DownloadFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetEngineLoadAlert(&CountAlert); }
  void SetUp() override {
    ASSERT_TRUE(engine_.Loaded());
    engine_.Reset();
  }
  void TearDown() override {
    EXPECT_LE(engine_.InitCalls(), 1u);
    EXPECT_EQ(g_alerts, 0);
  }

  CDownloadMgr2* manager() { return flow_.Manager(); }
  CDownloadData* task(uint32_t id) { return flow_.Task(id); }
  std::wstring InFolder(const std::wstring& name) { return flow_.Folder() + L"\\" + name; }

  ScriptedEngineClient engine_;
  FlowBench flow_;
  const DWORD uiThread_ = ::GetCurrentThreadId();
};

TEST_F(DownloadFlow, ATargetThatAlreadyHasTheExpectedMd5CompletesWithoutTheEngine) {
  ASSERT_TRUE(WriteWholeFile(InFolder(L"kept.apk"), "kept body"));
  const uint32_t id = flow_.Start(L"http://host/kept", L"kept.apk", Md5Of("kept body"));
  ASSERT_TRUE(flow_.WaitForState(id, kTaskCompleted));
  EXPECT_EQ(flow_.log.StatesOf(id), (States{1, 2, 3, 4, 6}));
  EXPECT_TRUE(engine_.Creates().empty());
  EXPECT_EQ(Contents(InFolder(L"kept.apk")), "kept body");
  EXPECT_NE(task(id)->GetFileTime(), 0u);
}

TEST_F(DownloadFlow, ADownloadRunsOnTheEngineIsCheckedAndCompletes) {
  // A stale file in the target's place, and an expected digest in upper case.
  ASSERT_TRUE(WriteWholeFile(InFolder(L"fresh.apk"), "stale"));
  std::wstring md5 = Md5Of("fresh body");
  std::transform(md5.begin(), md5.end(), md5.begin(), ::towupper);
  engine_.Queue(Script({Running(100, 40, 500), Complete(100, 800)}, "fresh body"));
  const uint32_t id = flow_.Start(L"http://host/fresh?x=1", L"fresh.apk", md5);
  ASSERT_TRUE(flow_.WaitForState(id, kTaskCompleted));

  EXPECT_EQ(flow_.log.StatesOf(id), (States{1, 2, 3, 4, 6}));
  EXPECT_EQ(Contents(InFolder(L"fresh.apk")), "fresh body");
  const tagDownloadData& data = task(id)->Data();
  EXPECT_DOUBLE_EQ(data.percent, 100.0);
  EXPECT_EQ(data.size, 100u);  // the request gave none: the engine's total
  EXPECT_EQ(data.speed, 800u);
  EXPECT_NE(data.fileTime, 0u);
  EXPECT_NE(data.listTime, 0u);
  EXPECT_NE(data.startTime, 0u);

  const std::vector<ScriptedCreate> creates = engine_.Creates();
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_STREQ(creates[0].url, L"http://host/fresh?x=1");
  EXPECT_STREQ(creates[0].fileName, L"fresh.apk");
  EXPECT_STREQ(creates[0].fileNameAgain, L"fresh.apk");
  EXPECT_EQ(std::wstring(creates[0].folder), flow_.Folder());
  EXPECT_STREQ(creates[0].secondText, L"");
  EXPECT_STREQ(creates[0].longText, L"");
  EXPECT_EQ(std::vector<uint32_t>(creates[0].fixedValues, creates[0].fixedValues + 5), (std::vector<uint32_t>{0, 0, 3, 0, 1}));

  // Made and started on a pool thread, polled and ended on this one, ended once.
  const std::vector<UINT_PTR> handles = Handles(engine_);
  ASSERT_EQ(handles.size(), 1u);
  EXPECT_EQ(engine_.CallsOn(handles[0]),
            (std::vector<ScriptedCall>{ScriptedCall::CreateTask, ScriptedCall::StartTask, ScriptedCall::CloseTask}));
  for (const ScriptedCallRecord& call : engine_.Calls()) {
    const bool onPool = call.call == ScriptedCall::CreateTask || call.call == ScriptedCall::StartTask;
    if (call.call == ScriptedCall::Init) continue;
    EXPECT_EQ(call.threadId != uiThread_, onPool) << static_cast<int>(call.call);
  }
  EXPECT_EQ(engine_.InitCalls(), 1u);
}

TEST_F(DownloadFlow, FailedAttemptsEndTheEngineTaskOnceAndDeleteTheFiles) {
  struct Case {
    const char* name;
    const wchar_t* url;
    ScriptedTask script;
    const char* expectedBody;  // null: no digest expected
    std::vector<ScriptedCall> handleCalls;  // on the one handle made; empty: none made
    bool filesDeleted;
    States states;
  };
  ScriptedTask noTask = Script({});
  noTask.failCreate = TRUE;
  const Case cases[] = {
      {"engine error", L"http://host/error", Script({Running(100, 10), {wendrick::kTaskStateError, 404, 0, 0, 0}}),
       nullptr, {ScriptedCall::CreateTask, ScriptedCall::StartTask, ScriptedCall::CloseTask}, true, {1, 2, 3, 4, 7}},
      {"engine stop", L"http://host/stop", Script({{wendrick::kTaskStateStopped, 0, 0, 0, 0}}), nullptr,
       {ScriptedCall::CreateTask, ScriptedCall::StartTask, ScriptedCall::DeleteTask}, true, {1, 2, 3, 4, 7}},
      {"no engine task", L"http://host/none", noTask, nullptr, {}, true, {1, 2, 3, 4, 7}},
      {"MD5 mismatch", L"http://host/md5", Script({Complete(10)}, "other body"), "right body",
       {ScriptedCall::CreateTask, ScriptedCall::StartTask, ScriptedCall::CloseTask}, true, {1, 2, 3, 4, 7}},
      {"no URL", L"", Script({}), nullptr, {}, false, {1, 2, 3, 7}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.Reset();
    engine_.Queue(c.script);
    const std::wstring name = L"failed" + std::to_wstring(++n) + L".exe";
    const std::wstring target = InFolder(name);
    for (const wchar_t* suffix : {L"", L".!downing", L".!downing.cfg"}) ASSERT_TRUE(WriteWholeFile(target + suffix, "old"));
    const uint32_t id = flow_.Start(c.url, name.c_str(), c.expectedBody ? Md5Of(c.expectedBody) : std::wstring());
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(flow_.WaitForState(id, kTaskFailed));
    EXPECT_EQ(flow_.log.StatesOf(id), c.states);
    EXPECT_EQ(task(id)->GetError(), kTaskErrorNone);
    const std::vector<UINT_PTR> handles = Handles(engine_);
    if (c.handleCalls.empty()) {
      EXPECT_TRUE(handles.empty() || handles[0] == 0);
      EXPECT_TRUE(engine_.CallsOf(ScriptedCall::StartTask).empty());
      EXPECT_TRUE(engine_.CallsOf(ScriptedCall::CloseTask).empty());
      EXPECT_TRUE(engine_.CallsOf(ScriptedCall::DeleteTask).empty());
    } else {
      ASSERT_EQ(handles.size(), 1u);
      EXPECT_EQ(engine_.CallsOn(handles[0]), c.handleCalls);
    }
    for (const wchar_t* suffix : {L"", L".!downing", L".!downing.cfg"}) {
      EXPECT_EQ(FileExists(target + suffix), !c.filesDeleted) << suffix;
    }
  }
}

TEST_F(DownloadFlow, TwoTasksTakeTheEngineInTurnTheSecondWaitingInState4) {
  engine_.Queue(Script({Running(100, 10), Running(100, 50), Complete(100)}, "first"));
  engine_.Queue(Script({Complete(6)}, "second"));
  const uint32_t first = flow_.Start(L"http://host/first", L"first.exe");
  const uint32_t second = flow_.Start(L"http://host/second", L"second.exe");
  EXPECT_EQ(task(second)->GetState(), kTaskDownloading);
  ASSERT_TRUE(PumpUntil([&] { return !flow_.log.EntriesOf(first).empty() && task(first)->GetPercent() > 0; }, 10000));
  EXPECT_EQ(task(second)->GetState(), kTaskDownloading);
  EXPECT_EQ(engine_.Creates().size(), 1u);
  ASSERT_TRUE(flow_.WaitForState(second, kTaskCompleted));
  EXPECT_EQ(task(first)->GetState(), kTaskCompleted);
  const std::vector<UINT_PTR> handles = Handles(engine_);
  ASSERT_EQ(handles.size(), 2u);
  const std::vector<ScriptedCallRecord> calls = engine_.Calls();
  EXPECT_LT(IndexOf(calls, ScriptedCall::CloseTask, handles[0]), IndexOf(calls, ScriptedCall::CreateTask, handles[1]));
  EXPECT_EQ(Contents(InFolder(L"second.exe")), "second");
}

TEST_F(DownloadFlow, TwoMobileGamesRunInTurnTheSecondWaitingInState2) {
  engine_.Queue(Script({Running(10, 5), Complete(10)}, "game a"));
  engine_.Queue(Script({Complete(10)}, "game b"));
  const uint32_t a = flow_.Start(L"http://host/a", nullptr, Md5Of("game a"), kCategoryMobileGame);
  const uint32_t b = flow_.Start(L"http://host/b", nullptr, Md5Of("game b"), kCategoryMobileGame);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(task(b)->GetState(), kTaskStarting);
  ASSERT_TRUE(flow_.WaitForState(b, kTaskCompleted));
  // b went on only once a's workflow had ended.
  const std::vector<TaskLog::Entry>& entries = flow_.log.entries;
  auto at = [&](uint32_t id, uint32_t state) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const TaskLog::Entry& e) { return e.taskId == id && e.state == state; }) -
           entries.begin();
  };
  EXPECT_LT(at(a, kTaskCompleted), at(b, kTaskReady));
  EXPECT_EQ(flow_.log.StatesOf(b), (States{1, 2, 3, 4, 6}));
  EXPECT_EQ(Contents(InFolder(Md5Of("game b") + L".apk")), "game b");
}

TEST_F(DownloadFlow, PausingDuringThePollDeletesTheEngineTaskAtOnceAndTheNextTaskRuns) {
  engine_.Queue(Script({Running(100, 10)}));  // then no news: it would run for ever
  engine_.Queue(Script({Complete(4)}, "next"));
  const uint32_t slow = flow_.Start(L"http://host/slow", L"slow.exe");
  const uint32_t next = flow_.Start(L"http://host/next", L"next.exe");
  ASSERT_TRUE(PumpUntil([&] { return task(slow)->GetPercent() > 0; }, 10000));
  // What the engine keeps of a stopped download stays for a resume.
  const std::wstring partial = InFolder(L"slow.exe.!downing");
  ASSERT_TRUE(WriteWholeFile(partial, "part"));
  ASSERT_TRUE(WriteWholeFile(partial + L".cfg", "state"));

  EXPECT_TRUE(manager()->PauseTask(slow));
  // Ended before the pause returns; the next task may have made its own meanwhile.
  const std::vector<UINT_PTR> handles = Handles(engine_);
  ASSERT_FALSE(handles.empty());
  EXPECT_EQ(engine_.CallsOn(handles[0]),
            (std::vector<ScriptedCall>{ScriptedCall::CreateTask, ScriptedCall::StartTask, ScriptedCall::DeleteTask}));
  EXPECT_EQ(task(slow)->GetState(), kTaskPaused);
  EXPECT_EQ(task(slow)->GetError(), kTaskErrorPaused);
  ASSERT_TRUE(flow_.WaitForState(next, kTaskCompleted));
  EXPECT_EQ(task(slow)->GetState(), kTaskPaused);
  EXPECT_TRUE(FileExists(partial));
  EXPECT_TRUE(FileExists(partial + L".cfg"));
}

TEST_F(DownloadFlow, ARestartRightAfterAPauseWaitsUntilTheOldRunHasEnded) {
  ScriptedTask held = Script({Running(100, 10)});
  held.holdCreate = TRUE;
  engine_.Queue(held);
  engine_.Queue(Script({Complete(6)}, "second"));
  const uint32_t id = flow_.Start(L"http://host/again", L"again.exe");
  ASSERT_TRUE(PumpUntil([&] { return engine_.HeldCreates() == 1; }, 10000));
  EXPECT_TRUE(manager()->PauseTask(id));
  flow_.log.entries.clear();
  EXPECT_TRUE(manager()->StartTask(id));
  // The old run is still busy on its pool thread: the new one has only been queued.
  EXPECT_EQ(flow_.log.StatesOf(id), (States{1}));
  engine_.ReleaseCreates();
  ASSERT_TRUE(flow_.WaitForState(id, kTaskCompleted));
  EXPECT_EQ(flow_.log.StatesOf(id), (States{1, 2, 3, 4, 6}));
  const std::vector<UINT_PTR> handles = Handles(engine_);
  ASSERT_EQ(handles.size(), 2u);
  const std::vector<ScriptedCallRecord> calls = engine_.Calls();
  EXPECT_NE(IndexOf(calls, ScriptedCall::DeleteTask, handles[0]), -1);
  EXPECT_LT(IndexOf(calls, ScriptedCall::DeleteTask, handles[0]), IndexOf(calls, ScriptedCall::CreateTask, handles[1]));
  EXPECT_EQ(IndexOf(calls, ScriptedCall::CloseTask, handles[0]), -1);
  EXPECT_EQ(Contents(InFolder(L"again.exe")), "second");
}

TEST_F(DownloadFlow, ATaskRemovedWhileItsPoolStepRunsEndsItsEngineTaskAndIsToldNothingMore) {
  ScriptedTask held = Script({Complete(3)}, "late");
  held.holdCreate = TRUE;
  engine_.Queue(held);
  const uint32_t id = flow_.Start(L"http://host/removed", L"removed.exe");
  ASSERT_TRUE(PumpUntil([&] { return engine_.HeldCreates() == 1; }, 10000));
  EXPECT_TRUE(manager()->RemoveTask(id, TRUE));
  EXPECT_EQ(task(id), nullptr);
  const size_t told = flow_.log.EntriesOf(id).size();
  engine_.ReleaseCreates();
  ASSERT_TRUE(PumpUntil([&] { return !engine_.CallsOf(ScriptedCall::DeleteTask).empty(); }, 10000));
  // Another task runs afterwards: the engine gate came free.
  engine_.Queue(Script({Complete(4)}, "after"));
  const uint32_t after = flow_.Start(L"http://host/after", L"after.exe");
  ASSERT_TRUE(flow_.WaitForState(after, kTaskCompleted));
  const std::vector<UINT_PTR> handles = Handles(engine_);
  ASSERT_EQ(handles.size(), 2u);
  EXPECT_EQ(engine_.CallsOn(handles[0]),
            (std::vector<ScriptedCall>{ScriptedCall::CreateTask, ScriptedCall::StartTask, ScriptedCall::DeleteTask}));
  EXPECT_EQ(flow_.log.EntriesOf(id).size(), told);
  EXPECT_FALSE(FileExists(InFolder(L"removed.exe")));
}

TEST_F(DownloadFlow, ColonsAndQuestionMarksInTheNameBecomeBlanks) {
  engine_.Queue(Script({Complete(5)}, "named"));
  const uint32_t id = flow_.Start(L"http://host/named", L"x.exe", {}, 0, InFolder(L"we:ird?.exe"));
  ASSERT_TRUE(flow_.WaitForState(id, kTaskCompleted));
  ASSERT_EQ(engine_.Creates().size(), 1u);
  EXPECT_STREQ(engine_.Creates()[0].fileName, L"we ird .exe");
  EXPECT_EQ(std::wstring(task(id)->GetFullPath()), InFolder(L"we ird .exe"));
  EXPECT_EQ(Contents(InFolder(L"we ird .exe")), "named");
}

TEST_F(DownloadFlow, ProgressIsToldEvenWithNoticesOffAndKeepsThePercentWithoutATotal) {
  engine_.Queue(Script({Running(200, 50, 1000), Running(0, 80, 1000), Running(200, 300, 2000), Complete(200, 3000)}));
  manager()->EnableNotify(0);
  const uint32_t id = flow_.Start(L"http://host/progress", L"progress.exe");
  ASSERT_TRUE(flow_.WaitForState(id, kTaskCompleted));
  manager()->EnableNotify(1);
  std::vector<double> percents;
  for (const TaskLog::Entry& entry : flow_.log.EntriesOf(id)) {
    EXPECT_EQ(entry.state, kTaskDownloading);  // only progress is told with notices off
    percents.push_back(entry.percent);
  }
  EXPECT_EQ(percents, (std::vector<double>{25.0, 25.0, 100.0, 100.0}));
  EXPECT_EQ(task(id)->GetSize(), 200u);
}

TEST_F(DownloadFlow, AFailureTheFolderCheckExplainsIsToldWithItsCodeSet) {
  const std::wstring base = flow_.bench.folder.Path();
  struct Case {
    const char* name;
    std::wstring folder;
    FakeDisk::Volume volume;
    uint32_t sizeMegabytes;
    uint32_t code;
  } cases[] = {
      {"a file in the folder's place", base + L"\\isafile", {}, 1, kTaskErrorFolderMissing},
      {"not writable", base + L"\\hfs", {DRIVE_FIXED, 10ull << 30, L"HFS+"}, 1, kTaskErrorFolderNotWritable},
      {"too little space", base + L"\\full", {DRIVE_FIXED, 10ull << 20, L"NTFS"}, 100, kTaskErrorFolderFull},
  };
  ASSERT_TRUE(WriteWholeFile(cases[0].folder, "x"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    flow_.bench.disk.Add(c.folder, c.volume);
    // The free space of a folder is its root's.
    if (c.code == kTaskErrorFolderFull) flow_.bench.disk.Add(c.folder.substr(0, 3), c.volume);
    DownloadRequest request = Request(L"http://host/folder", nullptr);
    const std::wstring target = c.folder + L"\\t.exe";
    request.fullPath = target.c_str();
    request.size = c.sizeMegabytes * 1048576u;
    const uint32_t id = manager()->AddAndStartTask(&request);
    ASSERT_TRUE(flow_.WaitForState(id, kTaskFailed));
    const std::vector<TaskLog::Entry> told = flow_.log.EntriesOf(id);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().state, kTaskFailed);
    EXPECT_EQ(told.back().error, c.code);
    EXPECT_EQ(flow_.log.StatesOf(id), (States{1, 2, 3, 7}));
    manager()->RemoveTask(id, FALSE);
    flow_.bench.disk.Add(c.folder.substr(0, 3), {});
  }
  EXPECT_TRUE(engine_.Creates().empty());
}

TEST_F(DownloadFlow, AReadOnlyTargetIsMovedAsideAndMarkedForDeletionAtRestart) {
  const std::wstring folder = flow_.bench.folder.Path() + L"\\dl";
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring target = folder + L"\\a.apk";
  const std::wstring aside = flow_.bench.folder.Path() + L"\\dl~a.apk";
  ASSERT_EQ(MovedAsidePath(target), aside);
  ASSERT_TRUE(WriteWholeFile(aside, "an older one"));
  ASSERT_TRUE(WriteWholeFile(target, "locked"));
  ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  engine_.Queue(Script({Complete(3)}, "new"));
  const uint32_t id = flow_.Start(L"http://host/a.apk", nullptr, {}, 0, target);
  ASSERT_TRUE(flow_.WaitForState(id, kTaskCompleted));
  EXPECT_EQ(Contents(target), "new");
  EXPECT_EQ(Contents(aside), "locked");
  EXPECT_TRUE(MarkedForDeletionAtRestart(aside));
  ::SetFileAttributesW(aside.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(DownloadFlow, ATargetHeldOpenWithoutSharingFailsTheAttemptBeforeTheEngine) {
  const std::wstring target = InFolder(L"held.exe");
  ASSERT_TRUE(WriteWholeFile(target, "in use"));
  {
    const UniqueFile open(::CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(open);
    const uint32_t id = flow_.Start(L"http://host/held", L"held.exe");
    ASSERT_TRUE(flow_.WaitForState(id, kTaskFailed));
    EXPECT_EQ(flow_.log.StatesOf(id), (States{1, 2, 3, 4, 7}));
  }
  EXPECT_TRUE(engine_.Creates().empty());
  EXPECT_FALSE(FileExists(MovedAsidePath(target)));
}

TEST_F(DownloadFlow, StartingAPresentTargetAnnouncesItFoundAndPauses) {
  DownloadRequest request = Request(L"http://host/present", L"present.exe");
  const uint32_t id = manager()->AddTask(&request);
  ASSERT_TRUE(WriteWholeFile(InFolder(L"present.exe"), "here"));
  task(id)->Data().percent = 40.0;
  ASSERT_TRUE(manager()->StartTask(id));
  EXPECT_EQ(flow_.log.StatesOf(id), (States{1, 10, 9, 12, 5}));
  EXPECT_EQ(task(id)->GetState(), kTaskPaused);
  EXPECT_DOUBLE_EQ(task(id)->GetPercent(), 0.0);
  EXPECT_TRUE(engine_.Calls().empty());
}

TEST_F(DownloadFlow, TheSpeedLimitReachesTheEngineLoadedOnce) {
  flow_.bench.ini->SetDWORD(kOptionLimitSpeed, 4096);
  manager()->ReloadOptions(TRUE);
  flow_.bench.ini->SetDWORD(kOptionLimitSpeed, 0);
  manager()->ReloadOptions(TRUE);
  std::vector<uint32_t> limits;
  for (const ScriptedCallRecord& call : engine_.CallsOf(ScriptedCall::SetSpeedLimit)) limits.push_back(call.value);
  EXPECT_EQ(limits, (std::vector<uint32_t>{4096, 0}));
  EXPECT_EQ(engine_.InitCalls(), 1u);
  EXPECT_TRUE(EnsureDownloadEngine(true));
  EXPECT_NE(DownloadPollTimer(), nullptr);
}

}  // namespace
