#include "shared/MachineId.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "shared/Holders.h"
#include "shared/Md5.h"

namespace ludorax {
namespace {

constexpr wchar_t kNetworkCardsKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";
constexpr DWORD kIoctlNdisQueryGlobalStats = 0x00170002;
constexpr DWORD kOid8023PermanentAddress = 0x01010101;
constexpr DWORD kSmartGetVersion = 0x00074080;
constexpr DWORD kSmartRcvDriveData = 0x0007C088;
constexpr BYTE kIdentifyDevice = 0xEC;
constexpr BYTE kIdentifyPacketDevice = 0xA1;
constexpr int kDrivesTried = 4;
constexpr size_t kSerialOffset = 20;
constexpr size_t kSerialLength = 20;
constexpr size_t kNameChars = 260;

#pragma pack(push, 1)
struct SmartVersion {  // answer of the SMART version query
  BYTE version;
  BYTE revision;
  BYTE reserved;
  BYTE ideDeviceMap;
  DWORD capabilities;
  DWORD reserved2[4];
};
struct IdeRegisters {
  BYTE features;
  BYTE sectorCount;
  BYTE sectorNumber;
  BYTE cylinderLow;
  BYTE cylinderHigh;
  BYTE driveHead;
  BYTE command;
  BYTE reserved;
};
struct SmartCommand {  // the command record, without its trailing data byte
  DWORD bufferSize;
  IdeRegisters registers;
  BYTE driveNumber;
  BYTE reserved[3];
  DWORD reserved2[4];
};
struct SmartIdentifyAnswer {
  DWORD bufferSize;
  BYTE driverError;
  BYTE ideError;
  BYTE reserved[2];
  DWORD reserved2[2];
  unsigned char identify[kIdentifyBlockSize];
};
#pragma pack(pop)
static_assert(sizeof(SmartVersion) == 24);
static_assert(sizeof(SmartCommand) == 32);
static_assert(sizeof(SmartIdentifyAnswer) == 528);

std::vector<std::wstring> NetworkCardServices() {
  std::vector<std::wstring> services;
  UniqueRegKey cards;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kNetworkCardsKey, 0, KEY_READ, cards.Put()) != ERROR_SUCCESS) {
    return services;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t name[kNameChars];
    DWORD chars = kNameChars;
    LSTATUS status = ::RegEnumKeyExW(cards.Get(), index, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS || chars == 0) continue;
    UniqueRegKey card;
    if (::RegOpenKeyExW(cards.Get(), name, 0, KEY_READ, card.Put()) != ERROR_SUCCESS) continue;
    wchar_t service[kNameChars] = {};
    DWORD type = 0, bytes = sizeof(service) - sizeof(wchar_t);  // room kept for the terminator
    if (::RegQueryValueExW(card.Get(), L"ServiceName", nullptr, &type, reinterpret_cast<BYTE*>(service), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_SZ || service[0] == L'\0') {
      continue;
    }
    services.emplace_back(service);
  }
  return services;
}

bool QueryPermanentAddress(const std::wstring& serviceName, MacAddress* address) {
  UniqueFile device(::CreateFileW((L"\\\\.\\" + serviceName).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
  if (!device) return false;
  DWORD oid = kOid8023PermanentAddress;
  DWORD returned = 0;
  // A call that succeeds with fewer than six bytes gave no address: counting it would make
  // the id depend on whatever was in the buffer.
  return ::DeviceIoControl(device.Get(), kIoctlNdisQueryGlobalStats, &oid, sizeof(oid), address->data(),
                           DWORD(address->size()), &returned, nullptr) &&
         returned == address->size();
}

}  // namespace

std::string FirstCardAddressText(const std::vector<std::wstring>& serviceNames, CardAddressQuery query) {
  for (const std::wstring& service : serviceNames) {
    MacAddress mac{};
    if (!query(service, &mac)) continue;
    char text[13];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
  }
  return {};
}

std::string GetMacAddressText() { return FirstCardAddressText(NetworkCardServices(), &QueryPermanentAddress); }

bool AppendDriveSerial(const unsigned char identify[kIdentifyBlockSize], char buffer[kDriveSerialBufferSize],
                       size_t* filled) {
  if (*filled + kSerialLength > kDriveSerialBufferSize) return false;
  size_t length = kSerialLength;
  while (length > 0 && identify[kSerialOffset + length - 1] == ' ') --length;
  std::memcpy(buffer + *filled, identify + kSerialOffset, length);
  *filled += length;
  return true;
}

bool ReadPhysicalDriveSerials(char buffer[kDriveSerialBufferSize], size_t* filled) {
  for (int drive = 0; drive < kDrivesTried; ++drive) {
    wchar_t path[32];
    std::swprintf(path, 32, L"\\\\.\\PhysicalDrive%d", drive);
    UniqueFile device(::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    if (!device) continue;
    SmartVersion version{};
    DWORD returned = 0;
    if (!::DeviceIoControl(device.Get(), kSmartGetVersion, nullptr, 0, &version, sizeof(version), &returned,
                           nullptr) ||
        version.ideDeviceMap == 0) {
      continue;
    }
    SmartCommand command{};
    command.bufferSize = kIdentifyBlockSize;
    command.registers.sectorCount = 1;
    command.registers.sectorNumber = 1;
    command.registers.driveHead = (drive & 1) ? 0xB0 : 0xA0;
    command.registers.command = ((version.ideDeviceMap >> drive) & 0x10) ? kIdentifyPacketDevice : kIdentifyDevice;
    command.driveNumber = BYTE(drive);
    SmartIdentifyAnswer answer{};
    if (!::DeviceIoControl(device.Get(), kSmartRcvDriveData, &command, sizeof(command), &answer, sizeof(answer),
                           &returned, nullptr)) {
      continue;
    }
    return AppendDriveSerial(answer.identify, buffer, filled);
  }
  return false;
}

std::string RemoveSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

std::string GetDiskSerialText() {
  char buffer[kDriveSerialBufferSize];
  size_t filled = 0;
  if (!ReadPhysicalDriveSerials(buffer, &filled)) return {};
  return RemoveSpaces(std::string(buffer, filled));
}

std::wstring MakeMachineId() {
  std::string text = GetMacAddressText() + GetDiskSerialText();
  char hex[kMd5HexBufferSize] = {};
  if (Md5OfBuffer(text.data(), text.size(), hex) != 0) return {};
  return std::wstring(hex, hex + std::strlen(hex));
}

}  // namespace ludorax
