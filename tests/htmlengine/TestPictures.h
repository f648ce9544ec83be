// Pictures for the engine tests, encoded in memory.
#pragma once

#include <string>
#include <vector>

namespace enginetest {

// A PNG of `width` x `height` pixels given as RGBA bytes, row by row.
std::string EncodePng(int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace enginetest
