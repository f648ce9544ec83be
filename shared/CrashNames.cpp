#include "shared/CrashNames.h"

#include <cwchar>

namespace ludorax {

void CopyCut(wchar_t* out, size_t capacity, const wchar_t* text, size_t length) {
  if (!out || capacity == 0) return;
  if (length >= capacity) length = capacity - 1;
  wmemcpy(out, text, length);
  out[length] = L'\0';
}

size_t EscapeSafeLength(const wchar_t* text, size_t length) {
  if (length >= 1 && text[length - 1] == L'%') return length - 1;
  if (length >= 2 && text[length - 2] == L'%') return length - 2;
  return length;
}

bool FormatDumpPath(const wchar_t* programPath, const SYSTEMTIME& time, const wchar_t* machineId, wchar_t* out,
                    size_t capacity) {
  wchar_t folder[MAX_PATH] = L"";
  wchar_t fileName[MAX_PATH] = L"";
  wchar_t extension[MAX_PATH] = L"";
  const wchar_t* slash = wcsrchr(programPath, L'\\');
  const wchar_t* name = slash ? slash + 1 : programPath;
  if (slash) CopyCut(folder, MAX_PATH, programPath, static_cast<size_t>(slash - programPath));
  const wchar_t* dot = wcsrchr(name, L'.');
  CopyCut(fileName, MAX_PATH, name, dot ? static_cast<size_t>(dot - name) : wcslen(name));
  if (dot) CopyCut(extension, MAX_PATH, dot, wcslen(dot));
  return FormatCut(out, capacity, L"%ls\\%04d%02d%02d%02d%02d%02d%03d_%ls_%ls_%ls%ls.dmp", folder, time.wYear,
                   time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds,
                   kDumpProductCode, machineId, fileName, extension);
}

int BuildCrashDumpPath(const wchar_t* programPath, const SYSTEMTIME& time, const wchar_t* machineId,
                       ReporterLineFits lineFits, wchar_t* kept, wchar_t* out, size_t capacity) {
  const bool fits = FormatDumpPath(programPath, time, machineId, kept, kCrashTextCapacity) && lineFits(kept) &&
                    out && capacity > wcslen(kept);
  if (!fits) {
    kept[0] = L'\0';
    if (out && capacity) out[0] = L'\0';
    return 0;
  }
  CopyCut(out, capacity, kept, wcslen(kept));
  return 1;
}

int BuildCrashDumpPathNow(const wchar_t* machineId, ReporterLineFits lineFits, wchar_t* kept, wchar_t* out,
                          size_t capacity) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  wchar_t program[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  return BuildCrashDumpPath(program, now, machineId, lineFits, kept, out, capacity);
}

bool FormatReporterProgram(wchar_t* out, size_t capacity) {
  wchar_t path[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (wchar_t* slash = wcsrchr(path, L'\\')) *slash = L'\0';
  return FormatCut(out, capacity, L"%ls%ls", path, kReporterProgramName);
}

}  // namespace ludorax
