// The machine identity: the permanent address of the first network card that answers and
// the serial of the first physical drive that answers, digested together. It is the default
// of the pcid setting, so it must come out the same on every call, and the same for an
// elevated start as for a normal one: the drive is asked through the query that needs no
// access rights.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludorax {

inline constexpr size_t kDriveSerialBufferSize = 1024;

// 12 upper-case hex characters of the first answering card, or empty.
std::string GetMacAddressText();
// Serial of the first answering drive without spaces, or empty.
std::string GetDiskSerialText();
// Appends the first answering drive's serial (trailing spaces trimmed) at `filled`.
bool ReadPhysicalDriveSerials(char buffer[kDriveSerialBufferSize], size_t* filled);
// Lower-case hex MD5 of the address text followed by the serial text.
std::wstring MakeMachineId();

// The steps above that do not touch devices, apart for tests.
using MacAddress = std::array<unsigned char, 6>;
using CardAddressQuery = bool (*)(const std::wstring& serviceName, MacAddress* address);
// Asks each card in order and formats the first answer; empty when none answers.
std::string FirstCardAddressText(const std::vector<std::wstring>& serviceNames, CardAddressQuery query);
// Opens physical drive `drive` with `access` and asks for its storage description (the
// storage property query); false when the drive does not open or answer.
using DriveDescriptorQuery = bool (*)(int drive, unsigned long access, std::vector<unsigned char>* descriptor);
// ReadPhysicalDriveSerials over a query of the caller's.
bool ReadDriveSerials(DriveDescriptorQuery query, char buffer[kDriveSerialBufferSize], size_t* filled);
// The serial a storage description names; nothing when it names none inside its bytes.
std::optional<std::string> DescriptorSerial(const std::vector<unsigned char>& descriptor);
// Appends the serial, trailing spaces trimmed; false when it would not fit the buffer.
bool AppendDriveSerial(std::string_view serial, char buffer[kDriveSerialBufferSize], size_t* filled);
std::string RemoveSpaces(std::string text);

}  // namespace ludorax
