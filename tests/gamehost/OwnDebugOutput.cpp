#include "tests/gamehost/OwnDebugOutput.h"

#include <algorithm>
#include <atomic>

#include "shared/TextHelpers.h"

namespace gamehost_test {

namespace {

constexpr DWORD kPrintException = 0x40010006;      // narrow text: length, text
constexpr DWORD kWidePrintException = 0x4001000A;  // wide text: length, text, narrow length, narrow text

std::atomic<OwnDebugOutput*> g_collector{nullptr};

}  // namespace

OwnDebugOutput::OwnDebugOutput() {
  g_collector.store(this);
  handler_ = ::AddVectoredExceptionHandler(1, &OwnDebugOutput::OnException);
}

OwnDebugOutput::~OwnDebugOutput() {
  if (handler_) ::RemoveVectoredExceptionHandler(handler_);
  g_collector.store(nullptr);
}

LONG CALLBACK OwnDebugOutput::OnException(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  OwnDebugOutput* self = g_collector.load();
  if (!self || record->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
  std::string text;
  if (record->ExceptionCode == kPrintException)
    text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
  else if (record->ExceptionCode == kWidePrintException)
    text = ludorax::WideToAnsi(reinterpret_cast<const wchar_t*>(record->ExceptionInformation[1]));
  else
    return EXCEPTION_CONTINUE_SEARCH;
  std::lock_guard guard(self->lock_);
  self->texts_.push_back(std::move(text));
  return EXCEPTION_CONTINUE_SEARCH;
}

std::vector<std::string> OwnDebugOutput::Texts() const {
  std::lock_guard guard(lock_);
  return texts_;
}

size_t OwnDebugOutput::Count(const std::string& text) const {
  std::lock_guard guard(lock_);
  return size_t(std::count(texts_.begin(), texts_.end(), text));
}

}  // namespace gamehost_test
