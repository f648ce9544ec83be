// GuestRegWindow: the modal window (pop-up 102) in which a user registers, or a guest binds
// the guest account to a real one. Guest mode shows "tourist.html" for a game and server;
// binding mode shows "zf-bind.html" with a tip the portal sends. Its opener makes it and
// registers it with the pop-up manager, which deletes it when its window goes. One lives
// at a time. UI thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "shell/AccountPopDialog.h"

namespace ludorax {

class GuestRegWindow final : public AccountPopDialog {
 public:
  GuestRegWindow(int gameId, int serverId, bool guestMode);
  ~GuestRegWindow() override;

  // The live window, or null.
  static GuestRegWindow* Live();
  // Whether a guest registration window was made in guest mode in this run.
  static bool GuestModeOpened();
  static void ResetGuestModeOpenedForTest();

  void OnCreate() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) override;
  bool on_script_call(const char* name, UINT argc, const EngineValue* argv, EngineValue* result) override;

  int GameId() const { return gameId_; }
  int ServerId() const { return serverId_; }
  bool IsGuestMode() const { return guestMode_; }

 protected:
  // The main window learns which game the closed window was for.
  WPARAM ClosedWParam() const override { return static_cast<WPARAM>(gameId_); }
  LPARAM ClosedLParam() const override { return static_cast<LPARAM>(serverId_); }

 private:
  void OnTipReply(WPARAM ok, LPARAM text);
  // "loginok": the registered or bound account logs in, or only updates the current user.
  void OnLoginOk(const EngineValue* argv);
  // "loginbox": the page closes, then the login window is asked for.
  void OnLoginBox();
  // "popmsggame": this window closes and the game message pop-up runs in its place.
  void OnPopGameMessage();

  int gameId_;
  int serverId_;
  bool guestMode_;
  bool logIn_ = true;  // false: a finished registration only updates the current user
};

// What window::ShowGuestReg makes: the real window by default. Tests put stand-ins there;
// a null factory gives the real window back.
using GuestRegFactory = std::function<std::unique_ptr<BasePopDialog>(int gameId, int serverId, bool guestMode)>;
void SetGuestRegFactory(GuestRegFactory factory);
std::unique_ptr<BasePopDialog> MakeGuestRegDialog(int gameId, int serverId, bool guestMode);

}  // namespace ludorax
