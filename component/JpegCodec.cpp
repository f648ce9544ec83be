#include "component/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

// After the Windows headers: the library's boolean is theirs (an unsigned char), which the
// struct sizes that jpeg_create_decompress checks depend on.
#include <jpeglib.h>

#include "component/DibSection.h"

// libjpeg reports errors through its exit routine, which long-jumps back here and skips
// destructors: nothing below holds an object that needs one.

namespace ludorax {

namespace {

struct JumpingErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr decoder) {
  std::longjmp(reinterpret_cast<JumpingErrorManager*>(decoder->err)->jump, 1);
}
void IgnoreMessage(j_common_ptr) {}

}  // namespace

HBITMAP DecodeJpeg(const uint8_t* bytes, uint32_t count) noexcept {
  if (!bytes || count == 0) return nullptr;
  jpeg_decompress_struct decoder;
  std::memset(&decoder, 0, sizeof decoder);
  JumpingErrorManager errors;
  decoder.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JumpOnError;
  errors.base.output_message = IgnoreMessage;
  HBITMAP volatile bitmap = nullptr;  // read after a longjmp
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&decoder);
    if (bitmap) ::DeleteObject(bitmap);
    return nullptr;
  }
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, bytes, count);
  jpeg_read_header(&decoder, TRUE);
  decoder.out_color_space = JCS_RGB;
  jpeg_start_decompress(&decoder);

  const uint32_t width = decoder.output_width;
  const uint32_t height = decoder.output_height;
  uint8_t* pixels = nullptr;
  if (decoder.output_components == 3) bitmap = CreateTopDownDib(width, height, 24, &pixels);
  if (!bitmap) {
    jpeg_destroy_decompress(&decoder);
    return nullptr;
  }
  const uint32_t rowBytes = DibRowBytes(width, 24);
  while (decoder.output_scanline < height) {
    JSAMPROW row = pixels + size_t{decoder.output_scanline} * rowBytes;
    jpeg_read_scanlines(&decoder, &row, 1);
  }
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* pixel = pixels + size_t{y} * rowBytes;
    for (uint32_t x = 0; x < width; ++x, pixel += 3) std::swap(pixel[0], pixel[2]);
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  return bitmap;
}

}  // namespace ludorax
