#include "accounts/UserStore.h"

#include <windows.h>

#include <tinyxml.h>

#include <cstring>
#include <ctime>

#include "accounts/PendingPassword.h"
#include "accounts/SessionToken.h"
#include "accounts/UserSession.h"
#include "shared/ConfigXml.h"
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
void OpenSecrets(const SecretSealer* sealer, SavedAccount* account) {
  SetFieldText(account->password, ReadSecretField(sealer, account->password));
  SetFieldText(account->loginHash, ReadSecretField(sealer, account->loginHash));
}
void OpenSecrets(const SecretSealer* sealer, GuestAccount* guest) {
  SetFieldText(guest->hash, ReadSecretField(sealer, guest->hash));
  SetFieldText(guest->token, ReadSecretField(sealer, guest->token));
}
SavedAccount Sealed(const SecretSealer& sealer, SavedAccount account) {
  const std::wstring password = FieldText(account.password);
  const std::wstring hash = FieldText(account.loginHash);
  WriteSecretField(sealer, account.password, password);
  WriteSecretField(sealer, account.loginHash, hash);
  return account;
}
GuestAccount Sealed(const SecretSealer& sealer, GuestAccount guest) {
  const std::wstring hash = FieldText(guest.hash);
  const std::wstring token = FieldText(guest.token);
  WriteSecretField(sealer, guest.hash, hash);
  WriteSecretField(sealer, guest.token, token);
  return guest;
}

int64_t NowSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

void FillSavedAccount(const UserInfo& current, SavedAccount* account) {
  account->userId = current.userId;
  account->autoLogin = current.autoLogin;
  account->remember = current.remember;
  account->lastUsed = 1;
  account->kind = current.kind != 0 ? 1 : 0;
  if (current.autoLogin || current.remember) {
    const PendingPassword& pending = ThePendingPassword();
    SetFieldText(account->password, pending.enciphered);
    account->passwordLength = pending.length;
  } else {
    SetFieldText(account->password, L"");
    account->passwordLength = 0;
  }
  if (!current.nickname.empty()) SetFieldText(account->name, Utf8ToWide(current.nickname));
  if (!current.hash.empty()) SetFieldText(account->loginHash, AnsiToWide(current.hash));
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

UserStore::UserStore(UserStorePlaces places) : places_(std::move(places)) {}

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
    sealer_ = SecretSealer::FromProtected(key);  // another user's key opens nothing
  }
  const SecretSealer* sealer = sealer_ ? &*sealer_ : nullptr;

  for (const TiXmlElement* e = root->FirstChildElement(kSavedElement); e; e = e->NextSiblingElement(kSavedElement)) {
    SavedAccount account;
    if (!DecodeRecord(e->Attribute(kValueAttribute), &account)) continue;
    if (account.kind != 1) account.kind = 0;
    if (fromProgramFolder) {
      // Files beside the program were written with UTF-8 bytes in the name's code units.
      SetFieldText(account.name, Utf8ToWide(WideToAnsi(FieldText(account.name))));
    }
    OpenSecrets(sealer, &account);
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
  TiXmlDocument document;
  auto* root = new TiXmlElement(kRootElement);  // owned by the document once linked
  document.LinkEndChild(root);
  const SecretSealer& sealer = Sealer();
  const std::string protectedKey = sealer.Protected();
  if (protectedKey.empty()) return false;  // never write the secrets unsealed
  root->SetAttribute(kKeyAttribute, protectedKey.c_str());
  for (const SavedAccount& account : saved_) {
    auto* e = new TiXmlElement(kSavedElement);
    e->SetAttribute(kValueAttribute, EncodeRecord(Sealed(sealer, account)).c_str());
    root->LinkEndChild(e);
  }
  for (const GuestAccount& guest : guests_) {
    auto* e = new TiXmlElement(kGuestElement);
    e->SetAttribute(kValueAttribute, EncodeRecord(Sealed(sealer, guest)).c_str());
    root->LinkEndChild(e);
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
  if (!ReplaceWholeFile(path, printer.Str())) return false;
  path_ = path;
  return true;
}

bool UserStore::HasAutoLoginAccount() const {
  for (const SavedAccount& account : saved_) {
    if (account.autoLogin && account.lastUsed) return true;
  }
  return false;
}

void UserStore::SaveCurrent(const UserInfo& current) {
  bool matched = false;
  for (SavedAccount& account : saved_) {
    if (!matched && account.userId == current.userId) {
      FillSavedAccount(current, &account);
      matched = true;
    } else {
      account.lastUsed = 0;
    }
  }
  if (!matched) {
    SavedAccount account{};
    FillSavedAccount(current, &account);
    saved_.push_back(account);
  }
  Save();
}

void UserStore::DeleteAccount(int64_t userId) {
  for (auto it = saved_.begin(); it != saved_.end(); ++it) {
    if (it->userId == userId) {
      saved_.erase(it);
      break;
    }
  }
  Save();
}

void UserStore::ClearStoredPassword() {
  for (SavedAccount& account : saved_) {
    if (account.lastUsed) {
      SetFieldText(account.password, L"");
      account.passwordLength = 0;
    }
  }
}

void UserStore::AddGuest(const UserInfo& guest, int timeout) {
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
  Save();
}

void UserStore::RemoveGuest(int64_t userId) {
  std::erase_if(guests_, [&](const GuestAccount& g) { return g.userId == userId; });
  Save();
}

}  // namespace ludorax
