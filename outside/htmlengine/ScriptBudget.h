// The time and memory one page's script heap may use. duktape reaches it through the
// heap's user data: its allocator functions count every byte against the cap, and its
// time-out check (the first field, as the engine's duktape build expects) ends a
// script that runs past the time limit: the running call fails (from then on every
// allocation fails too), and the heap stays usable for the next one.
#pragma once

#include <duktape.h>

#include <cstddef>
#include <cstdint>

namespace htmlengine {

class ScriptHost;

struct ScriptBudget {
  explicit ScriptBudget(ScriptHost& owner);
  ScriptBudget(const ScriptBudget&) = delete;
  ScriptBudget& operator=(const ScriptBudget&) = delete;

  static void* Allocate(void* udata, duk_size_t size);
  static void* Reallocate(void* udata, void* block, duk_size_t size);
  static void Free(void* udata, void* block);
  static ScriptBudget& Of(void* udata) { return *static_cast<ScriptBudget*>(udata); }

  // Native code calling into script: an outermost call (or one made while script
  // waits on a native call) starts the clock; the previous clock is back afterwards.
  class Run {
   public:
    explicit Run(ScriptBudget& budget);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    // Whether this run was ended by the time limit.
    bool TimedOut() const;

   private:
    ScriptBudget& budget_;
    uint64_t savedDeadline_;
  };
  // Script waiting on a native call (a window handler may run a modal loop): the
  // clock stops until the call returns.
  class NativeCall {
   public:
    explicit NativeCall(ScriptBudget& budget);
    ~NativeCall();
    NativeCall(const NativeCall&) = delete;
    NativeCall& operator=(const NativeCall&) = delete;

   private:
    ScriptBudget& budget_;
    uint64_t saved_;
    uint64_t remaining_ = 0;
  };

  size_t HeldBytes() const { return held; }

  // First field: duktape's time-out check calls it with the user data.
  duk_bool_t (*timeoutCheck)(void* udata);
  ScriptHost* host;
  uint64_t deadline = 0;  // ms of GetTickCount64; 0 while no script runs
  size_t held = 0;        // bytes the heap holds
};

}  // namespace htmlengine
