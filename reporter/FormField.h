// One simple form field of a multipart upload.
#pragma once

#include <string>

namespace ludorax {

struct FormField {
  std::wstring name;
  std::wstring value;
};

}  // namespace ludorax
