#include "outside/htmlengine/ScriptBindings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "outside/htmlengine/Document.h"
#include "outside/htmlengine/ElementValue.h"
#include "outside/htmlengine/EngineLimits.h"
#include "outside/htmlengine/HtmlParser.h"
#include "outside/htmlengine/HtmlWriter.h"
#include "outside/htmlengine/ScriptHost.h"
#include "outside/htmlengine/Selector.h"
#include "outside/htmlengine/StyleResolver.h"
#include "outside/htmlengine/TextConvert.h"
#include "outside/htmlengine/ValueRecord.h"
#include "outside/htmlengine/View.h"

namespace htmlengine {
namespace {

// A native function's error, raised by Guarded once the work's C++ locals are gone.
struct ErrorText {
  char text[256];
  void Set(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
  }
};

template <duk_ret_t (*Work)(duk_context*, ErrorText&)>
duk_ret_t Guarded(duk_context* ctx) {
  ErrorText error;
  error.text[0] = '\0';
  duk_ret_t rc = 0;
  try {
    rc = Work(ctx, error);
  } catch (...) {
    error.Set("internal error");
  }
  if (error.text[0]) return duk_error(ctx, DUK_ERR_ERROR, "%s", error.text);
  return rc;
}

// Clears a list of value records on every path.
struct ValueList {
  std::vector<EngineValue> values;
  explicit ValueList(size_t n) : values(n) {}
  ~ValueList() {
    for (auto& v : values) ValueRecord::Clear(&v);
  }
};

std::wstring ArgText(duk_context* ctx, duk_idx_t index) {
  if (duk_is_null_or_undefined(ctx, index)) return {};
  duk_size_t length = 0;
  const char* text = duk_safe_to_lstring(ctx, index, &length);
  return Utf8ToWide(std::string_view(text, length));
}

std::string ArgName(duk_context* ctx, duk_idx_t index) {
  duk_size_t length = 0;
  const char* text = duk_safe_to_lstring(ctx, index, &length);
  return AsciiLower(std::string_view(text, length));
}

void PushWide(duk_context* ctx, std::wstring_view text) {
  std::string utf8 = WideToUtf8(text);
  duk_push_lstring(ctx, utf8.data(), utf8.size());
}

Element* ThisElement(duk_context* ctx) {
  duk_push_this(ctx);
  Element* element = ScriptBindings::GetElement(ctx, -1);
  duk_pop(ctx);
  return element;
}

// "marginLeft" -> "margin-left", "cssFloat" -> "float".
std::string CssName(std::string_view key) {
  if (key == "cssFloat") return "float";
  std::string out;
  for (char c : key) {
    if (c >= 'A' && c <= 'Z') {
      out += '-';
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      out += c;
    }
  }
  return out;
}

#define REQUIRE_THIS(element)                         \
  Element* element = ThisElement(ctx);                \
  if (!element) {                                     \
    error.Set("not an element");                      \
    return 0;                                         \
  }

duk_ret_t ElementFinalizer(duk_context* ctx) {
  duk_get_prop_string(ctx, 0, kHiddenElement);
  auto* element = static_cast<Element*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  if (element) {
    duk_push_pointer(ctx, nullptr);
    duk_put_prop_string(ctx, 0, kHiddenElement);
    element->Unuse();
  }
  return 0;
}

// Stores the element in a script object, held until the object is collected.
void AttachElement(duk_context* ctx, duk_idx_t object, Element* element) {
  object = duk_normalize_index(ctx, object);
  element->Use();
  duk_push_pointer(ctx, element);
  duk_put_prop_string(ctx, object, kHiddenElement);
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, kStashElementFinalizer);
  duk_set_finalizer(ctx, object);
  duk_pop(ctx);
}

void PushElementArray(duk_context* ctx, const std::vector<Element*>& elements) {
  duk_idx_t array = duk_push_array(ctx);
  duk_uarridx_t i = 0;
  for (Element* element : elements) {
    ScriptBindings::PushElement(ctx, element);
    duk_put_prop_index(ctx, array, i++);
  }
}

// ---- element properties ----

template <const char* Name>
duk_ret_t GetAttributeProperty(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  const std::wstring* value = element->Attribute(Name);
  PushWide(ctx, value ? *value : std::wstring());
  return 1;
}

template <const char* Name>
duk_ret_t SetAttributeProperty(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  element->SetAttribute(Name, ArgText(ctx, 0));
  return 0;
}

constexpr char kIdAttribute[] = "id";
constexpr char kClassAttribute[] = "class";

duk_ret_t GetTagName(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  std::string tag = element->Tag();
  for (char& c : tag)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  duk_push_string(ctx, tag.c_str());
  return 1;
}

duk_ret_t GetInnerHtml(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  PushWide(ctx, HtmlWriter::InnerHtml(*element));
  return 1;
}

duk_ret_t SetInnerHtml(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  std::string html = WideToUtf8(ArgText(ctx, 0));
  Ref<Element> keep(element);
  element->RemoveAllNodes();
  HtmlParser::ParseFragmentInto(html, *element);
  return 0;
}

duk_ret_t GetText(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  PushWide(ctx, element->TextContent());
  return 1;
}

duk_ret_t SetText(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  element->SetTextContent(ArgText(ctx, 0));
  return 0;
}

duk_ret_t GetValue(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  ValueList value(1);
  ElementValue::Get(*element, value.values[0]);
  ScriptBindings::PushValue(ctx, value.values[0]);
  return 1;
}

duk_ret_t SetValue(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  ValueList value(1);
  ScriptBindings::ReadValue(ctx, 0, value.values[0]);
  ElementValue::Set(*element, value.values[0]);
  return 0;
}

duk_ret_t GetStyle(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  duk_push_object(ctx);  // the proxy's target holds the element
  AttachElement(ctx, -1, element);
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, kStashStyleHandler);
  duk_remove(ctx, -2);
  duk_push_proxy(ctx, 0);
  return 1;
}

