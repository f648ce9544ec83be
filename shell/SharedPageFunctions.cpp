#include "shell/SharedPageFunctions.h"

#include <windows.h>

#include <string>
#include <vector>

#include "accounts/ApiRecords.h"
#include "accounts/ApiReplyParsers.h"
#include "accounts/PendingPassword.h"
#include "shared/HttpConstants.h"
#include "shared/HttpRequest.h"
#include "shared/PageTrust.h"
#include "shared/SetupConf.h"
#include "shared/TextCipher.h"
#include "shared/TextHelpers.h"
#include "shared/WindowHelpers.h"
#include "shell/BoxApp.h"
#include "shell/MainWindowMessages.h"
#include "shell/PageDom.h"
#include "shell/WebLinkOpener.h"

namespace ludorax {

void ScriptMd5Str(const EngineValue& text, EngineValue* result) {
  const std::wstring plain = EngineValueText(text);
  // Not a digest: the portal deciphers this text, so it goes in the code page it expects.
  const std::wstring enciphered = DesEncryptToHex(WideToThreadAnsi(plain).c_str());
  PendingPassword& pending = ThePendingPassword();
  pending.enciphered = enciphered;
  pending.length = static_cast<int>(plain.size());
  SetScriptText(result, enciphered);
}

void ScriptGetGameId(int gameId, EngineValue* result) { SetScriptInt(result, gameId); }

void ScriptGetServerId(int serverId, EngineValue* result) { SetScriptInt(result, serverId); }

void ScriptGetChannel(EngineValue* result) {
  CSetupConf* setup = CSetupConf::GetInstance();
  SetScriptText(result, setup ? setup->GetChannel() : std::wstring());
}

void ScriptGetFormId(EngineValue* result) {
  const CBoxApp* app = CBoxApp::Instance();
  SetScriptInt(result, app ? app->Params().from : 0);
}

void ScriptSendUrl(const EngineValue& url, EngineValue* result) {
  const std::wstring address = EngineValueText(url);
  std::string reply;
  // A page asks only the portal's web addresses; a file or share path is not read for it.
  if (!IsWebUrl(address) || !HttpRequest(address, reply, {}, kHttpVerbGet)) reply.clear();
  // The portal answers in UTF-8 whatever its header says; a Chinese nickname must reach
  // "loginok" as it was sent.
  SetScriptText(result, Utf8ToWide(reply));
}

void ScriptCloseGame(const EngineValue& pairs, EngineValue* result) {
  std::vector<GamePair> games;
  ParseGamePairList(WideToUtf8(EngineValueText(pairs)), &games);
  HWND main = FindMainWindow();
  for (const GamePair& game : games) {
    if (main) ::SendMessageW(main, WM_CLOSE_GAME, static_cast<WPARAM>(game.gameId), static_cast<LPARAM>(game.serverId));
  }
  SetScriptInt(result, 0);
}

void ScriptJumpUrl(const EngineValue& url, EngineValue* result) {
  OpenWebLink(EngineValueText(url));
  SetScriptInt(result, 0);
}

}  // namespace ludorax
