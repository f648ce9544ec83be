// Engine benchmark, run by hand under Wine (not part of the test suite):
//   cmake/wine-emu.sh build/x86_64/bench/htmlengine_bench.exe
// Loads, parses and runs a page of the main window's size through the function
// table, then times 10,000 selector lookups and 10,000 attribute writes; then
// shows the page in a window and times its first paint and a repaint after one
// attribute change; last, a 200-row list turned by the wheel one notch at a time.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "outside/htmlengine/SciterApi.h"

namespace {

double NowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A page like the main window's: a title bar, a tab strip, a toolbar of buttons with
// menus, a game area and a status bar; a style sheet of a few hundred rules and a script.
std::string MakePage() {
  std::string css;
  for (int i = 0; i < 150; ++i) {
    css += "#tool" + std::to_string(i) + " { background: url(img/t" + std::to_string(i) +
           ".png) no-repeat 0 0; width: 24px; height: 24px; margin: 0 2px }\n";
    css += ".tab.k" + std::to_string(i) + ":hover > span { color: #fff; font: 12px/20px \"Microsoft YaHei\" }\n";
  }
  css += "body { margin: 0; font: 12px Tahoma } #title { height: 30px; display: flex; align-items: center; "
         "background-color: #2b5797; color: #fff } #caption { flex-grow: 1 } #title a { width: 30px; height: 30px }\n"
         "#tabs { margin: 0; padding: 0; height: 28px; background-color: #ddd } .tab { display: inline-block; "
         "width: 110px; height: 26px; border: 1px solid #999; background-color: #eee } .tab .x { display: inline-block; "
         "width: 12px; height: 12px }\n#toolbar { display: flex; height: 28px; overflow: hidden } .tool i { display: block }\n"
         "#menus { display: none } #game { position: absolute; top: 86px; left: 0; right: 0; bottom: 24px; "
         "background-color: #000 } #status { position: absolute; left: 0; right: 0; bottom: 0; height: 24px; "
         "background-color: #f0f0f0 } #search { position: absolute; right: 4px; top: 2px; width: 160px }\n"
         "#status.busy { background-color: #ffd }\n";
  std::string body = "<div id='title'><span class='logo'></span><span id='caption'>Ludorax</span>"
                     "<a id='btn_min'></a><a id='btn_max'></a><a id='btn_close'></a></div><ul id='tabs'>";
  for (int i = 0; i < 40; ++i)
    body += "<li id='tabid" + std::to_string(i) + "' class='tab k" + std::to_string(i) +
            "'><span class='t'>Game " + std::to_string(i) + "</span><a class='x' onclick='view.closeTab(" +
            std::to_string(i) + ")'></a></li>";
  body += "</ul><div id='toolbar'>";
  for (int i = 0; i < 150; ++i)
    body += "<a id='tool" + std::to_string(i) + "' class='tool' title='Tool " + std::to_string(i) +
            "' onclick='view.clickTool(this.id)'><i></i></a>";
  body += "</div><div id='menus'>";
  for (int m = 0; m < 10; ++m) {
    body += "<ul class='menu' id='menu" + std::to_string(m) + "'>";
    for (int i = 0; i < 8; ++i) body += "<li><a href='#'>Item " + std::to_string(i) + "</a></li>";
    body += "</ul>";
  }
  body += "</div><div id='game'><div id='features'></div><div id='features1'></div></div>"
          "<div id='status'><span id='msg-num'>0</span><input id='search' value=''></div>";
  std::string script =
      "function uiSetLoading(n) { document.getElementById('status').setAttribute('class', 'l' + n); return 0; }\n"
      "function uiSwitchSound(a, b) { document.getElementById('btn_min').className = a ? 'm' : ''; return 0; }\n"
      "var tabs = document.querySelectorAll('#tabs > li');\n"
      "for (var i = 0; i < tabs.length; ++i) tabs[i].style.marginLeft = (i * 2) + 'px';\n";
  return "<html><head><meta charset='utf-8'><style>" + css + "</style></head><body>" + body +
         "<script>" + script + "</script></body></html>";
}

BOOL CALLBACK TakeFirst(ElementHandle element, void* param) {
  *static_cast<ElementHandle*>(param) = element;
  return TRUE;
}

BOOL CALLBACK CountAll(ElementHandle, void* count) {
  ++*static_cast<int*>(count);
  return FALSE;
}

const SciterApiTable* g_api = nullptr;

LRESULT CALLBACK BenchWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  BOOL handled = FALSE;
  LRESULT result = g_api->SciterProcND(window, msg, wParam, lParam, &handled);
  return handled ? result : ::DefWindowProcW(window, msg, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// First paint of the page in a window of the main window's size, and a repaint
// after one attribute change (the change, its layout, damage and paint).
void BenchWindow(const SciterApiTable& api, const std::wstring& url) {
  g_api = &api;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = BenchWindowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"htmlengine-bench";
  ::RegisterClassExW(&wc);
  std::vector<double> firstPaints, repaints;
  for (int round = 0; round < 10; ++round) {
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr,
                                    nullptr, wc.hInstance, nullptr);
    Pump();
    double start = NowMs();
    api.SciterLoadFile(window, url.c_str());
    ::UpdateWindow(window);
    ::GdiFlush();
    firstPaints.push_back(NowMs() - start);
    Pump();
    ElementHandle root = nullptr, status = nullptr;
    api.SciterGetRootElement(window, &root);
    api.SciterSelectElements(root, "#status", TakeFirst, &status);
    for (int i = 0; i < 20; ++i) {
      start = NowMs();
      api.SciterSetAttributeByName(status, "class", i % 2 ? L"busy" : L"");
      Pump();  // the posted update: style, layout, damage
      ::UpdateWindow(window);
      ::GdiFlush();
      repaints.push_back(NowMs() - start);
    }
    ::DestroyWindow(window);
  }
  std::printf("first paint after SciterLoadFile (load included), 1000x700: median %.2f ms\n", Median(firstPaints));
  std::printf("repaint after one attribute change: median %.2f ms (%zu changes)\n", Median(repaints), repaints.size());
}

// A list of 200 rows in a box whose content scrolls, turned one wheel notch at a
// time: the wheel message, the scroll and the repaint of what it uncovered.
void BenchWheel(const SciterApiTable& api, const std::wstring& folder) {
  std::string page = "<html><head><style>body { margin: 0 } #list { position: absolute; left: 20px; top: 20px; "
                     "width: 300px; height: 400px; overflow: auto; border: 1px solid #999 } .row { height: 24px; "
                     "border-bottom: 1px solid #eee; padding: 0 6px } .row:nth-child(odd) { background-color: #f4f4f4 }"
                     "</style></head><body><div id='list'>";
  for (int i = 0; i < 200; ++i)
    page += "<div class='row' onclick='view.pick(" + std::to_string(i) + ")'>Server " + std::to_string(i) +
            " <b>open</b> at 10:00</div>";
  page += "</div></body></html>";
  std::wstring path = folder + L"htmlengine-bench-list.html";
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  ::WriteFile(file, page.data(), static_cast<DWORD>(page.size()), &written, nullptr);
  ::CloseHandle(file);
  HWND window = ::CreateWindowExW(0, L"htmlengine-bench", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr,
                                  nullptr, ::GetModuleHandleW(nullptr), nullptr);
  Pump();
  api.SciterLoadFile(window, (L"file://" + path).c_str());
  ::UpdateWindow(window);
  Pump();
  std::vector<double> steps;
  for (int i = 0; i < 100; ++i) {
    // Forty notches down, then forty up, and so on: every notch moves the list.
    int delta = (i / 40) % 2 ? WHEEL_DELTA : -WHEEL_DELTA;
    double start = NowMs();
    ::SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(100, 100));
    ::UpdateWindow(window);
    ::GdiFlush();
    steps.push_back(NowMs() - start);
    Pump();
  }
  ::DestroyWindow(window);
  ::DeleteFileW(path.c_str());
  std::printf("200-row list scrolled by one wheel notch, repainted: median %.2f ms (%zu notches)\n", Median(steps),
              steps.size());
}

}  // namespace

