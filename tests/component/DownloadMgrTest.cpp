// The download manager's commands, notices, texts and folder rules, over a cache, settings
// and drives of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DownloadTestSupport.h"
#include "WorkFlowTestWindow.h"
#include "component/DownloadConstants.h"
#include "component/VelDWORDListImpl.h"
#include "shared/FileContents.h"
#include "shared/SystemHelpers.h"
#include "tests/shared/MessagePump.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

constexpr wchar_t kMd5[] = L"0123456789abcdef0123456789ABCDEF";

void STDMETHODCALLTYPE HearChange(void* heard, const wchar_t* key) {
  static_cast<std::vector<std::wstring>*>(heard)->push_back(key);
}

class DownloadMgr : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(WorkFlowTestWindow(), nullptr); }
  CDownloadMgr2* manager() { return bench_.Manager(); }
  ManagerBench bench_;
};

TEST_F(DownloadMgr, AddTaskReusesTasksAndBuildsTargetsInsideTheDownloadFolder) {
  const std::wstring folder = manager()->GetDownloadFolder(0, 0, 0);
  EXPECT_EQ(folder, bench_.defaultFolder);

  DownloadRequest first = Request(L"http://host/a.exe", L"a.exe");
  const uint32_t a = manager()->AddTask(&first);
  ASSERT_NE(a, 0u);
  CDownloadData* task = bench_.Task(a);
  EXPECT_EQ(task->Data().state, kTaskQueued);
  EXPECT_EQ(task->Data().newMark, 1u);
  EXPECT_EQ(std::wstring(task->GetFullPath()), folder + L"\\a.exe");

  // The same URL without a caller id: the same task, texts updated, back to state 1.
  task->SetState(kTaskFailed);
  DownloadRequest again = Request(L"http://host/a.exe", L"a2.exe");
  again.name = L"renamed";
  EXPECT_EQ(manager()->AddTask(&again), a);
  EXPECT_EQ(task->Data().state, kTaskQueued);
  EXPECT_EQ(task->Data().newMark, 0u);
  EXPECT_STREQ(task->GetName(), L"renamed");
  EXPECT_EQ(std::wstring(task->GetFullPath()), folder + L"\\a2.exe");

  // By caller id, whatever the URL.
  DownloadRequest byCaller = Request(L"http://host/b.exe", L"b.exe");
  byCaller.callerId = 77;
  const uint32_t b = manager()->AddTask(&byCaller);
  DownloadRequest sameCaller = Request(L"http://other/c.exe", L"c.exe");
  sameCaller.callerId = 77;
  EXPECT_EQ(manager()->AddTask(&sameCaller), b);
  EXPECT_NE(b, a);

  // Already downloaded: completed, no run.
  DownloadRequest done = Request(L"http://host/d.exe", L"d.exe");
  done.type = kRequestTypeDownloaded;
  const uint32_t d = manager()->AddTask(&done);
  EXPECT_EQ(bench_.Task(d)->Data().state, kTaskCompleted);

  // A mobile game is named after its digest; a caller's full path is taken as it is.
  DownloadRequest game = Request(L"http://host/game", nullptr);
  game.category = kCategoryMobileGame;
  game.expectedMd5 = kMd5;
  const uint32_t g = manager()->AddTask(&game);
  EXPECT_EQ(std::wstring(bench_.Task(g)->GetFullPath()), folder + L"\\" + kMd5 + L".apk");
  DownloadRequest placed = Request(L"http://host/e.exe", L"e.exe");
  placed.fullPath = L"C:\\elsewhere\\e.exe";
  EXPECT_STREQ(bench_.Task(manager()->AddTask(&placed))->GetFullPath(), L"C:\\elsewhere\\e.exe");
  EXPECT_TRUE(manager()->RemoveTask(g, FALSE));

  // RemoveTask also forgets the URL: the next request with it makes a new task.
  EXPECT_TRUE(manager()->RemoveTask(a, FALSE));
  EXPECT_FALSE(bench_.Task(a));
  const uint32_t a2 = manager()->AddTask(&first);
  EXPECT_NE(a2, a);
}