duk_ret_t GetChildren(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  std::vector<Element*> children;
  for (const auto& node : element->Nodes())
    if (!node->IsText()) children.push_back(node.Get());
  PushElementArray(ctx, children);
  return 1;
}

duk_ret_t GetParent(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  ScriptBindings::PushElement(ctx, element->Parent());
  return 1;
}

duk_ret_t GetScrollTop(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  std::shared_ptr<View> view = ScriptHost::FromContext(ctx)->OwnerView();
  duk_push_int(ctx, view ? view->ScrollTop(*element) : element->ScrollPosition().y);
  return 1;
}

duk_ret_t SetScrollTop(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  double top = duk_to_number(ctx, 0);
  int pixels = std::isfinite(top) ? static_cast<int>(std::clamp(top, 0.0, static_cast<double>(INT32_MAX))) : 0;
  Ref<Element> keep(element);
  if (std::shared_ptr<View> view = ScriptHost::FromContext(ctx)->OwnerView())
    view->SetScrollTop(*element, pixels);
  else
    element->SetScrollPosition({element->ScrollPosition().x, pixels});
  return 0;
}

// ---- element methods ----

duk_ret_t GetAttribute(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  const std::wstring* value = element->Attribute(ArgName(ctx, 0));
  if (value)
    PushWide(ctx, *value);
  else
    duk_push_null(ctx);
  return 1;
}

duk_ret_t SetAttribute(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  std::string name = ArgName(ctx, 0);
  if (name.empty()) {
    error.Set("setAttribute: empty name");
    return 0;
  }
  element->SetAttribute(name, ArgText(ctx, 1));
  return 0;
}

duk_ret_t RemoveAttribute(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  element->RemoveAttribute(ArgName(ctx, 0));
  return 0;
}

duk_ret_t HasAttribute(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  duk_push_boolean(ctx, element->Attribute(ArgName(ctx, 0)) != nullptr);
  return 1;
}

