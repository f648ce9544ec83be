// The crash handler: its dump type, the exceptions it leaves to others, a dump taken
// outside an exception, and whole crashes of a small program that installs it with
// callbacks into a temporary folder and a line recorder as its reporter.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shared/CrashHandler.h"
#include "shared/TextHelpers.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;

namespace {

std::string ReadAll(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::wstring BesideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.rfind(L'\\') + 1) + name;
}

// The .dmp files in the folder.
std::vector<std::wstring> DumpsIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"\\*.dmp").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do names.push_back(found.cFileName);
  while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return names;
}

// <17 digits>_3000_PCID_crash_handler_probe.exe.dmp
bool NamedByThePattern(const std::wstring& name) {
  const std::wstring tail = L"_3000_PCID_crash_handler_probe.exe.dmp";
  return name.size() == 17 + tail.size() && name.find_first_not_of(L"0123456789") == 17 && name.substr(17) == tail;
}

uint64_t DumpFlags(const std::string& dump) {
  uint64_t flags = 0;
  if (dump.size() >= 32) std::memcpy(&flags, dump.data() + 24, sizeof(flags));  // MINIDUMP_HEADER.Flags
  return flags;
}

// Crashes the process by a thread that starts at an invalid address.
void CrashFromOutside(HANDLE process) {
  HANDLE thread = ::CreateRemoteThread(process, nullptr, 0,
                                       reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<ULONG_PTR>(0x10)),
                                       nullptr, 0, nullptr);
  if (thread) ::CloseHandle(thread);
}

bool WaitForFile(const std::wstring& path, DWORD timeoutMs) {
  for (DWORD start = ::GetTickCount(); ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;) {
    if (::GetTickCount() - start > timeoutMs) return false;
    ::Sleep(50);
  }
  return true;
}

}  // namespace

TEST(CrashHandler, DumpTypeFollowsTheDebugSwitchExactly) {
  struct Case {
    const wchar_t* debugSwitch;
    int dumpType;
  } cases[] = {{L"debug", kCrashDumpWithDataSegs}, {L"Debug", kCrashDumpNormal}, {L"", kCrashDumpNormal},
               {L"debug ", kCrashDumpNormal}};
  for (const Case& c : cases) EXPECT_EQ(CrashDumpTypeFor(c.debugSwitch), c.dumpType) << c.debugSwitch;
}

TEST(CrashHandler, BreakpointsAreLeftToOthers) {
  EXCEPTION_RECORD breakpoint{};
  breakpoint.ExceptionCode = static_cast<DWORD>(EXCEPTION_BREAKPOINT);
  CONTEXT context{};
  EXCEPTION_POINTERS pointers{&breakpoint, &context};
  EXPECT_EQ(CrashExceptionFilter(&pointers), EXCEPTION_CONTINUE_SEARCH);
  EXPECT_EQ(DefaultCrashFilter(&pointers), EXCEPTION_CONTINUE_SEARCH);
  EXCEPTION_RECORD fault{};
  fault.ExceptionCode = static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION);
  pointers.ExceptionRecord = &fault;
  EXPECT_EQ(DefaultCrashFilter(&pointers), EXCEPTION_EXECUTE_HANDLER);
}

TEST(CrashHandler, DumpWithoutAnExceptionIsTakenHereAndTheCallerGoesOn) {
  ASSERT_TRUE(BindDbgHelp(SystemDbgHelpLoader()));
  TempFolder folder;
  const std::wstring path = folder.File(L"here.dmp");
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const bool written = WriteMiniDump(file, nullptr);
  ::CloseHandle(file);
  EXPECT_TRUE(written);
  EXPECT_EQ(ReadAll(path).substr(0, 4), "MDMP");
}

TEST(CrashHandler, CrashWritesTheDumpAndStartsTheReporter) {
  struct Case {
    const wchar_t* mode;
    DWORD exitCode;
    bool dumpFile;     // the file is created
    bool dumpContent;  // and holds a dump
    bool dataSegments;
  } cases[] = {
      {L"crash", DWORD(EXCEPTION_ACCESS_VIOLATION), true, true, false},
      {L"debug", DWORD(EXCEPTION_ACCESS_VIOLATION), true, true, true},
      {L"nodbghelp", DWORD(EXCEPTION_ACCESS_VIOLATION), true, false, false},
      {L"nodumpfile", DWORD(EXCEPTION_ACCESS_VIOLATION), false, false, false},
      {L"terminate", kTerminateExceptionCode, true, true, false},
      {L"abort", kTerminateExceptionCode, true, true, false},
      {L"remote", DWORD(EXCEPTION_ACCESS_VIOLATION), true, true, false},
  };
  const std::wstring recorded = BesideThisProgram(L"crash_line_recorder.line");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(WideToUtf8(c.mode)));
    TempFolder folder;
    ::DeleteFileW(recorded.c_str());
    ludorax::testing::StartedProcess probe = ludorax::testing::StartProcess(
        BesideThisProgram(L"crash_handler_probe.exe"), std::wstring(c.mode) + L" \"" + folder.Path() + L"\"");
    ASSERT_TRUE(probe);
    if (std::wstring(c.mode) == L"remote") {
      // Waiting once it has written what the lock gave.
      for (DWORD start = ::GetTickCount(); ReadAll(folder.File(L"after-lock.txt")).empty();) {
        ASSERT_LT(::GetTickCount() - start, 30000u);
        ::Sleep(50);
      }
      CrashFromOutside(probe.process.Get());
    }
    EXPECT_EQ(ludorax::testing::WaitForExit(probe.process.Get(), 60000), c.exitCode);
    EXPECT_EQ(ReadAll(folder.File(L"after-lock.txt")), "null") << "a later filter installs nothing";

    const std::vector<std::wstring> dumps = DumpsIn(folder.Path());
    ASSERT_EQ(dumps.size(), c.dumpFile ? 1u : 0u);
    std::wstring dumpPath = folder.Path() + L"\\missing\\";  // where it could not be made
    if (c.dumpFile) {
      EXPECT_TRUE(NamedByThePattern(dumps[0])) << ::testing::PrintToString(dumps[0]);
      dumpPath = folder.File(dumps[0].c_str());
      const std::string dump = ReadAll(dumpPath);
      if (c.dumpContent) {
        ASSERT_GT(dump.size(), 32u);
        EXPECT_EQ(dump.substr(0, 4), "MDMP");
        EXPECT_EQ((DumpFlags(dump) & MiniDumpWithDataSegs) != 0, c.dataSegments);
      } else {
        EXPECT_TRUE(dump.empty());
      }
    }
    ASSERT_TRUE(WaitForFile(recorded, 30000)) << "the reporter starts";
    const std::string line = ReadAll(recorded);
    const std::string expectedStart = "reason=7&file=" + WideToUtf8(dumpPath);
    if (c.dumpFile) {
      EXPECT_EQ(line, expectedStart);
    } else {
      EXPECT_EQ(line.rfind(expectedStart, 0), 0u) << line;
    }
  }
  ::DeleteFileW(recorded.c_str());
}
