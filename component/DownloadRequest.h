// What a caller hands to the download manager to add a task.
#pragma once

#include <cstdint>

namespace ludorax {

// Read once by AddTask. Null or empty texts leave the task's field as it is; longer texts
// than their field are cut.
struct DownloadRequest {
  uint32_t size;      // bytes; 0 when unknown (the first progress report fills it)
  uint32_t callerId;  // the caller's own id; a started task with the same one is reused
  uint32_t extraId1;  // kept when not 0
  uint32_t extraId2;
  uint32_t reserved;  // kept, no effect
  const wchar_t* name;
  const wchar_t* fileName;  // a plain file name
  const wchar_t* pageText;
  const wchar_t* url;       // also the key by which tasks are reused
  const wchar_t* fullPath;  // when empty the manager puts the file in the download folder
  const wchar_t* expectedMd5;  // hex; for mobile games also the target's base name
  const wchar_t* note;
  uint32_t type;      // kRequestTypeDownloaded: already downloaded, the task starts completed
  uint32_t category;  // 1 video, 2 music, 3 e-book, 4 pictures, 8 mobile game, else an application
  uint32_t persist;   // 1: saved and restored at the next start
};

}  // namespace ludorax
