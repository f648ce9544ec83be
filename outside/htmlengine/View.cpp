#include "outside/htmlengine/View.h"

#include <algorithm>

#include "outside/htmlengine/HtmlParser.h"
#include "outside/htmlengine/InputRouter.h"
#include "outside/htmlengine/LayoutConstants.h"
#include "outside/htmlengine/ResourceLoader.h"
#include "outside/htmlengine/ScriptHost.h"
#include "outside/htmlengine/TextConvert.h"
#include "outside/htmlengine/Trace.h"
#include "outside/htmlengine/WindowRenderer.h"

namespace htmlengine {
namespace {

bool IsStyleSheetLink(const Element& element) {
  const std::wstring* rel = element.Attribute("rel");
  return element.Tag() == "link" && rel && AsciiLower(*rel).find(L"stylesheet") != std::wstring::npos;
}

bool IsJavaScript(const Element& script) {
  const std::wstring* type = script.Attribute("type");
  if (!type || type->empty()) return true;
  std::wstring lower = AsciiLower(*type);
  return lower.find(L"javascript") != std::wstring::npos || lower.find(L"ecmascript") != std::wstring::npos;
}

std::string_view WithoutBom(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

const char* InlineHandlerAttribute(UINT event) {
  switch (event) {
    case ENGINE_EVENT_CLICK: return "onclick";
    case ENGINE_EVENT_MOUSE_DOWN: return "onmousedown";
    case ENGINE_EVENT_MOUSE_ENTER: return "onhover";
    case ENGINE_EVENT_KEY_DOWN: return "onkeydown";
    case ENGINE_EVENT_CHANGE: return "onchange";
    default: return nullptr;
  }
}

bool Bubbles(UINT event) { return event != ENGINE_EVENT_MOUSE_ENTER && event != ENGINE_EVENT_MOUSE_LEAVE; }

}  // namespace

View::View(HWND key, HWND window) : key_(key), window_(window) {}

View::~View() = default;

void View::Close() {
  closed_ = true;
  if (document_) document_->SetChangeListener(nullptr);
  if (renderer_) renderer_->DetachDocument();
  if (input_) input_->Reset();
  handlers_.clear();
  hostCallback_ = nullptr;
  hostParam_ = nullptr;
  // A script still running keeps its own reference; the heap goes when it returns.
  script_.reset();
  document_.reset();
}

void View::SetHostCallback(EngineHostCallback callback, void* param) {
  hostCallback_ = callback;
  hostParam_ = param;
}

std::optional<std::string> View::AskHost(const std::wstring& url) {
  if (!hostCallback_) return std::nullopt;
  HostRequest request{url, std::nullopt};
  HostRequest* outer = std::exchange(hostRequest_, &request);
  EngineHostNotification notification{ENGINE_HOST_LOAD_DATA, key_, url.c_str(), hostParam_};
  auto self = shared_from_this();
  hostCallback_(&notification, hostParam_);
  hostRequest_ = outer;
  return std::move(request.data);
}

bool View::DataReady(const wchar_t* uri, const BYTE* data, UINT size) {
  if (!hostRequest_ || !uri || (!data && size)) return false;
  if (AsciiLower(std::wstring_view(uri)) != AsciiLower(hostRequest_->uri)) return false;
  hostRequest_->data = std::string(reinterpret_cast<const char*>(data), size);
  return true;
}

std::optional<std::string> View::LoadResource(const std::wstring& url) {
  return ResourceLoader::Load(url, [this](const std::wstring& u) { return AskHost(u); });
}

bool View::AttachHandler(EngineEventProc proc, void* tag, UINT subscription) {
  if (!proc || closed_) return false;
  for (auto& handler : handlers_)
    if (handler.proc == proc && handler.tag == tag) {
      handler.subscription = subscription;
      return true;
    }
  handlers_.push_back({proc, tag, subscription});
  return true;
}

bool View::DetachHandler(EngineEventProc proc, void* tag) {
  auto before = handlers_.size();
  std::erase_if(handlers_, [&](const Handler& h) { return h.proc == proc && h.tag == tag; });
  return handlers_.size() != before;
}

bool View::SetOption(UINT option, UINT_PTR value) {
  if (option != ENGINE_OPTION_DEBUG_MODE) return false;
  debugMode_ = value != 0;
  return true;
}

void View::CollectStyleSheets(Document& document) {
  document.Root().VisitDescendants([&](Element& element) -> bool {
    if (element.Tag() == "style") {
      document.AddStyleSheet(StyleSheet::Parse(element.TextContent()));
    } else if (IsStyleSheetLink(element)) {
      const std::wstring* href = element.Attribute("href");
      if (!href) return false;
      std::wstring url = ResourceLoader::Resolve(document.Url(), *href);
      if (auto bytes = LoadResource(url))
        document.AddStyleSheet(StyleSheet::Parse(Utf8ToWide(WithoutBom(*bytes))));
      else
        Trace(L"htmlengine: style sheet not found: %ls", url.c_str());
    }
    return false;
  });
}

void View::RunScripts(ScriptHost& script, Document& document) {
  // Scripts may edit the tree they are found in: collect them first.
  std::vector<Ref<Element>> scripts;
  document.Root().VisitDescendants([&](Element& element) -> bool {
    if (element.Tag() == "script" && IsJavaScript(element)) scripts.emplace_back(&element);
    return false;
  });
  for (const auto& element : scripts) {
    if (closed_) return;
    if (const std::wstring* src = element->Attribute("src")) {
      std::wstring url = ResourceLoader::Resolve(document.Url(), *src);
      if (auto bytes = LoadResource(url))
        script.Run(WithoutBom(*bytes), url);
      else
        Trace(L"htmlengine: script not found: %ls", url.c_str());
    } else {
      script.Run(WideToUtf8(element->TextContent()), document.Url());
    }
  }
}

bool View::LoadFile(const std::wstring& url) {
  if (closed_) return false;
  auto self = shared_from_this();
  std::optional<std::string> bytes = LoadResource(url);
  if (!bytes) {
    Trace(L"htmlengine: page not found: %ls", url.c_str());
    return false;
  }
  if (closed_) return false;  // the host callback destroyed the window
  // Local references: a script may reload or close this view while it runs.
  auto document = std::make_shared<Document>(HtmlParser::ParseDocument(*bytes), url);
  document->AddStyleSheet(StyleSheet::Parse(kDefaultStyleSheet));
  CollectStyleSheets(*document);
  if (closed_) return false;
  if (document_) document_->SetChangeListener(nullptr);
  document_ = document;
  if (input_) input_->Reset();
  if (renderer_) renderer_->AttachDocument(*document);
  auto script = std::make_shared<ScriptHost>(weak_from_this(), Ref<Element>(&document->Root()));
  script_ = script;
  RunScripts(*script, *document);
  return !closed_;
}

bool View::HandleWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (closed_ || !window_) return false;
  auto self = shared_from_this();
  if (!renderer_) {
    renderer_ = std::make_unique<WindowRenderer>(*this, window_);
    input_ = std::make_unique<InputRouter>(*this, *renderer_, window_);
    if (document_) renderer_->AttachDocument(*document_);
  }
  if (renderer_->HandleMessage(msg, wParam, lParam, result)) return true;
  return input_->HandleMessage(msg, wParam, lParam, result);
}

int View::ScrollTop(Element& element) {
  if (closed_ || !renderer_) return element.ScrollPosition().y;
  LayoutBox* box = renderer_->ScrollerOf(element);
  return box ? box->scroll.offset.y : 0;
}

void View::SetScrollTop(Element& element, int top) {
  top = std::max(0, top);
  if (!closed_ && renderer_) {
    if (LayoutBox* box = renderer_->ScrollerOf(element)) {
      renderer_->ScrollTo(*box, {box->scroll.offset.x, top});
      return;
    }
  }
  // Not shown (yet): kept, and held within range when the element is laid out.
  element.SetScrollPosition({element.ScrollPosition().x, top});
}

bool View::CallFunction(const std::string& name, UINT argc, const EngineValue* argv, EngineValue* result) {
  auto self = shared_from_this();
  std::shared_ptr<ScriptHost> script = script_;
  if (!script || closed_) return false;
  return script->CallGlobal(name, argc, argv, result) == ScriptHost::CallResult::Done;
}

bool View::NotifyHandlers(UINT group, ElementHandle self, void* params) {
  auto keep = shared_from_this();
  // A handler may detach itself or others, or close the window, while it runs.
  std::vector<Handler> handlers = handlers_;
  for (const auto& handler : handlers) {
    if (closed_) return false;
    if (!(handler.subscription & group)) continue;
    bool stillAttached = std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& h) {
      return h.proc == handler.proc && h.tag == handler.tag;
    });
    if (stillAttached && handler.proc(handler.tag, self, group, params)) return true;
  }
  return false;
}

