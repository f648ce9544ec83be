// The import hooks in this process: the records, the walk over the modules, the rewrite of
// one module's slots and the six replacements, with small modules of the test tree standing
// in for what the game's browser loads. The test program's own imports are never rewritten
// (it holds the hook code), so its calls reach the system functions, as the host's do; it
// calls the replacements directly where a loaded module would call them through its slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "gamehost/ApiHook.h"
#include "gamehost/AudioMute.h"
#include "gamehost/GameHostConstants.h"
#include "gamehost/GameHostHooks.h"
#include "gamehost/HookReplacements.h"
#include "gamehost/ImportRewrite.h"
#include "shared/Holders.h"
#include "shared/TextHelpers.h"
#include "tests/gamehost/GameHostTestSupport.h"
#include "tests/gamehost/HookTestModules.h"
#include "tests/gamehost/ImportSlots.h"
#include "tests/gamehost/OwnDebugOutput.h"

using namespace ludorax;
using gamehost_test::ImportSlotsOf;
using gamehost_test::OnlyImportSlot;

namespace {

// Every redirection is applied again after a load, over one snapshot of the modules.
constexpr unsigned long kWalksPerLoad = 1;

ImportSlot SlotValue(PROC address) { return reinterpret_cast<ImportSlot>(address); }

PROC SystemExport(const wchar_t* module, const char* name) {
  return ::GetProcAddress(::GetModuleHandleW(module), name);
}

std::wstring ProbePath() { return gamehost_test::BesideThisProgram(kHookProbeDll); }

template <typename Function>
Function ExportOf(HMODULE module, const char* name) {
  return FromProc<Function>(::GetProcAddress(module, name));
}

class ImportHooksTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetMuteFlag(false);
    SetImportSlotWriter(nullptr);
  }

  // The six records, as the host builds them before its entry runs.
  std::optional<GameHostHooks> hooks_{std::in_place};
  const PROC realWaveOutWrite_ = SystemExport(L"winmm.dll", "waveOutWrite");
  const PROC realLoadLibraryW_ = SystemExport(L"kernel32.dll", "LoadLibraryW");
  const PROC realGetProcAddress_ = SystemExport(L"kernel32.dll", "GetProcAddress");
};

TEST_F(ImportHooksTest, ModuleLoadedThroughTheHookImportsTheReplacementsAsItsLoadReturns) {
  // The test program's own slot keeps the system function.
  EXPECT_EQ(*OnlyImportSlot(::GetModuleHandleW(nullptr), "kernel32.dll", "LoadLibraryW"), SlotValue(realLoadLibraryW_));

  UniqueModule probe(Hook_LoadLibraryW(ProbePath().c_str()));
  ASSERT_TRUE(probe) << "error " << ::GetLastError();
  EXPECT_EQ(*OnlyImportSlot(probe.Get(), "winmm.dll", "waveOutWrite"), SlotValue(ToProc(&APIHook_waveOutWrite)));
  EXPECT_EQ(*OnlyImportSlot(probe.Get(), "kernel32.dll", "LoadLibraryW"), SlotValue(ToProc(&Hook_LoadLibraryW)));
  EXPECT_EQ(*OnlyImportSlot(probe.Get(), "kernel32.dll", "GetProcAddress"), SlotValue(ToProc(&Hook_GetProcAddress)));

  // Looked up at run time by the module, through its redirected GetProcAddress.
  const auto lookUp = ExportOf<ProbeGetProcAddressFunction>(probe.Get(), "ProbeGetProcAddress");
  ASSERT_TRUE(lookUp);
  struct Row {
    const wchar_t* module;
    const char* name;
    PROC expected;
  };
  const Row rows[] = {
      {L"winmm.dll", "waveOutWrite", ToProc(&APIHook_waveOutWrite)},
      {L"kernel32.dll", "LoadLibraryW", ToProc(&Hook_LoadLibraryW)},
      {L"kernel32.dll", "GetProcAddress", ToProc(&Hook_GetProcAddress)},
      {L"kernel32.dll", "Sleep", SystemExport(L"kernel32.dll", "Sleep")},
      {L"kernel32.dll", "NoSuchExport", nullptr},
  };
  for (const Row& row : rows) EXPECT_EQ(lookUp(::GetModuleHandleW(row.module), row.name), row.expected) << row.name;
}