duk_ret_t AppendChild(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  Element* child = ScriptBindings::GetElement(ctx, 0);
  if (!child) {
    error.Set("appendChild: not an element");
    return 0;
  }
  if (child->Contains(element)) {
    error.Set("appendChild: an element cannot contain itself");
    return 0;
  }
  element->InsertChild(ENGINE_APPEND, Ref<Element>(child));
  duk_dup(ctx, 0);
  return 1;
}

duk_ret_t RemoveChild(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  Element* child = ScriptBindings::GetElement(ctx, 0);
  if (!child || child->Parent() != element) {
    error.Set("removeChild: not a child of this element");
    return 0;
  }
  child->Detach();
  duk_dup(ctx, 0);
  return 1;
}

std::optional<Selector> ArgSelector(duk_context* ctx, duk_idx_t index, ErrorText& error) {
  std::optional<Selector> selector = Selector::Parse(ArgText(ctx, index));
  if (!selector) error.Set("invalid selector");
  return selector;
}

// Matches below `scope`; a document search also looks at the root itself.
void Query(duk_context* ctx, Element& scope, bool includeScope, bool all, ErrorText& error) {
  std::optional<Selector> selector = ArgSelector(ctx, 0, error);
  if (!selector) return;
  std::vector<Element*> found;
  if (includeScope && selector->Matches(scope)) found.push_back(&scope);
  if (all) {
    selector->ForEachMatch(scope, [&](Element& e) {
      found.push_back(&e);
      return false;
    });
    PushElementArray(ctx, found);
  } else {
    ScriptBindings::PushElement(ctx, found.empty() ? selector->First(scope) : found.front());
  }
}

duk_ret_t QuerySelector(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  Query(ctx, *element, false, false, error);
  return error.text[0] ? 0 : 1;
}

duk_ret_t QuerySelectorAll(duk_context* ctx, ErrorText& error) {
  REQUIRE_THIS(element);
  Query(ctx, *element, false, true, error);
  return error.text[0] ? 0 : 1;
}

// ---- style proxy ----

duk_ret_t StyleGet(duk_context* ctx, ErrorText&) {
  // (target, key, receiver)
  Element* element = ScriptBindings::GetElement(ctx, 0);
  if (!element || !duk_is_string(ctx, 1)) {
    duk_push_undefined(ctx);
    return 1;
  }
  PushWide(ctx, StyleResolver::InlineValue(*element, CssName(duk_get_string(ctx, 1))));
  return 1;
}

duk_ret_t StyleSet(duk_context* ctx, ErrorText& error) {
  // (target, key, value, receiver)
  Element* element = ScriptBindings::GetElement(ctx, 0);
  if (!element || !duk_is_string(ctx, 1)) {
    error.Set("style: not a property name");
    return 0;
  }
  element->SetRuntimeStyle(CssName(duk_get_string(ctx, 1)), ArgText(ctx, 2));
  duk_push_true(ctx);
  return 1;
}

// ---- document ----

Element& DocumentRoot(duk_context* ctx) { return ScriptHost::FromContext(ctx)->Root(); }

duk_ret_t GetElementById(duk_context* ctx, ErrorText&) {
  std::wstring id = ArgText(ctx, 0);
  Element* found = nullptr;
  Element& root = DocumentRoot(ctx);
  Document* document = root.OwnerDocument();
  if (id.empty()) {
    found = nullptr;  // no element has an empty id
  } else if (document) {
    std::vector<Element*> matches = document->FindById(id, root, true);
    if (!matches.empty()) found = matches.front();
  } else {
    auto matches = [&](Element& e) {
      const std::wstring* value = e.Attribute("id");
      if (value && *value == id) found = &e;
      return found != nullptr;
    };
    if (!matches(root)) root.VisitDescendants(matches);
  }
  ScriptBindings::PushElement(ctx, found);
  return 1;
}

