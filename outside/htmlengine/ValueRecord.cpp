#include "outside/htmlengine/ValueRecord.h"

#include <cmath>
#include <cwchar>

namespace htmlengine {
namespace {
std::wstring* TextOf(const EngineValue& value) { return static_cast<std::wstring*>(value.text); }

void Reset(EngineValue& value) {
  delete TextOf(value);
  value = EngineValue{};
}
}  // namespace

int ValueRecord::Init(EngineValue* value) {
  if (!value) return ENGINE_INVALID_PARAMETER;
  *value = EngineValue{};
  return ENGINE_OK;
}

int ValueRecord::Clear(EngineValue* value) {
  if (!value) return ENGINE_INVALID_PARAMETER;
  Reset(*value);
  return ENGINE_OK;
}

int ValueRecord::Copy(EngineValue* destination, const EngineValue* source) {
  if (!destination || !source) return ENGINE_INVALID_PARAMETER;
  if (destination == source) return ENGINE_OK;
  EngineValue copy = *source;
  if (source->text) copy.text = new std::wstring(*TextOf(*source));
  Reset(*destination);
  *destination = copy;
  return ENGINE_OK;
}

int ValueRecord::StringData(const EngineValue* value, const wchar_t** chars, UINT* length) {
  if (!value || !chars) return ENGINE_INVALID_PARAMETER;
  if (value->type != ENGINE_VALUE_STRING || !value->text) return ENGINE_INVALID_PARAMETER;
  *chars = TextOf(*value)->c_str();
  if (length) *length = static_cast<UINT>(TextOf(*value)->size());
  return ENGINE_OK;
}

int ValueRecord::StringDataSet(EngineValue* value, const wchar_t* chars, UINT length) {
  if (!value || (!chars && length)) return ENGINE_INVALID_PARAMETER;
  SetString(*value, chars ? std::wstring_view(chars, length) : std::wstring_view());
  return ENGINE_OK;
}

int ValueRecord::IntDataSet(EngineValue* value, INT data, UINT type) {
  if (!value || (type != ENGINE_VALUE_INT && type != ENGINE_VALUE_BOOL)) return ENGINE_INVALID_PARAMETER;
  Reset(*value);
  value->type = type;
  value->number = type == ENGINE_VALUE_BOOL ? (data != 0) : data;
  return ENGINE_OK;
}

int ValueRecord::ToString(EngineValue* value) {
  if (!value) return ENGINE_INVALID_PARAMETER;
  if (value->type == ENGINE_VALUE_STRING) return ENGINE_OK;
  SetString(*value, Text(*value));
  return ENGINE_OK;
}

void ValueRecord::SetString(EngineValue& value, std::wstring_view text) {
  auto* owned = new std::wstring(text);
  Reset(value);
  value.type = ENGINE_VALUE_STRING;
  value.text = owned;
}

void ValueRecord::SetFloat(EngineValue& value, double number) {
  Reset(value);
  value.type = ENGINE_VALUE_FLOAT;
  value.real = number;
}

std::wstring ValueRecord::Text(const EngineValue& value) {
  switch (value.type) {
    case ENGINE_VALUE_NULL: return L"null";
    case ENGINE_VALUE_BOOL: return value.number ? L"true" : L"false";
    case ENGINE_VALUE_INT: return std::to_wstring(value.number);
    case ENGINE_VALUE_FLOAT: {
      wchar_t buffer[64];
      std::swprintf(buffer, 64, L"%.15g", value.real);
      return buffer;
    }
    case ENGINE_VALUE_STRING: return value.text ? *TextOf(value) : std::wstring();
    default: return L"undefined";
  }
}

}  // namespace htmlengine
