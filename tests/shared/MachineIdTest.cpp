// Machine identity: stable across calls, and the card and drive rules on fixed inputs.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "shared/MachineId.h"

using namespace ludorax;

TEST(MachineId, SameOnEveryCall) {
  std::wstring first = MakeMachineId();
  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of(L"0123456789abcdef"), std::wstring::npos);
  EXPECT_EQ(MakeMachineId(), first);
  EXPECT_EQ(GetMacAddressText(), GetMacAddressText());
}

namespace {

// Cards named "refuses" fail their query; every other card answers with its first letter.
bool FakeQuery(const std::wstring& service, MacAddress* mac) {
  if (service == L"refuses") return false;
  *mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, static_cast<unsigned char>(service[0])};
  return true;
}

}  // namespace

TEST(MachineId, FirstAnsweringCardInOrder) {
  struct Case {
    std::vector<std::wstring> cards;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{L"refuses"}, ""},
      {{L"refuses", L"A", L"B"}, "001A2B3C4D41"},
      {{L"B", L"A"}, "001A2B3C4D42"},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstCardAddressText(c.cards, &FakeQuery), c.text);
}

namespace {

// A storage description as a drive gives it: the serial's offset at its place, the
// serial (when given) behind the fixed part.
std::vector<unsigned char> Description(const char* serial) {
  const size_t fixedPart = sizeof(STORAGE_DEVICE_DESCRIPTOR);
  const size_t serialBytes = serial ? std::strlen(serial) + 1 : 0;
  std::vector<unsigned char> bytes(fixedPart + serialBytes, 0);
  if (serial) {
    const DWORD offset = static_cast<DWORD>(fixedPart);
    std::memcpy(bytes.data() + offsetof(STORAGE_DEVICE_DESCRIPTOR, SerialNumberOffset), &offset, sizeof(offset));
    std::memcpy(bytes.data() + fixedPart, serial, serialBytes);
  }
  return bytes;
}

// Drive 0 names no serial (as Wine's does); drive 1 does. A standard user may open a
// physical drive only without access rights; an administrator may open it any way.
bool StandardUserDrives(int drive, unsigned long access, std::vector<unsigned char>* descriptor) {
  if (access != 0 || drive > 1) return false;
  *descriptor = Description(drive == 0 ? nullptr : "  WD-123 456    ");
  return true;
}
bool AdministratorDrives(int drive, unsigned long, std::vector<unsigned char>* descriptor) {
  return StandardUserDrives(drive, 0, descriptor);
}

}  // namespace

TEST(MachineId, ElevatedAndNormalStartsReadTheSameDriveSerial) {
  for (DriveDescriptorQuery query : {&StandardUserDrives, &AdministratorDrives}) {
    char buffer[kDriveSerialBufferSize];
    size_t filled = 0;
    ASSERT_TRUE(ReadDriveSerials(query, buffer, &filled));
    EXPECT_EQ(std::string(buffer, filled), "  WD-123 456");
    EXPECT_EQ(RemoveSpaces(std::string(buffer, filled)), "WD-123456");
  }
}

TEST(MachineId, DriveSerialFromTheStorageDescription) {
  struct Case {
    const char* name;
    std::vector<unsigned char> descriptor;
    std::optional<std::string> serial;
  };
  std::vector<unsigned char> unended = Description("ABC");
  unended.pop_back();
  std::vector<unsigned char> pastTheEnd = Description(nullptr);
  const DWORD beyond = 4096;
  std::memcpy(pastTheEnd.data() + offsetof(STORAGE_DEVICE_DESCRIPTOR, SerialNumberOffset), &beyond, sizeof(beyond));
  const Case cases[] = {
      {"serial", Description("S3Z9NB0K"), "S3Z9NB0K"},
      {"spaces only", Description("    "), "    "},
      {"no serial named", Description(nullptr), std::nullopt},
      {"offset past the answer", pastTheEnd, std::nullopt},
      {"not ended inside the answer", unended, std::nullopt},
      {"shorter than the fixed part", {1, 2, 3}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DescriptorSerial(c.descriptor), c.serial) << c.name;

  // Appending trims trailing spaces and never runs past the buffer.
  char buffer[kDriveSerialBufferSize];
  size_t filled = 0;
  EXPECT_TRUE(AppendDriveSerial("    ", buffer, &filled));
  EXPECT_EQ(filled, 0u);
  filled = kDriveSerialBufferSize - 3;
  EXPECT_FALSE(AppendDriveSerial("ABCD", buffer, &filled));
  EXPECT_EQ(filled, kDriveSerialBufferSize - 3);
  EXPECT_TRUE(AppendDriveSerial("ABC ", buffer, &filled));
  EXPECT_EQ(filled, kDriveSerialBufferSize);
}