duk_ret_t DocumentQuerySelector(duk_context* ctx, ErrorText& error) {
  Query(ctx, DocumentRoot(ctx), true, false, error);
  return error.text[0] ? 0 : 1;
}

duk_ret_t DocumentQuerySelectorAll(duk_context* ctx, ErrorText& error) {
  Query(ctx, DocumentRoot(ctx), true, true, error);
  return error.text[0] ? 0 : 1;
}

duk_ret_t CreateElement(duk_context* ctx, ErrorText& error) {
  std::string tag = ArgName(ctx, 0);
  if (tag.empty()) {
    error.Set("createElement: empty tag");
    return 0;
  }
  Ref<Element> element = Element::CreateElement(tag);
  ScriptBindings::PushElement(ctx, element.Get());
  return 1;
}

duk_ret_t GetDocumentElement(duk_context* ctx, ErrorText&) {
  ScriptBindings::PushElement(ctx, &DocumentRoot(ctx));
  return 1;
}

duk_ret_t GetBody(duk_context* ctx, ErrorText&) {
  Element& root = DocumentRoot(ctx);
  Element* body = nullptr;
  for (const auto& node : root.Nodes())
    if (!node->IsText() && node->Tag() == "body") body = node.Get();
  ScriptBindings::PushElement(ctx, body);
  return 1;
}

// ---- view ----

duk_ret_t ViewCall(duk_context* ctx, ErrorText& error) {
  duk_push_current_function(ctx);
  duk_get_prop_string(ctx, -1, kHiddenName);
  std::string name = duk_is_string(ctx, -1) ? duk_get_string(ctx, -1) : "";
  duk_pop_2(ctx);
  UINT argc = static_cast<UINT>(duk_get_top(ctx));
  ValueList args(argc);
  for (UINT i = 0; i < argc; ++i) ScriptBindings::ReadValue(ctx, static_cast<duk_idx_t>(i), args.values[i]);
  std::shared_ptr<View> view = ScriptHost::FromContext(ctx)->OwnerView();
  if (!view || view->IsClosed()) {
    error.Set("view.%s: the window is gone", name.c_str());
    return 0;
  }
  EngineScriptCallParams params{name.c_str(), argc, args.values.data(), EngineValue{}};
  bool handled = false;
  {
    // The window's handler may take its time (a modal loop): that is not the script's.
    ScriptBudget::NativeCall native(ScriptHost::FromContext(ctx)->Budget());
    handled = view->DispatchScriptCall(params);
  }
  ValueList result(0);
  result.values.push_back(params.result);
  if (!handled) {
    error.Set("view.%s: no handler takes %u argument(s)", name.c_str(), argc);
    return 0;
  }
  ScriptBindings::PushValue(ctx, result.values[0]);
  return 1;
}

duk_ret_t ViewClose(duk_context* ctx, ErrorText& error) {
  std::shared_ptr<View> view = ScriptHost::FromContext(ctx)->OwnerView();
  if (!view || view->IsClosed()) {
    error.Set("view.close: the window is gone");
    return 0;
  }
  if (!view->Window()) {
    error.Set("view.close: the page has no window");
    return 0;
  }
  // Asked, not done: the window's owner gets WM_CLOSE as from its close button, after
  // this call has returned, and decides.
  ::PostMessageW(view->Window(), WM_CLOSE, 0, 0);
  return 0;
}

duk_ret_t ViewGet(duk_context* ctx, ErrorText&) {
  // (target, key, receiver): `close` is the engine's own; every other name is a native call.
  if (!duk_is_string(ctx, 1)) {
    duk_push_undefined(ctx);
    return 1;
  }
  if (std::strcmp(duk_get_string(ctx, 1), "close") == 0) {
    duk_push_c_function(ctx, Guarded<ViewClose>, DUK_VARARGS);
    return 1;
  }
  duk_push_c_function(ctx, Guarded<ViewCall>, DUK_VARARGS);
  duk_dup(ctx, 1);
  duk_put_prop_string(ctx, -2, kHiddenName);
  return 1;
}

