#include "accounts/UserStore.h"

#include <windows.h>

#include <tinyxml.h>

#include <cstring>
#include <ctime>
#include <iterator>

#include "accounts/PendingPassword.h"
#include "accounts/SessionToken.h"
#include "accounts/UserSession.h"
#include "shared/ConfigXml.h"
#include "shared/DebugTrace.h"
#include "shared/FileContents.h"
#include "shared/Base64.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

constexpr char kRootElement[] = "LOGINCONFIG";
constexpr char kSavedElement[] = "login";
constexpr char kGuestElement[] = "tmplogin";
constexpr char kGameUrlElement[] = "gameurl";
constexpr char kValueAttribute[] = "value";
constexpr char kKeyAttribute[] = "key";  // the protected key that seals the secrets
// A remembered password too long for its record field, sealed whole beside the record.
constexpr char kPasswordAttribute[] = "password";
constexpr uint64_t kMaxFileBytes = 4 << 20;  // an account file is a few kilobytes

std::unique_ptr<UserStore>& InstanceSlot() {
  static std::unique_ptr<UserStore> instance;
  return instance;
}

std::wstring WithoutTrailingBackslash(std::wstring folder) {
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  return folder;
}

// Decodes a record value; false for text that is not Base64. Bytes beyond the record are cut.
template <typename Record>
bool DecodeRecord(const char* value, Record* record) {
  std::memset(record, 0, sizeof(Record));
  if (!value) return false;
  std::unique_ptr<unsigned char[]> bytes;
  const size_t length = std::strlen(value);
  const size_t decoded = Base64DecodeAlloc(length, value, bytes);
  if (!bytes) return false;
  std::memcpy(record, bytes.get(), decoded < sizeof(Record) ? decoded : sizeof(Record));
  return true;
}

template <typename Record>
std::string EncodeRecord(const Record& record) {
  return Base64EncodeString(std::string_view(reinterpret_cast<const char*>(&record), sizeof(Record)));
}

// Opens the secret fields of a record read from the file; fields this user cannot open are emptied.
void OpenSecrets(const SecretSealer* sealer, const TiXmlElement& element, RememberedAccount* account) {
  SavedAccount& record = account->record;
  account->password = ReadSecretField(sealer, record.password);
  SetFieldText(record.password, L"");
  if (const char* whole = element.Attribute(kPasswordAttribute)) {
    account->password = sealer ? sealer->OpenText(whole).value_or(std::wstring()) : std::wstring();
  }
  SetFieldText(record.loginHash, ReadSecretField(sealer, record.loginHash));
}
void OpenSecrets(const SecretSealer* sealer, GuestAccount* guest) {
  SetFieldText(guest->hash, ReadSecretField(sealer, guest->hash));
  SetFieldText(guest->token, ReadSecretField(sealer, guest->token));
}

// Seals the secret a record field holds, in place. A text whose sealed form is longer
// than the field is left out; false only when sealing itself failed.
template <size_t N>
bool SealField(const SecretSealer& sealer, wchar_t (&field)[N]) {
  const std::wstring text = FieldText(field);
  SetFieldText(field, L"");
  if (text.empty()) return true;
  if (!SecretSealer::Fits(text, N)) {
    TraceDebug(L"UserStore: a secret too long for its field is not stored\n");
    return true;
  }
  return sealer.Seal(text, field, N);
}

// The element of a remembered account. Its password goes sealed into the record's field
// when it fits there, else whole into an attribute; null when sealing failed.
std::unique_ptr<TiXmlElement> SealedAccountElement(const SecretSealer& sealer, const RememberedAccount& account) {
  auto element = std::make_unique<TiXmlElement>(kSavedElement);
  SavedAccount record = account.record;
  SetFieldText(record.password, L"");
  if (!account.password.empty()) {
    if (SecretSealer::Fits(account.password, std::size(record.password))) {
      if (!sealer.Seal(account.password, record.password, std::size(record.password))) return nullptr;
    } else {
      const std::optional<std::string> whole = sealer.SealToText(account.password);
      if (!whole) return nullptr;
      element->SetAttribute(kPasswordAttribute, whole->c_str());
    }
  }
  if (!SealField(sealer, record.loginHash)) return nullptr;
  element->SetAttribute(kValueAttribute, EncodeRecord(record).c_str());
  return element;
}

