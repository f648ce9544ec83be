// The value cache: the stored header byte for byte, compression, raw rows, damaged values,
// keys and tables, and closing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CacheTestSupport.h"
#include "component/BlobHeader.h"
#include "component/ValueCacheConstants.h"
#include "component/VelCfgFile2.h"
#include "component/Zlib.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

std::string Le32(uint32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  return std::string(bytes, 4);
}

std::string Pattern(size_t length, int seed) {
  std::string text(length, '\0');
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>((i * 7 + seed) % 251);
  return text;
}

class ValueCache : public ::testing::Test {
 protected:
  TempFolder folder_;
  CacheOverFile files_{folder_.File(L"cache.db")};
  ICfgFile* store() { return files_.store.Get(); }
  ICfgFile2* cache() { return files_.cache.Get(); }

  std::string Raw(uint32_t table, uint32_t key) {
    VelPtr<IVelBinaryBuffer> out = NewBuffer();
    EXPECT_EQ(store()->GetDW(table, key, out.Get()), S_OK);
    return BytesOf(out.Get());
  }
};

TEST_F(ValueCache, StoresTheHeaderByteForByteAndReadsTheValueBack) {
  const std::string value = "0123456789";
  ASSERT_EQ(cache()->SetDW(3, 1, value.data(), 10, 0, 7), S_OK);
  const std::string expected = std::string("&~$^") + std::string("\x01\x00\x00\x00", 4) + Le32(0) + Le32(10) +
                               Le32(7) + Le32(24) + value;
  EXPECT_EQ(Raw(3, 1), expected);
  EXPECT_EQ(expected.size(), 34u);

  VelPtr<IVelBinaryBuffer> out = NewBuffer();
  uint32_t stamp = 0;
  ASSERT_EQ(cache()->GetDW(3, 1, out.Get(), &stamp), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out->GetData()), 10), value);
  EXPECT_EQ(stamp, 7u);
  EXPECT_EQ(cache()->GetDW(3, 1, out.Get(), nullptr), S_OK);  // the stamp is optional
}

TEST_F(ValueCache, CompressedValuesReserveTheirRoomAndStoreTheStream) {
  const std::string value = Pattern(1000, 1);
  VelPtr<IVelBinaryBuffer> encoded = NewBuffer();
  VelPtr<IVelPlugin> zlibPlugin;
  ASSERT_EQ(CZlib::Create(zlibPlugin.Put()), S_OK);
  auto* zlib = static_cast<IZlib*>(zlibPlugin.Get());
  uint32_t stored = 0;
  ASSERT_EQ(EncodeCachedValue(value.data(), 1000, 1, 5, zlib, encoded.Get(), &stored), S_OK);
  EXPECT_EQ(encoded->GetSize(), 1022u + 24u);  // (1000 + 12) x 1.01 = 1022.12, cut

  ASSERT_EQ(cache()->SetDW(3, 2, value.data(), 1000, 1, 5), S_OK);
  const std::string raw = Raw(3, 2);
  EXPECT_EQ(raw.size(), stored);
  EXPECT_LT(raw.size(), 1000u);
  EXPECT_EQ(raw.substr(8, 8), Le32(1) + Le32(1000));
  VelPtr<IVelBinaryBuffer> out = NewBuffer();
  uint32_t stamp = 0;
  ASSERT_EQ(cache()->GetDW(3, 2, out.Get(), &stamp), S_OK);
  EXPECT_EQ(BytesOf(out.Get()), value);
  EXPECT_EQ(stamp, 5u);
}

TEST_F(ValueCache, RawRowsReadBackUnchangedWithStampZero) {
  const std::string cases[] = {"raw value", "&~$", std::string("&~$^\x02", 5), "xyz" + Pattern(40, 3)};
  uint32_t key = 10;
  for (const std::string& raw : cases) {
    SCOPED_TRACE(key);
    ASSERT_EQ(store()->SetDW(4, key, raw.data(), static_cast<uint32_t>(raw.size())), S_OK);
    VelPtr<IVelBinaryBuffer> out = NewBuffer();
    uint32_t stamp = 99;
    ASSERT_EQ(cache()->GetDW(4, key, out.Get(), &stamp), S_OK);
    EXPECT_EQ(BytesOf(out.Get()), raw);
    EXPECT_EQ(stamp, 0u);
    ++key;
  }
}