TEST_F(DownloadMgr, RequestsNamingNoPlainFileInTheFolderAreRefused) {
  struct Case {
    const wchar_t* fileName;
    uint32_t category;
    const wchar_t* md5;
  } cases[] = {
      {L"..\\evil.exe", 1, nullptr},
      {L"sub/evil.exe", 1, nullptr},
      {L"C:evil.exe", 1, nullptr},
      {L"..", 1, nullptr},
      {L".", 1, nullptr},
      {L"", 1, nullptr},
      {nullptr, 1, nullptr},
      {L"x.apk", kCategoryMobileGame, L"..\\..\\windows\\evil"},
      {L"x.apk", kCategoryMobileGame, L"0123456789abcdef0123456789abcde"},
      {L"x.apk", kCategoryMobileGame, L"0123456789abcdef0123456789abcdeg"},
      {L"x.apk", kCategoryMobileGame, nullptr},
  };
  for (const Case& c : cases) {
    DownloadRequest request = Request(L"http://host/x", c.fileName);
    request.category = c.category;
    request.expectedMd5 = c.md5;
    EXPECT_EQ(manager()->AddTask(&request), 0u) << (c.fileName ? c.fileName : L"(null)") << " " << (c.md5 ? c.md5 : L"");
    EXPECT_EQ(manager()->AddAndStartTask(&request), 0u);
  }
  EXPECT_EQ(manager()->GetTaskIds(nullptr), 0u);
  EXPECT_TRUE(bench_.runner.starts.empty());
}

TEST_F(DownloadMgr, NoticesReachListenersAndWindowsWithTheirExactValues) {
  const HWND window = WorkFlowTestWindow();
  MSG stale;
  while (::PeekMessageW(&stale, window, WM_APP + 40, WM_APP + 41, PM_REMOVE)) {
  }
  NoticeLog first;
  NoticeLog second;
  manager()->AddListener(&first);
  manager()->AddListener(&second);
  manager()->RemoveListener(&first);
  manager()->AddWindowListener(window, WM_APP + 40);
  manager()->AddWindowListener(window, WM_APP + 41);  // replaces the first message

  DownloadRequest request = Request(L"http://host/n.exe", L"n.exe");
  const uint32_t id = manager()->AddTask(&request);
  struct Case {
    const char* name;
    BOOL (STDMETHODCALLTYPE CDownloadMgr2::*command)(uint32_t) noexcept;
    uint32_t state;
    uint32_t error;
  } cases[] = {
      {"pause", &CDownloadMgr2::PauseTask, kTaskPaused, kTaskErrorPaused},
      {"cancel", &CDownloadMgr2::CancelTask, kTaskCancelled, kTaskErrorCancelled},
      {"mark deleted", &CDownloadMgr2::MarkTaskDeleted, kTaskDeleted, kTaskErrorCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    second.notices.clear();
    EXPECT_TRUE((manager()->*c.command)(id));
    EXPECT_EQ(bench_.Task(id)->Data().state, c.state);
    EXPECT_EQ(bench_.Task(id)->Data().error, c.error);
    ASSERT_EQ(second.notices.size(), 1u);
    EXPECT_EQ(second.notices[0].event, 1u);
    EXPECT_EQ(second.notices[0].state, c.state);
    EXPECT_EQ(second.notices[0].taskId, id);
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, window, WM_APP + 40, WM_APP + 41, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 41));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(MAKEWPARAM(c.state, 1)));
    EXPECT_EQ(msg.lParam, static_cast<LPARAM>(id));
    EXPECT_FALSE(::PeekMessageW(&msg, window, WM_APP + 40, WM_APP + 41, PM_REMOVE));  // once
  }
  EXPECT_TRUE(first.notices.empty());
  EXPECT_FALSE(manager()->MarkTaskDeleted(9999));
  EXPECT_TRUE(manager()->PauseTask(9999));

  // With notices off a state change tells nobody; a progress notice still goes out.
  manager()->EnableNotify(0);
  second.notices.clear();
  manager()->PauseTask(id);
  EXPECT_TRUE(second.notices.empty());
  manager()->NotifyTaskState(kTaskDownloading, id);
  EXPECT_EQ(second.notices.size(), 1u);
  manager()->RemoveWindowListener(window);
  manager()->RemoveListener(&second);
}

