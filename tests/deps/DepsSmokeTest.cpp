// Proves that each third-party library, as our setup builds it, works under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <duktape.h>
#include <json/json.h>
#include <jpeglib.h>
#include <libxml/HTMLparser.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <openssl/des.h>
#include <png.h>
#include <sqlite3.h>
#include <tinyxml.h>
#include <zlib.h>

namespace {

std::string TempFile(const char* name) {
  char dir[MAX_PATH];
  ::GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name;
}

int CountRows(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  int n = -1;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &st, nullptr) != SQLITE_OK) return -2;
  if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return n;
}

}  // namespace

TEST(DepsSmoke, SqliteBlobRoundTripWithSharedCache) {
  const std::string path = TempFile("ludorax_sqlite_smoke.db");
  std::remove(path.c_str());
  ASSERT_EQ(sqlite3_enable_shared_cache(1), SQLITE_OK);
  sqlite3* a = nullptr;
  sqlite3* b = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_SHAREDCACHE;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &a, flags, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(a, "CREATE TABLE t(id INTEGER PRIMARY KEY, b BLOB)", nullptr, nullptr, nullptr), SQLITE_OK);
  unsigned char blob[300];
  for (int i = 0; i < 300; ++i) blob[i] = static_cast<unsigned char>(i * 7);
  blob[5] = 0;
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(a, "INSERT INTO t(b) VALUES(?)", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_bind_blob(st, 1, blob, sizeof blob, SQLITE_STATIC), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  ASSERT_EQ(sqlite3_prepare_v2(a, "SELECT b FROM t WHERE id=1", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  ASSERT_EQ(sqlite3_column_bytes(st, 0), 300);
  EXPECT_EQ(std::memcmp(sqlite3_column_blob(st, 0), blob, 300), 0);
  sqlite3_finalize(st);
  // A second connection sees the first one's open transaction only through one shared cache.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &b, SQLITE_OPEN_READWRITE | SQLITE_OPEN_SHAREDCACHE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(b, "PRAGMA read_uncommitted=1", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(a, "BEGIN; INSERT INTO t(b) VALUES(x'00ff')", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(CountRows(b), 2);
  ASSERT_EQ(sqlite3_exec(a, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(b);
  sqlite3_close(a);
  std::remove(path.c_str());
}

TEST(DepsSmoke, ZlibCompressRoundTrip) {
  std::vector<unsigned char> data(4096);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i % 37);
  uLongf packedLen = compressBound(data.size());
  std::vector<unsigned char> packed(packedLen);
  ASSERT_EQ(compress2(packed.data(), &packedLen, data.data(), data.size(), Z_DEFAULT_COMPRESSION), Z_OK);
  EXPECT_LT(packedLen, data.size());
  uLongf backLen = data.size();
  std::vector<unsigned char> back(backLen);
  ASSERT_EQ(uncompress(back.data(), &backLen, packed.data(), packedLen), Z_OK);
  EXPECT_EQ(back, data);
  EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>("123456789"), 9), 0xcbf43926u);
}

TEST(DepsSmoke, MinizipPackAndUnpack) {
  const std::string path = TempFile("ludorax_minizip_smoke.zip");
  const char text[] = "hello from minizip\n";
  zipFile z = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(z, nullptr);
  zip_fileinfo info{};
  ASSERT_EQ(zipOpenNewFileInZip(z, "dir/a.txt", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION), ZIP_OK);
  ASSERT_EQ(zipWriteInFileInZip(z, text, sizeof text - 1), ZIP_OK);
  zipCloseFileInZip(z);
  ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
  unzFile u = unzOpen(path.c_str());
  ASSERT_NE(u, nullptr);
  ASSERT_EQ(unzLocateFile(u, "dir/a.txt", 0), UNZ_OK);
  ASSERT_EQ(unzOpenCurrentFile(u), UNZ_OK);
  char buf[64] = {};
  const int n = unzReadCurrentFile(u, buf, sizeof buf - 1);
  unzCloseCurrentFile(u);
  unzClose(u);
  std::remove(path.c_str());
  EXPECT_EQ(n, static_cast<int>(sizeof text - 1));
  EXPECT_STREQ(buf, text);
}

TEST(DepsSmoke, TinyXmlReadAndWrite) {
  TiXmlDocument doc;
  doc.Parse("<?xml version=\"1.0\" encoding=\"gb2312\"?><SETUPCONFIG><item name=\"a\" value=\"1 &amp; 2\"/></SETUPCONFIG>");
  ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
  TiXmlElement* item = doc.RootElement()->FirstChildElement("item");
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->Attribute("value"), "1 & 2");
  item->SetAttribute("value", "<x>");
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  doc.Accept(&printer);
  EXPECT_NE(std::string(printer.CStr()).find("value=\"&lt;x&gt;\""), std::string::npos);
}

