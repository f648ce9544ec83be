#include "outside/htmlengine/ScriptHost.h"

#include <duktape.h>

#include <cstdlib>

#include "outside/htmlengine/EngineLimits.h"
#include "outside/htmlengine/ScriptBindings.h"
#include "outside/htmlengine/TextConvert.h"
#include "outside/htmlengine/Trace.h"
#include "outside/htmlengine/ValueRecord.h"
#include "outside/htmlengine/View.h"

namespace htmlengine {
namespace {

// Only reached by an error outside every protected call, which the engine never makes.
void FatalScriptError(void*, const char* message) {
  Trace(L"htmlengine: fatal script engine error: %hs", message ? message : "");
  std::abort();
}

const char* EventName(UINT event) {
  switch (event) {
    case ENGINE_EVENT_CLICK: return "click";
    case ENGINE_EVENT_MOUSE_DOWN: return "mousedown";
    case ENGINE_EVENT_MOUSE_ENTER: return "mouseenter";
    case ENGINE_EVENT_MOUSE_LEAVE: return "mouseleave";
    case ENGINE_EVENT_KEY_DOWN: return "keydown";
    case ENGINE_EVENT_CHANGE: return "change";
    case ENGINE_EVENT_FOCUS: return "focus";
    case ENGINE_EVENT_BLUR: return "blur";
    default: return "event";
  }
}

duk_ret_t PreventDefault(duk_context* ctx) {
  duk_push_this(ctx);
  duk_push_true(ctx);
  duk_put_prop_string(ctx, -2, "defaultPrevented");
  return 0;
}

void PutFlag(duk_context* ctx, const char* name, bool value) {
  duk_push_boolean(ctx, value);
  duk_put_prop_string(ctx, -2, name);
}

}  // namespace

ScriptHost::ScriptHost(std::weak_ptr<View> view, Ref<Element> root) : view_(std::move(view)), root_(std::move(root)) {
  ctx_ = duk_create_heap(ScriptBudget::Allocate, ScriptBudget::Reallocate, ScriptBudget::Free, &budget_,
                         FatalScriptError);
  if (ctx_) ScriptBindings::Install(ctx_);
}

ScriptHost::~ScriptHost() {
  // Runs the finalizers, which let go of the elements that script objects held.
  if (ctx_) duk_destroy_heap(ctx_);
}

ScriptHost* ScriptHost::FromContext(duk_hthread* ctx) {
  duk_memory_functions functions{};
  duk_get_memory_functions(ctx, &functions);
  return ScriptBudget::Of(functions.udata).host;
}

void ScriptHost::TraceError(const wchar_t* what, const std::wstring& origin, const ScriptBudget::Run& run) {
  if (run.TimedOut())
    Trace(L"htmlengine: %ls (%ls) ended: it ran longer than %u ms", what, origin.c_str(), kScriptTimeLimitMs);
  bool debug = false;
  if (auto view = view_.lock()) debug = view->DebugMode();
  if (debug && duk_is_error(ctx_, -1)) {
    duk_get_prop_string(ctx_, -1, "stack");
    duk_replace(ctx_, -2);
  }
  std::wstring message = Utf8ToWide(duk_safe_to_string(ctx_, -1));
  Trace(L"htmlengine: script error in %ls (%ls): %ls", what, origin.c_str(), message.c_str());
}

void ScriptHost::Run(std::string_view utf8Source, const std::wstring& origin) {
  if (!ctx_) return;
  ScriptBudget::Run run(budget_);
  std::string name = WideToUtf8(origin);
  duk_push_string(ctx_, name.c_str());
  if (duk_pcompile_lstring_filename(ctx_, 0, utf8Source.data(), utf8Source.size()) != 0 ||
      duk_pcall(ctx_, 0) != DUK_EXEC_SUCCESS)
    TraceError(L"page script", origin, run);
  duk_pop(ctx_);
}

ScriptHost::CallResult ScriptHost::CallGlobal(const std::string& name, UINT argc, const EngineValue* argv,
                                              EngineValue* result) {
  if (!ctx_ || (argc && !argv)) return CallResult::Failed;
  ScriptBudget::Run run(budget_);
  duk_idx_t top = duk_get_top(ctx_);
  duk_push_global_object(ctx_);
  duk_get_prop_lstring(ctx_, -1, name.data(), name.size());
  if (!duk_is_function(ctx_, -1)) {
    duk_set_top(ctx_, top);
    return CallResult::Missing;
  }
  for (UINT i = 0; i < argc; ++i) ScriptBindings::PushValue(ctx_, argv[i]);
  CallResult outcome = CallResult::Done;
  if (duk_pcall(ctx_, static_cast<duk_idx_t>(argc)) != DUK_EXEC_SUCCESS) {
    TraceError(L"page function", Utf8ToWide(name), run);
    outcome = CallResult::Failed;
  } else if (result) {
    ScriptBindings::ReadValue(ctx_, -1, *result);
  }
  duk_set_top(ctx_, top);
  return outcome;
}

ScriptHost::InlineOutcome ScriptHost::RunInlineHandler(Element& element, const std::wstring& code, Element& target,
                                                       UINT event, UINT keyCode, UINT modifiers) {
  InlineOutcome outcome;
  if (!ctx_) return outcome;
  ScriptBudget::Run run(budget_);
  duk_idx_t top = duk_get_top(ctx_);
  std::string source = "(function (event) {\n" + WideToUtf8(code) + "\n})";
  std::string name = std::string("on") + EventName(event);
  duk_push_string(ctx_, name.c_str());
  if (duk_pcompile_lstring_filename(ctx_, DUK_COMPILE_EVAL, source.data(), source.size()) != 0 ||
      duk_pcall(ctx_, 0) != DUK_EXEC_SUCCESS) {
    TraceError(L"inline handler", Utf8ToWide(name), run);
  } else {
    duk_idx_t function = duk_get_top_index(ctx_);
    ScriptBindings::PushElement(ctx_, &element);
    duk_push_object(ctx_);
    duk_push_string(ctx_, EventName(event));
    duk_put_prop_string(ctx_, -2, "type");
    ScriptBindings::PushElement(ctx_, &target);
    duk_put_prop_string(ctx_, -2, "target");
    duk_push_uint(ctx_, keyCode);
    duk_put_prop_string(ctx_, -2, "keyCode");
    PutFlag(ctx_, "ctrlKey", (modifiers & ENGINE_KEY_CONTROL) != 0);
    PutFlag(ctx_, "altKey", (modifiers & ENGINE_KEY_ALT) != 0);
    PutFlag(ctx_, "shiftKey", (modifiers & ENGINE_KEY_SHIFT) != 0);
    PutFlag(ctx_, "defaultPrevented", false);
    duk_push_c_function(ctx_, PreventDefault, 0);
    duk_put_prop_string(ctx_, -2, "preventDefault");
    // A second reference below the call, to read what the handler did to the event.
    duk_dup_top(ctx_);
    duk_insert(ctx_, function);
    if (duk_pcall_method(ctx_, 1) != DUK_EXEC_SUCCESS) {
      TraceError(L"inline handler", Utf8ToWide(name), run);
    } else {
      outcome.ran = true;
      outcome.prevented = duk_is_boolean(ctx_, -1) && !duk_get_boolean(ctx_, -1);
      duk_get_prop_string(ctx_, -2, "defaultPrevented");
      outcome.prevented |= duk_to_boolean(ctx_, -1) != 0;
    }
  }
  duk_set_top(ctx_, top);
  return outcome;
}

}  // namespace htmlengine
