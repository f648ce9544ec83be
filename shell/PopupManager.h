// PopupManager: the process's pop-ups by type, at most one window of each. It makes a
// pop-up on demand through its dialog factory, sends a user who is not logged in to the
// login window instead of opening a login-gated type, runs pop-ups modally, closes them
// by type, hides and shows them with the main window, and owns and deletes them.
//
// Seams for the windows built on it:
// - SetDialogFactory: what FindOrCreate makes for a type (tests put stand-ins there; a
//   null factory gives back the shipped one, MakePopupDialog).
// - Add: a window its opener builds itself (the guest window) is registered here; while
//   registered, the destruction of its window deletes it.
// - A pop-up deletes itself when its window goes: keep the window handle, test it with
//   IsWindow, and never use the object after a modal run or a close.
// UI thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/BasePopDialog.h"
#include "shell/PagePopups.h"
#include "shell/PopupType.h"

namespace ludorax {

class PopupManager : public IPagePopups {
 public:
  // Makes the dialog of a type (null when the type has no class); `extra` is the opener's
  // value (the page pop-ups' change type).
  using DialogFactory = std::function<std::unique_ptr<BasePopDialog>(PopupType type, int extra)>;

  // Made empty on first use; kept until the process ends.
  static PopupManager& Instance();

  // Registers a dialog that its opener made. Taken (and `dialog` emptied) only when no
  // entry of the type exists; refused, it stays the caller's.
  bool Add(PopupType type, std::unique_ptr<BasePopDialog>& dialog);
  // The type's dialog, made and registered when missing; null when the type has no class.
  BasePopDialog* FindOrCreate(PopupType type, int extra);
  // The login gate, then the type's dialog, made when `create` is set; else null.
  BasePopDialog* Find(PopupType type, bool create, int extra = 0);
  // Removes the first entry holding the dialog and deletes the dialog.
  void Remove(BasePopDialog* dialog);
  // Closes every entry of the type, or every entry: a live window gets WM_CLOSE (its
  // destruction removes it), a dead one is removed at once.
  void CloseType(PopupType type, bool all);
  // Runs the type's pop-up modally (made when missing); returns when it is gone, or at once
  // when it is already in its modal run (it comes to the front).
  void ShowModal(PopupType type) override;
  void ShowSmallBindNotice();
  // The first live pop-up that does not stay (types 11 and 103 stay) is shown or hidden.
  void ShowFirst(bool show);
  // The first live pop-up gets WM_MOVE with the main window's move or size parameters.
  void FollowMain(WPARAM wParam, LPARAM lParam);
  // At shutdown: every pop-up left is destroyed and deleted.
  void DestroyAll();

  void SetDialogFactory(DialogFactory factory);
  // The types of the entries, in list order.
  std::vector<PopupType> Types() const;

  // What the main window's page commands ask of the pop-ups.
  void CloseType(int type) override { CloseType(type, false); }
  void SetTitle(int type, const std::wstring& title) override;
  void Navigate(int type, const std::wstring& url) override;
  void OnPageLoaded(int type) override;
  std::wstring Location(int type) const override;

 private:
  struct PopupEntry {
    std::unique_ptr<BasePopDialog> dialog;
    PopupType type;
    bool keep;  // not hidden and shown with the main window
  };

  PopupManager();
  // The entry's dialog without the login gate; null when none.
  BasePopDialog* Existing(PopupType type) const;

  std::vector<PopupEntry> entries_;
  DialogFactory factory_;
};

// The shipped factory: the class of each type, its window created hidden.
std::unique_ptr<BasePopDialog> MakePopupDialog(PopupType type, int extra);

}  // namespace ludorax
