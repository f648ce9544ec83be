// UserStore: the process-wide account store. It keeps the remembered accounts, the guest
// accounts and the game URLs of user.xml, and owns the user session. Secrets are sealed
// in the file (SealedField.h); in memory the records hold them opened.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/AccountRecords.h"
#include "accounts/SealedField.h"
#include "accounts/UserInfo.h"

namespace ludorax {

class FolderProbe;
class UserSession;

inline constexpr wchar_t kUserStoreFileName[] = L"\\user.xml";

// Where the store keeps its file: the per-user folder, else beside the program.
struct UserStorePlaces {
  std::wstring userFolder;     // without a trailing backslash
  std::wstring programFolder;  // without a trailing backslash
  FolderProbe* probe = nullptr;  // the folder test; the real file system when null
};

class UserStore {
 public:
  // The store; the first call creates it and loads the file.
  static UserStore& Instance();
  // Saves and deletes the instance (the application's shutdown order).
  static void DeleteInstance();

  // The key protector keeps the sealing key for this user (the data protection API).
  explicit UserStore(UserStorePlaces places, const KeyProtector& keyProtector = SystemKeyProtector());
  ~UserStore();  // saves
  UserStore(const UserStore&) = delete;
  UserStore& operator=(const UserStore&) = delete;

  // Reads the account file into the lists; a missing or broken file gives empty lists.
  void Load();
  // Writes the lists; false when the save failed (traced): the old file is kept whole and
  // the lists stay in memory for the next save.
  bool Save();

  bool HasAutoLoginAccount() const;
  // The changes below are made in memory, then saved; each returns the save's result.
  // Inserts or updates the current user as the last-used saved account.
  bool SaveCurrent(const UserInfo& current);
  bool DeleteAccount(int64_t userId);
  // Clears the stored password of the last-used account (in memory until the next save).
  void ClearStoredPassword();
  bool AddGuest(const UserInfo& guest, int timeout);
  bool RemoveGuest(int64_t userId);
  std::vector<GuestAccount> GetGuests() const { return guests_; }

  const std::vector<RememberedAccount>& SavedAccounts() const { return saved_; }
  std::vector<std::wstring>& GameUrls() { return gameUrls_; }

  // The session, made on first use with the program's configuration.
  UserSession& Session();

  // Set by the settings pop-up before it asks for the guest window; not stored.
  bool changeWindowType = false;

  // The file that the last Load read, or that the last Save wrote.
  const std::wstring& FilePath() const { return path_; }

 private:
  std::wstring UserFilePath() const { return places_.userFolder + kUserStoreFileName; }
  std::wstring ProgramFilePath() const { return places_.programFolder + kUserStoreFileName; }
  const SecretSealer& Sealer();

  UserStorePlaces places_;
  const KeyProtector& keyProtector_;
  std::wstring path_;
  std::optional<SecretSealer> sealer_;
  std::vector<RememberedAccount> saved_;
  std::vector<GuestAccount> guests_;
  std::vector<std::wstring> gameUrls_;
  std::unique_ptr<UserSession> session_;
};

}  // namespace ludorax
