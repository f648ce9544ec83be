// The update check's reply as a table: which offers make a package (and where it goes) and
// which open the update and plug-in window.
#include <gtest/gtest.h>

#include <string>

#include "shared/TextHelpers.h"
#include "shell/UpdateOffer.h"

namespace ludorax {
namespace {

TEST(UpdateOffer, OnlyAnMd5HashNamesThePackage) {
  const std::wstring folder = L"C:\\data";
  const std::string hash = "0123456789abcdefABCDEF0123456789";
  auto reply = [](const std::string& type, const std::string& fileHash, const std::string& url = "http://x/p.exe") {
    return R"({"code":1,"data":{"download":")" + url + R"(","file_hash":")" + fileHash + R"(","upgrade_type":")" +
           type + R"("}})";
  };
  struct Row {
    const char* name;
    std::string reply;
    UpdateOfferKind kind;
  } rows[] = {
      {"package", reply("1", hash), UpdateOfferKind::kPackage},
      {"empty hash", reply("1", ""), UpdateOfferKind::kNone},
      {"short hash", reply("1", hash.substr(1)), UpdateOfferKind::kNone},
      {"long hash", reply("1", hash + "0"), UpdateOfferKind::kNone},
      {"not hex", reply("1", "0123456789abcdefABCDEF012345678g"), UpdateOfferKind::kNone},
      {"a path", reply("1", "..\\..\\..\\Windows\\notepad"), UpdateOfferKind::kNone},
      {"no url", reply("1", hash, ""), UpdateOfferKind::kNone},
      {"plug-in window", reply("2", ""), UpdateOfferKind::kPluginWindow},
      {"other type", reply("3", hash), UpdateOfferKind::kNone},
      {"refused", R"({"code":0,"data":{"upgrade_type":"1"}})", UpdateOfferKind::kNone},
      {"no JSON", "<html>", UpdateOfferKind::kNone},
  };
  for (const Row& row : rows) {
    UpdatePackage package;
    EXPECT_EQ(row.kind, ReadUpdateOffer(row.reply, folder, &package)) << row.name;
  }
  UpdatePackage package;
  ASSERT_EQ(UpdateOfferKind::kPackage, ReadUpdateOffer(reply("1", hash), folder, &package));
  EXPECT_EQ(L"http://x/p.exe", package.url);
  EXPECT_EQ(Utf8ToWide(hash), package.hash);
  EXPECT_EQ(L"C:\\data\\" + Utf8ToWide(hash) + L".exe", package.path);
}

}  // namespace
}  // namespace ludorax
