#include "tests/htmlengine/EngineFixture.h"

#include <atomic>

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

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + L"htmlengine-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
          std::to_wstring(counter++);
  if (!path_.empty() && path_.back() == L'\\') path_.pop_back();
  ::CreateDirectoryW(path_.c_str(), nullptr);
}

namespace {
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring full = folder + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(full);
      else
        ::DeleteFileW(full.c_str());
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
  }
  ::RemoveDirectoryW(folder.c_str());
}
}  // namespace

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

void ScratchFolder::Write(const std::wstring& name, const std::string& utf8) const {
  std::wstring full = path_ + L"\\" + name;
  size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) ::CreateDirectoryW((path_ + L"\\" + name.substr(0, slash)).c_str(), nullptr);
  HANDLE file = ::CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  ::CloseHandle(file);
}

namespace {
void CALLBACK WideReceiver(const wchar_t* text, UINT length, void* param) {
  static_cast<std::wstring*>(param)->assign(text, length);
}
void CALLBACK NarrowReceiver(const char* text, UINT length, void* param) {
  static_cast<std::wstring*>(param)->assign(text, text + length);
}
BOOL CALLBACK TakeFirst(HELEMENT element, void* param) {
  *static_cast<HELEMENT*>(param) = element;
  return TRUE;
}
}  // namespace

std::wstring Tag(HELEMENT element) {
  std::wstring out;
  Api().SciterGetElementTypeCB(element, NarrowReceiver, &out);
  return out;
}

std::wstring Text(HELEMENT element) {
  std::wstring out;
  Api().SciterGetElementTextCB(element, WideReceiver, &out);
  return out;
}

std::wstring Attribute(HELEMENT element, const char* name) {
  std::wstring out;
  Api().SciterGetAttributeByNameCB(element, name, WideReceiver, &out);
  return out;
}

std::wstring Style(HELEMENT element, const char* name) {
  std::wstring out = L"(not called)";
  Api().SciterGetStyleAttributeCB(element, name, WideReceiver, &out);
  return out;
}

HELEMENT Select(HELEMENT scope, const char* selector) {
  HELEMENT found = nullptr;
  Api().SciterSelectElements(scope, selector, TakeFirst, &found);
  return found;
}

HELEMENT Root(HWND document) {
  HELEMENT root = nullptr;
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
