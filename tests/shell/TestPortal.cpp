#include "tests/shell/TestPortal.h"

#include <fstream>
#include <iterator>

#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"

namespace ludorax::testing {

namespace {

// The shipped config.xml's portal address and main window title.
constexpr char kShippedAddress[] = "http://127.0.0.1:8088";
constexpr char kShippedTitle[] = "<string id=\"100\">Ludorax</string>";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

LocalTestServer& PortalServer() {
  static LocalTestServer server;
  return server;
}

std::vector<std::string> ClickCodesSeen() {
  std::vector<std::string> codes;
  for (const auto& request : PortalServer().RequestsFor("/stat/click")) {
    const size_t code = request.target.find("code=");
    if (code != std::string::npos) codes.push_back(request.target.substr(code + 5, 8));
  }
  return codes;
}

std::string ShippedConfig(const std::wstring& mainTitle) {
  std::ifstream shipped(WideToAnsi(LUDORAX_SOURCE_DIR L"\\res\\config.xml"), std::ios::binary);
  std::string config((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  if (config.find(kShippedTitle) == std::string::npos) return std::string();  // SetUp fails on it
  ReplaceAll(config, kShippedAddress, kPortalAddress);
  ReplaceAll(config, kShippedTitle, "<string id=\"100\">" + WideToUtf8(mainTitle) + "</string>");
  return config;
}

void TestPortal::SetUp() {
  ASSERT_FALSE(config_.empty());
  ASSERT_TRUE(PortalServer().Start());
  const std::wstring folder = GetModulePath(0);
  std::string config = config_;
  ReplaceAll(config, kPortalAddress, PortalServer().BaseUrl());
  std::ofstream(WideToAnsi(folder + L"\\config.xml"), std::ios::binary) << config;
  for (const File& file : files_) {
    std::string text = file.second;
    ReplaceAll(text, kPortalAddress, PortalServer().BaseUrl());
    std::ofstream(WideToAnsi(folder + L"\\" + file.first), std::ios::binary) << text;
  }
  CannedReply ok;
  ok.body = "{}";
  for (const std::string& path : answered_) PortalServer().SetReply(path, ok);
}

void TestPortal::TearDown() { PortalServer().Stop(); }

}  // namespace ludorax::testing