TEST_F(DownloadMgr, ErrorTexts) {
  const wchar_t* expected[] = {
      L"操作成功", L"获取URL信息失败", L"下载模块返回失败", L"下载模块返回未知", L"下载模块返回超时",
      L"下载目录不存在", L"下载目录不可写", L"下载目录没有足够可用空间", L"下载模块创建任务失败", L"用户手动取消",
      L"查询下载信息失败", L"下载URL的xml格式不符合约定，软件ID或者下载URL或者名称的信息为空",
      L"下载URL的xml格式不符合约定，缺少软件名称或者软件下载地址",
      L"下载URL的文件不是XML格式或者信息为空或者格式解析失败", L"创建XML文档失败", L"下载后的数据buf有问题",
      L"加载上次未完成的下载任务", L"下载模块创建或调用失败", L"从垃圾箱中恢复的软件", L"", L"下载URL模块无法工作",
      L"用户手动暂停", L"内部数据结构为空"};
  for (uint32_t code = 0; code <= 22; ++code) EXPECT_STREQ(manager()->GetErrorText(code), expected[code]) << code;
  EXPECT_STREQ(manager()->GetErrorText(23), L"");
  EXPECT_STREQ(manager()->GetErrorText(100), L"");
}

TEST_F(DownloadMgr, StatusSummaries) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, double>> tasks;  // state, percent
    uint32_t kind;
    uint32_t count;
    double percent;
    const wchar_t* text;
  } cases[] = {
      {"nothing", {}, 0, 0, 0.0, L""},
      {"done only", {{kTaskCompleted, 100}, {kTaskFailed, 0}, {kTaskFinished, 100}}, 0, 3, 0.0, L"已下载资源共 3 个"},
      {"two paused", {{kTaskPaused, 20}, {kTaskPaused, 40}, {kTaskCompleted, 100}}, 5, 2, 30.0,
       L"2 个下载任务已暂停下载：30.0%"},
      {"one active", {{kTaskPaused, 20}, {kTaskDownloading, 50}, {kTaskStarting, 10}}, 4, 2, 30.0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager()->RemoveAllTasks();
    int n = 0;
    for (const auto& [state, percent] : c.tasks) {
      const std::wstring url = L"http://host/" + std::to_wstring(++n);
      DownloadRequest request = Request(url.c_str(), L"s.exe");
      CDownloadData* task = bench_.Task(manager()->AddTask(&request));
      task->Data().state = state;
      task->Data().percent = percent;
    }
    VelPtr<IVelString> text;
    uint32_t kind = 99;
    uint32_t reserved = 99;
    double percent = -1;
    uint32_t count = 99;
    EXPECT_TRUE(manager()->GetStatusSummary(text.Put(), &kind, &reserved, &percent, &count));
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(count, c.count);
    EXPECT_DOUBLE_EQ(percent, c.percent);
    EXPECT_EQ(reserved, 0u);
    EXPECT_STREQ(text->GetString(), c.text);
    EXPECT_TRUE(manager()->GetStatusSummary(nullptr, nullptr, nullptr, nullptr, nullptr));
  }
}

