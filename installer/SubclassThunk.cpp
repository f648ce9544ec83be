#include "installer/SubclassThunk.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <set>

namespace ludorax::installer {

namespace {

#pragma pack(push, 1)
#ifdef _WIN64
// mov rcx, thunk; mov rax, target; jmp rax: the first argument travels in rcx.
struct ThunkCode {
  std::uint8_t movRcx[2];
  void* thunk;
  std::uint8_t movRax[2];
  void* target;
  std::uint8_t jmpRax[2];
};
#else
// mov dword [esp+4], thunk; jmp target: the first argument is the first one on the stack.
struct ThunkCode {
  std::uint8_t movStackArgument[4];
  void* thunk;
  std::uint8_t jmp;
  std::int32_t relativeTarget;
};
#endif
#pragma pack(pop)

}  // namespace

struct SubclassThunk {
  SubclassThunkData data;
  alignas(16) ThunkCode code;
};

namespace {

// Thunks live in a heap whose pages may run code. It lasts as long as the process:
// a thunk may still sit in a window of the installer's that outlives the skins.
HANDLE ExecutableHeap() {
  static const HANDLE heap = ::HeapCreate(HEAP_CREATE_ENABLE_EXECUTE, 0, 0);
  return heap;
}

struct Registry {
  std::mutex lock;
  std::set<const void*> live;  // procedure addresses of the thunks that exist
};

Registry& Thunks() {
  static Registry registry;
  return registry;
}

SubclassThunk* FromProcedure(WNDPROC procedure) {
  const auto address = reinterpret_cast<std::uintptr_t>(procedure);
  return reinterpret_cast<SubclassThunk*>(address - offsetof(SubclassThunk, code));
}

}  // namespace

SubclassThunk* CreateSubclassThunk(SubclassThunkTarget target, const SubclassThunkData& data) {
  const HANDLE heap = ExecutableHeap();
  if (!heap) return nullptr;
  void* memory = ::HeapAlloc(heap, 0, sizeof(SubclassThunk));
  if (!memory) return nullptr;
  auto* thunk = new (memory) SubclassThunk{};
  thunk->data = data;
  ThunkCode& code = thunk->code;
#ifdef _WIN64
  code.movRcx[0] = 0x48;
  code.movRcx[1] = 0xB9;
  code.thunk = thunk;
  code.movRax[0] = 0x48;
  code.movRax[1] = 0xB8;
  code.target = reinterpret_cast<void*>(target);
  code.jmpRax[0] = 0xFF;
  code.jmpRax[1] = 0xE0;
#else
  static constexpr std::uint8_t kMovStackArgument[4] = {0xC7, 0x44, 0x24, 0x04};
  std::memcpy(code.movStackArgument, kMovStackArgument, sizeof kMovStackArgument);
  code.thunk = thunk;
  code.jmp = 0xE9;
  code.relativeTarget = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(target) -
                                                  reinterpret_cast<std::intptr_t>(&code + 1));
#endif
  ::FlushInstructionCache(::GetCurrentProcess(), &code, sizeof code);
  std::lock_guard guard(Thunks().lock);
  Thunks().live.insert(&thunk->code);
  return thunk;
}

void FreeSubclassThunk(SubclassThunk* thunk) {
  if (!thunk) return;
  {
    std::lock_guard guard(Thunks().lock);
    Thunks().live.erase(&thunk->code);
  }
  thunk->~SubclassThunk();
  ::HeapFree(ExecutableHeap(), 0, thunk);
}

WNDPROC SubclassThunkProcedure(SubclassThunk* thunk) { return reinterpret_cast<WNDPROC>(&thunk->code); }

SubclassThunkData& SubclassThunkDataOf(SubclassThunk* thunk) { return thunk->data; }

void OrphanSubclassThunk(SubclassThunk* thunk) {
  std::lock_guard guard(Thunks().lock);
  thunk->data.owner = nullptr;
}

WNDPROC SkipOrphanedThunks(WNDPROC procedure) {
  for (;;) {
    SubclassThunk* orphan = nullptr;
    {
      std::lock_guard guard(Thunks().lock);
      // Only an address we handed out is looked into.
      if (!Thunks().live.count(reinterpret_cast<const void*>(procedure))) return procedure;
      SubclassThunk* thunk = FromProcedure(procedure);
      if (thunk->data.owner) return procedure;
      orphan = thunk;
    }
    procedure = orphan->data.former;
    FreeSubclassThunk(orphan);
  }
}

}  // namespace ludorax::installer
