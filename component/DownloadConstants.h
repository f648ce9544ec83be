// Numbers, keys and texts of the download task manager and its stored tasks.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace ludorax {

// Task states. 13 is not used.
enum DownloadTaskState : uint32_t {
  kTaskNeverRun = 0,  // only in stored records
  kTaskQueued = 1,
  kTaskStarting = 2,
  kTaskReady = 3,
  kTaskDownloading = 4,
  kTaskPaused = 5,
  kTaskCompleted = 6,
  kTaskFailed = 7,
  kTaskCancelled = 8,
  kTaskTargetFound9 = 9,
  kTaskTargetFound10 = 10,
  kTaskFinished = 11,
  kTaskTargetFound12 = 12,
  kTaskDeleted = 14,
};

// Task error codes the library sets itself; the others exist for their texts only.
enum DownloadTaskError : uint32_t {
  kTaskErrorNone = 0,
  kTaskErrorFolderMissing = 5,
  kTaskErrorFolderNotWritable = 6,
  kTaskErrorFolderFull = 7,
  kTaskErrorCancelled = 9,
  kTaskErrorPaused = 21,
};

// CheckFolder's answers (the folder errors above).
constexpr uint32_t kFolderUsable = 0;

// The request type of a file that is already downloaded.
constexpr uint32_t kRequestTypeDownloaded = 7;
// A new task's type before a request sets it.
constexpr uint32_t kTaskTypeInitial = 1;
// Mobile games: their target is named after the expected MD5.
constexpr uint32_t kCategoryMobileGame = 8;
inline constexpr wchar_t kMobileGameExtension[] = L".apk";

// Listener notices: OnEvent's event, and the high word of a window notice's wParam.
constexpr uint32_t kDownloadEventStateChanged = 1;

// Options in the shared settings.
inline constexpr wchar_t kOptionLimitSpeed[] = L"Options\\LimitSpeed";
inline constexpr wchar_t kOptionNotifyWhenDownload[] = L"Options\\NotifyWhenDownload";
inline constexpr wchar_t kOptionDelFile1Week[] = L"Options\\DelFile1Week";
inline constexpr wchar_t kOptionDownloadFolder[] = L"Options\\Mobilegame_TaskDlFolder";
constexpr uint32_t kDefaultNotifyWhenDownload = 1;
constexpr uint32_t kDefaultDelFile1Week = 0;

// Folder checks.
inline constexpr wchar_t kFolderProbeFileName[] = L"Ebrisk_file_test.dat";
inline constexpr wchar_t kFileSystemHfs[] = L"HFS";
inline constexpr wchar_t kFileSystemHfsPlus[] = L"HFS+";
constexpr uint32_t kFolderCheckMegabytes = 50;  // what a download folder must have free
constexpr uint64_t kBytesPerMegabyte = 1048576;
constexpr uint64_t kFreeSpaceCheckedBelow = 4ull << 30;  // only volumes with less than 4 GiB free are judged
// Ancestors of a configured folder are looked at down to this length ("D:").
constexpr size_t kShortestFolderPath = 2;

// Process-wide text buffers the manager hands out, in characters.
constexpr size_t kFolderBufferChars = 260;
constexpr size_t kErrorTextBufferChars = 2048;

// Status summary texts.
inline constexpr wchar_t kSummaryDoneFormat[] = L"已下载资源共 %d 个";
inline constexpr wchar_t kSummaryPausedFormat[] = L"%d 个下载任务已暂停下载：%0.1f%%";

// The texts of the error codes 0 to 22 (19 has none).
inline constexpr const wchar_t* kDownloadErrorTexts[] = {
    L"操作成功",
    L"获取URL信息失败",
    L"下载模块返回失败",
    L"下载模块返回未知",
    L"下载模块返回超时",
    L"下载目录不存在",
    L"下载目录不可写",
    L"下载目录没有足够可用空间",
    L"下载模块创建任务失败",
    L"用户手动取消",
    L"查询下载信息失败",
    L"下载URL的xml格式不符合约定，软件ID或者下载URL或者名称的信息为空",
    L"下载URL的xml格式不符合约定，缺少软件名称或者软件下载地址",
    L"下载URL的文件不是XML格式或者信息为空或者格式解析失败",
    L"创建XML文档失败",
    L"下载后的数据buf有问题",
    L"加载上次未完成的下载任务",
    L"下载模块创建或调用失败",
    L"从垃圾箱中恢复的软件",
    L"",
    L"下载URL模块无法工作",
    L"用户手动暂停",
    L"内部数据结构为空",
};

// Stored tasks: table 32 of the value cache; key 0 holds the list of the other keys.
constexpr uint32_t kTaskTable = 32;
constexpr uint32_t kTaskKeyListKey = 0;
constexpr uint32_t kTaskRecordSize = 7228;
// A restored finished file older than this is deleted when DelFile1Week is 1.
constexpr uint32_t kOneWeekSeconds = 604800;
// The debounced save runs once no change came for this long, checked on a timer of the
// same period.
constexpr uint32_t kSaveDelayMs = 1000;

// The side files of a target, deleted with it.
inline constexpr const wchar_t* kDownloadSideFileFormats[] = {L"%ls", L"%ls.!downing", L"%ls.!downing.cfg"};
// Files whose presence lets a never-run stored task be restored.
inline constexpr const wchar_t* kResumeFileFormats[] = {L"%ls",       L"%ls.!hd",   L"%ls.!qd",
                                                        L"%ls.~p2s",  L"%ls.~p2p",  L"%ls.p2p"};
// Longest formatted side or resume file path, in characters.
constexpr size_t kSideFilePathMaxChars = 259;

// Characters a file name may not hold; the download puts a blank in place of each.
inline constexpr wchar_t kInvalidFileNameChars[] = L"\\/:*?\"<>|";
// A target that cannot be deleted goes beside its folder under this mark and its name
// ("D:\dl\a.apk" to "D:\dl~a.apk"), to be deleted at the next restart.
inline constexpr wchar_t kMovedAsideMark[] = L"~";

// The download engine: loaded from the program's folder, once per process, and polled on
// one timer of the dispatch window.
inline constexpr wchar_t kDownloadEngineFileName[] = L"Wendrick.dll";
constexpr UINT kEnginePollIntervalMs = 200;
// Shown once when the engine cannot be loaded.
inline constexpr wchar_t kEngineLoadFailedTitle[] = L"在运行程序时出现错误";
inline constexpr wchar_t kEngineLoadFailedText[] =
    L"加载Wendrick.dll文件时发生错误，请检查安装包是否完整，建议重新安装后重试。";
constexpr UINT kEngineLoadFailedStyle = MB_OK | MB_ICONWARNING | MB_TOPMOST;

}  // namespace ludorax
