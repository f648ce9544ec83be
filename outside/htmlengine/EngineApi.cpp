// Every operation of the table. None lets an exception out; handles are checked
// against the live elements, so a stale handle is an error code, not a crash.
#include "outside/htmlengine/EngineApi.h"

#include <string>

#include "outside/htmlengine/ElementValue.h"
#include "outside/htmlengine/HtmlParser.h"
#include "outside/htmlengine/Selector.h"
#include "outside/htmlengine/StyleResolver.h"
#include "outside/htmlengine/TextConvert.h"
#include "outside/htmlengine/Trace.h"
#include "outside/htmlengine/ValueRecord.h"
#include "outside/htmlengine/ViewRegistry.h"

namespace htmlengine {
namespace {

template <typename R, typename Work>
R Guard(R failure, const char* operation, Work&& work) noexcept {
  try {
    return work();
  } catch (const std::exception& e) {
    Trace(L"htmlengine: %hs failed: %hs", operation, e.what());
  } catch (...) {
    Trace(L"htmlengine: %hs failed", operation);
  }
  return failure;
}

std::shared_ptr<View> ViewOf(HWND window) { return ViewRegistry::FindOrCreate(window); }

// ---- window operations ----

LRESULT WINAPI ProcND(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  if (handled) *handled = FALSE;
  return Guard<LRESULT>(0, "SciterProcND", [&]() -> LRESULT {
    switch (msg) {
      case WM_CREATE: ViewRegistry::FindOrCreate(window); return 0;
      case WM_DESTROY:
      case WM_NCDESTROY: ViewRegistry::Destroy(window); return 0;
      default: break;
    }
    // Only windows the engine serves (made, or given a page) get drawing and input.
    std::shared_ptr<View> view = ViewRegistry::Find(window);
    LRESULT result = 0;
    if (view && view->HandleWindowMessage(msg, wParam, lParam, result) && handled) *handled = TRUE;
    return result;
  });
}

BOOL WINAPI LoadFile(HWND window, const wchar_t* url) {
  return Guard<BOOL>(FALSE, "SciterLoadFile", [&]() -> BOOL {
    auto view = ViewOf(window);
    return view && url && view->LoadFile(url);
  });
}

void WINAPI SetCallback(HWND window, EngineHostCallback callback, void* param) {
  Guard<int>(0, "SciterSetCallback", [&] {
    if (auto view = ViewOf(window)) view->SetHostCallback(callback, param);
    return 0;
  });
}

BOOL WINAPI DataReady(HWND window, const wchar_t* uri, const BYTE* data, UINT size) {
  return Guard<BOOL>(FALSE, "SciterDataReady", [&]() -> BOOL {
    auto view = ViewRegistry::Find(window);
    return view && view->DataReady(uri, data, size);
  });
}

BOOL WINAPI AttachEventHandler(HWND window, EngineEventProc proc, void* tag, UINT subscription) {
  return Guard<BOOL>(FALSE, "SciterWindowAttachEventHandler", [&]() -> BOOL {
    auto view = ViewOf(window);
    return view && view->AttachHandler(proc, tag, subscription);
  });
}

BOOL WINAPI DetachEventHandler(HWND window, EngineEventProc proc, void* tag) {
  return Guard<BOOL>(FALSE, "SciterWindowDetachEventHandler", [&]() -> BOOL {
    auto view = ViewRegistry::Find(window);
    return view && view->DetachHandler(proc, tag);
  });
}

BOOL WINAPI SetOption(HWND window, UINT option, UINT_PTR value) {
  return Guard<BOOL>(FALSE, "SciterSetOption", [&]() -> BOOL {
    auto view = ViewOf(window);
    return view && view->SetOption(option, value);
  });
}

BOOL WINAPI Call(HWND window, const char* function, UINT argc, const EngineValue* argv, EngineValue* result) {
  if (result) *result = EngineValue{};
  return Guard<BOOL>(FALSE, "SciterCall", [&]() -> BOOL {
    auto view = ViewRegistry::Find(window);
    return view && function && view->CallFunction(function, argc, argv, result);
  });
}

HWND WINAPI CreateDocument() {
  return Guard<HWND>(nullptr, "SciterCreateDocument", [] { return ViewRegistry::CreateDocument(); });
}

BOOL WINAPI DestroyDocument(HWND document) {
  return Guard<BOOL>(FALSE, "SciterDestroyDocument", [&]() -> BOOL { return ViewRegistry::Destroy(document); });
}

void WINAPI SetTraceReceiverOp(EngineTraceReceiver receiver, void* param) { SetTraceReceiver(receiver, param); }

// ---- DOM operations ----

#define ELEMENT_OR_FAIL(name, handle)         \
  Element* name = Element::FromHandle(handle); \
  if (!name) return ENGINE_INVALID_HANDLE

int WINAPI GetRootElement(HWND window, ElementHandle* root) {
  if (!root) return ENGINE_INVALID_PARAMETER;
  *root = nullptr;
  return Guard<int>(ENGINE_FAILED, "SciterGetRootElement", [&]() -> int {
    auto view = ViewRegistry::Find(window);
    if (!view) return ENGINE_INVALID_WINDOW;
    Document* document = view->CurrentDocument();
    if (!document) return ENGINE_NOT_FOUND;
    *root = document->Root().Handle();
    return ENGINE_OK;
  });
}

int WINAPI SelectElements(ElementHandle scope, const char* selector, EngineElementCallback callback, void* param) {
  return Guard<int>(ENGINE_FAILED, "SciterSelectElements", [&]() -> int {
    ELEMENT_OR_FAIL(element, scope);
    if (!selector || !callback) return ENGINE_INVALID_PARAMETER;
    std::optional<Selector> parsed = Selector::Parse(Utf8ToWide(selector));
    if (!parsed) {
      Trace(L"htmlengine: selector not understood: %hs", selector);
      return ENGINE_INVALID_PARAMETER;
    }
    parsed->ForEachMatch(*element, [&](Element& match) { return callback(match.Handle(), param) != FALSE; });
    return ENGINE_OK;
  });
}

int WINAPI UseElement(ElementHandle handle) {
  ELEMENT_OR_FAIL(element, handle);
  element->Use();
  return ENGINE_OK;
}

int WINAPI UnuseElement(ElementHandle handle) {
  ELEMENT_OR_FAIL(element, handle);
  return element->Unuse() ? ENGINE_OK : ENGINE_FAILED;
}

int WINAPI GetChildrenCount(ElementHandle handle, UINT* count) {
  ELEMENT_OR_FAIL(element, handle);
  if (!count) return ENGINE_INVALID_PARAMETER;
  *count = static_cast<UINT>(element->ChildCount());
  return ENGINE_OK;
}

int WINAPI GetNthChild(ElementHandle handle, UINT index, ElementHandle* child) {
  ELEMENT_OR_FAIL(element, handle);
  if (!child) return ENGINE_INVALID_PARAMETER;
  Element* found = element->NthChild(index);
  *child = found ? found->Handle() : nullptr;
  return found ? ENGINE_OK : ENGINE_INVALID_PARAMETER;
}

int WINAPI GetParentElement(ElementHandle handle, ElementHandle* parent) {
  ELEMENT_OR_FAIL(element, handle);
  if (!parent) return ENGINE_INVALID_PARAMETER;
  *parent = element->Parent() ? element->Parent()->Handle() : nullptr;
  return ENGINE_OK;
}

int WINAPI GetElementIndex(ElementHandle handle, UINT* index) {
  ELEMENT_OR_FAIL(element, handle);
  if (!index) return ENGINE_INVALID_PARAMETER;
  *index = static_cast<UINT>(element->IndexInParent());
  return ENGINE_OK;
}

int WINAPI GetElementTypeCB(ElementHandle handle, EngineNarrowTextReceiver receiver, void* param) {
  return Guard<int>(ENGINE_FAILED, "SciterGetElementTypeCB", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    if (!receiver) return ENGINE_INVALID_PARAMETER;
    std::string tag = element->Tag();  // the receiver may edit the element
    receiver(tag.c_str(), static_cast<UINT>(tag.size()), param);
    return ENGINE_OK;
  });
}

int WINAPI GetElementTextCB(ElementHandle handle, EngineWideTextReceiver receiver, void* param) {
  return Guard<int>(ENGINE_FAILED, "SciterGetElementTextCB", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    if (!receiver) return ENGINE_INVALID_PARAMETER;
    std::wstring text = element->TextContent();
    receiver(text.c_str(), static_cast<UINT>(text.size()), param);
    return ENGINE_OK;
  });
}

