// The value record's operations (page function arguments and results): undefined,
// null, bool, int, float and string values; a string is owned by its record.
#pragma once

#include <string>
#include <string_view>

#include "outside/htmlengine/SciterApi.h"

namespace htmlengine {

class ValueRecord {
 public:
  static int Init(EngineValue* value);
  static int Clear(EngineValue* value);
  static int Copy(EngineValue* destination, const EngineValue* source);
  static int StringData(const EngineValue* value, const wchar_t** chars, UINT* length);
  static int StringDataSet(EngineValue* value, const wchar_t* chars, UINT length);
  static int IntDataSet(EngineValue* value, INT data, UINT type);
  static int ToString(EngineValue* value);

  // Helpers for the engine's own use; the record must have been initialised.
  static void SetString(EngineValue& value, std::wstring_view text);
  static void SetFloat(EngineValue& value, double number);
  static std::wstring Text(const EngineValue& value);
};

}  // namespace htmlengine
