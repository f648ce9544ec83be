#include "shared/HttpRequestMgr.h"

#include <wininet.h>

#include "shared/DebugTrace.h"
#include "shared/HttpRequest.h"

namespace ludorax {

namespace {

// Built during static initialisation, like the worker it starts.
HttpRequestMgr g_requestMgr;

uint64_t QueueKey(int low, int high) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low);
}

}  // namespace

HttpRequestMgr& HttpRequestMgr::GetInstance() { return g_requestMgr; }

HttpRequestMgr::HttpRequestMgr(const HttpTimeouts& timeouts) : timeouts_(timeouts) {
  if (!worker_.Start(BindMember(this, &HttpRequestMgr::WorkerLoop))) {
    TraceDebug(L"HttpRequestMgr: the worker thread could not be started\n");
  }
}

HttpRequestMgr::~HttpRequestMgr() {
  running_ = false;
  wake_.Set();
  worker_.Join();
  CAutoLocker hold(lock_);
  queue_.clear();
}

bool HttpRequestMgr::Execute(IHttpParam* param, std::string& text) {
  text.clear();
  if (!param) return false;
  switch (param->GetType()) {
    case kHttpGet: {
      std::string url = param->GetUrl();
      if (const char* query = param->GetQuery()) url += query;
      return HttpRequestA(url.c_str(), text, {}, "GET", timeouts_);
    }
    case kHttpPost: {
      // A body built with AddParam starts with the "?" of a query, which is no part of a form.
      std::string_view body = param->GetQuery() ? param->GetQuery() : "";
      if (!body.empty() && body.front() == '?') body.remove_prefix(1);
      return HttpRequestA(param->GetUrl(), text, body, "POST", timeouts_);
    }
    case kHttpSetCookie: {
      std::string name = param->GetParam(kParamCookieName);
      std::string data = param->GetParam(kParamCookieData);
      return ::InternetSetCookieExA(param->GetUrl(), name.empty() ? nullptr : name.c_str(), data.c_str(), 0, 0) != 0;
    }
    case kHttpGetCookie:
      return GetCookie(param->GetUrl(), text);
    case kHttpClearCache:
      return ClearUrlCache(true) != 0;
    default:
      return false;
  }
}

bool HttpRequestMgr::ExecuteNoResult(IHttpParam* param) {
  std::string ignored;
  return Execute(param, ignored);
}

int HttpRequestMgr::Post(std::unique_ptr<IHttpParam> param) {
  if (!param) return -1;
  CAutoLocker hold(lock_);
  // Unsigned steps: the counters wrap instead of overflowing.
  if (low_ == -1) high_ = static_cast<int>(static_cast<uint32_t>(high_) + 1);
  low_ = static_cast<int>(static_cast<uint32_t>(low_) + 1);
  queue_[QueueKey(low_, high_)] = std::move(param);
  wake_.Set();
  return low_;
}

bool HttpRequestMgr::Cancel(int id) {
  std::unique_ptr<IHttpParam> cancelled;  // freed after the lock is released
  CAutoLocker hold(lock_);
  // The caller only knows the low counter; the oldest queued request with it is meant.
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (static_cast<uint32_t>(it->first) == static_cast<uint32_t>(id)) {
      cancelled = std::move(it->second);
      queue_.erase(it);
      return true;
    }
  }
  return false;
}

std::unique_ptr<IHttpParam> HttpRequestMgr::TakeNext() {
  CAutoLocker hold(lock_);
  if (queue_.empty()) return nullptr;
  auto first = queue_.begin();
  std::unique_ptr<IHttpParam> request = std::move(first->second);
  queue_.erase(first);
  return request;
}

void HttpRequestMgr::Perform(IHttpParam& request) {
  std::string text;
  bool ok = Execute(&request, text);
  if (ok) {
    request.SetResponse(text);
  } else {
    text.clear();
  }
  if (IHttpAsynNotice* notice = request.GetNotice()) notice->OnNotice(&request, ok, text.c_str());
}

void HttpRequestMgr::WorkerLoop() {
  while (running_) {
    wake_.Wait(INFINITE);
    while (running_) {
      std::unique_ptr<IHttpParam> request = TakeNext();
      if (!request) break;
      try {
        Perform(*request);
      } catch (...) {
        TraceDebug(L"HttpRequestMgr: a request ended with an exception\n");
      }
    }
  }
}

}  // namespace ludorax
