// The test side of the scripted engine beside the test program: queue task scripts, read
// back what was called on it, hold and release task creation.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "ScriptedEngineControl.h"
#include "shared/Holders.h"

namespace ludorax::testing {

class ScriptedEngineClient {
 public:
  // Loads the Wendrick.dll beside the test program (the same module the program code loads).
  ScriptedEngineClient();
  bool Loaded() const { return reset_ != nullptr; }

  void Queue(const ScriptedTask& script) const { queue_(&script); }
  void Reset() const { reset_(); }
  std::vector<ScriptedCallRecord> Calls() const;
  std::vector<ScriptedCreate> Creates() const;
  uint32_t HeldCreates() const { return held_(); }
  void ReleaseCreates() const { release_(); }
  uint32_t InitCalls() const { return inits_(); }

  // The calls of one kind, and those made on one handle.
  std::vector<ScriptedCallRecord> CallsOf(ScriptedCall call) const;
  std::vector<ScriptedCall> CallsOn(UINT_PTR task) const;

 private:
  UniqueModule module_;
  QueueScriptFn queue_ = nullptr;
  ResetEngineFn reset_ = nullptr;
  CopyCallsFn calls_ = nullptr;
  CopyCreatesFn creates_ = nullptr;
  HeldCreatesFn held_ = nullptr;
  ReleaseCreatesFn release_ = nullptr;
  InitCallsFn inits_ = nullptr;
};

// The call's name, for test messages.
std::ostream& operator<<(std::ostream& out, ScriptedCall call);

// A script whose reports are the given ones, writing `body` at completion.
ScriptedTask Script(std::initializer_list<ScriptedReport> reports, const char* body = "");

}  // namespace ludorax::testing
