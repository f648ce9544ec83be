#include "accounts/JsonFields.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <limits>

namespace ludorax::json_fields {

namespace {

// atoi's reading: blanks, a sign, then digits; stops at the first other character.
// A value beyond the type's range is held at its bound.
template <typename Int>
Int ParseDecimalPrefix(const std::string& text) {
  using Limits = std::numeric_limits<Int>;
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The magnitude may reach one past the maximum, for the lowest negative value.
  const unsigned long long limit = static_cast<unsigned long long>(Limits::max()) + (negative ? 1 : 0);
  unsigned long long magnitude = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    if (magnitude > (limit - digit) / 10) return negative ? Limits::min() : Limits::max();
    magnitude = magnitude * 10 + digit;
  }
  if (!negative) return static_cast<Int>(magnitude);
  return magnitude == limit ? Limits::min() : -static_cast<Int>(magnitude);
}

}  // namespace

const Json::Value& Member(const Json::Value& object, const char* key) {
  static const Json::Value null;
  if (!object.isObject()) return null;
  const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
  return found ? *found : null;
}

int DecimalPrefix(const std::string& text) { return ParseDecimalPrefix<int>(text); }

int64_t DecimalPrefix64(const std::string& text) { return ParseDecimalPrefix<int64_t>(text); }

int NumericText(const Json::Value& value) {
  if (!value.isString()) throw JsonFieldError("expected a numeric text");
  return DecimalPrefix(value.asString());
}

bool TextIfString(const Json::Value& value, std::string* field) {
  if (!value.isString()) return false;
  *field = value.asString();
  return true;
}

std::string AnyText(const Json::Value& value) {
  switch (value.type()) {
    case Json::nullValue:
      return {};
    case Json::stringValue:
      return value.asString();
    case Json::booleanValue:
      return value.asBool() ? "true" : "false";
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
      return value.asString();
    default:
      throw JsonFieldError("expected a text");
  }
}

int Integer(const Json::Value& value) {
  switch (value.type()) {
    case Json::nullValue:
      return 0;
    case Json::booleanValue:
      return value.asBool() ? 1 : 0;
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: {
      const double truncated = std::trunc(value.asDouble());
      if (!(truncated >= INT_MIN && truncated <= INT_MAX)) throw JsonFieldError("integer out of range");
      return static_cast<int>(truncated);
    }
    default:
      throw JsonFieldError("expected an integer");
  }
}

int TextOrInteger(const Json::Value& value) {
  if (value.isString()) return DecimalPrefix(value.asString());
  return Integer(value);
}

int CodeOrMinusOne(const Json::Value& root) {
  const Json::Value& code = Member(root, "code");
  if (!code.isNumeric() || !code.isInt()) return -1;  // isInt: integral and inside the int range
  return code.asInt();
}

bool ReadJson(const std::string& text, Json::Value* root) {
  // The reader throws on input nested deeper than it allows; a reply from outside must
  // not end the program that way.
  try {
    Json::Reader reader;
    return reader.parse(text, *root, false);
  } catch (const std::exception&) {
    *root = Json::Value();
    return false;
  }
}

}  // namespace ludorax::json_fields