TEST_F(ValueCache, DamagedValuesFailAndLeaveTheOutputUntouched) {
  auto header = [](uint16_t version, uint32_t compressed, uint32_t length) {
    const BlobHeader h{kBlobTag, version, 0, compressed, length, 42, kBlobHeaderSize};
    return std::string(reinterpret_cast<const char*>(&h), sizeof h);
  };
  VelPtr<IVelBinaryBuffer> encoded = NewBuffer();
  VelPtr<IVelPlugin> zlibPlugin;
  ASSERT_EQ(CZlib::Create(zlibPlugin.Put()), S_OK);
  const std::string thousand = Pattern(1000, 9);
  uint32_t stored = 0;
  ASSERT_EQ(EncodeCachedValue(thousand.data(), 1000, 1, 42, static_cast<IZlib*>(zlibPlugin.Get()), encoded.Get(),
                              &stored),
            S_OK);
  const std::string stream = BytesOf(encoded.Get()).substr(24, stored - 24);

  struct Case {
    const char* name;
    std::string blob;
  } cases[] = {
      {"bad version", header(2, 0, 4) + "abcd"},
      {"under 24 bytes", header(1, 0, 0).substr(0, 20)},
      {"length mismatch", header(1, 0, 11) + "0123456789"},
      {"claims 4 GiB", header(1, 1, 0xFFFFFFFFu) + stream},
      {"inflates short", header(1, 1, 2000) + stream},
      {"inflates long", header(1, 1, 999) + stream},
      {"not a stream", header(1, 1, 100) + Pattern(50, 2)},
  };
  uint32_t key = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(store()->SetDW(5, key, c.blob.data(), static_cast<uint32_t>(c.blob.size())), S_OK);
    VelPtr<IVelBinaryBuffer> out = NewBuffer();
    uint8_t* before = out->GetBuffer(8);
    std::memcpy(before, "untouch", 8);
    uint32_t stamp = 77;
    EXPECT_TRUE(FAILED(cache()->GetDW(5, key, out.Get(), &stamp)));
    EXPECT_EQ(out->GetData(), before);
    EXPECT_EQ(out->GetSize(), 8u);
    EXPECT_STREQ(reinterpret_cast<char*>(out->GetData()), "untouch");
    EXPECT_EQ(stamp, 77u);
    ++key;
  }
  // A zero-length compressed value reads back as success with the output untouched.
  ASSERT_EQ(cache()->SetDW(5, 1, "", 0, 1, 3), S_OK);
  VelPtr<IVelBinaryBuffer> out = NewBuffer();
  std::memcpy(out->GetBuffer(4), "keep", 4);
  uint32_t stamp = 0;
  EXPECT_EQ(cache()->GetDW(5, 1, out.Get(), &stamp), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out->GetData()), 4), "keep");
  EXPECT_EQ(stamp, 3u);
}

