// The login window's two forms and their lists of remembered accounts: filling a form
// from an account, choosing, deleting and recognising a typed account.
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "accounts/AccountRecords.h"
#include "accounts/UserStore.h"
#include "shared/TextCipher.h"
#include "shared/TextHelpers.h"
#include "shell/AccountWindowConstants.h"
#include "shell/LoginWindow.h"
#include "shell/PageDom.h"
#include "shell/SciterEngine.h"

namespace ludorax {

namespace {

const LoginFormElements& FormOfKind(int kind) { return kind == kPartnerAccountKind ? kPartnerForm : kPortalForm; }

int KindOfForm(bool partnerForm) { return partnerForm ? kPartnerAccountKind : 0; }

// An id as the page writes it: signed 64-bit decimal; anything else reads as 0.
int64_t ReadUserId(const std::wstring& text) { return static_cast<int64_t>(_wcstoi64(text.c_str(), nullptr, 10)); }

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

// The stored enciphered text read as hexadecimal pairs; a pair that is no hexadecimal
// gives what its valid leading digit gives, or 0.
std::vector<unsigned char> HexPairs(const std::wstring& hex) {
  std::vector<unsigned char> bytes;
  for (size_t at = 0; at + 1 < hex.size(); at += 2) {
    const int high = HexDigit(hex[at]);
    const int low = HexDigit(hex[at + 1]);
    if (high < 0) {
      bytes.push_back(0);
    } else {
      bytes.push_back(static_cast<unsigned char>(low < 0 ? high : high * 16 + low));
    }
  }
  return bytes;
}

std::wstring StoredPassword(const RememberedAccount& account) {
  const std::vector<unsigned char> bytes = HexPairs(account.password);
  std::wstring plain = DesDecryptBytes(bytes.data(), bytes.size());
  const int length = account.record.passwordLength;
  if (length >= 0 && plain.size() > static_cast<size_t>(length)) plain.resize(static_cast<size_t>(length));
  return plain;
}

// An input's "value" attribute and its value.
void SetInput(HWND window, const char* selector, const std::wstring& text) {
  SetPageAttribute(window, selector, "value", text);
  SetPageValue(window, selector, text);
}

void SetCheckImage(HWND window, const char* selector, bool checked) {
  SetPageAttribute(window, selector, kCheckAttribute, checked ? L"1" : L"0");
  SetPageStyle(window, selector, kCheckPositionStyle, checked ? kCheckedPosition : kUncheckedPosition);
}

bool HasName(const RememberedAccount& account) { return !FieldText(account.record.name).empty(); }

}  // namespace

void loginWindow::FillAccountFields(const RememberedAccount& account, bool fill) {
  HWND hwnd = Handle();
  const LoginFormElements& form = FormOfKind(account.record.kind);
  const std::wstring name = FieldText(account.record.name);
  const std::wstring typed = GetPageValue(hwnd, form.user);
  if (!name.empty() && name != typed) SetInput(hwnd, form.user, name);
  if (!typed.empty() && name.empty() && fill) SetInput(hwnd, form.user, L"");
  const bool remember = account.record.remember != 0;
  const bool autoLogin = account.record.autoLogin != 0;
  SetInput(hwnd, form.password, remember || autoLogin ? StoredPassword(account) : std::wstring());
  // Both images say this account's choices: one left checked by the account shown before
  // would log this one in automatically without the user asking.
  SetCheckImage(hwnd, form.remember, remember);
  SetCheckImage(hwnd, form.autoLogin, autoLogin);
}

void loginWindow::SelectUser(const std::wstring& idText, bool partnerForm) {
  const int64_t id = ReadUserId(idText);
  if (id == 0) return;
  const int kind = KindOfForm(partnerForm);
  const LoginFormElements& form = FormOfKind(kind);
  SetPageHtml(Handle(), form.list, std::string());
  for (const RememberedAccount& account : UserStore::Instance().SavedAccounts()) {
    if (!HasName(account)) continue;
    if (account.record.userId == id) {
      selectedUserId_ = id;
      FillAccountFields(account, true);
    }
    if (account.record.kind == kind) AppendListItem(form, account);
  }
}

void loginWindow::DeleteUser(const std::wstring& idText, bool partnerForm) {
  const int64_t id = ReadUserId(idText);
  UserStore::Instance().DeleteAccount(id);
  const int kind = KindOfForm(partnerForm);
  if (id != 0 && id == selectedUserId_) {
    RememberedAccount empty;
    empty.record.kind = kind;
    FillAccountFields(empty, true);
    selectedUserId_ = 0;
  }
  RebuildList(FormOfKind(kind), kind, selectedUserId_);
}

void loginWindow::CheckUser(const std::wstring& formText) {
  const int kind = formText == L"1" ? kPartnerAccountKind : 0;
  const std::wstring typed = GetPageValue(Handle(), FormOfKind(kind).user);
  bool matched = false;
  for (const RememberedAccount& account : UserStore::Instance().SavedAccounts()) {
    if (account.record.kind != kind || FieldText(account.record.name) != typed) continue;
    FillAccountFields(account, true);
    matched = true;
  }
  if (!matched) {
    RememberedAccount empty;
    empty.record.kind = kind;
    FillAccountFields(empty, false);
  }
}

void loginWindow::RebuildList(const LoginFormElements& form, int kind, int64_t skipped) {
  SetPageHtml(Handle(), form.list, std::string());
  for (const RememberedAccount& account : UserStore::Instance().SavedAccounts()) {
    if (!HasName(account) || account.record.kind != kind) continue;
    if (skipped != 0 && account.record.userId == skipped) continue;
    AppendListItem(form, account);
  }
}

void loginWindow::AppendListItem(const LoginFormElements& form, const RememberedAccount& account) {
  ElementHandle list = FindPageElement(Handle(), form.list);
  if (!list) return;
  const SciterApiTable& engine = SciterEngine();
  HeldElement item;
  if (engine.SciterCreateElement(kAccountItemTag, nullptr, item.Put()) != ENGINE_OK || !item.Get()) return;
  wchar_t uid[24];
  std::swprintf(uid, sizeof(uid) / sizeof(uid[0]), L"%llu", static_cast<unsigned long long>(account.record.userId));
  engine.SciterSetAttributeByName(item.Get(), "uid", uid);
  engine.SciterSetAttributeByName(item.Get(), "href", L"#");
  engine.SciterSetAttributeByName(item.Get(), "onclick", Utf8ToWide(form.selectHandler).c_str());
  engine.SciterSetAttributeByName(item.Get(), "onhover", kAccountItemHover);
  engine.SciterSetAttributeByName(item.Get(), "class", kAccountItemClass);
  // The name is the user's: it goes in as text, so markup in it shows as typed.
  const std::string name = EscapeHtmlText(WideToUtf8(FieldText(account.record.name)));
  const int length = std::snprintf(nullptr, 0, kAccountItemHtml, name.c_str(), form.deleteHandler);
  if (length < 0) return;
  std::string html(static_cast<size_t>(length), '\0');
  std::snprintf(html.data(), html.size() + 1, kAccountItemHtml, name.c_str(), form.deleteHandler);
  engine.SciterSetElementHtml(item.Get(), reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size()),
                              ENGINE_HTML_REPLACE_CONTENT);
  engine.SciterInsertElement(item.Get(), list, ENGINE_APPEND);
}

}  // namespace ludorax
