// Machine identity: stable across calls, and the card and drive rules on fixed inputs.
#include <gtest/gtest.h>

#include <cstring>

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

TEST(MachineId, DriveSerialField) {
  struct Case {
    const char* field;  // the 20-byte serial field of the identify block
    const char* appended;
    const char* text;  // after the spaces are removed
  } cases[] = {
      {"                    ", "", ""},
      {"  WD-123 456        ", "  WD-123 456", "WD-123456"},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
  };
  for (const Case& c : cases) {
    unsigned char identify[kIdentifyBlockSize] = {};
    std::memcpy(identify + 20, c.field, 20);
    char buffer[kDriveSerialBufferSize];
    size_t filled = 0;
    EXPECT_TRUE(AppendDriveSerial(identify, buffer, &filled)) << c.field;
    EXPECT_EQ(std::string(buffer, filled), c.appended);
    EXPECT_EQ(RemoveSpaces(std::string(buffer, filled)), c.text);
  }
  // A buffer without room for another field takes nothing.
  unsigned char identify[kIdentifyBlockSize] = {};
  char buffer[kDriveSerialBufferSize];
  size_t filled = kDriveSerialBufferSize - 19;
  EXPECT_FALSE(AppendDriveSerial(identify, buffer, &filled));
  EXPECT_EQ(filled, kDriveSerialBufferSize - 19);
}
