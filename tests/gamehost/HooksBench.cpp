// Benchmark, run by hand (see README.md): what the import hooks add to one library load in
// the game host. The browser control is created first, so that about as many modules are
// loaded as in a host that shows a game; then a small module is loaded and freed again and
// again, through the system's LoadLibraryW and through the hook with the six records
// installed, and an already loaded module is loaded once more the same two ways.
#include <windows.h>

#include <exdisp.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "gamehost/GameHostHooks.h"
#include "gamehost/HookReplacements.h"
#include "gamehost/ImportRewrite.h"
#include "shared/Holders.h"
#include "tests/gamehost/HookTestModules.h"

namespace {

constexpr int kRounds = 200;

size_t LoadedModules() {
  ludorax::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0));
  if (!snapshot) return 0;
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof entry;
  size_t count = 0;
  for (BOOL more = ::Module32FirstW(snapshot.Get(), &entry); more; more = ::Module32NextW(snapshot.Get(), &entry))
    ++count;
  return count;
}

double Milliseconds(LONGLONG ticks) {
  LARGE_INTEGER frequency{};
  ::QueryPerformanceFrequency(&frequency);
  return 1000.0 * double(ticks) / double(frequency.QuadPart);
}

struct Figures {
  double medianMs = 0;
  double meanMs = 0;
};

// Times loads one by one, each freed again (a module already loaded stays loaded).
Figures TimeLoads(HMODULE(WINAPI* load)(LPCWSTR), const std::wstring& path) {
  std::vector<double> times;
  for (int i = 0; i < kRounds; ++i) {
    LARGE_INTEGER start{}, end{};
    ::QueryPerformanceCounter(&start);
    HMODULE module = load(path.c_str());
    ::QueryPerformanceCounter(&end);
    if (!module) {
      std::fprintf(stderr, "cannot load %ls: error %lu\n", path.c_str(), ::GetLastError());
      return {};
    }
    ::FreeLibrary(module);
    times.push_back(Milliseconds(end.QuadPart - start.QuadPart));
  }
  Figures figures;
  for (double t : times) figures.meanMs += t / times.size();
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  figures.medianMs = times[times.size() / 2];
  return figures;
}

std::wstring BesideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

}  // namespace

int wmain() {
  const ludorax::ComInit com;
  ludorax::ComPtr<IWebBrowser2> browser;
  const HRESULT created =
      ::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IWebBrowser2, browser.PutVoid());
  const std::wstring probe = BesideThisProgram(kHookProbeDll);
  const std::wstring loaded = L"ole32.dll";
  ::FreeLibrary(::LoadLibraryW(probe.c_str()));  // into the file cache

  std::printf("modules loaded: %zu (browser control %s)\n", LoadedModules(),
              SUCCEEDED(created) ? "created" : "missing");
  const Figures plainNew = TimeLoads(&::LoadLibraryW, probe);
  const Figures plainLoaded = TimeLoads(&::LoadLibraryW, loaded);

  std::optional<ludorax::GameHostHooks> hooks(std::in_place);
  const unsigned long walksBefore = ludorax::ImportWalkCount();
  const Figures hookedNew = TimeLoads(&ludorax::Hook_LoadLibraryW, probe);
  const unsigned long walks = ludorax::ImportWalkCount() - walksBefore;
  const Figures hookedLoaded = TimeLoads(&ludorax::Hook_LoadLibraryW, loaded);
  hooks.reset();

  std::printf("%-44s %10s %10s\n", "one LoadLibraryW", "median ms", "mean ms");
  std::printf("%-44s %10.3f %10.3f\n", "new module, no hooks", plainNew.medianMs, plainNew.meanMs);
  std::printf("%-44s %10.3f %10.3f\n", "new module, six hooks", hookedNew.medianMs, hookedNew.meanMs);
  std::printf("%-44s %10.3f %10.3f\n", "module already loaded, no hooks", plainLoaded.medianMs, plainLoaded.meanMs);
  std::printf("%-44s %10.3f %10.3f\n", "module already loaded, six hooks", hookedLoaded.medianMs, hookedLoaded.meanMs);
  std::printf("module snapshots per hooked load: %.1f\n", double(walks) / kRounds);
  return 0;
}
