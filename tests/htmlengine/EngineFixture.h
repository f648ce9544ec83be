// Shared by the engine tests: the engine loaded the way the programs load it
// (LoadLibrary + "SciterAPI"), a scratch folder for pages, and text receivers.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/htmlengine/SciterApi.h"

namespace enginetest {

const SciterApiTable& Api();

// A folder of its own per test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::wstring& Path() const { return path_; }
  void Write(const std::wstring& name, const std::string& utf8) const;
  // The URL form the programs build: "file://" + folder + "\\" + name.
  std::wstring PageUrl(const std::wstring& name) const { return L"file://" + path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

std::wstring Tag(HELEMENT element);
std::wstring Text(HELEMENT element);
std::wstring Attribute(HELEMENT element, const char* name);
std::wstring Style(HELEMENT element, const char* name);
// The first match of a selector under `scope`, or null.
HELEMENT Select(HELEMENT scope, const char* selector);
HELEMENT Root(HWND document);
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
