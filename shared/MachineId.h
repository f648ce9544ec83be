// The machine identity: the permanent address of the first network card that answers and
// the serial of the first physical drive that answers, digested together. It is the default
// of the pcid setting, so it must come out the same on every call.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace ludorax {

inline constexpr size_t kDriveSerialBufferSize = 1024;
inline constexpr size_t kIdentifyBlockSize = 512;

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
// Appends the identify block's serial field; false when it would not fit the buffer.
bool AppendDriveSerial(const unsigned char identify[kIdentifyBlockSize], char buffer[kDriveSerialBufferSize],
                       size_t* filled);
std::string RemoveSpaces(std::string text);

}  // namespace ludorax
