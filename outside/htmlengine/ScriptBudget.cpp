#include "outside/htmlengine/ScriptBudget.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "outside/htmlengine/EngineLimits.h"

namespace htmlengine {
namespace {

// Each block carries its size in front, so that a free or a resize knows what it gives back.
constexpr size_t kHeader = 16;

duk_bool_t PastDeadline(void* udata) {
  const ScriptBudget& budget = ScriptBudget::Of(udata);
  return budget.deadline != 0 && ::GetTickCount64() > budget.deadline;
}

size_t& SizeOf(void* block) { return *reinterpret_cast<size_t*>(static_cast<char*>(block) - kHeader); }

}  // namespace

ScriptBudget::ScriptBudget(ScriptHost& owner) : timeoutCheck(PastDeadline), host(&owner) {
  static_assert(std::is_standard_layout_v<ScriptBudget>, "duktape reads the first field");
  static_assert(offsetof(ScriptBudget, timeoutCheck) == 0, "duktape reads the first field");
}

// Past the deadline nothing more is allocated: duktape checks the time only every so
// many instructions, and a script that spends its time in built-in functions (joining
// huge arrays) would otherwise run on long after it; now those fail at once.
void* ScriptBudget::Allocate(void* udata, duk_size_t size) {
  ScriptBudget& budget = Of(udata);
  if (size > kScriptHeapLimitBytes - budget.held || PastDeadline(udata)) return nullptr;
  auto* raw = static_cast<char*>(std::malloc(size + kHeader));
  if (!raw) return nullptr;
  budget.held += size;
  *reinterpret_cast<size_t*>(raw) = size;
  return raw + kHeader;
}

void* ScriptBudget::Reallocate(void* udata, void* block, duk_size_t size) {
  if (!block) return Allocate(udata, size);
  ScriptBudget& budget = Of(udata);
  if (size == 0) {
    Free(udata, block);
    return nullptr;
  }
  size_t old = SizeOf(block);
  if (size > old && (size - old > kScriptHeapLimitBytes - budget.held || PastDeadline(udata))) return nullptr;
  auto* raw = static_cast<char*>(std::realloc(static_cast<char*>(block) - kHeader, size + kHeader));
  if (!raw) return nullptr;
  budget.held = budget.held - old + size;
  *reinterpret_cast<size_t*>(raw) = size;
  return raw + kHeader;
}

void ScriptBudget::Free(void* udata, void* block) {
  if (!block) return;
  Of(udata).held -= SizeOf(block);
  std::free(static_cast<char*>(block) - kHeader);
}

ScriptBudget::Run::Run(ScriptBudget& budget) : budget_(budget), savedDeadline_(budget.deadline) {
  // A run inside a run goes on the outer clock; one inside a native call gets its own.
  if (budget_.deadline == 0) budget_.deadline = ::GetTickCount64() + kScriptTimeLimitMs;
}

ScriptBudget::Run::~Run() { budget_.deadline = savedDeadline_; }

bool ScriptBudget::Run::TimedOut() const { return PastDeadline(&budget_); }

ScriptBudget::NativeCall::NativeCall(ScriptBudget& budget) : budget_(budget), saved_(budget.deadline) {
  uint64_t now = ::GetTickCount64();
  remaining_ = saved_ > now ? saved_ - now : 0;
  budget_.deadline = 0;
}

ScriptBudget::NativeCall::~NativeCall() {
  // A deadline already passed stays passed, so the run goes on failing until it is out.
  if (saved_ != 0) budget_.deadline = remaining_ ? ::GetTickCount64() + remaining_ : saved_;
}

}  // namespace htmlengine
