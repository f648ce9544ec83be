// The functions the installer script calls. Each takes its arguments from the
// installer's stack in the order the script writes them and pushes its results.
#include <windows.h>

#include <exception>
#include <string>

#include "installer/InstallerInterface.h"
#include "installer/NamedArrayStore.h"
#include "installer/OnChangeRegistry.h"
#include "installer/PluginCallContext.h"
#include "installer/PluginState.h"
#include "installer/RepairDialog.h"
#include "installer/SkinFolder.h"

using namespace ludorax::installer;

namespace {

// No exception may reach the installer.
template <typename Body>
void Guarded(const wchar_t* exportName, Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    std::wstring message = L"VxLudorax: ";
    message += exportName;
    message += L" failed\n";
    ::OutputDebugStringW(message.c_str());
  }
}

void StoreCall(HWND parentWindow, int stringSize, InstallerChar* variables, StackItem<InstallerChar>** stackTop,
               InstallerExtraParameters* extra) {
  PluginCallContext::Instance().Store({parentWindow, stringSize, variables, stackTop, extra});
}

PluginCallContext& Context() { return PluginCallContext::Instance(); }

// A window message as the script writes it: window, message, wParam, lParam.
struct ScriptMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

ScriptMessage PopScriptMessage() {
  ScriptMessage m{};
  m.window = Context().PopWindow();
  m.message = static_cast<UINT>(Context().PopInt());
  m.wParam = static_cast<WPARAM>(Context().PopIntPtr());
  m.lParam = static_cast<LPARAM>(Context().PopIntPtr());
  return m;
}

// The installer calls this before it frees the plug-in: close what still runs.
UINT_PTR __cdecl OnInstallerNotification(PluginNotification notification) {
  if (notification != kPluginUnload) return 0;
  Guarded(L"unload", [] {
    RepairDialog::Instance().Close();
    OnChangeRegistry::Instance().Clear();
    PluginState::Instance().Stop();
  });
  return 0;
}

}  // namespace

#define STORE_CALL() StoreCall(parentWindow, stringSize, variables, stackTop, extra)

LUDORAX_INSTALLER_EXPORT(Initialize) {
  Guarded(L"Initialize", [&] {
    STORE_CALL();
    const std::wstring folder = Context().PopString();
    const std::wstring mainSkinIni = Context().PopString();
    PluginState::Instance().Start(mainSkinIni);
    SkinFolder::Instance().Set(folder);
    OnChangeRegistry::Instance().Clear();
    // The plug-in keeps state and subclasses windows between calls: stay loaded.
    if (extra && extra->registerPluginCallback)
      extra->registerPluginCallback(ThisModule(), &OnInstallerNotification);
  });
}

LUDORAX_INSTALLER_EXPORT(Release) {
  (void)parentWindow, (void)stringSize, (void)variables, (void)stackTop, (void)extra;
  Guarded(L"Release", [] {
    // A dialog that still paints must not lose its engine and GDI+ under it.
    RepairDialog::Instance().Close();
    OnChangeRegistry::Instance().Clear();
    PluginState::Instance().Stop();
  });
}

LUDORAX_INSTALLER_EXPORT(ShowPages) {
  Guarded(L"ShowPages", [&] {
    STORE_CALL();
    const auto dlgMain = PluginState::Instance().DlgMain();
    if (!dlgMain) return;  // before Initialize: the arguments stay on the stack
    OnChangeRegistry::Instance().Clear();
    HWND page = Context().PopWindow();
    const std::wstring pageName = Context().PopString();
    const std::wstring pageSkinIni = Context().PopString();
    if (!::IsWindow(page)) return;
    // While the repair dialog is open its thread owns the skin engine.
    if (RepairDialog::Instance().Window()) {
      ::OutputDebugStringW(L"VxLudorax: ShowPages while the repair dialog is open skins nothing\n");
      return;
    }
    dlgMain->SkinPage(page, pageName, pageSkinIni);
  });
}

LUDORAX_INSTALLER_EXPORT(ShowRepair) {
  Guarded(L"ShowRepair", [&] {
    STORE_CALL();
    RepairDialog::Page page;
    page.controlId = Context().PopInt();
    page.pageName = Context().PopString();
    page.frameSkinIni = Context().PopString();
    page.pageSkinIni = Context().PopString();
    OnChangeRegistry::Instance().Clear();
    // Without Initialize there is no skin engine and no dialog: the script learns that from 0.
    HWND window = nullptr;
    if (auto dlgMain = PluginState::Instance().DlgMain())
      window = RepairDialog::Instance().Show(PluginState::Instance().Module(), std::move(dlgMain), page);
    Context().PushInt(reinterpret_cast<INT_PTR>(window));
  });
}

LUDORAX_INSTALLER_EXPORT(RepairStatus) {
  (void)parentWindow, (void)stringSize, (void)variables, (void)stackTop, (void)extra;
  Guarded(L"RepairStatus", [] { RepairDialog::Instance().WaitClosed(); });
}

LUDORAX_INSTALLER_EXPORT(VxSendMessage) {
  Guarded(L"VxSendMessage", [&] {
    STORE_CALL();
    const ScriptMessage m = PopScriptMessage();
    ::SendMessageW(m.window, m.message, m.wParam, m.lParam);
  });
}

LUDORAX_INSTALLER_EXPORT(VxPostdMessage) {
  Guarded(L"VxPostdMessage", [&] {
    STORE_CALL();
    const ScriptMessage m = PopScriptMessage();
    ::PostMessageW(m.window, m.message, m.wParam, m.lParam);
  });
}

LUDORAX_INSTALLER_EXPORT(SetOnChange) {
  Guarded(L"SetOnChange", [&] {
    STORE_CALL();
    HWND control = Context().PopWindow();
    const int functionAddress = Context().PopInt();
    OnChangeRegistry::Instance().Set(control, functionAddress);
  });
}

LUDORAX_INSTALLER_EXPORT(ArrayInit) {
  Guarded(L"ArrayInit", [&] {
    STORE_CALL();
    NamedArrayStore::Instance().Init(Context().PopString());
  });
}

LUDORAX_INSTALLER_EXPORT(ArraySet) {
  Guarded(L"ArraySet", [&] {
    STORE_CALL();
    const std::wstring name = Context().PopString();
    const std::wstring key = Context().PopString();
    const std::wstring value = Context().PopString();
    NamedArrayStore::Instance().Set(name, key, value);
  });
}

LUDORAX_INSTALLER_EXPORT(ArrayGet) {
  Guarded(L"ArrayGet", [&] {
    STORE_CALL();
    const std::wstring name = Context().PopString();
    const std::wstring key = Context().PopString();
    Context().PushString(NamedArrayStore::Instance().Get(name, key).value_or(std::wstring()));
  });
}

LUDORAX_INSTALLER_EXPORT(ArrayGetSize) {
  Guarded(L"ArrayGetSize", [&] {
    STORE_CALL();
    Context().PushInt(static_cast<long long>(NamedArrayStore::Instance().Size(Context().PopString())));
  });
}

LUDORAX_INSTALLER_EXPORT(ArrayRelease) {
  Guarded(L"ArrayRelease", [&] {
    STORE_CALL();
    NamedArrayStore::Instance().Release(Context().PopString());
  });
}
