#include "shared/MachineId.h"

#include <windows.h>

#include <winioctl.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>

#include "shared/Holders.h"
#include "shared/Md5.h"

namespace ludorax {
namespace {

constexpr wchar_t kNetworkCardsKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";
constexpr DWORD kIoctlNdisQueryGlobalStats = 0x00170002;
constexpr DWORD kOid8023PermanentAddress = 0x01010101;
constexpr int kDrivesTried = 4;
constexpr size_t kNameChars = 260;
// The storage property query needs no access rights; opening a physical drive for reading
// or writing needs an administrator, so asking that way would give an elevated start
// another id than a normal one.
constexpr unsigned long kDriveQueryAccess = 0;
constexpr DWORD kDescriptorFirstBytes = 1024;
constexpr DWORD kDescriptorMaxBytes = 64 * 1024;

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

// One storage property query into the descriptor's bytes, cut to what was returned.
bool AskStorageDescription(HANDLE device, std::vector<unsigned char>* descriptor) {
  STORAGE_PROPERTY_QUERY query{};
  query.PropertyId = StorageDeviceProperty;
  query.QueryType = PropertyStandardQuery;
  DWORD returned = 0;
  if (!::DeviceIoControl(device, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof(query), descriptor->data(),
                         static_cast<DWORD>(descriptor->size()), &returned, nullptr)) {
    return false;
  }
  if (returned < descriptor->size()) descriptor->resize(returned);
  return true;
}

bool QueryDriveDescriptor(int drive, unsigned long access, std::vector<unsigned char>* descriptor) {
  wchar_t path[32];
  std::swprintf(path, 32, L"\\\\.\\PhysicalDrive%d", drive);
  UniqueFile device(::CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!device) return false;
  descriptor->assign(kDescriptorFirstBytes, 0);
  if (!AskStorageDescription(device.Get(), descriptor)) return false;
  // A description longer than the first buffer tells its whole size: it is asked again.
  STORAGE_DESCRIPTOR_HEADER header{};
  if (descriptor->size() < sizeof(header)) return true;
  std::memcpy(&header, descriptor->data(), sizeof(header));
  if (header.Size <= descriptor->size() || header.Size > kDescriptorMaxBytes) return true;
  descriptor->assign(header.Size, 0);
  return AskStorageDescription(device.Get(), descriptor);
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

std::optional<std::string> DescriptorSerial(const std::vector<unsigned char>& descriptor) {
  constexpr size_t kOffsetField = offsetof(STORAGE_DEVICE_DESCRIPTOR, SerialNumberOffset);
  if (descriptor.size() < kOffsetField + sizeof(DWORD)) return std::nullopt;
  DWORD offset = 0;
  std::memcpy(&offset, descriptor.data() + kOffsetField, sizeof(offset));
  if (offset == 0 || offset >= descriptor.size()) return std::nullopt;
  const auto* begin = reinterpret_cast<const char*>(descriptor.data()) + offset;
  const auto* end = static_cast<const char*>(std::memchr(begin, '\0', descriptor.size() - offset));
  if (!end) return std::nullopt;  // not ended inside the answer: nothing to trust
  return std::string(begin, end);
}

bool AppendDriveSerial(std::string_view serial, char buffer[kDriveSerialBufferSize], size_t* filled) {
  while (!serial.empty() && serial.back() == ' ') serial.remove_suffix(1);
  if (*filled > kDriveSerialBufferSize || serial.size() > kDriveSerialBufferSize - *filled) return false;
  std::memcpy(buffer + *filled, serial.data(), serial.size());
  *filled += serial.size();
  return true;
}

bool ReadDriveSerials(DriveDescriptorQuery query, char buffer[kDriveSerialBufferSize], size_t* filled) {
  for (int drive = 0; drive < kDrivesTried; ++drive) {
    std::vector<unsigned char> descriptor;
    if (!query(drive, kDriveQueryAccess, &descriptor)) continue;
    const std::optional<std::string> serial = DescriptorSerial(descriptor);
    if (!serial) continue;  // a description without a serial is no answer
    return AppendDriveSerial(*serial, buffer, filled);
  }
  return false;
}

bool ReadPhysicalDriveSerials(char buffer[kDriveSerialBufferSize], size_t* filled) {
  return ReadDriveSerials(&QueryDriveDescriptor, buffer, filled);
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
