#include "outside/wendrick/DownloadTask.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "outside/wendrick/RateMeter.h"
#include "outside/wendrick/ReplyHeaders.h"
#include "outside/wendrick/SpeedLimiter.h"
#include "shared/DebugTrace.h"

namespace ludorax::wendrick {

namespace {

constexpr DWORD kStatusPartialContent = 206;
constexpr DWORD kStatusRangeNotSatisfiable = 416;

bool IsSuccess(DWORD status) { return status >= 200 && status < 300; }

uint64_t Now() { return ::GetTickCount64(); }

}  // namespace

DownloadTask::DownloadTask(TaskRequest request, TransferTimeouts timeouts, SpeedLimiter& limiter)
    : request_(std::move(request)),
      timeouts_(timeouts),
      limiter_(limiter),
      stopEvent_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

DownloadTask::~DownloadTask() {
  // The engine keeps every started task until its thread has returned; a thread still
  // joinable here belongs to a process that is ending, whose other threads are gone.
  if (thread_.joinable()) thread_.detach();
}

bool DownloadTask::Start(std::function<void()> claimTarget) {
  if (thread_.joinable() || !stopEvent_ || stopRequested_) return false;
  finished_ = false;
  try {
    thread_ = std::thread([this, claim = std::move(claimTarget)] {
      try {
        claim();
        Run();
      } catch (...) {
        SetStatus({kTaskStateError, kEngineErrorFile, 0, 0, 0});  // out of memory, most likely
      }
      finished_ = true;
    });
  } catch (...) {
    finished_ = true;
    return false;
  }
  return true;
}

void DownloadTask::Join() {
  if (thread_.joinable()) thread_.join();
}

bool DownloadTask::Query(DownloadEngineTaskInfo* info) {
  std::lock_guard lock(statusMutex_);
  if (status_ == reported_) return false;
  reported_ = status_;
  info->state = status_.state;
  info->error = status_.error;
  info->totalBytes = status_.total;
  info->doneBytes = status_.done;
  info->bytesPerSecond = status_.speed;
  return true;
}

void DownloadTask::Stop(int32_t reportState) {
  stopRequested_ = true;
  ::SetEvent(stopEvent_.Get());
  {
    std::lock_guard lock(fileMutex_);
    if (!stopped_) {
      stopped_ = true;
      ClosePartial();
    }
  }
  if (reportState != 0) {
    std::lock_guard lock(statusMutex_);
    if (status_.state == kTaskStateRunning || status_.state == 0) {
      status_.state = reportState;
      status_.speed = 0;
    }
  }
}

void DownloadTask::SetStatus(const Status& status) {
  std::lock_guard lock(statusMutex_);
  // A stopped task keeps the state it was stopped with.
  if (stopRequested_ && status_.state != kTaskStateRunning && status_.state != 0) return;
  status_ = status;
}

DownloadTask::Status DownloadTask::CurrentStatus() const {
  std::lock_guard lock(statusMutex_);
  return status_;
}

void DownloadTask::Run() {
  SetStatus({kTaskStateRunning, kEngineErrorNone, 0, 0, 0});
  const uint32_t error = Transfer();
  {
    std::lock_guard lock(fileMutex_);
    // Whoever stopped it (or is stopping it now) owns the files and the outcome.
    if (stopped_ || stopRequested_) return;
    stopped_ = true;
    ClosePartial();
  }
  Status status = CurrentStatus();
  status.speed = 0;
  if (error == kEngineErrorNone) {
    status.state = kTaskStateComplete;
  } else {
    status.state = kTaskStateError;
    status.error = error;
  }
  SetStatus(status);
}

uint32_t DownloadTask::Transfer() {
  Attempt attempt = ResumeAttempt();
  // A resume whose reply does not fit is tried once more from the start.
  for (;;) {
    if (stopRequested_) return kEngineErrorNone;
    HttpTransfer http(timeouts_);
    HttpReply reply;
    if (const uint32_t error = http.Send(request_.url, attempt.offset, attempt.validator, &reply)) return error;
    Plan plan;
    bool restart = false;
    const uint32_t error = PlanFor(attempt, reply, &plan, &restart);
    if (restart && attempt.offset > 0) {
      attempt = Attempt{};
      continue;
    }
    if (error) return error;
    return Receive(http, plan);
  }
}

DownloadTask::Attempt DownloadTask::ResumeAttempt() const {
  ResumeState saved;
  uint64_t size = 0;
  if (!LoadResumeState(request_.resumePath, &saved) || saved.url != request_.url || saved.validator.empty() ||
      !PartialFile::SizeOf(request_.partialPath, &size)) {
    return {};
  }
  Attempt attempt;
  // Only the bytes that both the file and its state vouch for.
  attempt.offset = std::min(saved.written, size);
  if (saved.length != 0 && attempt.offset >= saved.length) return {};
  attempt.validator = saved.validator;
  return attempt;
}

uint32_t DownloadTask::PlanFor(const Attempt& attempt, const HttpReply& reply, Plan* plan, bool* restart) const {
  *restart = false;
  if (!IsSuccess(reply.status)) {
    *restart = reply.status == kStatusRangeNotSatisfiable;
    return reply.status;
  }
  if (reply.status != kStatusPartialContent) {  // the whole body: start over
    plan->total = reply.hasLength ? reply.length : 0;
    plan->end = plan->total;
    plan->validator = ChooseValidator(reply.etag, reply.lastModified);
    return kEngineErrorNone;
  }
  // A part is taken only where the file ends, and only when it runs to the end of the body.
  ContentRange range;
  if (!ParseContentRange(reply.contentRange, &range) || range.first != attempt.offset ||
      (range.complete != 0 && range.last + 1 != range.complete)) {
    *restart = true;
    return kEngineErrorReply;
  }
  plan->offset = range.first;
  plan->end = range.last + 1;
  plan->total = range.complete;
  plan->validator = attempt.offset > 0 ? attempt.validator : ChooseValidator(reply.etag, reply.lastModified);
  return kEngineErrorNone;
}

uint32_t DownloadTask::Receive(HttpTransfer& http, const Plan& plan) {
  uint32_t error = kEngineErrorNone;
  if (!OpenPartial(plan, &error)) return error;
  uint64_t done = plan.offset;
  SetStatus({kTaskStateRunning, kEngineErrorNone, plan.total, done, 0});

  RateMeter meter;
  meter.Start(Now(), done);
  // A stall is too little data over the stall limit, not counting waits for the speed limit.
  uint64_t markTick = Now(), markDone = done, waitedSinceMark = 0;
  std::vector<char> buffer(kReadChunkBytes);
  for (;;) {
    if (stopRequested_) return kEngineErrorNone;
    DWORD ready = 0;
    if ((error = http.WaitForData(&ready))) return error;
    if (ready == 0) break;
    if (Now() - markTick > timeouts_.stallMs + waitedSinceMark) return kEngineErrorStalled;

    uint64_t waited = 0;
    const uint32_t allowed = Allowance(std::min(ready, kReadChunkBytes), &waited);
    waitedSinceMark += waited;
    if (allowed == 0) return kEngineErrorNone;  // stopped while waiting
    // Never more than is there: a read that asks for more waits until it has it all,
    // however slowly it comes, and no stall limit could end it.
    DWORD read = 0;
    if ((error = http.ReadReady(buffer.data(), allowed, &read))) return error;
    if (read < allowed) limiter_.Return(allowed - read);
    if (read == 0) break;
    if (plan.end != 0 && done + read > plan.end) return kEngineErrorReply;  // more than the reply announced
    if (!WriteChunk(buffer.data(), read, &error)) return error;

    done += read;
    const uint64_t now = Now();
    meter.Update(now, done);
    SetStatus({kTaskStateRunning, kEngineErrorNone, plan.total, done, meter.BytesPerSecond()});
    if (done - markDone >= kStallMinBytes) {
      markTick = now;
      markDone = done;
      waitedSinceMark = 0;
    }
  }
  if (plan.end != 0 && done < plan.end) return kEngineErrorInterrupted;  // the body ended early
  if (!Complete(&error)) return error;
  return kEngineErrorNone;
}

uint32_t DownloadTask::Allowance(uint32_t wanted, uint64_t* waitedMs) {
  for (;;) {
    uint32_t waitMs = 0;
    const uint32_t granted = limiter_.Take(wanted, &waitMs);
    if (granted > 0) return granted;
    const uint64_t before = Now();
    if (::WaitForSingleObject(stopEvent_.Get(), waitMs) == WAIT_OBJECT_0) return 0;
    *waitedMs += Now() - before;
  }
}

bool DownloadTask::OpenPartial(const Plan& plan, uint32_t* error) {
  std::lock_guard lock(fileMutex_);
  *error = kEngineErrorNone;
  if (stopped_) return false;
  resume_ = ResumeState{request_.url, plan.validator, plan.total, plan.offset};
  if (!partial_.Open(request_.partialPath, plan.offset) || !SaveResumeState(request_.resumePath, resume_)) {
    partial_.Close();
    *error = kEngineErrorFile;
    return false;
  }
  lastSaveTick_ = Now();
  return true;
}

bool DownloadTask::WriteChunk(const char* data, DWORD size, uint32_t* error) {
  std::lock_guard lock(fileMutex_);
  *error = kEngineErrorNone;
  if (stopped_) return false;
  if (!partial_.Write(data, size)) {
    *error = kEngineErrorFile;
    return false;
  }
  resume_.written += size;
  const uint64_t now = Now();
  if (now - lastSaveTick_ >= kResumeSaveIntervalMs) {
    SaveResumeState(request_.resumePath, resume_);  // a failed save only costs progress
    lastSaveTick_ = now;
  }
  return true;
}

bool DownloadTask::Complete(uint32_t* error) {
  std::lock_guard lock(fileMutex_);
  *error = kEngineErrorNone;
  if (stopped_) return false;
  partial_.Close();
  if (!::MoveFileExW(request_.partialPath.c_str(), request_.target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    TraceDebug(L"Wendrick: cannot move the finished file onto its target, error %lu\n", ::GetLastError());
    SaveResumeState(request_.resumePath, resume_);  // the partial file is still whole
    *error = kEngineErrorFile;
    return false;
  }
  ::DeleteFileW(request_.resumePath.c_str());
  return true;
}

// With the file lock held.
void DownloadTask::ClosePartial() {
  if (!partial_.IsOpen()) return;
  SaveResumeState(request_.resumePath, resume_);
  partial_.Close();
}

}  // namespace ludorax::wendrick