// ---- installation ----

void DefineAccessor(duk_context* ctx, duk_idx_t object, const char* name, duk_c_function getter, duk_c_function setter) {
  object = duk_normalize_index(ctx, object);
  duk_push_string(ctx, name);
  duk_uint_t flags = DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_CONFIGURABLE;
  duk_push_c_function(ctx, getter, 0);
  if (setter) {
    duk_push_c_function(ctx, setter, 1);
    flags |= DUK_DEFPROP_HAVE_SETTER;
  }
  duk_def_prop(ctx, object, flags);
}

void DefineMethod(duk_context* ctx, duk_idx_t object, const char* name, duk_c_function function, duk_idx_t nargs) {
  object = duk_normalize_index(ctx, object);
  duk_push_c_function(ctx, function, nargs);
  duk_put_prop_string(ctx, object, name);
}

}  // namespace

void ScriptBindings::Install(duk_context* ctx) {
  duk_push_global_stash(ctx);
  duk_push_c_function(ctx, ElementFinalizer, 2);
  duk_put_prop_string(ctx, -2, kStashElementFinalizer);

  duk_push_object(ctx);  // element prototype
  DefineAccessor(ctx, -1, "id", Guarded<GetAttributeProperty<kIdAttribute>>, Guarded<SetAttributeProperty<kIdAttribute>>);
  DefineAccessor(ctx, -1, "className", Guarded<GetAttributeProperty<kClassAttribute>>,
                 Guarded<SetAttributeProperty<kClassAttribute>>);
  DefineAccessor(ctx, -1, "tagName", Guarded<GetTagName>, nullptr);
  DefineAccessor(ctx, -1, "innerHTML", Guarded<GetInnerHtml>, Guarded<SetInnerHtml>);
  DefineAccessor(ctx, -1, "innerText", Guarded<GetText>, Guarded<SetText>);
  DefineAccessor(ctx, -1, "textContent", Guarded<GetText>, Guarded<SetText>);
  DefineAccessor(ctx, -1, "text", Guarded<GetText>, Guarded<SetText>);
  DefineAccessor(ctx, -1, "value", Guarded<GetValue>, Guarded<SetValue>);
  DefineAccessor(ctx, -1, "style", Guarded<GetStyle>, nullptr);
  DefineAccessor(ctx, -1, "children", Guarded<GetChildren>, nullptr);
  DefineAccessor(ctx, -1, "parentNode", Guarded<GetParent>, nullptr);
  DefineAccessor(ctx, -1, "parentElement", Guarded<GetParent>, nullptr);
  DefineAccessor(ctx, -1, "scrollTop", Guarded<GetScrollTop>, Guarded<SetScrollTop>);
  DefineMethod(ctx, -1, "getAttribute", Guarded<GetAttribute>, 1);
  DefineMethod(ctx, -1, "setAttribute", Guarded<SetAttribute>, 2);
  DefineMethod(ctx, -1, "removeAttribute", Guarded<RemoveAttribute>, 1);
  DefineMethod(ctx, -1, "hasAttribute", Guarded<HasAttribute>, 1);
  DefineMethod(ctx, -1, "appendChild", Guarded<AppendChild>, 1);
  DefineMethod(ctx, -1, "removeChild", Guarded<RemoveChild>, 1);
  DefineMethod(ctx, -1, "querySelector", Guarded<QuerySelector>, 1);
  DefineMethod(ctx, -1, "querySelectorAll", Guarded<QuerySelectorAll>, 1);
  duk_put_prop_string(ctx, -2, kStashElementPrototype);

  duk_push_object(ctx);  // style proxy handler
  DefineMethod(ctx, -1, "get", Guarded<StyleGet>, 3);
  DefineMethod(ctx, -1, "set", Guarded<StyleSet>, 4);
  duk_put_prop_string(ctx, -2, kStashStyleHandler);
  duk_pop(ctx);  // stash

  duk_push_global_object(ctx);
  duk_push_object(ctx);  // document
  DefineMethod(ctx, -1, "getElementById", Guarded<GetElementById>, 1);
  DefineMethod(ctx, -1, "querySelector", Guarded<DocumentQuerySelector>, 1);
  DefineMethod(ctx, -1, "querySelectorAll", Guarded<DocumentQuerySelectorAll>, 1);
  DefineMethod(ctx, -1, "createElement", Guarded<CreateElement>, 1);
  DefineAccessor(ctx, -1, "documentElement", Guarded<GetDocumentElement>, nullptr);
  DefineAccessor(ctx, -1, "body", Guarded<GetBody>, nullptr);
  duk_put_prop_string(ctx, -2, "document");

  duk_push_object(ctx);  // view: a proxy whose every method is a call to the window's handlers
  duk_push_object(ctx);
  DefineMethod(ctx, -1, "get", Guarded<ViewGet>, 3);
  duk_push_proxy(ctx, 0);
  duk_put_prop_string(ctx, -2, "view");
  duk_pop(ctx);  // global
}

