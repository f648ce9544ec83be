// The engine's state for one window (or one headless document): the loaded
// document, its page scripts, the window's element event handlers, its host
// callback and options. A window handle may be attached; drawing builds on that.
//
// Lifetime: the registry owns views; every entry point holds its own reference
// while it runs, so a window destroyed from inside a handler or a script is torn
// down at once for the outside world, and its script heap goes away only after
// the script that was running has returned.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "outside/htmlengine/Document.h"
#include "outside/htmlengine/SciterApi.h"

namespace htmlengine {

class InputRouter;
class ScriptHost;
class WindowRenderer;

class View : public std::enable_shared_from_this<View> {
 public:
  View(HWND key, HWND window);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  HWND Key() const { return key_; }
  HWND Window() const { return window_; }  // null for a headless document
  Document* CurrentDocument() const { return document_.get(); }
  bool IsClosed() const { return closed_; }
  bool DebugMode() const { return debugMode_; }

  // Loads a page, its style sheets and scripts, and runs the scripts, before returning.
  bool LoadFile(const std::wstring& url);
  void SetHostCallback(EngineHostCallback callback, void* param);
  // Answers the host request in progress for `uri`; false when none is asked for.
  bool DataReady(const wchar_t* uri, const BYTE* data, UINT size);
  bool AttachHandler(EngineEventProc proc, void* tag, UINT subscription);
  bool DetachHandler(EngineEventProc proc, void* tag);
  bool SetOption(UINT option, UINT_PTR value);

  // Native to page: a global page function; false when it is missing or threw.
  bool CallFunction(const std::string& name, UINT argc, const EngineValue* argv, EngineValue* result);
  // Page to native: offers a `view` call to the handlers; false when none took it.
  bool DispatchScriptCall(EngineScriptCallParams& params);
  // A key event's key, the modifier keys held (ENGINE_KEY_*), and whether the page
  // or a window handler asked that the key's own action not happen.
  struct KeyInfo {
    UINT code = 0;
    UINT modifiers = 0;
    bool defaultPrevented = false;
  };
  // An element event: the element's inline script handler (bubbling where the
  // event does), then the window's handlers. True when anyone handled it.
  bool FireElementEvent(Element& target, UINT event, KeyInfo* key = nullptr);

  // The window is going away: handlers, callback and document are dropped now.
  void Close();

  // The engine's share of a window message (drawing and input); false when it
  // leaves the message to the window.
  bool HandleWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // A script's `scrollTop`: in a window, how far the element's box is scrolled (0
  // for a box that does not scroll), with the layout brought up to date first;
  // headless, what was last set.
  int ScrollTop(Element& element);
  void SetScrollTop(Element& element, int top);

  // A resource of the page: files from disk, the rest through the host callback.
  std::optional<std::string> LoadResource(const std::wstring& url);

 private:
  struct Handler {
    EngineEventProc proc;
    void* tag;
    UINT subscription;
  };
  struct HostRequest {
    std::wstring uri;
    std::optional<std::string> data;
  };

  std::optional<std::string> AskHost(const std::wstring& url);
  void CollectStyleSheets(Document& document);
  void RunScripts(ScriptHost& script, Document& document);
  bool NotifyHandlers(UINT group, ElementHandle self, void* params);

  HWND key_;
  HWND window_;
  bool closed_ = false;
  bool debugMode_ = false;
  std::vector<Handler> handlers_;
  EngineHostCallback hostCallback_ = nullptr;
  void* hostParam_ = nullptr;
  HostRequest* hostRequest_ = nullptr;
  std::shared_ptr<Document> document_;
  std::shared_ptr<ScriptHost> script_;
  // Made with the first message of a real window; they live as long as the view,
  // since a handler they call may close it while they run.
  std::unique_ptr<WindowRenderer> renderer_;
  std::unique_ptr<InputRouter> input_;
};

}  // namespace htmlengine