TEST(DepsSmoke, JsoncppReaderAndFastWriter) {
  Json::Reader reader;
  Json::Value root;
  ASSERT_TRUE(reader.parse("{\"code\":1,\"msg\":\"\\u4e2d\",\"data\":{\"uid\":\"42\"}}", root));
  EXPECT_EQ(root["code"].asInt(), 1);
  EXPECT_EQ(root["msg"].asString(), "\xE4\xB8\xAD");
  EXPECT_EQ(root["data"]["uid"].asString(), "42");
  Json::FastWriter writer;
  Json::Value out;
  out["a"] = 1;
  EXPECT_EQ(writer.write(out), "{\"a\":1}\n");
}

TEST(DepsSmoke, DesEcbKnownVector) {
  const unsigned char keyBytes[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
  const unsigned char plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  const unsigned char expected[8] = {0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05};
  DES_cblock key;
  std::memcpy(key, keyBytes, 8);
  DES_key_schedule schedule;
  DES_set_key_unchecked(&key, &schedule);
  DES_cblock in, out, back;
  std::memcpy(in, plain, 8);
  DES_ecb_encrypt(&in, &out, &schedule, DES_ENCRYPT);
  EXPECT_EQ(std::memcmp(out, expected, 8), 0);
  DES_ecb_encrypt(&out, &back, &schedule, DES_DECRYPT);
  EXPECT_EQ(std::memcmp(back, plain, 8), 0);
}

TEST(DepsSmoke, PngDecodedFromMemory) {
  unsigned char pixels[3 * 2 * 4];
  for (size_t i = 0; i < sizeof pixels; ++i) pixels[i] = static_cast<unsigned char>(i * 11);
  png_image w{};
  w.version = PNG_IMAGE_VERSION;
  w.width = 3;
  w.height = 2;
  w.format = PNG_FORMAT_RGBA;
  png_alloc_size_t len = 0;
  ASSERT_TRUE(png_image_write_to_memory(&w, nullptr, &len, 0, pixels, 0, nullptr));
  std::vector<unsigned char> mem(len);
  ASSERT_TRUE(png_image_write_to_memory(&w, mem.data(), &len, 0, pixels, 0, nullptr));
  png_image r{};
  r.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&r, mem.data(), len));
  r.format = PNG_FORMAT_RGBA;
  unsigned char back[sizeof pixels];
  ASSERT_TRUE(png_image_finish_read(&r, nullptr, back, 0, nullptr));
  EXPECT_EQ(std::memcmp(back, pixels, sizeof pixels), 0);
  EXPECT_STREQ(png_get_libpng_ver(nullptr), PNG_LIBPNG_VER_STRING);
}

TEST(DepsSmoke, JpegVersion8DecodedFromMemory) {
  static_assert(JPEG_LIB_VERSION == 80, "the code uses the libjpeg version-8 interface");
  enum { W = 32, H = 16 };
  unsigned char image[W * H];
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) image[y * W + x] = static_cast<unsigned char>(x * 8);
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long len = 0;
  jpeg_mem_dest(&c, &buf, &len);
  c.image_width = W;
  c.image_height = H;
  c.input_components = 1;
  c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < H) {
    JSAMPROW row = &image[c.next_scanline * W];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);

  jpeg_decompress_struct d{};
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, buf, len);
  ASSERT_EQ(jpeg_read_header(&d, TRUE), JPEG_HEADER_OK);
  jpeg_start_decompress(&d);
  unsigned char out[W * H];
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = &out[d.output_scanline * W];
    jpeg_read_scanlines(&d, &row, 1);
  }
  EXPECT_EQ(d.output_width, static_cast<JDIMENSION>(W));
  int maxDiff = 0;
  for (int i = 0; i < W * H; ++i) maxDiff = std::max(maxDiff, std::abs(out[i] - image[i]));
  EXPECT_LE(maxDiff, 8);
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::free(buf);
}

TEST(DepsSmoke, Libxml2ParsesLooseHtml) {
  const char html[] = "<html><body><div id=a>one<p>two</div></body></html>";
  htmlDocPtr doc = htmlReadMemory(html, sizeof html - 1, nullptr, "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  ASSERT_NE(doc, nullptr);
  xmlNodePtr root = xmlDocGetRootElement(doc);
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "html");
  xmlFreeDoc(doc);
}

TEST(DepsSmoke, DuktapeEvaluatesScript) {
  duk_context* ctx = duk_create_heap_default();
  ASSERT_NE(ctx, nullptr);
  ASSERT_EQ(duk_peval_string(ctx, "JSON.stringify({a: [1, 2].map(function (x) { return x * 2; })})"), 0);
  EXPECT_STREQ(duk_get_string(ctx, -1), "{\"a\":[2,4]}");
  duk_destroy_heap(ctx);
}