TEST_F(DownloadMgr, CheckFolderCodes) {
  const std::wstring base = bench_.folder.Path();
  const std::wstring hfs = base + L"\\hfs";
  ::CreateDirectoryW(hfs.c_str(), nullptr);
  bench_.disk.Add(hfs, {DRIVE_FIXED, 10ull << 30, L"hfs+"});
  // A file the probe would replace and delete: still there after the check on HFS+.
  const std::wstring kept = bench_.folder.Write(L"hfs\\Ebrisk_file_test.dat", "kept");
  const std::wstring blocked = base + L"\\blocked";
  ::CreateDirectoryW(blocked.c_str(), nullptr);
  ::CreateDirectoryW((blocked + L"\\Ebrisk_file_test.dat").c_str(), nullptr);  // the probe cannot be a file
  const std::wstring file = bench_.folder.Write(L"plain.txt", "x");
  const std::wstring root = base.substr(0, 3);

  struct Case {
    const char* name;
    std::wstring folder;
    uint64_t rootFree;
    uint32_t megabytes;
    uint32_t code;
  } cases[] = {
      {"usable, made when missing", base + L"\\new\\deeper", 1ull << 30, 50, 0},
      {"a file", file, 1ull << 30, 50, 5},
      {"a missing drive", L"Q:\\nothing\\here", 1ull << 30, 50, 5},
      {"HFS+", hfs, 1ull << 30, 50, 6},
      {"probe cannot be made", blocked, 1ull << 30, 50, 6},
      {"too little space", base, 100ull << 20, 200, 7},
      {"4096 MB in 64 bits", base, 3ull << 30, 4096, 7},
      {"4 GiB free and more is not judged", base, 5ull << 30, 8000, 0},
      {"enough", base, 300ull << 20, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bench_.disk.Add(root, {DRIVE_FIXED, c.rootFree, L"NTFS"});
    EXPECT_EQ(manager()->CheckFolder(c.folder.c_str(), c.megabytes), c.code);
  }
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(kept, 100, &bytes));
  EXPECT_EQ(bytes, "kept");
  EXPECT_NE(::GetFileAttributesW((base + L"\\new\\deeper").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(FileExists(base + L"\\new\\deeper\\Ebrisk_file_test.dat"));
}

TEST_F(DownloadMgr, MoveTaskPutsANewAndARestoredTaskIntoTheDownloadFolder) {
  const std::wstring away = bench_.folder.Path() + L"\\away";
  ::CreateDirectoryW(away.c_str(), nullptr);
  bench_.disk.Add(away, {DRIVE_FIXED, 10ull << 30, L"HFS+"});  // unusable there
  const std::wstring oldTarget = bench_.folder.Write(L"away\\new.exe", "old");
  bench_.folder.Write(L"away\\new.exe.!downing", "part");

  DownloadRequest fresh = Request(L"http://host/new", L"ignored.exe");
  fresh.fullPath = oldTarget.c_str();
  const uint32_t id = manager()->AddTask(&fresh);
  ASSERT_TRUE(manager()->MoveTask(id));
  EXPECT_EQ(std::wstring(bench_.Task(id)->GetFullPath()), bench_.defaultFolder + L"\\new.exe");
  EXPECT_FALSE(FileExists(oldTarget));
  EXPECT_FALSE(FileExists(oldTarget + L".!downing"));
  ASSERT_FALSE(bench_.runner.starts.empty());
  EXPECT_EQ(bench_.runner.starts.back().taskId, id);
  EXPECT_FALSE(bench_.runner.starts.back().targetPresent);

  // A restored task has its short name; it goes under that name.
  const std::wstring restoredTarget = away + L"\\kept name.exe";
  DownloadRequest stored = Request(L"http://host/restored", nullptr);
  stored.fullPath = restoredTarget.c_str();
  manager()->AddTask(&stored);
  CDownloadMgr2* again = bench_.Restart();
  const uint32_t restored = 2;  // the second task saved, the second restored
  ASSERT_NE(bench_.Task(restored), nullptr);
  EXPECT_STREQ(bench_.Task(restored)->GetShortText(), L"kept name.exe");
  ASSERT_TRUE(again->MoveTask(restored));
  EXPECT_EQ(std::wstring(bench_.Task(restored)->GetFullPath()), bench_.defaultFolder + L"\\kept name.exe");
  EXPECT_FALSE(again->MoveTask(9999));

  // A usable folder keeps the path.
  const uint32_t stays = 1;
  const std::wstring before = bench_.Task(stays)->GetFullPath();
  ASSERT_TRUE(again->MoveTask(stays));
  EXPECT_EQ(std::wstring(bench_.Task(stays)->GetFullPath()), before);
}

TEST_F(DownloadMgr, AConfiguredFolderOnAMissingDriveIsReplacedAndTheWatchersHearItOnce) {
  std::vector<std::wstring> heard;
  uint32_t cookie = 0;
  ASSERT_TRUE(bench_.ini->Watch(kOptionDownloadFolder, &HearChange, &heard, &cookie));
  bench_.ini->SetString(kOptionDownloadFolder, L"Q:\\missing\\downloads", TRUE);
  EXPECT_TRUE(manager()->ReloadOptions(TRUE));
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(std::wstring(manager()->GetDownloadFolder(0, 0, 0)), bench_.defaultFolder);
  VelPtr<IVelString> value;
  ASSERT_TRUE(bench_.ini->GetString(kOptionDownloadFolder, value.Put()));
  EXPECT_EQ(std::wstring(value->GetString()), bench_.defaultFolder);

  // A usable configured folder is taken, and the folders its check made are gone again.
  const std::wstring mine = bench_.folder.Path() + L"\\mine\\dl";
  heard.clear();
  bench_.ini->SetString(kOptionDownloadFolder, mine.c_str(), FALSE);  // the manager watches it too
  EXPECT_EQ(std::wstring(manager()->GetDownloadFolder(0, 0, 0)), mine);
  EXPECT_EQ(::GetFileAttributesW((bench_.folder.Path() + L"\\mine").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_STREQ(manager()->EnsureDownloadFolder(), mine.c_str());
  EXPECT_NE(::GetFileAttributesW(mine.c_str()), INVALID_FILE_ATTRIBUTES);
  bench_.ini->Unwatch(cookie);
}

TEST_F(DownloadMgr, TheDefaultFolderIsOnTheFixedDriveWithTheMostSpace) {
  const std::wstring small = bench_.folder.Path() + L"\\small\\";
  const std::wstring big = bench_.folder.Path() + L"\\big\\";
  const std::wstring removable = bench_.folder.Path() + L"\\removable\\";
  const std::wstring system = bench_.folder.Path() + L"\\system\\";
  for (const std::wstring& root : {small, big, removable, system}) ::CreateDirectoryW(root.c_str(), nullptr);
  bench_.disk.roots = {system, small, big, removable};
  bench_.disk.programFiles = system + L"Program Files";
  bench_.disk.Add(small, {DRIVE_FIXED, 1ull << 30, L"NTFS"});
  bench_.disk.Add(big, {DRIVE_FIXED, 9ull << 30, L"NTFS"});
  bench_.disk.Add(removable, {DRIVE_REMOVABLE, 90ull << 30, L"FAT32"});
  bench_.disk.Add(system, {DRIVE_FIXED, 99ull << 30, L"NTFS"});
  EXPECT_EQ(std::wstring(manager()->GetDefaultFolder()), big + L"Downloads");
  bench_.disk.Add(big, {DRIVE_FIXED, 9ull << 30, L"HFS+"});
  EXPECT_EQ(std::wstring(manager()->GetDefaultFolder()), small + L"Downloads");
}

TEST_F(DownloadMgr, TheSpeedLimitLoadsTheEngine) {
  bench_.ini->SetDWORD(kOptionLimitSpeed, 2048);  // heard by nobody: no watcher for it
  manager()->ReloadOptions(TRUE);
  EXPECT_EQ(bench_.runner.engineLoads, 1);
  EXPECT_EQ(bench_.runner.speedLimits, (std::vector<uint32_t>{2048}));
  bench_.runner.engineAvailable = false;
  manager()->ReloadOptions(TRUE);
  EXPECT_EQ(bench_.runner.speedLimits.size(), 1u);
}

TEST_F(DownloadMgr, StartingRunsTheTasksWorkflowAndCommandsCancelIt) {
  DownloadRequest request = Request(L"http://host/run.exe", L"run.exe");
  const uint32_t id = manager()->AddAndStartTask(&request);
  ASSERT_NE(id, 0u);
  CDownloadData* task = bench_.Task(id);
  EXPECT_NE(task->Data().workFlow, nullptr);
  bench_.runner.Advance(task, kTaskDownloading, 12.5);
  EXPECT_EQ(task->Data().state, kTaskDownloading);
  EXPECT_TRUE(manager()->HasDownloadingTask());
  EXPECT_TRUE(manager()->PauseTask(id));
  EXPECT_EQ(task->Data().workFlow, nullptr);
  EXPECT_EQ(task->Data().state, kTaskPaused);
  EXPECT_FALSE(manager()->HasDownloadingTask());

  ::CreateDirectoryW(bench_.defaultFolder.c_str(), nullptr);
  bench_.folder.Write(L"drive\\Downloads\\run.exe", "present");
  EXPECT_TRUE(manager()->StartTask(id));
  EXPECT_TRUE(bench_.runner.starts.back().targetPresent);
  EXPECT_FALSE(manager()->StartTask(9999));

  VelPtr<IVelPlugin> listPlugin;
  ASSERT_EQ(CVelDWORDListImpl::Create(listPlugin.Put()), S_OK);
  auto* ids = static_cast<IVelDWORDList*>(listPlugin.Get());
  EXPECT_EQ(manager()->GetTaskIdsByState(kTaskQueued, ids), 1u);
  EXPECT_EQ(manager()->GetTotalSizeByState(kTaskQueued), 0u);
  EXPECT_TRUE(manager()->RemoveTask(id, TRUE));
  EXPECT_FALSE(FileExists(bench_.defaultFolder + L"\\run.exe"));
  EXPECT_EQ(manager()->GetTaskIds(ids), 0u);
}

}  // namespace