TEST_F(ValueCache, KeysAndTables) {
  VelPtr<IVelBinaryBuffer> out = NewBuffer();
  EXPECT_EQ(cache()->GetDW(6, 1, out.Get(), nullptr), E_FAIL);  // a table never made
  ASSERT_EQ(cache()->SetDW(6, 1, "first", 5, 0, 1), S_OK);
  EXPECT_EQ(cache()->GetDW(6, 2, out.Get(), nullptr), E_FAIL);  // a missing key
  ASSERT_EQ(cache()->SetDW(6, 1, "second", 6, 0, 2), S_OK);      // one row, updated
  ASSERT_EQ(cache()->SetDW(6, 0xFFFFFFFFu, "top", 3, 0, 3), S_OK);
  uint32_t stamp = 0;
  ASSERT_EQ(cache()->GetDW(6, 1, out.Get(), &stamp), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out->GetData()), 6), "second");
  EXPECT_EQ(stamp, 2u);
  ASSERT_EQ(cache()->GetDW(6, 0xFFFFFFFFu, out.Get(), &stamp), S_OK);
  EXPECT_EQ(stamp, 3u);

  // Text keys, the same way; a key the ANSI code page cannot hold is refused rather than
  // stored as "?" over another key.
  ASSERT_EQ(cache()->SetSZ(7, L"http://a/b?c=1", "one", 3, 1, 11), S_OK);
  ASSERT_EQ(cache()->SetSZ(7, L"http://a/b?c=1", "two", 3, 0, 12), S_OK);
  ASSERT_EQ(cache()->SetSZ(7, L"?", "question", 8, 0, 13), S_OK);
  EXPECT_EQ(cache()->SetSZ(7, L"\u0E01", "thai", 4, 0, 14), E_FAIL);
  EXPECT_EQ(cache()->GetSZ(7, L"\u0E01", out.Get(), &stamp), E_FAIL);
  EXPECT_EQ(cache()->SetSZ(7, nullptr, "x", 1, 0, 0), E_FAIL);
  ASSERT_EQ(cache()->GetSZ(7, L"http://a/b?c=1", out.Get(), &stamp), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out->GetData()), 3), "two");
  EXPECT_EQ(stamp, 12u);
  ASSERT_EQ(cache()->GetSZ(7, L"?", out.Get(), &stamp), S_OK);
  EXPECT_EQ(stamp, 13u);
  EXPECT_EQ(cache()->GetSZ(7, L"missing", out.Get(), &stamp), E_FAIL);

  // Dropping forgets the table; the next write makes it again.
  EXPECT_EQ(cache()->DropTable(6), S_OK);
  EXPECT_EQ(cache()->GetDW(6, 1, out.Get(), nullptr), E_FAIL);
  EXPECT_EQ(cache()->DropTable(6), E_FAIL);
  ASSERT_EQ(cache()->SetDW(6, 1, "again", 5, 0, 4), S_OK);
  EXPECT_EQ(cache()->GetDW(6, 1, out.Get(), &stamp), S_OK);
  EXPECT_EQ(stamp, 4u);
}

TEST_F(ValueCache, NullArgumentsFail) {
  VelPtr<IVelBinaryBuffer> out = NewBuffer();
  EXPECT_EQ(cache()->SetDW(1, 1, nullptr, 0, 0, 0), E_FAIL);
  EXPECT_EQ(cache()->GetDW(1, 1, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(cache()->GetSZ(1, nullptr, out.Get(), nullptr), E_FAIL);
  EXPECT_EQ(store()->SetDW(1, 1, nullptr, 0), E_FAIL);
  EXPECT_EQ(store()->GetDW(1, 1, nullptr), E_FAIL);
}

TEST_F(ValueCache, AfterCloseEveryOperationFails) {
  ASSERT_EQ(cache()->SetDW(8, 1, "value", 5, 0, 1), S_OK);
  EXPECT_EQ(cache()->Close(), S_OK);
  EXPECT_EQ(cache()->Close(), E_FAIL);
  VelPtr<IVelBinaryBuffer> out = NewBuffer();
  EXPECT_EQ(cache()->GetDW(8, 1, out.Get(), nullptr), E_FAIL);
  EXPECT_EQ(cache()->SetDW(8, 2, "value", 5, 0, 1), E_FAIL);
  EXPECT_EQ(store()->GetDW(8, 1, out.Get()), E_FAIL);
  EXPECT_EQ(store()->SetSZ(8, L"k", "v", 1), E_FAIL);
  EXPECT_EQ(store()->DropTable(8), E_FAIL);
}

TEST_F(ValueCache, ATransactionKeepsAllOrNothing) {
  struct Case {
    const char* name;
    HRESULT (*work)(void* cache);
    bool kept;
  } cases[] = {
      {"succeeds", [](void* c) { return static_cast<ICfgFile2*>(c)->SetDW(9, 1, "new", 3, 0, 1); }, true},
      {"fails",
       [](void* c) {
         static_cast<ICfgFile2*>(c)->SetDW(9, 1, "new", 3, 0, 1);
         return E_FAIL;
       },
       false},
      {"faults",
       [](void* c) {
         static_cast<ICfgFile2*>(c)->SetDW(9, 1, "new", 3, 0, 1);
         *static_cast<volatile int*>(nullptr) = 1;
         return S_OK;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cache()->DropTable(9);
    EXPECT_EQ(SUCCEEDED(RunCacheTransaction(cache(), c.work, cache())), c.kept);
    VelPtr<IVelBinaryBuffer> out = NewBuffer();
    EXPECT_EQ(cache()->GetDW(9, 1, out.Get(), nullptr), c.kept ? S_OK : E_FAIL);
    // The table made inside a transaction that was rolled back is made again.
    EXPECT_EQ(cache()->SetDW(9, 2, "after", 5, 0, 2), S_OK);
  }
}

}  // namespace
