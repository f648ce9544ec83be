#include "tests/htmlengine/EngineFixture.h"

namespace enginetest {

const SciterApiTable& Api() {
  static const SciterApiTable* table = [] {
    std::wstring path = std::wstring(LUDORAX_BIN_DIR) + L"/sciter32.dll";
    HMODULE module = ::LoadLibraryW(path.c_str());
    if (!module) return static_cast<const SciterApiTable*>(nullptr);
    auto entry = reinterpret_cast<SciterApiEntry>(reinterpret_cast<void*>(::GetProcAddress(module, SCITER_API_ENTRY_NAME)));
    return entry ? entry() : nullptr;
  }();
  if (!table) {
    ADD_FAILURE() << "sciter32.dll or its SciterAPI entry is missing";
    std::abort();
  }
  return *table;
}

namespace {
void CALLBACK WideReceiver(const wchar_t* text, UINT length, void* param) {
  static_cast<std::wstring*>(param)->assign(text, length);
}
void CALLBACK NarrowReceiver(const char* text, UINT length, void* param) {
  static_cast<std::wstring*>(param)->assign(text, text + length);
}
BOOL CALLBACK TakeFirst(ElementHandle element, void* param) {
  *static_cast<ElementHandle*>(param) = element;
  return TRUE;
}
}  // namespace

std::wstring Tag(ElementHandle element) {
  std::wstring out;
  Api().SciterGetElementTypeCB(element, NarrowReceiver, &out);
  return out;
}

std::wstring Text(ElementHandle element) {
  std::wstring out;
  Api().SciterGetElementTextCB(element, WideReceiver, &out);
  return out;
}

std::wstring Attribute(ElementHandle element, const char* name) {
  std::wstring out;
  Api().SciterGetAttributeByNameCB(element, name, WideReceiver, &out);
  return out;
}

std::wstring Style(ElementHandle element, const char* name) {
  std::wstring out = L"(not called)";
  Api().SciterGetStyleAttributeCB(element, name, WideReceiver, &out);
  return out;
}

ElementHandle Select(ElementHandle scope, const char* selector) {
  ElementHandle found = nullptr;
  Api().SciterSelectElements(scope, selector, TakeFirst, &found);
  return found;
}

ElementHandle Root(HWND document) {
  ElementHandle root = nullptr;
  Api().SciterGetRootElement(document, &root);
  return root;
}

std::wstring ValueText(const EngineValue& value) {
  EngineValue copy;
  Api().ValueInit(&copy);
  Api().ValueCopy(&copy, &value);
  Api().ValueToString(&copy, ENGINE_TO_STRING_PLAIN);
  const wchar_t* chars = nullptr;
  UINT length = 0;
  Api().ValueStringData(&copy, &chars, &length);
  std::wstring out(chars ? chars : L"", length);
  Api().ValueClear(&copy);
  return out;
}

TraceCapture::TraceCapture() { Api().SciterSetTraceReceiver(Receive, this); }
TraceCapture::~TraceCapture() { Api().SciterSetTraceReceiver(nullptr, nullptr); }

void CALLBACK TraceCapture::Receive(const wchar_t* line, void* param) {
  static_cast<TraceCapture*>(param)->lines_.push_back(line);
}

bool TraceCapture::Contains(const std::wstring& part) const {
  for (const auto& line : lines_)
    if (line.find(part) != std::wstring::npos) return true;
  return false;
}

}  // namespace enginetest
