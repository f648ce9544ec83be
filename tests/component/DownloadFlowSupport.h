// Helpers of the download workflow tests (scripted engine, real engine, no engine): a
// manager whose tasks run on the program's own runner, a log of notices with what the task
// showed at each, and waits that pump the test thread's messages (the poll timer's ticks).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DownloadTestSupport.h"

namespace ludorax::testing {

// Every notice, with the task's error and percent at that moment.
class TaskLog : public IDownloadMgrListener {
 public:
  struct Entry {
    uint32_t state;
    uint32_t taskId;
    uint32_t error;
    double percent;
  };
  explicit TaskLog(CDownloadMgr2* manager) : manager_(manager) {}
  void STDMETHODCALLTYPE OnEvent(uint32_t event, uint32_t state, uint32_t taskId) override;

  std::vector<Entry> entries;
  // The states told of one task, repeats in a row taken as one.
  std::vector<uint32_t> StatesOf(uint32_t taskId) const;
  std::vector<Entry> EntriesOf(uint32_t taskId) const;

 private:
  CDownloadMgr2* manager_;
};

// A manager on the program's task runner, its dispatch window made, with a task log.
class FlowBench {
 public:
  FlowBench();
  ~FlowBench();
  FlowBench(const FlowBench&) = delete;
  FlowBench& operator=(const FlowBench&) = delete;

  CDownloadMgr2* Manager() { return bench.Manager(); }
  CDownloadData* Task(uint32_t taskId) { return bench.Task(taskId); }
  // Adds and starts a task in the download folder (or at fullPath when given).
  uint32_t Start(const std::wstring& url, const wchar_t* fileName, const std::wstring& md5 = {},
                 uint32_t category = 0, const std::wstring& fullPath = {});
  // Pumps until the task is in the state; false after the time-out.
  bool WaitForState(uint32_t taskId, uint32_t state, DWORD timeoutMs = 10000);
  // The download folder, made.
  std::wstring Folder();

  ManagerBench bench;
  TaskLog log;
};

// The lower-case hex MD5 of a text's bytes.
std::wstring Md5Of(const std::string& bytes);

// Writes the file afresh with the bytes.
bool WriteWholeFile(const std::wstring& path, const std::string& bytes);

// The file's bytes; empty when missing.
std::string Contents(const std::wstring& path);

}  // namespace ludorax::testing
