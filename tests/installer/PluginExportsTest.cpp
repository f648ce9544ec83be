// The plug-in DLL driven the way the installer drives it: arguments pushed on its
// string stack in reverse, each export called by name, results popped.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "InstallerTestSupport.h"
#include "installer/InstallerConstants.h"
#include "installer/InstallerInterface.h"
#include "installer/RepairDialogResource.h"

namespace {

using ludorax::installer::InstallerChar;
using ludorax::installer::InstallerExtraParameters;
using ludorax::installer::kStackTextOffset;
using ludorax::installer::PluginCallback;
using ludorax::installer::StackItem;

// The installer's text: wide in a Unicode installer, the code page in an ANSI one.
template <typename Char = InstallerChar>
std::basic_string<Char> ToInstaller(const std::wstring& text) {
  if constexpr (std::is_same_v<Char, wchar_t>) {
    return text;
  } else {
    std::basic_string<Char> out(text.size() * 2, '\0');
    out.resize(static_cast<std::size_t>(::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                              out.data(), static_cast<int>(out.size()), nullptr, nullptr)));
    return out;
  }
}

template <typename Char = InstallerChar>
std::wstring FromInstaller(const std::basic_string<Char>& text) {
  if constexpr (std::is_same_v<Char, wchar_t>) {
    return text;
  } else {
    std::wstring out(text.size(), L'\0');
    out.resize(static_cast<std::size_t>(::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                              out.data(), static_cast<int>(out.size()))));
    return out;
  }
}

using ExportFn = void(__cdecl*)(HWND, int, InstallerChar*, StackItem<InstallerChar>**, InstallerExtraParameters*);

PluginCallback g_registeredCallback = nullptr;
int __stdcall RegisterCallback(HMODULE, PluginCallback callback) {
  g_registeredCallback = callback;
  return 0;
}

class FakeInstaller {
 public:
  static constexpr int kStringSize = 1024;

  FakeInstaller() {
    module_ = ::LoadLibraryW(LUDORAX_BIN_DIR L"/VxLudorax.dll");
    extra_.registerPluginCallback = &RegisterCallback;
  }
  ~FakeInstaller() {
    while (top_) Pop();
    if (g_registeredCallback) g_registeredCallback(ludorax::installer::kPluginUnload);
    g_registeredCallback = nullptr;
    if (module_) ::FreeLibrary(module_);
  }

  bool Loaded() const { return module_ != nullptr; }

  // Arguments in script order; the installer pushes the last one first.
  void Call(const char* name, std::vector<std::wstring> arguments = {}) {
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) Push(*it);
    auto fn = reinterpret_cast<ExportFn>(reinterpret_cast<void*>(::GetProcAddress(module_, name)));
    ASSERT_NE(fn, nullptr) << name;
    fn(parent_, kStringSize, variables_, &top_, &extra_);
  }
  void Push(const std::wstring& text) {
    auto* item = static_cast<StackItem<InstallerChar>*>(
        ::GlobalAlloc(GPTR, kStackTextOffset<InstallerChar> + kStringSize * sizeof(InstallerChar)));
    const auto converted = ToInstaller(text);
    std::memcpy(item->text, converted.data(),
                std::min<std::size_t>(converted.size(), kStringSize - 1) * sizeof(InstallerChar));
    item->next = top_;
    top_ = item;
  }
  std::wstring Pop() {
    if (!top_) return L"<empty stack>";
    std::wstring text = FromInstaller(std::basic_string<InstallerChar>(top_->text));
    StackItem<InstallerChar>* next = top_->next;
    ::GlobalFree(top_);
    top_ = next;
    return text;
  }
  std::size_t Depth() const {
    std::size_t n = 0;
    for (auto* item = top_; item; item = item->next) ++n;
    return n;
  }

 private:
  HMODULE module_ = nullptr;
  HWND parent_ = nullptr;
  InstallerChar variables_[32 * kStringSize] = {};
  StackItem<InstallerChar>* top_ = nullptr;
  InstallerExtraParameters extra_{};
};

class PluginExportsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(installer_.Loaded()); }
  FakeInstaller installer_;
};

