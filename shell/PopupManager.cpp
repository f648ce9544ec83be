#include "shell/PopupManager.h"

#include <algorithm>
#include <utility>

#include "accounts/UserSession.h"
#include "accounts/UserStore.h"
#include "shared/WindowHelpers.h"
#include "shell/MainWindowMessages.h"
#include "shell/PopupBrowser.h"

namespace ludorax {

namespace {

bool HasLiveWindow(const BasePopDialog* dialog) { return dialog && ::IsWindow(dialog->Handle()); }

}  // namespace

PopupManager::PopupManager() : factory_(&MakePopupDialog) {}

PopupManager& PopupManager::Instance() {
  // Never destroyed: pop-ups left at the end are destroyed by DestroyAll while the services
  // their windows use still exist, not in the statics' destruction.
  static PopupManager* const manager = new PopupManager();
  return *manager;
}

void PopupManager::SetDialogFactory(DialogFactory factory) {
  factory_ = factory ? std::move(factory) : DialogFactory(&MakePopupDialog);
}

bool PopupManager::Add(PopupType type, std::unique_ptr<BasePopDialog>& dialog) {
  if (!dialog || Existing(type)) return false;
  entries_.push_back(PopupEntry{std::move(dialog), type, IsKeptPopup(type)});
  return true;
}

BasePopDialog* PopupManager::Existing(PopupType type) const {
  for (const PopupEntry& entry : entries_)
    if (entry.type == type && entry.dialog) return entry.dialog.get();
  return nullptr;
}

BasePopDialog* PopupManager::FindOrCreate(PopupType type, int extra) {
  if (BasePopDialog* existing = Existing(type)) return existing;
  if (type < 0 || type > kPopupLastType) return nullptr;
  std::unique_ptr<BasePopDialog> dialog = factory_(type, extra);
  BasePopDialog* made = dialog.get();
  // A window the new dialog made of its own (one it owns) may have registered the type
  // meanwhile; then that one stands.
  if (!Add(type, dialog)) return Existing(type);
  return made;
}

BasePopDialog* PopupManager::Find(PopupType type, bool create, int extra) {
  if (IsLoginGatedPopup(type) && !UserStore::Instance().Session().IsLoggedIn()) {
    // Not logged in includes a login that is still going.
    if (HWND main = FindMainWindow()) ::PostMessageW(main, WM_SHOW_LOGIN, 0, 0);
    return nullptr;
  }
  if (BasePopDialog* existing = Existing(type)) return existing;
  return create ? FindOrCreate(type, extra) : nullptr;
}

void PopupManager::Remove(BasePopDialog* dialog) {
  if (!dialog) return;
  const auto found =
      std::find_if(entries_.begin(), entries_.end(), [dialog](const PopupEntry& entry) { return entry.dialog.get() == dialog; });
  if (found == entries_.end()) return;
  // Out of the list before it goes: its destruction may reach the manager again.
  std::unique_ptr<BasePopDialog> removed = std::move(found->dialog);
  entries_.erase(found);
}

void PopupManager::CloseType(PopupType type, bool all) {
  std::vector<std::unique_ptr<BasePopDialog>> gone;
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    if (!all && entry->type != type) {
      ++entry;
      continue;
    }
    if (HasLiveWindow(entry->dialog.get())) {
      ::PostMessageW(entry->dialog->Handle(), WM_CLOSE, 0, 0);  // its destruction removes it
      ++entry;
      continue;
    }
    gone.push_back(std::move(entry->dialog));
    entry = entries_.erase(entry);
  }
}

void PopupManager::ShowModal(PopupType type) {
  BasePopDialog* dialog = Find(type, true, 0);
  // The run returns once the window is gone, and with it the object.
  if (HasLiveWindow(dialog)) dialog->RunModal();
}

void PopupManager::ShowSmallBindNotice() {
  BasePopDialog* dialog = Find(kPopupBindTip, true, 0);
  if (HasLiveWindow(dialog)) dialog->Show(true);
}

void PopupManager::ShowFirst(bool show) {
  for (const PopupEntry& entry : entries_) {
    if (entry.keep || !HasLiveWindow(entry.dialog.get())) continue;
    entry.dialog->Show(show);
    return;
  }
}

void PopupManager::FollowMain(WPARAM wParam, LPARAM lParam) {
  for (const PopupEntry& entry : entries_) {
    if (!HasLiveWindow(entry.dialog.get())) continue;
    ::PostMessageW(entry.dialog->Handle(), WM_MOVE, wParam, lParam);
    return;
  }
}

void PopupManager::DestroyAll() {
  // Taken out first: each window's destruction asks to be removed, and one window's
  // destruction takes the windows it owns with it.
  std::vector<PopupEntry> entries = std::move(entries_);
  entries_.clear();
  for (PopupEntry& entry : entries) {
    if (HasLiveWindow(entry.dialog.get())) {
      entry.dialog->EndModal();
      ::DestroyWindow(entry.dialog->Handle());
    }
    entry.dialog.reset();
  }
}

std::vector<PopupType> PopupManager::Types() const {
  std::vector<PopupType> types;
  for (const PopupEntry& entry : entries_) types.push_back(entry.type);
  return types;
}

void PopupManager::SetTitle(int type, const std::wstring& title) {
  if (auto* browser = dynamic_cast<IPopupBrowser*>(Existing(type))) browser->SetTitle(title);
}

void PopupManager::Navigate(int type, const std::wstring& url) {
  if (auto* browser = dynamic_cast<IPopupBrowser*>(Existing(type))) browser->Navigate(url);
}

void PopupManager::OnPageLoaded(int type) {
  if (auto* browser = dynamic_cast<IPopupBrowser*>(Existing(type))) browser->OnPageLoaded();
}

std::wstring PopupManager::Location(int type) const {
  const auto* browser = dynamic_cast<const IPopupBrowser*>(Existing(type));
  return browser ? browser->Location() : std::wstring();
}

}  // namespace ludorax
