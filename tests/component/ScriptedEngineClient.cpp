#include "ScriptedEngineClient.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "component/DownloadConstants.h"
#include "shared/SystemHelpers.h"

namespace ludorax::testing {

namespace {

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

ScriptedEngineClient::ScriptedEngineClient()
    : module_(::LoadLibraryW((GetModulePath(0) + L"\\" + kDownloadEngineFileName).c_str())) {
  if (!module_) return;
  queue_ = Export<QueueScriptFn>(module_.Get(), kQueueScriptExport);
  calls_ = Export<CopyCallsFn>(module_.Get(), kCopyCallsExport);
  creates_ = Export<CopyCreatesFn>(module_.Get(), kCopyCreatesExport);
  held_ = Export<HeldCreatesFn>(module_.Get(), kHeldCreatesExport);
  release_ = Export<ReleaseCreatesFn>(module_.Get(), kReleaseCreatesExport);
  inits_ = Export<InitCallsFn>(module_.Get(), kInitCallsExport);
  if (queue_ && calls_ && creates_ && held_ && release_ && inits_) reset_ = Export<ResetEngineFn>(module_.Get(), kResetEngineExport);
}

std::vector<ScriptedCallRecord> ScriptedEngineClient::Calls() const {
  // Calls may come on other threads meanwhile: keep only what was copied.
  std::vector<ScriptedCallRecord> calls(calls_(nullptr, 0));
  calls.resize(std::min(calls_(calls.data(), calls.size()), calls.size()));
  return calls;
}

std::vector<ScriptedCreate> ScriptedEngineClient::Creates() const {
  std::vector<ScriptedCreate> creates(creates_(nullptr, 0));
  creates.resize(std::min(creates_(creates.data(), creates.size()), creates.size()));
  return creates;
}

std::vector<ScriptedCallRecord> ScriptedEngineClient::CallsOf(ScriptedCall call) const {
  std::vector<ScriptedCallRecord> found;
  for (const ScriptedCallRecord& record : Calls()) {
    if (record.call == call) found.push_back(record);
  }
  return found;
}

std::vector<ScriptedCall> ScriptedEngineClient::CallsOn(UINT_PTR task) const {
  std::vector<ScriptedCall> found;
  for (const ScriptedCallRecord& record : Calls()) {
    if (record.task == task && record.call != ScriptedCall::QueryTask) found.push_back(record.call);
  }
  return found;
}

std::ostream& operator<<(std::ostream& out, ScriptedCall call) {
  static const char* const kNames[] = {"Init", "SetSpeedLimit", "CreateTask", "StartTask", "QueryTask", "CloseTask",
                                       "DeleteTask"};
  const auto index = static_cast<size_t>(call);
  return out << (index < std::size(kNames) ? kNames[index] : "?");
}

ScriptedTask Script(std::initializer_list<ScriptedReport> reports, const char* body) {
  ScriptedTask script{};
  for (const ScriptedReport& report : reports) {
    if (script.reportCount < kMaxScriptedReports) script.reports[script.reportCount++] = report;
  }
  std::strncpy(script.body, body, kScriptedBodyBytes - 1);
  return script;
}

}  // namespace ludorax::testing