TEST_F(PluginExportsTest, NamedArraysRoundTrip) {
  installer_.Call("ArrayInit", {L"fruit"});
  installer_.Call("ArraySet", {L"fruit", L"a", L"apple"});
  installer_.Call("ArraySet", {L"fruit", L"b", L"香蕉 banana"});
  installer_.Call("ArraySet", {L"fruit", L"a", L"apricot"});
  installer_.Call("ArrayGetSize", {L"fruit"});
  EXPECT_EQ(installer_.Pop(), L"2");
  installer_.Call("ArrayGet", {L"fruit", L"a"});
  EXPECT_EQ(installer_.Pop(), L"apricot");
  installer_.Call("ArrayGet", {L"fruit", L"b"});
  EXPECT_EQ(installer_.Pop(), L"香蕉 banana");
  // Keys and names compare exactly.
  installer_.Call("ArrayGet", {L"fruit", L"A"});
  EXPECT_EQ(installer_.Pop(), L"");
  installer_.Call("ArrayGetSize", {L"Fruit"});
  EXPECT_EQ(installer_.Pop(), L"0");

  installer_.Call("ArrayInit", {L"fruit"});  // empties an existing array
  installer_.Call("ArrayGetSize", {L"fruit"});
  EXPECT_EQ(installer_.Pop(), L"0");
  installer_.Call("ArrayRelease", {L"fruit"});
  EXPECT_EQ(installer_.Depth(), 0u);
}

TEST_F(PluginExportsTest, MissingArraysAndKeysGiveEmptyAnswers) {
  installer_.Call("ArrayGet", {L"never", L"key"});
  EXPECT_EQ(installer_.Pop(), L"");
  installer_.Call("ArrayGetSize", {L"never"});
  EXPECT_EQ(installer_.Pop(), L"0");
  installer_.Call("ArrayRelease", {L"never"});  // nothing to remove
  // Setting into a missing array creates it.
  installer_.Call("ArraySet", {L"made", L"k", L"v"});
  installer_.Call("ArrayGetSize", {L"made"});
  EXPECT_EQ(installer_.Pop(), L"1");
  installer_.Call("ArrayRelease", {L"made"});
  installer_.Call("ArrayGet", {L"made", L"k"});
  EXPECT_EQ(installer_.Pop(), L"");
  // Called with too few arguments, an export takes what is there and leaves nothing behind.
  installer_.Call("ArrayGet");
  EXPECT_EQ(installer_.Pop(), L"");
  EXPECT_EQ(installer_.Depth(), 0u);
}

TEST_F(PluginExportsTest, LongValuesAreCutToTheStringSize) {
  const std::wstring longValue(3000, L'v');
  installer_.Call("ArraySet", {L"long", L"k", longValue});
  installer_.Call("ArrayGet", {L"long", L"k"});
  EXPECT_EQ(installer_.Pop(), std::wstring(FakeInstaller::kStringSize - 1, L'v'));
  installer_.Call("ArrayRelease", {L"long"});
}

