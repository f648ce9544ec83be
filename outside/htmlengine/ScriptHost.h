// The page scripts of one loaded document: a duktape heap with the script DOM
// (`document`, element objects) and the `view` bridge to the window's handlers.
// Every entry into script runs under the heap's budget: a time limit and a cap on
// the memory the heap holds.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "outside/htmlengine/Element.h"
#include "outside/htmlengine/SciterApi.h"
#include "outside/htmlengine/ScriptBudget.h"

struct duk_hthread;

namespace htmlengine {

class View;

class ScriptHost {
 public:
  enum class CallResult { Missing, Failed, Done };

  ScriptHost(std::weak_ptr<View> view, Ref<Element> root);
  ~ScriptHost();
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  static ScriptHost* FromContext(duk_hthread* ctx);
  std::shared_ptr<View> OwnerView() const { return view_.lock(); }
  Element& Root() const { return *root_; }
  ScriptBudget& Budget() { return budget_; }

  // Runs one script; an error is traced and the page goes on.
  void Run(std::string_view utf8Source, const std::wstring& origin);
  CallResult CallGlobal(const std::string& name, UINT argc, const EngineValue* argv, EngineValue* result);
  struct InlineOutcome {
    bool ran = false;        // the handler ran to its end
    bool prevented = false;  // it returned false or called event.preventDefault()
  };
  // Runs an element's inline handler code with `this` the element and `event` the
  // event (its type, target, key code and modifier keys).
  InlineOutcome RunInlineHandler(Element& element, const std::wstring& code, Element& target, UINT event,
                                 UINT keyCode, UINT modifiers);

 private:
  void TraceError(const wchar_t* what, const std::wstring& origin, const ScriptBudget::Run& run);

  std::weak_ptr<View> view_;
  Ref<Element> root_;
  ScriptBudget budget_{*this};
  duk_hthread* ctx_ = nullptr;
};

}  // namespace htmlengine
