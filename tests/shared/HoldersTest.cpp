// The handle holders close exactly once and hand ownership over on move.
#include <gtest/gtest.h>

#include "shared/Holders.h"

using namespace ludorax;

TEST(Holders, KernelHandleClosedOnceAndMovable) {
  HANDLE raw = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(raw, nullptr);
  {
    UniqueHandle a(raw);
    UniqueHandle b(std::move(a));
    EXPECT_FALSE(a.Valid());
    EXPECT_EQ(b.Get(), raw);
    DWORD flags = 0;
    EXPECT_TRUE(::GetHandleInformation(raw, &flags));
  }
  DWORD flags = 0;
  EXPECT_FALSE(::GetHandleInformation(raw, &flags));  // closed by the holder
}

TEST(Holders, FileHolderTreatsInvalidValueAsNone) {
  UniqueFile f(::CreateFileW(L"Z:\\no\\such\\folder\\file.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(f.Valid());
  f.Reset();  // closing "none" must be harmless
}

TEST(Holders, ReleaseGivesUpOwnership) {
  UniqueHandle h(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  HANDLE raw = h.Release();
  EXPECT_FALSE(h.Valid());
  DWORD flags = 0;
  EXPECT_TRUE(::GetHandleInformation(raw, &flags));
  ::CloseHandle(raw);
}
