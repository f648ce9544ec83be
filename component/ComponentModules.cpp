// The library's two module tables. Classes that are not built yet have no record: a request
// for their id fails cleanly.
#include "component/ComponentModule.h"

#include "component/ChineseToPinyin.h"
#include "component/ComponentConstants.h"
#include "component/DownloadData.h"
#include "component/DownloadMgr2.h"
#include "component/ImageMgr.h"
#include "component/ImageMgr2.h"
#include "component/Jpeg.h"
#include "component/LibPng.h"
#include "component/PluginString.h"
#include "component/VelAppInfo.h"
#include "component/VelBinaryBuffer.h"
#include "component/VelCfgFile.h"
#include "component/VelCfgFile2.h"
#include "component/VelDWORDListImpl.h"
#include "component/VelIni.h"
#include "component/VelList.h"
#include "component/VelSqlite.h"
#include "component/UrlMoniker.h"
#include "component/UrlParser.h"
#include "component/VelFile.h"
#include "component/VelRegistry.h"
#include "component/VelStringListImpl.h"
#include "component/VelWOW64.h"
#include "component/WinVersion.h"
#include "component/Zlib.h"

namespace ludorax {

namespace {

constexpr uint16_t kPlain = 0;
constexpr uint16_t kShared = ComponentFlagShared;
// The image manager's instance is released once more at shutdown: the first release stops
// its threads, the second destroys it.
constexpr uint16_t kSharedReleaseFirst = ComponentFlagShared | ComponentFlagReleaseFirst;

// Value types, utilities and codecs.
const ComponentModuleRecord kCoreModuleRecords[] = {
    {kClassPluginString, &CPluginString::Create, L"CPluginString", 0, kPlain},
    {kClassVelList, &CVelList::Create, L"CVelList", 0, kPlain},
    {kClassVelStringList, &CVelStringListImpl::Create, L"CVelStringListImpl", 0, kPlain},
    {kClassVelDWORDList, &CVelDWORDListImpl::Create, L"CVelDWORDListImpl", 0, kPlain},
    {kClassVelBinaryBuffer, &CVelBinaryBuffer::Create, L"CVelBinaryBuffer", 0, kPlain},
    {kClassWinVersion, &CWinVersion::Create, L"CWinVersion", 0, kShared},
    {kClassVelRegistry, &CVelRegistry::Create, L"CVelRegistry", 0, kShared},
    {kClassVelFile, &CVelFile::Create, L"CVelFile", 0, kShared},
    {kClassUrlParser, &CUrlParser::Create, L"CUrlParser", 0, kShared},
    {kClassVelSqlite, &CVelSqlite::Create, L"CVelSqlite", 0, kShared},
    {kClassZlib, &CZlib::Create, L"CZlib", 0, kShared},
    {kClassLibPng, &CLibPng::Create, L"CLibPng", 0, kShared},
    {kClassJpeg, &CJpeg::Create, L"CJpeg", 0, kShared},
    {kClassUrlMoniker, &CUrlMoniker::Create, L"CUrlMoniker", 0, kPlain},
    {kClassVelWOW64, &CVelWOW64::Create, L"CVelWOW64", 0, kShared},
    {kClassChineseToPinyin, &CChineseToPinyin::Create, L"CChineseToPinyin", 0, kPlain},
    {0, nullptr, nullptr, 0, 0},
};
const ComponentModuleTable kCoreModule = {kComponentModuleTag, kCoreModuleRecords};

// Application services: places, settings, downloads, caches and images.
const ComponentModuleRecord kAppModuleRecords[] = {
    {kClassVelAppInfo, &CVelAppInfo::Create, L"CVelAppInfo", 0, kShared},
    {kClassDownloadData, &CDownloadData::Create, L"CDownloadData", 0, kPlain},
    {kClassDownloadMgr2, &CDownloadMgr2::Create, L"CDownloadMgr2", 0, kShared},
    {kClassVelIni, &CVelIni::Create, L"CVelIni", 0, kShared},
    {kClassVelCfgFile, &CVelCfgFile::Create, L"CVelCfgFile", 0, kShared},
    {kClassVelCfgFile2, &CVelCfgFile2::Create, L"CVelCfgFile2", 0, kShared},
    {kClassImageMgr, &CImageMgr::Create, L"CImageMgr", 0, kSharedReleaseFirst},
    {kClassImageMgr2, &CImageMgr2::Create, L"CImageMgr2", 0, kShared},
    {0, nullptr, nullptr, 0, 0},
};
const ComponentModuleTable kAppModule = {kComponentModuleTag, kAppModuleRecords};

}  // namespace

const ComponentModuleTable* const kComponentModules[] = {&kCoreModule, &kAppModule, nullptr};

}  // namespace ludorax