TEST_F(ImportHooksTest, OnlyLoadsThatRunCodeOutsideTheOwnModuleWalkTheModules) {
  const std::wstring own = gamehost_test::BesideThisProgram(L"gamehost_hooks_tests.exe");
  const std::wstring probe = ProbePath();
  const std::string probeNarrow = ludorax::WideToAnsi(probe);
  struct Row {
    const char* name;
    HMODULE (*load)(const std::wstring& wide, const std::string& narrow);
    unsigned long walks;
  };
  const Row rows[] = {
      {"as data file",
       [](const std::wstring& w, const std::string&) {
         return Hook_LoadLibraryExW(w.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
       },
       0},
      {"as image resource",
       [](const std::wstring& w, const std::string&) {
         return Hook_LoadLibraryExW(w.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
       },
       0},
      {"as exclusive data file, narrow",
       [](const std::wstring&, const std::string& n) {
         return Hook_LoadLibraryExA(n.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE);
       },
       0},
      {"extended, no flags",
       [](const std::wstring& w, const std::string&) { return Hook_LoadLibraryExW(w.c_str(), nullptr, 0); },
       kWalksPerLoad},
      {"plain, narrow", [](const std::wstring&, const std::string& n) { return Hook_LoadLibraryA(n.c_str()); },
       kWalksPerLoad},
      {"plain, wide", [](const std::wstring& w, const std::string&) { return Hook_LoadLibraryW(w.c_str()); },
       kWalksPerLoad},
  };
  for (const Row& row : rows) {
    const unsigned long before = ImportWalkCount();
    UniqueModule module(row.load(probe, probeNarrow));
    EXPECT_TRUE(module) << row.name;
    EXPECT_EQ(ImportWalkCount() - before, row.walks) << row.name;
  }

  const unsigned long before = ImportWalkCount();
  UniqueModule self(Hook_LoadLibraryW(own.c_str()));
  EXPECT_EQ(self.Get(), ::GetModuleHandleW(nullptr));
  EXPECT_EQ(ImportWalkCount(), before) << "the own program";

  ::SetLastError(0);
  EXPECT_EQ(Hook_LoadLibraryW(L"no_such_module_here.dll"), nullptr);
  EXPECT_EQ(::GetLastError(), DWORD(ERROR_MOD_NOT_FOUND)) << "a failed load keeps its error";
  EXPECT_EQ(ImportWalkCount(), before) << "a failed load";
}

TEST_F(ImportHooksTest, OneSlotPerModuleAndPassAndRemovalRestoresEverySlot) {
  UniqueModule twoSlots(Hook_LoadLibraryW(gamehost_test::BesideThisProgram(kTwoSlotsDll).c_str()));
  ASSERT_TRUE(twoSlots);
  const std::vector<ImportSlot*> slots = ImportSlotsOf(twoSlots.Get(), "winmm.dll", "waveOutWrite");
  ASSERT_EQ(slots.size(), 2u) << "two descriptors name WINMM.dll";
  const ImportSlot replacement = SlotValue(ToProc(&APIHook_waveOutWrite));
  const ImportSlot real = SlotValue(realWaveOutWrite_);
  EXPECT_EQ(*slots[0], replacement);
  EXPECT_EQ(*slots[1], real) << "one pass rewrites one slot";

  // The next load's pass rewrites the second.
  UniqueModule probe(Hook_LoadLibraryW(ProbePath().c_str()));
  ASSERT_TRUE(probe);
  EXPECT_EQ(*slots[0], replacement);
  EXPECT_EQ(*slots[1], replacement);

  hooks_.reset();
  EXPECT_EQ(*slots[0], real);
  EXPECT_EQ(*slots[1], real) << "the second slot is restored too";
  EXPECT_EQ(*OnlyImportSlot(probe.Get(), "kernel32.dll", "LoadLibraryW"), SlotValue(realLoadLibraryW_));
  EXPECT_EQ(*OnlyImportSlot(probe.Get(), "kernel32.dll", "GetProcAddress"), SlotValue(realGetProcAddress_));
  EXPECT_EQ(ApiHook::First(), nullptr) << "every record left the list";
}

TEST_F(ImportHooksTest, ReplacementHeldAfterTheRecordsAreGoneReachesTheSystemFunction) {
  // A module keeps what its GetProcAddress gave while the records lived.
  const auto heldWrite =
      FromProc<decltype(&::waveOutWrite)>(Hook_GetProcAddress(::GetModuleHandleW(L"winmm.dll"), "waveOutWrite"));
  ASSERT_EQ(ToProc(heldWrite), ToProc(&APIHook_waveOutWrite));
  hooks_.reset();
  EXPECT_EQ(heldWrite(nullptr, nullptr, sizeof(WAVEHDR)), ::waveOutWrite(nullptr, nullptr, sizeof(WAVEHDR)));
  UniqueModule probe(Hook_LoadLibraryW(ProbePath().c_str()));
  EXPECT_TRUE(probe);
  EXPECT_EQ(Hook_GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "Sleep"), SystemExport(L"kernel32.dll", "Sleep"));
}

TEST_F(ImportHooksTest, DescriptorNamesMatchInAnyLetterCase) {
  hooks_.reset();
  UniqueModule probe(::LoadLibraryW(ProbePath().c_str()));
  ASSERT_TRUE(probe);
  ImportSlot* slot = OnlyImportSlot(probe.Get(), "WINMM.dll", "waveOutWrite");
  const PROC marker = ToProc(&::Sleep);
  struct Row {
    const char* name;
    bool matches;
  };
  for (const Row& row : {Row{"winmm.dll", true}, Row{"WINMM.DLL", true}, Row{"WiNmM.dLl", true}, Row{"winmm", false},
                         Row{"winmm.dll2", false}}) {
    *slot = SlotValue(realWaveOutWrite_);
    EXPECT_EQ(ReplaceImportInModule(row.name, realWaveOutWrite_, marker, probe.Get()), row.matches) << row.name;
    EXPECT_EQ(*slot, SlotValue(row.matches ? marker : realWaveOutWrite_)) << row.name;
  }
  *slot = SlotValue(realWaveOutWrite_);
}

// The wave device of the test environment (a null sink).
class WaveDevice {
 public:
  WaveDevice() {
    const WAVEFORMATEX format = TestWaveFormat();
    if (::waveOutOpen(&device_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) device_ = nullptr;
  }
  ~WaveDevice() {
    if (!device_) return;
    ::waveOutReset(device_);
    ::waveOutClose(device_);
  }
  WaveDevice(const WaveDevice&) = delete;
  WaveDevice& operator=(const WaveDevice&) = delete;
  HWAVEOUT Get() const { return device_; }

 private:
  HWAVEOUT device_ = nullptr;
};

TEST_F(ImportHooksTest, WhileMutedTheWrittenBufferIsZeroedBeforeTheRealCall) {
  UniqueModule probe(Hook_LoadLibraryW(ProbePath().c_str()));
  ASSERT_TRUE(probe);
  const auto write = ExportOf<ProbeWaveOutWriteFunction>(probe.Get(), "ProbeWaveOutWrite");
  ASSERT_TRUE(write);
  WaveDevice device;
  ASSERT_TRUE(device.Get()) << "no wave device in the test environment";

  enum class Header { kPrepared, kNull, kWithoutData };
  struct Row {
    const char* name;
    bool muted;
    Header header;
    bool zeroed;
  };
  const Row rows[] = {
      {"muted", true, Header::kPrepared, true},
      {"unmuted", false, Header::kPrepared, false},
      {"muted, null header", true, Header::kNull, false},
      {"muted, header without data", true, Header::kWithoutData, false},
  };
  for (const Row& row : rows) {
    SetMuteFlag(row.muted);
    char buffer[256];
    std::fill(std::begin(buffer), std::end(buffer), char(0x5A));
    WAVEHDR header{};
    header.lpData = row.header == Header::kWithoutData ? nullptr : buffer;
    header.dwBufferLength = sizeof buffer;
    if (row.header == Header::kPrepared) {
      ASSERT_EQ(::waveOutPrepareHeader(device.Get(), &header, sizeof header), 0u);
    }
    WAVEHDR* passed = row.header == Header::kNull ? nullptr : &header;
    // The system's waveOutWrite reads a header it gets for an open device; a null one is
    // shown passed on to a device that is not open, which it refuses before the header.
    const HWAVEOUT target = row.header == Header::kNull ? nullptr : device.Get();

    gamehost_test::OwnDebugOutput output;
    const MMRESULT hooked = write(target, passed, sizeof header);
    EXPECT_EQ(output.Count("APIHook_waveOutWrite"), 1u) << row.name;
    const bool zeroed = std::all_of(std::begin(buffer), std::end(buffer), [](char c) { return c == 0; });
    EXPECT_EQ(zeroed, row.zeroed) << row.name;
    if (row.header == Header::kPrepared) {
      EXPECT_EQ(hooked, MMRESULT(MMSYSERR_NOERROR)) << row.name;
      ::waveOutReset(device.Get());
      ::waveOutUnprepareHeader(device.Get(), &header, sizeof header);
    } else {
      // What the system answers to the same call: the header went on as it was.
      EXPECT_EQ(hooked, ::waveOutWrite(target, passed, sizeof header)) << row.name;
    }
  }
}

PROC UnusedReplacement() { return nullptr; }

TEST_F(ImportHooksTest, FunctionThatCannotBeFoundIsReportedAndLeftWithoutRealAddress) {
  wchar_t program[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  const std::wstring wideProgram = program;
  struct Row {
    const char* module;
    const char* function;
  };
  for (const Row& row : {Row{"winmm.dll", "NoSuchExport"}, Row{"no_such_module_here.dll", "waveOutWrite"}}) {
    gamehost_test::OwnDebugOutput output;
    const unsigned long walks = ImportWalkCount();
    std::optional<ApiHook> record(std::in_place, row.module, row.function, ToProc(&UnusedReplacement));
    EXPECT_EQ(record->RealAddress(), nullptr) << row.function;
    EXPECT_EQ(ApiHook::First(), &*record) << "it stays in the list";
    EXPECT_EQ(ImportWalkCount(), walks) << "nothing is redirected";
    char expected[1024];
    std::snprintf(expected, sizeof expected, "[%4u - %ls] impossible to find %s\r\n", unsigned(::GetCurrentProcessId()),
                  wideProgram.c_str(), row.function);
    EXPECT_EQ(output.Count(expected), 1u) << expected;
    record.reset();
    EXPECT_NE(ApiHook::First(), nullptr) << "the host's records are still there";
  }
}

// The slot writer for the write-protection path: fails as scripted, remembering the
// protection of the slot's page at each call.
struct ScriptedWrite {
  static inline std::vector<DWORD> failures;     // the last error of each failing call, in order
  static inline std::vector<DWORD> protections;  // the slot's protection at each call

  static BOOL Write(ImportSlot* slot, ImportSlot value) {
    MEMORY_BASIC_INFORMATION info{};
    ::VirtualQuery(slot, &info, sizeof info);
    protections.push_back(info.Protect);
    if (protections.size() <= failures.size()) {
      ::SetLastError(failures[protections.size() - 1]);
      return FALSE;
    }
    return ::WriteProcessMemory(::GetCurrentProcess(), slot, &value, sizeof value, nullptr);
  }
};

TEST_F(ImportHooksTest, SlotRefusedForNoAccessIsWrittenAsCopyOnWrite) {
  hooks_.reset();
  UniqueModule probe(::LoadLibraryW(ProbePath().c_str()));
  ASSERT_TRUE(probe);
  ImportSlot* slot = OnlyImportSlot(probe.Get(), "winmm.dll", "waveOutWrite");
  const PROC marker = ToProc(&::Sleep);
  struct Row {
    const char* name;
    std::vector<DWORD> failures;
    bool written;
    size_t calls;
  };
  const Row rows[] = {
      {"written at once", {}, true, 1},
      {"no access, then written", {ERROR_NOACCESS}, true, 2},
      {"no access twice", {ERROR_NOACCESS, ERROR_NOACCESS}, false, 2},
      {"another error: no retry", {ERROR_ACCESS_DENIED}, false, 1},
  };
  SetImportSlotWriter(&ScriptedWrite::Write);
  for (const Row& row : rows) {
    ScriptedWrite::failures = row.failures;
    ScriptedWrite::protections.clear();
    *slot = SlotValue(realWaveOutWrite_);
    MEMORY_BASIC_INFORMATION before{};
    ::VirtualQuery(slot, &before, sizeof before);
    EXPECT_EQ(ReplaceImportInModule("winmm.dll", realWaveOutWrite_, marker, probe.Get()), row.written) << row.name;
    EXPECT_EQ(*slot, SlotValue(row.written ? marker : realWaveOutWrite_)) << row.name;
    ASSERT_EQ(ScriptedWrite::protections.size(), row.calls) << row.name;
    MEMORY_BASIC_INFORMATION after{};
    ::VirtualQuery(slot, &after, sizeof after);
    if (row.calls == 2) {
      EXPECT_EQ(ScriptedWrite::protections[1], DWORD(PAGE_WRITECOPY)) << row.name;
      EXPECT_EQ(after.Protect, before.Protect) << row.name << ": protection restored";
    }
  }
  *slot = SlotValue(realWaveOutWrite_);
}

// An image laid out by hand over four pages: headers, import descriptors, the DLL name and
// the slots. Any page can be made unreadable.
class HandMadeImage {
 public:
  enum Page { kHeaders, kDescriptors, kName, kSlots, kPageCount };
  static constexpr size_t kPage = 4096;

  HandMadeImage(PROC old) {
    base_ = static_cast<BYTE*>(::VirtualAlloc(nullptr, kPage * kPageCount, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base_);
    dos->e_magic = IMAGE_DOS_SIGNATURE;
    dos->e_lfanew = sizeof(IMAGE_DOS_HEADER);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base_ + dos->e_lfanew);
    nt->Signature = IMAGE_NT_SIGNATURE;
    nt->FileHeader.SizeOfOptionalHeader = sizeof(IMAGE_OPTIONAL_HEADER);
    nt->OptionalHeader.Magic = IMAGE_NT_OPTIONAL_HDR_MAGIC;
    nt->OptionalHeader.NumberOfRvaAndSizes = IMAGE_NUMBEROF_DIRECTORY_ENTRIES;
    nt->OptionalHeader.SizeOfHeaders = kPage;
    nt->OptionalHeader.SizeOfImage = kPage * kPageCount;
    nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT] = {DWORD(kPage * kDescriptors),
                                                                      2 * sizeof(IMAGE_IMPORT_DESCRIPTOR)};
    auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base_ + kPage * kDescriptors);
    descriptor->Name = DWORD(kPage * kName);
    descriptor->FirstThunk = DWORD(kPage * kSlots);
    std::strcpy(reinterpret_cast<char*>(base_ + kPage * kName), "WINMM.dll");
    Slot()[0] = SlotValue(old);
  }
  ~HandMadeImage() { ::VirtualFree(base_, 0, MEM_RELEASE); }
  HandMadeImage(const HandMadeImage&) = delete;
  HandMadeImage& operator=(const HandMadeImage&) = delete;

  HMODULE Module() const { return reinterpret_cast<HMODULE>(base_); }
  ImportSlot* Slot() const { return reinterpret_cast<ImportSlot*>(base_ + kPage * kSlots); }
  void SetAccess(Page page, DWORD protection) {
    DWORD previous = 0;
    ::VirtualProtect(base_ + kPage * page, kPage, protection, &previous);
  }

 private:
  BYTE* base_ = nullptr;
};

TEST_F(ImportHooksTest, ModuleWhoseImportDataCannotBeReadIsSkipped) {
  hooks_.reset();
  struct Row {
    const char* name;
    std::optional<HandMadeImage::Page> unreadable;
    bool written;
  };
  const Row rows[] = {
      {"all readable", std::nullopt, true},
      {"headers", HandMadeImage::kHeaders, false},
      {"descriptors", HandMadeImage::kDescriptors, false},
      {"name", HandMadeImage::kName, false},
      {"slots", HandMadeImage::kSlots, false},
  };
  const PROC marker = ToProc(&::Sleep);
  for (const Row& row : rows) {
    HandMadeImage image(realWaveOutWrite_);
    if (row.unreadable) image.SetAccess(*row.unreadable, PAGE_NOACCESS);
    EXPECT_EQ(ReplaceImportInModule("winmm.dll", realWaveOutWrite_, marker, image.Module()), row.written) << row.name;
    if (row.unreadable) image.SetAccess(*row.unreadable, PAGE_READWRITE);
    EXPECT_EQ(image.Slot()[0], SlotValue(row.written ? marker : realWaveOutWrite_)) << row.name;
  }
}

}  // namespace