TEST_F(PluginExportsTest, ShowPagesTakesItsArgumentsOnlyAfterInitialize) {
  installer_.Push(L"sentinel");
  installer_.Call("ShowPages", {L"0", L"welcome", L"welcome.ini"});
  EXPECT_EQ(installer_.Depth(), 4u);  // before Initialize nothing is popped
  while (installer_.Depth() > 1) installer_.Pop();

  installer_.Call("Initialize", {L"C:\\skin", L"main.ini"});
  EXPECT_NE(g_registeredCallback, nullptr);  // the plug-in asked to stay loaded
  EXPECT_EQ(installer_.Depth(), 1u);
  // A handle that is no window still takes all three arguments.
  installer_.Call("ShowPages", {L"12345", L"welcome", L""});
  EXPECT_EQ(installer_.Pop(), L"sentinel");
  installer_.Call("Release");
  installer_.Call("Release");  // twice is harmless
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_APP) {
    ::SetPropW(hwnd, L"message", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(message)));
    ::SetPropW(hwnd, L"wParam", reinterpret_cast<HANDLE>(wParam));
    ::SetPropW(hwnd, L"lParam", reinterpret_cast<HANDLE>(lParam));
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(PluginExportsTest, SendsAndPostsWindowMessages) {
  installer_test::TestWindow recorder(nullptr, 0, 0, 0, 10, 10,
                                     installer_test::RegisterTestClass(L"LudoraxRecordingWindow", &RecordingProc));
  HWND window = recorder.Get();
  ASSERT_NE(window, nullptr);
  const std::wstring handle = std::to_wstring(reinterpret_cast<INT_PTR>(window));
  auto prop = [&](const wchar_t* name) { return reinterpret_cast<INT_PTR>(::GetPropW(window, name)); };

  installer_.Call("VxSendMessage", {handle, std::to_wstring(WM_APP + 1), L"7", L"-8"});
  EXPECT_EQ(prop(L"message"), WM_APP + 1);
  EXPECT_EQ(prop(L"wParam"), 7);
  EXPECT_EQ(prop(L"lParam"), -8);

  installer_.Call("VxPostdMessage", {handle, std::to_wstring(WM_APP + 2), L"4294967296", L"3"});
  EXPECT_EQ(prop(L"message"), WM_APP + 1);  // posted: not there until the queue runs
  MSG msg;
  while (::PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  EXPECT_EQ(prop(L"message"), WM_APP + 2);
  EXPECT_EQ(prop(L"wParam"), static_cast<INT_PTR>(4294967296LL));  // a 64-bit wParam keeps its width
  EXPECT_EQ(prop(L"lParam"), 3);
  EXPECT_EQ(installer_.Depth(), 0u);
}

// RepairStatus blocks; give it a thread so that a fault fails the test instead of hanging it.
DWORD WINAPI CallRepairStatus(void* installer) {
  static_cast<FakeInstaller*>(installer)->Call("RepairStatus");
  return 0;
}

bool RepairStatusReturnsWithin(FakeInstaller& installer, DWORD ms) {
  HANDLE thread = ::CreateThread(nullptr, 0, &CallRepairStatus, &installer, 0, nullptr);
  const bool returned = ::WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
  ::CloseHandle(thread);
  return returned;
}

TEST_F(PluginExportsTest, RepairDialogOpensReskinsAndCloses) {
  EXPECT_TRUE(RepairStatusReturnsWithin(installer_, 5000));  // before any repair: at once

  installer_.Call("Initialize", {L"C:\\skin", L"main.ini"});
  installer_.Call("ShowRepair", {std::to_wstring(IDC_REPAIR_ICON), L"repair", L"frame.ini", L"repairpage.ini"});
  ASSERT_EQ(installer_.Depth(), 1u);
  const auto dialog = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::stoll(installer_.Pop())));
  ASSERT_TRUE(::IsWindow(dialog));
  wchar_t text[32] = {};
  ::GetWindowTextW(::GetDlgItem(dialog, IDC_REPAIR_DONE), text, 32);
  EXPECT_STREQ(text, L"完成");
  ::GetWindowTextW(::GetDlgItem(dialog, IDC_REPAIR_RETRY), text, 32);
  EXPECT_STREQ(text, L"重新修复");
  EXPECT_NE(::GetDlgItem(dialog, IDC_REPAIR_LABEL4), nullptr);

  // While open, another ShowRepair re-skins the same dialog.
  installer_.Call("ShowRepair", {std::to_wstring(IDC_REPAIR_ICON), L"repair", L"frame.ini", L"repairpage.ini"});
  EXPECT_EQ(installer_.Pop(), std::to_wstring(reinterpret_cast<INT_PTR>(dialog)));

  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
  EXPECT_TRUE(RepairStatusReturnsWithin(installer_, 10000));
  EXPECT_FALSE(::IsWindow(dialog));

  // A second dialog after the first closed, this time closed by the unloading installer.
  installer_.Call("ShowRepair", {std::to_wstring(IDC_REPAIR_ICON), L"repair", L"frame.ini", L"repairpage.ini"});
  const auto second = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::stoll(installer_.Pop())));
  EXPECT_TRUE(::IsWindow(second));
  installer_.Call("Release");
}

// Another installer on the desktop signalling the shared repair event, over and over.
struct ForeignRepairSignals {
  HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, ludorax::installer::kRepairEventName);
  std::atomic<bool> stop{false};
  std::thread thread{[this] {
    while (!stop) {
      ::SetEvent(event);
      ::Sleep(0);
    }
  }};
  ~ForeignRepairSignals() {
    stop = true;
    thread.join();
    ::CloseHandle(event);
  }
};

TEST_F(PluginExportsTest, AnotherInstallersRepairSignalIsNotTakenForOurDialog) {
  installer_.Call("Initialize", {L"C:\\skin", L"main.ini"});
  HWND dialog = nullptr;
  {
    ForeignRepairSignals foreign;
    installer_.Call("ShowRepair", {std::to_wstring(IDC_REPAIR_ICON), L"repair", L"frame.ini", L"repairpage.ini"});
    dialog = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::stoll(installer_.Pop())));
  }
  EXPECT_TRUE(::IsWindow(dialog));
  installer_.Call("Release");
  EXPECT_FALSE(::IsWindow(dialog));
}

std::pair<LONG, LONG> RegionSize(HWND window) {
  const RECT box = installer_test::WindowRegionBox(window);
  return {box.right - box.left, box.bottom - box.top};
}
using installer_test::ProcedureOf;
std::wstring Handle(HWND window) { return std::to_wstring(reinterpret_cast<INT_PTR>(window)); }
HWND PopHandle(FakeInstaller& installer) {
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(std::stoll(installer.Pop())));
}