bool View::DispatchScriptCall(EngineScriptCallParams& params) {
  if (closed_ || !document_) return false;
  return NotifyHandlers(ENGINE_EVENTS_SCRIPT_CALL, document_->Root().Handle(), &params);
}

bool View::FireElementEvent(Element& target, UINT event, KeyInfo* key) {
  UINT keyCode = key ? key->code : 0, modifiers = key ? key->modifiers : 0;
  auto self = shared_from_this();
  Ref<Element> keepTarget(&target);
  bool handled = false;
  if (std::shared_ptr<ScriptHost> script = script_; script && !closed_) {
    if (const char* attribute = InlineHandlerAttribute(event)) {
      for (Ref<Element> at(&target); at && !closed_; at = Bubbles(event) ? Ref<Element>(at->Parent()) : nullptr) {
        if (const std::wstring* code = at->Attribute(attribute)) {
          std::wstring copy = *code;
          ScriptHost::InlineOutcome outcome = script->RunInlineHandler(*at, copy, target, event, keyCode, modifiers);
          handled |= outcome.ran;
          if (key && outcome.prevented) key->defaultPrevented = true;
        }
      }
    }
  }
  if (closed_) return handled;
  EngineElementEventParams params{event, target.Handle(), keyCode, modifiers};
  bool taken = NotifyHandlers(ENGINE_EVENTS_ELEMENT, target.Handle(), &params);
  if (taken && key) key->defaultPrevented = true;
  return taken || handled;
}

}  // namespace htmlengine