int main() {
  std::wstring dll = std::wstring(LUDORAX_BIN_DIR) + L"/sciter32.dll";
  HMODULE module = ::LoadLibraryW(dll.c_str());
  auto entry = module ? reinterpret_cast<SciterApiEntry>(reinterpret_cast<void*>(::GetProcAddress(module, "SciterAPI")))
                      : nullptr;
  if (!entry) {
    std::printf("sciter32.dll or SciterAPI missing\n");
    return 1;
  }
  const SciterApiTable& api = *entry();

  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  std::wstring path = std::wstring(temp) + L"htmlengine-bench.html";
  std::string page = MakePage();
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  ::WriteFile(file, page.data(), static_cast<DWORD>(page.size()), &written, nullptr);
  ::CloseHandle(file);
  std::wstring url = L"file://" + path;

  const int loads = 30;
  std::vector<double> times;
  HWND doc = api.SciterCreateDocument();
  for (int i = 0; i < loads; ++i) {
    double start = NowMs();
    if (!api.SciterLoadFile(doc, url.c_str())) {
      std::printf("load failed\n");
      return 1;
    }
    times.push_back(NowMs() - start);
  }
  std::sort(times.begin(), times.end());
  ElementHandle root = nullptr;
  api.SciterGetRootElement(doc, &root);
  int elements = 0;
  api.SciterSelectElements(root, "*", CountAll, &elements);

  const int operations = 10000;
  double start = NowMs();
  int found = 0;
  for (int i = 0; i < operations; ++i) {
    std::string selector = "#tool" + std::to_string(i % 150);
    ElementHandle e = nullptr;
    api.SciterSelectElements(root, selector.c_str(), TakeFirst, &e);
    found += e != nullptr;
  }
  double lookups = NowMs() - start;

  ElementHandle status = nullptr;
  api.SciterSelectElements(root, "#status", TakeFirst, &status);
  start = NowMs();
  for (int i = 0; i < operations; ++i) {
    std::wstring value = L"l" + std::to_wstring(i);
    api.SciterSetAttributeByName(status, "class", value.c_str());
  }
  double writes = NowMs() - start;

  std::printf("page: %zu bytes, %d elements\n", page.size(), elements);
  std::printf("load+parse+styles+scripts: median %.2f ms, best %.2f ms, worst %.2f ms (%d loads)\n",
              times[times.size() / 2], times.front(), times.back(), loads);
  std::printf("%d selector lookups by id: %.1f ms (%.1f us each), %d found\n", operations, lookups,
              1000.0 * lookups / operations, found);
  std::printf("%d attribute writes: %.2f ms (%.3f us each)\n", operations, writes, 1000.0 * writes / operations);
  api.SciterDestroyDocument(doc);
  BenchWindow(api, url);
  BenchWheel(api, temp);
  ::DeleteFileW(path.c_str());
  return 0;
}
