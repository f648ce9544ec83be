#include "DownloadFlowSupport.h"

#include <gtest/gtest.h>

#include "WorkFlowTestWindow.h"
#include "component/DownloadTaskRunner.h"
#include "shared/FileContents.h"
#include "shared/Holders.h"
#include "shared/Md5.h"
#include "tests/shared/MessagePump.h"

namespace ludorax::testing {

void STDMETHODCALLTYPE TaskLog::OnEvent(uint32_t, uint32_t state, uint32_t taskId) {
  VelPtr<IDownloadData> task;
  uint32_t error = 0;
  double percent = 0.0;
  if (manager_->GetTask(taskId, task.Put())) {
    error = task->GetError();
    percent = task->GetPercent();
  }
  entries.push_back({state, taskId, error, percent});
}

std::vector<TaskLog::Entry> TaskLog::EntriesOf(uint32_t taskId) const {
  std::vector<Entry> found;
  for (const Entry& entry : entries) {
    if (entry.taskId == taskId) found.push_back(entry);
  }
  return found;
}

std::vector<uint32_t> TaskLog::StatesOf(uint32_t taskId) const {
  std::vector<uint32_t> states;
  for (const Entry& entry : EntriesOf(taskId)) {
    if (states.empty() || states.back() != entry.state) states.push_back(entry.state);
  }
  return states;
}

FlowBench::FlowBench() : bench(&ProgramTaskRunner()), log(bench.Manager()) {
  EXPECT_NE(WorkFlowTestWindow(), nullptr);
  bench.Manager()->AddListener(&log);
}

FlowBench::~FlowBench() {
  if (bench.Manager()) bench.Manager()->RemoveListener(&log);
}

std::wstring FlowBench::Folder() { return bench.Manager()->EnsureDownloadFolder(); }

uint32_t FlowBench::Start(const std::wstring& url, const wchar_t* fileName, const std::wstring& md5, uint32_t category,
                          const std::wstring& fullPath) {
  Folder();
  DownloadRequest request = Request(url.c_str(), fileName);
  if (!md5.empty()) request.expectedMd5 = md5.c_str();
  if (!fullPath.empty()) request.fullPath = fullPath.c_str();
  request.category = category;
  return bench.Manager()->AddAndStartTask(&request);
}

bool FlowBench::WaitForState(uint32_t taskId, uint32_t state, DWORD timeoutMs) {
  return PumpUntil(
      [&] {
        CDownloadData* task = bench.Task(taskId);
        return task && task->GetState() == state;
      },
      timeoutMs);
}

std::wstring Md5Of(const std::string& bytes) {
  char hex[kMd5HexBufferSize];
  if (Md5OfBuffer(bytes.data(), bytes.size(), hex) != 0) return {};
  return std::wstring(hex, hex + kMd5HexLength);
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  const UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::string Contents(const std::wstring& path) {
  std::string bytes;
  if (!ReadWholeFile(path, 64u << 20, &bytes)) return {};
  return bytes;
}

}  // namespace ludorax::testing
