#include "gamehost/ImportRewrite.h"

#include <imagehlp.h>
#include <tlhelp32.h>

#include <atomic>
#include <new>

#include "shared/Holders.h"

namespace ludorax {

namespace {

std::atomic<ImportSlotWriter> g_slotWriter{nullptr};
std::atomic<unsigned long> g_walkCount{0};

// Longest DLL name compared; a longer one is no module we redirect.
constexpr size_t kMaxImportNameLength = MAX_PATH;

BOOL WriteSlotInProcess(ImportSlot* slot, ImportSlot value) {
  return ::WriteProcessMemory(::GetCurrentProcess(), slot, &value, sizeof value, nullptr);
}

bool IsReadableProtection(DWORD protection) noexcept {
  constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                              PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return (protection & (PAGE_GUARD | PAGE_NOACCESS)) == 0 && (protection & kReadable) != 0;
}

// Answers whether memory can be read before it is read: g++ has no structured exception
// guard, and a module being unloaded, or one with broken import data, must not fault the
// walk. Keeps the last readable span it found, so most reads cost a comparison.
class ReadableMemory {
 public:
  bool Covers(const void* address, size_t size) noexcept {
    const ULONG_PTR begin = reinterpret_cast<ULONG_PTR>(address);
    const ULONG_PTR end = begin + size;
    if (end < begin) return false;
    while (!(begin >= spanBegin_ && end <= spanEnd_)) {
      const bool extends = begin >= spanBegin_ && begin < spanEnd_;
      const ULONG_PTR probe = extends ? spanEnd_ : begin;
      MEMORY_BASIC_INFORMATION info{};
      if (!::VirtualQuery(reinterpret_cast<const void*>(probe), &info, sizeof info)) return false;
      if (info.State != MEM_COMMIT || !IsReadableProtection(info.Protect)) return false;
      const ULONG_PTR regionEnd = reinterpret_cast<ULONG_PTR>(info.BaseAddress) + info.RegionSize;
      if (!extends) spanBegin_ = reinterpret_cast<ULONG_PTR>(info.BaseAddress);
      spanEnd_ = regionEnd;
    }
    return true;
  }

  // A terminated text of at most `maxLength` characters, all readable.
  bool CoversText(const char* text, size_t maxLength) noexcept {
    for (size_t i = 0; i <= maxLength; ++i) {
      if (!Covers(text + i, 1)) return false;
      if (text[i] == '\0') return true;
    }
    return false;
  }

 private:
  ULONG_PTR spanBegin_ = 0;
  ULONG_PTR spanEnd_ = 0;
};

// The import directory of a mapped image, after its headers were found readable.
const IMAGE_IMPORT_DESCRIPTOR* ImportDirectory(HMODULE base, ReadableMemory& memory) noexcept {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (!memory.Covers(dos, sizeof *dos) || dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
  const auto* image = reinterpret_cast<const BYTE*>(base);
  if (!memory.Covers(image + dos->e_lfanew, sizeof(IMAGE_NT_HEADERS))) return nullptr;
  ULONG size = 0;
  return static_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
      ::ImageDirectoryEntryToData(base, TRUE, IMAGE_DIRECTORY_ENTRY_IMPORT, &size));
}

// Writes one slot; a slot in write-protected memory is made copy-on-write for the write
// and gets its protection back after it.
bool WriteSlot(ImportSlot* slot, ImportSlot value) noexcept {
  ImportSlotWriter writer = g_slotWriter.load();
  if (!writer) writer = &WriteSlotInProcess;
  if (writer(slot, value)) return true;
  if (::GetLastError() != ERROR_NOACCESS) return false;
  DWORD previous = 0;
  if (!::VirtualProtect(slot, sizeof *slot, PAGE_WRITECOPY, &previous)) return false;
  const bool written = writer(slot, value) != FALSE;
  DWORD ignored = 0;
  ::VirtualProtect(slot, sizeof *slot, previous, &ignored);
  return written;
}

}  // namespace

HMODULE OwnModule() noexcept {
  MEMORY_BASIC_INFORMATION info{};
  if (!::VirtualQuery(reinterpret_cast<const void*>(&OwnModule), &info, sizeof info)) return nullptr;
  return static_cast<HMODULE>(info.AllocationBase);
}

std::vector<HMODULE> OtherModules() noexcept {
  g_walkCount.fetch_add(1);
  std::vector<HMODULE> modules;
  const HMODULE own = OwnModule();
  UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0));
  if (!snapshot) return modules;
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof entry;
  try {
    for (BOOL more = ::Module32FirstW(snapshot.Get(), &entry); more;
         more = ::Module32NextW(snapshot.Get(), &entry)) {
      const auto base = reinterpret_cast<HMODULE>(entry.modBaseAddr);
      if (base != own) modules.push_back(base);
    }
  } catch (const std::bad_alloc&) {
    // What was listed is still walked; a load must not fail for its re-hooking.
  }
  return modules;
}

void ReplaceImportInAllModules(const char* moduleName, PROC oldAddress, PROC newAddress,
                               SlotsToRewrite slots) noexcept {
  ReplaceImportInModules(OtherModules(), moduleName, oldAddress, newAddress, slots);
}

void ReplaceImportInModules(const std::vector<HMODULE>& modules, const char* moduleName, PROC oldAddress,
                            PROC newAddress, SlotsToRewrite slots) noexcept {
  for (const HMODULE base : modules) ReplaceImportInModule(moduleName, oldAddress, newAddress, base, slots);
}

bool ReplaceImportInModule(const char* moduleName, PROC oldAddress, PROC newAddress, HMODULE base,
                           SlotsToRewrite slots) noexcept {
  if (!base || !moduleName) return false;
  ReadableMemory memory;
  const IMAGE_IMPORT_DESCRIPTOR* descriptor = ImportDirectory(base, memory);
  if (!descriptor || !memory.Covers(descriptor, sizeof *descriptor) || descriptor->Name == 0) return false;
  auto* image = reinterpret_cast<BYTE*>(base);
  const auto oldValue = reinterpret_cast<ImportSlot>(oldAddress);
  const auto newValue = reinterpret_cast<ImportSlot>(newAddress);
  bool written = false;
  for (; memory.Covers(descriptor, sizeof *descriptor) && descriptor->Name != 0; ++descriptor) {
    const auto* name = reinterpret_cast<const char*>(image + descriptor->Name);
    if (!memory.CoversText(name, kMaxImportNameLength) || ::lstrcmpiA(name, moduleName) != 0) continue;
    for (auto* slot = reinterpret_cast<ImportSlot*>(image + descriptor->FirstThunk);
         memory.Covers(slot, sizeof *slot) && *slot != 0; ++slot) {
      if (*slot != oldValue) continue;
      const bool slotWritten = WriteSlot(slot, newValue);
      if (slots == SlotsToRewrite::kFirst) return slotWritten;
      written = written || slotWritten;
    }
  }
  return written;
}

void SetImportSlotWriter(ImportSlotWriter writer) noexcept { g_slotWriter.store(writer); }

unsigned long ImportWalkCount() noexcept { return g_walkCount.load(); }

}  // namespace ludorax
