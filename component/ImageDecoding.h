// Image bytes and image files into bitmaps, the format told by the first two bytes.
#pragma once

#include <windows.h>

#include <cstdint>

#include "component/IJpeg.h"
#include "component/ILibPng.h"

namespace ludorax {

// JPEG (FF D8) and PNG (89 50) bytes through their codec; BMP ("BM"), anything else, fewer
// than two bytes and a missing codec give NULL. The caller deletes the bitmap.
HBITMAP DecodeImageBytes(IJpeg* jpeg, ILibPng* png, const uint8_t* bytes, uint32_t count) noexcept;

// A BMP file as a DIB section of its own size; JPEG and PNG files read whole and decoded
// as above; NULL for anything else. The caller deletes the bitmap.
HBITMAP LoadBitmapFile(IJpeg* jpeg, ILibPng* png, const wchar_t* path) noexcept;

}  // namespace ludorax