int WINAPI SetElementText(ElementHandle handle, const wchar_t* text, UINT length) {
  return Guard<int>(ENGINE_FAILED, "SciterSetElementText", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    if (!text && length) return ENGINE_INVALID_PARAMETER;
    element->SetTextContent(text ? std::wstring(text, length) : std::wstring());
    return ENGINE_OK;
  });
}

int WINAPI GetAttributeByNameCB(ElementHandle handle, const char* name, EngineWideTextReceiver receiver, void* param) {
  return Guard<int>(ENGINE_FAILED, "SciterGetAttributeByNameCB", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    if (!name || !receiver) return ENGINE_INVALID_PARAMETER;
    const std::wstring* value = element->Attribute(AsciiLower(name));
    if (!value) return ENGINE_NOT_FOUND;
    std::wstring copy = *value;  // the receiver may edit the element
    receiver(copy.c_str(), static_cast<UINT>(copy.size()), param);
    return ENGINE_OK;
  });
}

int WINAPI SetAttributeByName(ElementHandle handle, const char* name, const wchar_t* value) {
  return Guard<int>(ENGINE_FAILED, "SciterSetAttributeByName", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    if (!name || !*name) return ENGINE_INVALID_PARAMETER;
    if (value)
      element->SetAttribute(name, value);
    else
      element->RemoveAttribute(name);
    return ENGINE_OK;
  });
}