std::unique_ptr<TiXmlElement> SealedGuestElement(const SecretSealer& sealer, GuestAccount guest) {
  if (!SealField(sealer, guest.hash) || !SealField(sealer, guest.token)) return nullptr;
  auto element = std::make_unique<TiXmlElement>(kGuestElement);
  element->SetAttribute(kValueAttribute, EncodeRecord(guest).c_str());
  return element;
}

bool SaveFailed(const wchar_t* why) {
  TraceDebug(L"UserStore::Save: %ls; the account file is left as it was\n", why);
  return false;
}

int64_t NowSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

void FillSavedAccount(const UserInfo& current, RememberedAccount* account) {
  SavedAccount& record = account->record;
  record.userId = current.userId;
  record.autoLogin = current.autoLogin;
  record.remember = current.remember;
  record.lastUsed = 1;
  record.kind = current.kind != 0 ? 1 : 0;
  if (current.autoLogin || current.remember) {
    const PendingPassword& pending = ThePendingPassword();
    account->password = pending.enciphered;  // whole: a long password's form exceeds the field
    record.passwordLength = pending.length;
  } else {
    account->password.clear();
    record.passwordLength = 0;
  }
  if (!current.nickname.empty()) SetFieldText(record.name, Utf8ToWide(current.nickname));
  if (!current.hash.empty()) SetFieldText(record.loginHash, AnsiToWide(current.hash));
}

}  // namespace

PendingPassword& ThePendingPassword() {
  static PendingPassword pending;
  return pending;
}

UserStore& UserStore::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) {
    UserStorePlaces places;
    places.userFolder = WithoutTrailingBackslash(GetUserDataPath());
    places.programFolder = GetModulePath(0);
    slot = std::make_unique<UserStore>(std::move(places));
    slot->Load();
  }
  return *slot;
}

void UserStore::DeleteInstance() { InstanceSlot().reset(); }

UserStore::UserStore(UserStorePlaces places, const KeyProtector& keyProtector)
    : places_(std::move(places)), keyProtector_(keyProtector) {}

UserStore::~UserStore() { Save(); }

UserSession& UserStore::Session() {
  if (!session_) session_ = std::make_unique<UserSession>(*this, CConfigXml::GetInstance());
  return *session_;
}

const SecretSealer& UserStore::Sealer() {
  if (!sealer_) sealer_ = SecretSealer::Generate();
  return *sealer_;
}

void UserStore::Load() {
  saved_.clear();
  guests_.clear();
  gameUrls_.clear();
  bool fromProgramFolder = false;
  path_ = UserFilePath();
  if (::GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES) {
    path_ = ProgramFilePath();
    fromProgramFolder = true;
  }
  ::OutputDebugStringW((L"UserStore::Load " + path_ + L"\n").c_str());

  std::string bytes;
  if (!ReadWholeFile(path_, kMaxFileBytes, &bytes)) return;
  TiXmlDocument document;
  document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  const TiXmlElement* root = document.RootElement();
  if (!root) return;

  if (const char* key = root->Attribute(kKeyAttribute)) {
    sealer_ = SecretSealer::FromProtected(key, keyProtector_);  // another user's key opens nothing
  }
  const SecretSealer* sealer = sealer_ ? &*sealer_ : nullptr;

  for (const TiXmlElement* e = root->FirstChildElement(kSavedElement); e; e = e->NextSiblingElement(kSavedElement)) {
    RememberedAccount account;
    SavedAccount& record = account.record;
    if (!DecodeRecord(e->Attribute(kValueAttribute), &record)) continue;
    if (record.kind != 1) record.kind = 0;
    if (fromProgramFolder) {
      // Files beside the program were written with UTF-8 bytes in the name's code units.
      SetFieldText(record.name, Utf8ToWide(WideToAnsi(FieldText(record.name))));
    }
    OpenSecrets(sealer, *e, &account);
    saved_.push_back(account);
  }
  for (const TiXmlElement* e = root->FirstChildElement(kGuestElement); e; e = e->NextSiblingElement(kGuestElement)) {
    GuestAccount guest;
    if (!DecodeRecord(e->Attribute(kValueAttribute), &guest)) continue;
    OpenSecrets(sealer, &guest);
    guests_.push_back(guest);
  }
  for (const TiXmlElement* e = root->FirstChildElement(kGameUrlElement); e;
       e = e->NextSiblingElement(kGameUrlElement)) {
    if (const char* value = e->Attribute(kValueAttribute)) gameUrls_.push_back(AnsiToWide(value));
  }
}

