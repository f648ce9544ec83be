// How a finished request is reported: a message sent to a window, or a callback.
#pragma once

#include <windows.h>

#include <functional>

namespace ludorax {

class IHttpParam;

class IHttpAsynNotice {
 public:
  // Called on the request worker. `text` is the zero-terminated reply (empty on
  // failure) and is valid only during the call.
  virtual LRESULT OnNotice(IHttpParam* param, bool ok, const char* text) = 0;

 protected:
  ~IHttpAsynNotice() = default;
};

using HttpNoticeCallback = std::function<LRESULT(IHttpParam* param, bool ok, const char* text)>;

// True while `text` is a reply that this process's request workers are sending to a
// window. Any process can send a window the same message number with a pointer of its
// own, so a reply handler reads the text only when this says it is ours.
bool IsReplyInDelivery(const void* text);

class HttpAsynNotice : public IHttpAsynNotice {
 public:
  HttpAsynNotice() = default;
  explicit HttpAsynNotice(HttpNoticeCallback callback) : callback_(std::move(callback)) {}
  HttpAsynNotice(HWND window, UINT message) : window_(window), message_(message) {}
  virtual ~HttpAsynNotice() = default;

  // A live window with a message id gets SendMessageW(window, message, 1 or 0, text) and
  // its result; otherwise the callback, when there is one; otherwise 0.
  LRESULT OnNotice(IHttpParam* param, bool ok, const char* text) override;

 private:
  HttpNoticeCallback callback_;
  HWND window_ = nullptr;
  UINT message_ = 0;
};

}  // namespace ludorax