int WINAPI GetStyleAttributeCB(ElementHandle handle, const char* name, EngineWideTextReceiver receiver, void* param) {
  return Guard<int>(ENGINE_FAILED, "SciterGetStyleAttributeCB", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    if (!name || !receiver) return ENGINE_INVALID_PARAMETER;
    std::wstring value = StyleResolver::InlineValue(*element, AsciiLower(name));
    receiver(value.c_str(), static_cast<UINT>(value.size()), param);
    return ENGINE_OK;
  });
}

int WINAPI SetStyleAttribute(ElementHandle handle, const char* name, const wchar_t* value) {
  return Guard<int>(ENGINE_FAILED, "SciterSetStyleAttribute", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    if (!name || !*name) return ENGINE_INVALID_PARAMETER;
    element->SetRuntimeStyle(name, value ? value : L"");
    return ENGINE_OK;
  });
}

int WINAPI SetElementHtml(ElementHandle handle, const BYTE* html, UINT length, UINT mode) {
  return Guard<int>(ENGINE_FAILED, "SciterSetElementHtml", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    if ((!html && length) || mode != ENGINE_HTML_REPLACE_CONTENT) return ENGINE_INVALID_PARAMETER;
    element->RemoveAllNodes();
    HtmlParser::ParseFragmentInto(std::string_view(reinterpret_cast<const char*>(html), length), *element);
    return ENGINE_OK;
  });
}

int WINAPI CreateElementOp(const char* tag, const wchar_t* text, ElementHandle* out) {
  if (!out) return ENGINE_INVALID_PARAMETER;
  *out = nullptr;
  return Guard<int>(ENGINE_FAILED, "SciterCreateElement", [&]() -> int {
    if (!tag || !*tag) return ENGINE_INVALID_PARAMETER;
    Ref<Element> element = Element::CreateElement(tag);
    if (text && *text) element->SetTextContent(text);
    element->Use();  // held once for the caller
    *out = element->Handle();
    return ENGINE_OK;
  });
}

int WINAPI CloneElement(ElementHandle handle, ElementHandle* out) {
  if (!out) return ENGINE_INVALID_PARAMETER;
  *out = nullptr;
  return Guard<int>(ENGINE_FAILED, "SciterCloneElement", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    Ref<Element> copy = element->CloneDeep();
    copy->Use();  // held once for the caller
    *out = copy->Handle();
    return ENGINE_OK;
  });
}