bool UserStore::Save() {
  // Secrets are never written unsealed: without a protected key or a sealed secret the
  // save fails as a whole.
  const SecretSealer& sealer = Sealer();
  const std::string protectedKey = sealer.Protected(keyProtector_);
  if (protectedKey.empty()) return SaveFailed(L"the sealing key cannot be protected for this user");
  TiXmlDocument document;
  auto* root = new TiXmlElement(kRootElement);  // owned by the document once linked
  document.LinkEndChild(root);
  root->SetAttribute(kKeyAttribute, protectedKey.c_str());
  for (const RememberedAccount& account : saved_) {
    std::unique_ptr<TiXmlElement> e = SealedAccountElement(sealer, account);
    if (!e) return SaveFailed(L"an account's secrets cannot be sealed");
    root->LinkEndChild(e.release());
  }
  for (const GuestAccount& guest : guests_) {
    std::unique_ptr<TiXmlElement> e = SealedGuestElement(sealer, guest);
    if (!e) return SaveFailed(L"a guest's secrets cannot be sealed");
    root->LinkEndChild(e.release());
  }
  for (const std::wstring& url : gameUrls_) {
    auto* e = new TiXmlElement(kGameUrlElement);
    e->SetAttribute(kValueAttribute, WideToAnsi(StripSessionToken(url)).c_str());  // a token never reaches the disk
    root->LinkEndChild(e);
  }
  TiXmlPrinter printer;
  document.Accept(&printer);

  FolderProbe& probe = places_.probe ? *places_.probe : SystemFolderProbe();
  const bool userFolderUsable = ::GetFileAttributesW(places_.userFolder.c_str()) != INVALID_FILE_ATTRIBUTES ||
                                CheckFolderUsable(places_.userFolder, probe) == 1;
  const std::wstring path = userFolderUsable ? UserFilePath() : ProgramFilePath();
  if (!ReplaceWholeFile(path, printer.Str())) return SaveFailed(L"the file cannot be written");
  path_ = path;
  return true;
}

bool UserStore::HasAutoLoginAccount() const {
  for (const RememberedAccount& account : saved_) {
    if (account.record.autoLogin && account.record.lastUsed) return true;
  }
  return false;
}

bool UserStore::SaveCurrent(const UserInfo& current) {
  bool matched = false;
  for (RememberedAccount& account : saved_) {
    if (!matched && account.record.userId == current.userId) {
      FillSavedAccount(current, &account);
      matched = true;
    } else {
      account.record.lastUsed = 0;
    }
  }
  if (!matched) {
    RememberedAccount account;
    FillSavedAccount(current, &account);
    saved_.push_back(std::move(account));
  }
  return Save();
}

bool UserStore::DeleteAccount(int64_t userId) {
  for (auto it = saved_.begin(); it != saved_.end(); ++it) {
    if (it->record.userId == userId) {
      saved_.erase(it);
      break;
    }
  }
  return Save();
}

void UserStore::ClearStoredPassword() {
  for (RememberedAccount& account : saved_) {
    if (account.record.lastUsed) {
      account.password.clear();
      account.record.passwordLength = 0;
    }
  }
}

bool UserStore::AddGuest(const UserInfo& guest, int timeout) {
  GuestAccount* record = nullptr;
  for (GuestAccount& existing : guests_) {
    if (existing.userId == guest.userId) {
      record = &existing;  // keeps its first save time: the 30 days count from there
      break;
    }
  }
  if (!record) {
    GuestAccount fresh{};
    fresh.saveTime = NowSeconds();
    guests_.push_back(fresh);
    record = &guests_.back();
  }
  record->marker = kGuestAccountMarker;
  record->userId = guest.userId;
  record->timeout = timeout;
  SetFieldText(record->nickname, Utf8ToWide(guest.nickname));
  SetFieldText(record->hash, AnsiToWide(guest.hash));
  SetFieldText(record->token, AnsiToWide(guest.token));
  return Save();
}

bool UserStore::RemoveGuest(int64_t userId) {
  std::erase_if(guests_, [&](const GuestAccount& g) { return g.userId == userId; });
  return Save();
}

}  // namespace ludorax