TEST_F(PluginExportsTest, TheRepairDialogTakesTheSkinEngineAndGivesItBack) {
  TempFolder skin;
  auto dlg = [](int width, int height, const wchar_t* more = L"") {
    return L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=dlg\r\nadjustpos=0\r\nwidth=" + std::to_wstring(width) +
           L"\r\nheight=" + std::to_wstring(height) + L"\r\n" + more;
  };
  installer_test::WriteIni(skin, L"main.ini", dlg(400, 250));
  installer_test::WriteIni(skin, L"frame.ini", dlg(300, 180));
  installer_test::WriteIni(skin, L"frame2.ini", dlg(320, 190));
  installer_test::WriteIni(skin, L"page.ini", L"[controls]\r\nnum=0\r\n");
  installer_test::WriteIni(skin, L"repairpage.ini",
                           L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=dlg\r\nposx=10\r\nposy=40\r\nwidth=100\r\nheight=50\r\n");
  installer_test::InstallerWindows windows;
  const installer_test::TestWindow& outer = windows.outer;
  const installer_test::TestWindow& page = windows.page;
  const WNDPROC ownProcedure = ProcedureOf(outer.Get());

  installer_.Call("Initialize", {skin.Path(), L"main.ini"});
  installer_.Call("ShowPages", {Handle(page.Get()), L"page", L"page.ini"});
  EXPECT_NE(ProcedureOf(outer.Get()), ownProcedure);
  EXPECT_EQ(RegionSize(outer.Get()), std::make_pair(400L, 250L));

  // The dialog takes the engine: the installer's windows have their procedures back.
  installer_.Call("ShowRepair", {std::to_wstring(IDC_REPAIR_ICON), L"repair", L"frame.ini", L"repairpage.ini"});
  const HWND dialog = PopHandle(installer_);
  ASSERT_TRUE(::IsWindow(dialog));
  EXPECT_EQ(ProcedureOf(outer.Get()), ownProcedure);
  EXPECT_EQ(ProcedureOf(page.Get()), ownProcedure);
  EXPECT_EQ(RegionSize(dialog), std::make_pair(300L, 180L));
  RECT icon{};
  ::GetWindowRect(::GetDlgItem(dialog, IDC_REPAIR_ICON), &icon);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&icon), 2);
  EXPECT_EQ(icon.left, 10);
  EXPECT_EQ(icon.bottom, 90);

  // While it is open, installer pages are left alone and the dialog re-skins itself.
  installer_.Call("ShowPages", {Handle(page.Get()), L"page", L"page.ini"});
  EXPECT_EQ(ProcedureOf(outer.Get()), ownProcedure);
  installer_.Call("ShowRepair", {std::to_wstring(IDC_REPAIR_ICON), L"repair", L"frame2.ini", L"repairpage.ini"});
  EXPECT_EQ(PopHandle(installer_), dialog);
  EXPECT_EQ(RegionSize(dialog), std::make_pair(320L, 190L));

  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
  EXPECT_TRUE(RepairStatusReturnsWithin(installer_, 10000));
  EXPECT_FALSE(::IsWindow(dialog));

  // The next page skins the installer's window again, with the frame the script chose last.
  installer_.Call("ShowPages", {Handle(page.Get()), L"page", L"page.ini"});
  EXPECT_NE(ProcedureOf(outer.Get()), ownProcedure);
  EXPECT_EQ(RegionSize(outer.Get()), std::make_pair(320L, 190L));

  // Release gives everything back at once, closing an open dialog first.
  installer_.Call("ShowRepair", {std::to_wstring(IDC_REPAIR_ICON), L"repair", L"frame.ini", L"repairpage.ini"});
  const HWND second = PopHandle(installer_);
  ASSERT_TRUE(::IsWindow(second));
  installer_.Call("Release");
  EXPECT_FALSE(::IsWindow(second));
  EXPECT_TRUE(RepairStatusReturnsWithin(installer_, 1000));
  EXPECT_EQ(ProcedureOf(outer.Get()), ownProcedure);
  EXPECT_EQ(ProcedureOf(page.Get()), ownProcedure);

  // A second Initialize starts over in the same way.
  installer_.Call("Initialize", {skin.Path(), L"main.ini"});
  installer_.Call("ShowPages", {Handle(page.Get()), L"page", L"page.ini"});
  EXPECT_NE(ProcedureOf(page.Get()), ownProcedure);
  installer_.Call("Initialize", {skin.Path(), L"main.ini"});
  EXPECT_EQ(ProcedureOf(outer.Get()), ownProcedure);
  EXPECT_EQ(ProcedureOf(page.Get()), ownProcedure);
  installer_.Call("Release");
  EXPECT_EQ(installer_.Depth(), 0u);
}

TEST_F(PluginExportsTest, RepairWithoutInitializeShowsNothing) {
  installer_.Call("ShowRepair", {L"1018", L"repair", L"frame.ini", L"page.ini"});
  EXPECT_EQ(installer_.Pop(), L"0");
  EXPECT_EQ(installer_.Depth(), 0u);
  EXPECT_TRUE(RepairStatusReturnsWithin(installer_, 5000));
}

}  // namespace
