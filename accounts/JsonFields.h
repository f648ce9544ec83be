// Reading one field of a portal reply by the kind the client expects of it. A value of
// a kind that cannot be converted throws JsonFieldError, which every parser catches:
// the parse then fails and keeps what it already wrote.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ludorax::json_fields {

struct JsonFieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The member of an object; null for a missing key or when the value is not an object.
const Json::Value& Member(const Json::Value& object, const char* key);

// Decimal prefix of a text as atoi reads it (no digits: 0), kept inside the int range.
int DecimalPrefix(const std::string& text);
int64_t DecimalPrefix64(const std::string& text);

// A JSON string read as a number; any other value throws.
int NumericText(const Json::Value& value);
// Sets the field only when the value is a JSON string; returns whether it did.
bool TextIfString(const Json::Value& value, std::string* field);
// null gives "", strings themselves, numbers their decimal form, booleans "true"/"false";
// arrays and objects throw.
std::string AnyText(const Json::Value& value);
// null 0, booleans 1/0, numbers (reals truncated) inside the int range; anything else throws.
int Integer(const Json::Value& value);
// A string by DecimalPrefix, anything else as Integer.
int TextOrInteger(const Json::Value& value);
// The lenient envelope code: an integral JSON number inside the int range, else -1.
int CodeOrMinusOne(const Json::Value& root);

// Reads the whole text with a fresh reader (comments not collected); false, and never an
// exception, for text that is not JSON or is nested beyond the reader's limit.
bool ReadJson(const std::string& text, Json::Value* root);

}  // namespace ludorax::json_fields