void ScriptBindings::PushElement(duk_context* ctx, Element* element) {
  if (!element) {
    duk_push_null(ctx);
    return;
  }
  duk_push_object(ctx);
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, kStashElementPrototype);
  duk_set_prototype(ctx, -3);
  duk_pop(ctx);
  AttachElement(ctx, -1, element);
}

Element* ScriptBindings::GetElement(duk_context* ctx, duk_idx_t index) {
  if (!duk_is_object(ctx, index)) return nullptr;
  duk_get_prop_string(ctx, index, kHiddenElement);
  void* pointer = duk_get_pointer(ctx, -1);
  duk_pop(ctx);
  return Element::FromHandle(static_cast<ElementHandle>(pointer));
}

void ScriptBindings::PushValue(duk_context* ctx, const EngineValue& value) {
  switch (value.type) {
    case ENGINE_VALUE_NULL: duk_push_null(ctx); break;
    case ENGINE_VALUE_BOOL: duk_push_boolean(ctx, value.number != 0); break;
    case ENGINE_VALUE_INT: duk_push_int(ctx, value.number); break;
    case ENGINE_VALUE_FLOAT: duk_push_number(ctx, value.real); break;
    case ENGINE_VALUE_STRING: PushWide(ctx, ValueRecord::Text(value)); break;
    default: duk_push_undefined(ctx); break;
  }
}

void ScriptBindings::ReadValue(duk_context* ctx, duk_idx_t index, EngineValue& out) {
  switch (duk_get_type(ctx, index)) {
    case DUK_TYPE_UNDEFINED:
    case DUK_TYPE_NONE: ValueRecord::Clear(&out); break;
    case DUK_TYPE_NULL:
      ValueRecord::Clear(&out);
      out.type = ENGINE_VALUE_NULL;
      break;
    case DUK_TYPE_BOOLEAN: ValueRecord::IntDataSet(&out, duk_get_boolean(ctx, index) ? 1 : 0, ENGINE_VALUE_BOOL); break;
    case DUK_TYPE_NUMBER: {
      double number = duk_get_number(ctx, index);
      if (std::isfinite(number) && number == std::floor(number) && number >= INT32_MIN && number <= INT32_MAX)
        ValueRecord::IntDataSet(&out, static_cast<INT>(number), ENGINE_VALUE_INT);
      else
        ValueRecord::SetFloat(out, number);
      break;
    }
    default: {
      duk_dup(ctx, index);
      duk_size_t length = 0;
      const char* text = duk_safe_to_lstring(ctx, -1, &length);
      ValueRecord::SetString(out, Utf8ToWide(std::string_view(text, length)));
      duk_pop(ctx);
    }
  }
}

}  // namespace htmlengine
