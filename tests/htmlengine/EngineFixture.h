// Shared by the engine tests: the engine loaded the way the programs load it
// (LoadLibrary + "SciterAPI"), a scratch folder for pages, and text receivers.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/htmlengine/SciterApi.h"
#include "tests/shared/TempFolder.h"

namespace enginetest {

const SciterApiTable& Api();

// The URL form the programs build for a page: "file://" + folder + "\\" + name.
inline std::wstring PageUrl(const TempFolder& folder, const wchar_t* name) { return L"file://" + folder.File(name); }

std::wstring Tag(ElementHandle element);
std::wstring Text(ElementHandle element);
std::wstring Attribute(ElementHandle element, const char* name);
std::wstring Style(ElementHandle element, const char* name);
// The first match of a selector under `scope`, or null.
ElementHandle Select(ElementHandle scope, const char* selector);
ElementHandle Root(HWND document);
std::wstring ValueText(const EngineValue& value);

// A headless document, destroyed at the end of the scope.
class HeadlessDocument {
 public:
  HeadlessDocument() : handle_(Api().SciterCreateDocument()) {}
  ~HeadlessDocument() {
    if (handle_) Api().SciterDestroyDocument(handle_);
  }
  HeadlessDocument(const HeadlessDocument&) = delete;
  HeadlessDocument& operator=(const HeadlessDocument&) = delete;
  HWND Get() const { return handle_; }

 private:
  HWND handle_;
};

// Collects the engine's trace lines while alive.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  const std::vector<std::wstring>& Lines() const { return lines_; }
  bool Contains(const std::wstring& part) const;

 private:
  static void CALLBACK Receive(const wchar_t* line, void* param);
  std::vector<std::wstring> lines_;
};

}  // namespace enginetest