int WINAPI InsertElement(ElementHandle handle, ElementHandle parentHandle, UINT index) {
  return Guard<int>(ENGINE_FAILED, "SciterInsertElement", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    ELEMENT_OR_FAIL(parent, parentHandle);
    if (element->Contains(parent)) return ENGINE_FAILED;  // would put an element inside itself
    if (element->OwnerDocument() && !element->Parent()) return ENGINE_FAILED;  // a document's root
    parent->InsertChild(index, Ref<Element>(element));
    return ENGINE_OK;
  });
}

int WINAPI DeleteElement(ElementHandle handle) {
  return Guard<int>(ENGINE_FAILED, "SciterDeleteElement", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    if (!element->Parent()) return element->OwnerDocument() ? ENGINE_FAILED : ENGINE_OK;
    element->Detach();
    return ENGINE_OK;
  });
}

int WINAPI GetValueOp(ElementHandle handle, EngineValue* value) {
  if (!value) return ENGINE_INVALID_PARAMETER;
  *value = EngineValue{};
  return Guard<int>(ENGINE_FAILED, "SciterGetValue", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    ElementValue::Get(*element, *value);
    return ENGINE_OK;
  });
}

int WINAPI SetValueOp(ElementHandle handle, const EngineValue* value) {
  return Guard<int>(ENGINE_FAILED, "SciterSetValue", [&]() -> int {
    ELEMENT_OR_FAIL(element, handle);
    if (!value) return ENGINE_INVALID_PARAMETER;
    ElementValue::Set(*element, *value);
    return ENGINE_OK;
  });
}

// ---- value operations ----

int WINAPI ValueInitOp(EngineValue* v) { return ValueRecord::Init(v); }
int WINAPI ValueClearOp(EngineValue* v) { return ValueRecord::Clear(v); }
int WINAPI ValueCopyOp(EngineValue* d, const EngineValue* s) {
  return Guard<int>(ENGINE_FAILED, "ValueCopy", [&] { return ValueRecord::Copy(d, s); });
}
int WINAPI ValueStringDataOp(const EngineValue* v, const wchar_t** chars, UINT* length) {
  return ValueRecord::StringData(v, chars, length);
}
int WINAPI ValueStringDataSetOp(EngineValue* v, const wchar_t* chars, UINT length, UINT) {
  return Guard<int>(ENGINE_FAILED, "ValueStringDataSet", [&] { return ValueRecord::StringDataSet(v, chars, length); });
}
int WINAPI ValueIntDataSetOp(EngineValue* v, INT data, UINT type, UINT) { return ValueRecord::IntDataSet(v, data, type); }
int WINAPI ValueToStringOp(EngineValue* v, UINT how) {
  if (how != ENGINE_TO_STRING_PLAIN) return ENGINE_INVALID_PARAMETER;
  return Guard<int>(ENGINE_FAILED, "ValueToString", [&] { return ValueRecord::ToString(v); });
}

const SciterApiTable kTable = {
    sizeof(SciterApiTable),
    ProcND,
    LoadFile,
    SetCallback,
    DataReady,
    AttachEventHandler,
    DetachEventHandler,
    SetOption,
    Call,
    CreateDocument,
    DestroyDocument,
    SetTraceReceiverOp,
    GetRootElement,
    SelectElements,
    UseElement,
    UnuseElement,
    GetChildrenCount,
    GetNthChild,
    GetParentElement,
    GetElementIndex,
    GetElementTypeCB,
    GetElementTextCB,
    SetElementText,
    GetAttributeByNameCB,
    SetAttributeByName,
    GetStyleAttributeCB,
    SetStyleAttribute,
    SetElementHtml,
    CreateElementOp,
    CloneElement,
    InsertElement,
    DeleteElement,
    GetValueOp,
    SetValueOp,
    ValueInitOp,
    ValueClearOp,
    ValueCopyOp,
    ValueStringDataOp,
    ValueStringDataSetOp,
    ValueIntDataSetOp,
    ValueToStringOp,
};

}  // namespace

const SciterApiTable* EngineApiTable() { return &kTable; }

}  // namespace htmlengine
