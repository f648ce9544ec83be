#include "shared/BoxStat.h"

#include <ctime>
#include <optional>

#include "shared/CheckedFormat.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/DebugTrace.h"
#include "shared/HttpRequest.h"
#include "shared/SetupConf.h"
#include "shared/StartupGate.h"

namespace ludorax {

namespace {

std::mutex g_boxStatInstanceMutex;
std::unique_ptr<CBoxStat> g_boxStatInstance;

std::wstring ReadSetting(int key) { return CSetupConf::GetInstance()->GetValue(key); }

int NowLow32() { return static_cast<int>(static_cast<uint32_t>(::_time64(nullptr))); }

}  // namespace

CBoxStat& CBoxStat::GetInstance() {
  std::lock_guard<std::mutex> hold(g_boxStatInstanceMutex);
  if (!g_boxStatInstance) {
    Sources sources{[](int id) { return CConfigXml::GetInstance().GetUrl(id); }, ReadSetting};
    g_boxStatInstance = std::make_unique<CBoxStat>(std::move(sources));
  }
  return *g_boxStatInstance;
}

void CBoxStat::DeleteInstance() {
  std::unique_ptr<CBoxStat> doomed;
  {
    std::lock_guard<std::mutex> hold(g_boxStatInstanceMutex);
    doomed = std::move(g_boxStatInstance);
  }
}

CBoxStat::CBoxStat(Sources sources, const HttpTimeouts& timeouts)
    : sources_(std::move(sources)), timeouts_(timeouts) {}

CBoxStat::~CBoxStat() { Stop(); }

bool CBoxStat::Start() {
  {
    std::lock_guard<std::mutex> hold(queueMutex_);
    if (stop_) return false;
  }
  return worker_.Start(BindMember(this, &CBoxStat::WorkerLoop));
}

void CBoxStat::Stop() {
  {
    std::lock_guard<std::mutex> hold(queueMutex_);
    if (stop_) return;
    stop_ = true;
    stopTick_ = ::GetTickCount();
  }
  wake_.notify_all();
  worker_.Join();
}

void CBoxStat::Post(int type, const std::wstring& value) { Queue({type, value, {}, NowLow32(), 0}); }

void CBoxStat::PostClick(int index, int show, const wchar_t* extra) {
  if (index < 0 || index >= kBoxStatClickCount) {
    TraceDebug(L"CBoxStat: click index out of range, ignored\n");
    return;
  }
  Queue({kStatClick, kBoxStatClickCodes[index], extra ? extra : L"", NowLow32(), show});
}

void CBoxStat::SendNow(int type, const std::wstring& value) { Send({type, value, {}, NowLow32(), 0}); }

void CBoxStat::Queue(BoxStatItem item) {
  {
    std::lock_guard<std::mutex> hold(queueMutex_);
    queue_.push_back(std::move(item));
  }
  wake_.notify_one();
}

void CBoxStat::WorkerLoop() {
  WaitForStartupGate();  // what was posted so far waits in the queue
  for (;;) {
    std::vector<BoxStatItem> batch;
    {
      // Checking the queue and waiting under the one lock: no post slips in between.
      std::unique_lock<std::mutex> hold(queueMutex_);
      wake_.wait(hold, [this] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopped, and everything is sent
      batch.swap(queue_);
    }
    for (const BoxStatItem& item : batch) {
      {
        // After a stop the queue is drained, but not for longer than the budget.
        std::lock_guard<std::mutex> hold(queueMutex_);
        if (stop_ && ::GetTickCount() - stopTick_ > kStatDrainBudgetMs) {
          TraceDebug(L"CBoxStat: stopped with events still queued; they are dropped\n");
          queue_.clear();
          return;
        }
      }
      try {
        Send(item);
      } catch (...) {
        TraceDebug(L"CBoxStat: an event could not be sent\n");
      }
    }
  }
}

std::wstring CBoxStat::UrlFor(const BoxStatItem& item) {
  std::wstring channel, machineId;
  {
    std::lock_guard<std::mutex> hold(idsMutex_);
    if (machineId_.empty() && sources_.setting) machineId_ = sources_.setting(kSetupPcid);
    if (channel_.empty() && sources_.setting) channel_ = sources_.setting(kSetupChannel);
    channel = channel_;
    machineId = machineId_;
  }
  if (item.type < 0 || !sources_.urlFormat) return {};

  std::optional<std::wstring> url;
  if (item.type > kStatLastNamedEvent) {
    const wchar_t* action = item.show ? kStatActionShow : kStatActionClick;
    url = FormatChecked(sources_.urlFormat(kUrlStatClick), {action, channel, kStatVersionText, machineId, item.value});
    if (url) *url += item.extra;
  } else {
    url = FormatChecked(sources_.urlFormat(kUrlStatEvent),
                        {channel, kStatVersionText, machineId, item.time, kBoxStatEventNames[item.type], item.value});
  }
  return url ? *url : std::wstring();
}

void CBoxStat::Send(const BoxStatItem& item) {
  std::wstring url = UrlFor(item);
  if (url.empty()) {
    TraceDebug(L"CBoxStat: no usable statistics URL in the configuration\n");
    return;
  }
  HttpGetText(url, timeouts_);  // the reply is of no interest
}

}  // namespace ludorax
