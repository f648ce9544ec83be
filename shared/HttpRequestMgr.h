// The process-wide HTTP request queue: one worker performs the posted requests one after
// the other, in the order they were posted, and reports each to its notice.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "shared/CriticalSection.h"
#include "shared/HttpConstants.h"
#include "shared/HttpParam.h"
#include "shared/SimpleEvent.h"
#include "shared/SimpleThread.h"

namespace ludorax {

class IHttpRequestMgr {
 public:
  virtual bool Execute(IHttpParam* param, std::string& text) = 0;
  virtual bool ExecuteNoResult(IHttpParam* param) = 0;
  virtual int Post(std::unique_ptr<IHttpParam> param) = 0;
  virtual bool Cancel(int id) = 0;
  virtual ~IHttpRequestMgr() = default;
};

class HttpRequestMgr : public IHttpRequestMgr {
 public:
  // The program's manager: a static object, so its worker runs before the entry
  // function and is joined when the program's statics are destroyed.
  static HttpRequestMgr& GetInstance();

  explicit HttpRequestMgr(const HttpTimeouts& timeouts = kHttpDefaultTimeouts);
  // Stops the worker (a request in progress finishes first), then frees what is queued
  // without telling its notices.
  ~HttpRequestMgr() override;
  HttpRequestMgr(const HttpRequestMgr&) = delete;
  HttpRequestMgr& operator=(const HttpRequestMgr&) = delete;

  // Performs one request on the calling thread; `text` gets the reply, or the cookie
  // text for a get-cookie request. False for a failure or an unknown type.
  bool Execute(IHttpParam* param, std::string& text) override;
  bool ExecuteNoResult(IHttpParam* param) override;
  // Queues the request, which belongs to the manager from here on; returns its id (the
  // first request gets 0), or -1 for no request.
  int Post(std::unique_ptr<IHttpParam> param) override;
  // Removes and frees a request that is still queued; its notice is not called.
  bool Cancel(int id) override;

 private:
  void WorkerLoop();
  std::unique_ptr<IHttpParam> TakeNext();
  void Perform(IHttpParam& request);

  HttpTimeouts timeouts_;
  int low_ = -1;
  int high_ = -1;
  // Keyed by (high << 32 | low as unsigned), so the oldest request comes first.
  std::map<uint64_t, std::unique_ptr<IHttpParam>> queue_;
  std::atomic<bool> running_{true};
  CCriticalSection lock_;
  CSimpleEvent wake_;
  CSimpleThread worker_;
};

}  // namespace ludorax
