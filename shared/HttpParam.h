// One request for the HTTP request manager: what to do, where, with which parameters,
// its reply once done, and whom to tell.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "shared/HttpAsynNotice.h"
#include "shared/HttpConstants.h"

namespace ludorax {

class IHttpParam {
 public:
  virtual void SetUrl(const char* url) = 0;
  virtual void SetType(int type) = 0;
  virtual void SetCookie(const char* name, const char* data) = 0;
  virtual void SetQuery(const char* query) = 0;
  virtual void AddParamU64(const char* name, uint64_t value) = 0;
  virtual void AddParamInt(const char* name, int value) = 0;
  virtual void AddParamFloat(const char* name, double value) = 0;
  virtual void AddParamChar(const char* name, char value) = 0;
  virtual void AddParam(const char* name, const char* value) = 0;
  virtual std::string GetParam(const char* name) const = 0;
  virtual void AddTimeParam() = 0;
  virtual void SetNotice(IHttpAsynNotice* notice) = 0;
  virtual void SetResponse(const std::string& text) = 0;
  virtual const std::string& GetResponse() const = 0;
  virtual const char* GetQuery() const = 0;
  virtual const char* GetUrl() const = 0;
  virtual const char* GetParamValue(const char* name) const = 0;
  virtual int GetType() const = 0;
  virtual IHttpAsynNotice* GetNotice() const = 0;
  virtual ~IHttpParam() = default;
};

class HttpParam : public IHttpParam, public HttpAsynNotice {
 public:
  // A GET of the URL whose outcome goes to the callback (or nowhere).
  explicit HttpParam(const char* url, HttpNoticeCallback callback = {});
  // A request whose outcome goes to the window as that message.
  HttpParam(int type, const char* url, const char* query, HWND window, UINT message);
  HttpParam(const HttpParam&) = delete;
  HttpParam& operator=(const HttpParam&) = delete;

  // Setters ignore null texts.
  void SetUrl(const char* url) override;
  void SetType(int type) override { type_ = type; }
  void SetCookie(const char* name, const char* data) override;
  void SetQuery(const char* query) override;
  void AddParamU64(const char* name, uint64_t value) override;
  void AddParamInt(const char* name, int value) override;
  // Six significant digits, as a default output stream writes it.
  void AddParamFloat(const char* name, double value) override;
  void AddParamChar(const char* name, char value) override;
  // Appends "?" or "&", then name=value, both percent-encoded so that a value holding
  // "&" or "=" stays one value. The map keeps the first value of a name, unencoded.
  void AddParam(const char* name, const char* value) override;
  std::string GetParam(const char* name) const override;  // empty when absent
  void AddTimeParam() override;  // "param_r" = seconds since 1970
  void SetNotice(IHttpAsynNotice* notice) override;
  void SetResponse(const std::string& text) override { response_ = text; }
  const std::string& GetResponse() const override { return response_; }
  const char* GetQuery() const override;  // null when empty
  const char* GetUrl() const override { return url_.c_str(); }
  const char* GetParamValue(const char* name) const override;  // null when absent
  int GetType() const override { return type_; }
  IHttpAsynNotice* GetNotice() const override { return notice_; }

 private:
  int type_ = kHttpGet;
  std::string url_;
  std::string query_;
  std::string response_;
  std::map<std::string, std::string> params_;
  IHttpAsynNotice* notice_ = this;
};

}  // namespace ludorax
