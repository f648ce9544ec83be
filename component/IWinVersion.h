// The Windows version component (class kClassWinVersion).
#pragma once

#include "component/IVelString.h"

namespace ludorax {

// GetOsName flags.
enum OsNameFlag : uint32_t {
  kOsNameMicrosoftPrefix = 0x1,  // "Microsoft " first
  kOsNameServicePack = 0x2,      // the service-pack text
  kOsNameBitness = 0x4,          // ", 64-bit" or ", 32-bit" on Vista, 7 and XP
  kOsNameBuild = 0x8,            // " (Build n)"
  kOsNameShortForm = 0x10,       // the short name and its code instead of the display text
};

// GetOsName codes of the short form. The display form answers 1 with a text, 0 without.
enum OsNameCode : int {
  kOsCodeUnknown = 0,
  kOsCodeWin32s = 1,
  kOsCodeWin9x = 4,
  kOsCodeWinMe = 6,
  kOsCodeWinNt = 7,
  kOsCodeWin2000 = 8,
  kOsCodeWinXp = 9,
  kOsCodeWin2003 = 10,
  kOsCodeVista = 11,
  kOsCodeWin7 = 12,
};

struct IWinVersion : IVelPlugin {
  // The three tests read the version captured when the component was made.
  virtual BOOL STDMETHODCALLTYPE IsWin2000() noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE IsWinXP() noexcept = 0;
  virtual BOOL STDMETHODCALLTYPE IsVistaOrLater() noexcept = 0;
  // The running system's name by OsNameFlag: the short form's code and name, or 1 and the
  // display text. *name is set to NULL first and stays NULL when no text is made (a failed
  // version query answers 1, the display form of a system it cannot name 0).
  virtual int STDMETHODCALLTYPE GetOsName(uint32_t flags, IVelString** name) noexcept = 0;

 protected:
  ~IWinVersion() = default;
};

}  // namespace ludorax
