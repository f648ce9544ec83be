// Names, statements and sizes of the value cache: the SQLite database in the data folder,
// its numbered tables and the header in front of every value stored through ICfgFile2.
#pragma once

#include <cstdint>

namespace ludorax {

// Pragmas of every connection, and the one run before it closes.
inline constexpr char kCacheSynchronousOff[] = "PRAGMA synchronous = 0";
inline constexpr char kCacheIncrementalAutoVacuum[] = "PRAGMA auto_vacuum = 2";
inline constexpr char kCacheVacuumBeforeClose[] = "PRAGMA incremental_vacuum(0)";
// One transaction around a whole rewrite of a table.
inline constexpr char kCacheBegin[] = "BEGIN";
inline constexpr char kCacheCommit[] = "COMMIT";
inline constexpr char kCacheRollback[] = "ROLLBACK";
// Fails on a file that is not a readable database.
inline constexpr char kCacheProbe[] = "select * from sqlite_master";

// Table names: "tab_" and the table id in decimal.
inline constexpr char kCacheTablePrefix[] = "tab_";
inline constexpr char kCacheTableNameFormat[] = "%s%d";

// Number keys.
inline constexpr char kCacheCreateDwTable[] = "create table %s(keyDW integer UNIQUE, val blob)";
inline constexpr char kCacheSelectDw[] = "select * from %s where keyDW=%d";
inline constexpr char kCacheInsertDw[] = "insert into %s(keyDW,  val) values(%d, ? )";
inline constexpr char kCacheUpdateDw[] = "update %s set val=? where keyDW=%d";
// Text keys, bound as parameter 1 of the select and the insert, 2 of the update.
inline constexpr char kCacheCreateSzTable[] = "create table %s(keySZ char(260) UNIQUE, val blob)";
inline constexpr char kCacheSelectSz[] = "select * from %s where keySZ=?";
inline constexpr char kCacheInsertSz[] = "insert into %s(keySZ,  val) values(?, ? )";
inline constexpr char kCacheUpdateSz[] = "update %s set val=? where keySZ=?";
inline constexpr char kCacheDropTable[] = "drop table %s";
inline constexpr int kCacheValueColumn = 1;

// Paths handed to SQLite: at most this many wide characters, and UTF-8 bytes.
constexpr int kCachePathMaxChars = 1024;

// The header of a value stored through ICfgFile2 (see BlobHeader).
constexpr uint32_t kBlobTag = 0x5E247E26;  // the bytes "&~$^"
constexpr uint16_t kBlobVersion = 1;
constexpr uint32_t kBlobHeaderSize = 24;
// Shorter blobs cannot hold the tag and version: they are raw values.
constexpr uint32_t kBlobTaggedMinSize = 6;
// Room for a compressed payload of n bytes: (n + 12) x 1.01.
constexpr uint32_t kBlobCompressSlack = 12;
constexpr double kBlobCompressFactor = 1.01;
// zlib's default level.
constexpr int kBlobCompressLevel = -1;
// Deflate never expands data by more than this factor: a stored uncompressed length
// beyond payload x 1032 cannot be true, and is refused before anything is allocated.
constexpr uint64_t kDeflateMaxRatio = 1032;

}  // namespace ludorax
