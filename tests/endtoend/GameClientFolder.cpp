#include "tests/endtoend/GameClientFolder.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "gamehost/GameHostConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "outside/ipc/IpcConstants.h"
#include "shared/SystemConstants.h"
#include "shell/ShellConstants.h"

namespace ludorax::endtoend {

namespace {
constexpr char kShippedPortal[] = "127.0.0.1:8088";
constexpr wchar_t kFetchPagesVariable[] = L"LUDORAX_SCRIPTED_FETCH_PAGES";

std::string ReadText(const std::wstring& path) {
  std::ifstream file(WideToUtf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

void ReplaceElement(std::string& text, const std::string& open, const std::string& value) {
  const size_t start = text.find(open);
  const size_t end = text.find('<', start + open.size());
  if (start != std::string::npos && end != std::string::npos) {
    text.replace(start + open.size(), end - start - open.size(), value);
  }
}

// The shipped configuration, as the programs read it.
CConfigXml ShippedConfig() { return CConfigXml(LUDORAX_SOURCE_DIR L"\\res\\config.xml"); }
}  // namespace

GameClientFolder::GameClientFolder(uint16_t portalPort, const std::wstring& title, const std::wstring& folder)
    : title_(title), folder_(folder) {
  std::string config = ReadText(LUDORAX_SOURCE_DIR L"\\res\\config.xml");
  ReplaceAll(config, kShippedPortal, "127.0.0.1:" + std::to_string(portalPort));
  ReplaceElement(config, "<string id=\"100\">", WideToUtf8(title));
  std::ofstream(WideToUtf8(folder_ + L"\\config.xml"), std::ios::binary) << config;

  const std::wstring suffix = L"-e2e-" + std::to_wstring(::GetCurrentProcessId());
  ::SetEnvironmentVariableW(kInstanceSuffixVariable, suffix.c_str());
  ::SetEnvironmentVariableW(ipc::kNameSuffixVariable, suffix.c_str());
  ::SetEnvironmentVariableW(kFetchPagesVariable, L"1");
  // Nobody has logged in on this machine before.
  ::DeleteFileW(GetUserDataPath(L"user.xml").c_str());
}

GameClientFolder::~GameClientFolder() {
  // The guest the run saved is not left for the next test that signs in.
  ::DeleteFileW(GetUserDataPath(L"user.xml").c_str());
  ::SetEnvironmentVariableW(kInstanceSuffixVariable, nullptr);
  ::SetEnvironmentVariableW(ipc::kNameSuffixVariable, nullptr);
  ::SetEnvironmentVariableW(kFetchPagesVariable, nullptr);
}

testing::CannedReply PortalReply(const std::string& body, const char* contentType) {
  testing::CannedReply reply;
  reply.body = body;
  reply.contentType = contentType;
  return reply;
}

std::wstring GameClientFolder::Program() const { return folder_ + L"\\VxLudorax.exe"; }

RECT GameClientFolder::ConfiguredGameArea() { return ShippedConfig().GetRect(kRectGameArea); }

int GameClientFolder::ConfiguredBottomBar() { return ShippedConfig().GetSize(kSizeBelowGameArea).cy; }

HWND WaitForMainWindow(const std::wstring& title, DWORD timeoutMs) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  do {
    if (HWND found = ::FindWindowW(kMainWindowClass, title.c_str())) return found;
    ::Sleep(50);
  } while (::GetTickCount64() < end);
  return nullptr;
}

HWND FindWindowOfProcess(HWND parent, const wchar_t* className, DWORD processId) {
  for (HWND child = ::FindWindowExW(parent, nullptr, className, nullptr); child;
       child = ::FindWindowExW(parent, child, className, nullptr)) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(child, &owner);
    if (owner == processId) return child;
  }
  return nullptr;
}

HWND FindHostWindow(HWND mainWindow, DWORD processId) {
  return FindWindowOfProcess(mainWindow, kGameWindowClass, processId);
}

bool IsSend(const testing::DebugOutputCapture::Line& line, DWORD processId, int destination, int command) {
  return line.processId == processId &&
         line.text.find("Send from=" + std::to_string(destination) + "\n") != std::string::npos &&
         line.text.find("command:" + std::to_string(command) + "\r\n") != std::string::npos;
}

int FindSend(const std::vector<testing::DebugOutputCapture::Line>& lines, size_t from, DWORD processId,
             int destination, int command) {
  for (size_t i = from; i < lines.size(); ++i) {
    if (IsSend(lines[i], processId, destination, command)) return int(i);
  }
  return -1;
}

RECT RectInParent(HWND child) {
  RECT rect{};
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace ludorax::endtoend
