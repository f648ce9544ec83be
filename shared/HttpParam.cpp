#include "shared/HttpParam.h"

#include <ctime>
#include <sstream>

namespace ludorax {

namespace {

// Everything but the unreserved characters is escaped, "&", "=" and "?" included.
std::string EncodeQueryComponent(const char* text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace

HttpParam::HttpParam(const char* url, HttpNoticeCallback callback) : HttpAsynNotice(std::move(callback)) {
  SetUrl(url);
}

HttpParam::HttpParam(int type, const char* url, const char* query, HWND window, UINT message)
    : HttpAsynNotice(window, message), type_(type) {
  SetUrl(url);
  SetQuery(query);
}

void HttpParam::SetUrl(const char* url) {
  if (url) url_ = url;
}

void HttpParam::SetCookie(const char* name, const char* data) {
  if (name) params_[kParamCookieName] = name;
  if (data) params_[kParamCookieData] = data;
}

void HttpParam::SetQuery(const char* query) {
  if (query) query_ = query;
}

void HttpParam::AddParamU64(const char* name, uint64_t value) { AddParam(name, std::to_string(value).c_str()); }

void HttpParam::AddParamInt(const char* name, int value) { AddParam(name, std::to_string(value).c_str()); }

void HttpParam::AddParamFloat(const char* name, double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << value;
  AddParam(name, text.str().c_str());
}

void HttpParam::AddParamChar(const char* name, char value) {
  const char text[2] = {value, '\0'};
  AddParam(name, text);
}

void HttpParam::AddParam(const char* name, const char* value) {
  if (!name || !value) return;
  query_ += query_.empty() ? '?' : '&';
  query_ += EncodeQueryComponent(name);
  query_ += '=';
  query_ += EncodeQueryComponent(value);
  params_.emplace(name, value);
}

std::string HttpParam::GetParam(const char* name) const {
  const char* value = GetParamValue(name);
  return value ? value : std::string();
}

void HttpParam::AddTimeParam() { AddParamU64(kParamTime, static_cast<uint64_t>(::_time64(nullptr))); }

void HttpParam::SetNotice(IHttpAsynNotice* notice) {
  if (notice) notice_ = notice;
}

const char* HttpParam::GetQuery() const { return query_.empty() ? nullptr : query_.c_str(); }

const char* HttpParam::GetParamValue(const char* name) const {
  if (!name) return nullptr;
  auto found = params_.find(name);
  return found == params_.end() ? nullptr : found->second.c_str();
}

}  // namespace ludorax
