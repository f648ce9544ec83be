// LoginWorker: the silent login of the main window, run on a worker thread at the window's
// creation and for a handed-over command line while nobody is logged in. It touches only
// the user session and the store, and reaches the window by posted messages. At most one
// run exists at a time; the owner joins it at shutdown.
#pragma once

#include <windows.h>

#include <atomic>

#include "shared/SimpleThread.h"
#include "shell/LaunchParams.h"

namespace ludorax {

class CConfigXml;
class IHttpRequestMgr;
class UserSession;
class UserStore;

class LoginWorker {
 public:
  LoginWorker(UserSession& session, UserStore& store, const CConfigXml& config, IHttpRequestMgr& http);
  ~LoginWorker();
  LoginWorker(const LoginWorker&) = delete;
  LoginWorker& operator=(const LoginWorker&) = delete;

  // Marks the session busy and starts a run; false (and nothing done) while a run is going.
  bool Start(HWND window, const LaunchParams& launch, bool withRequests);
  void Join();
  bool Running() const { return running_; }

 private:
  void Run();
  void RequestStartupData() const;

  UserSession& session_;
  UserStore& store_;
  const CConfigXml& config_;
  IHttpRequestMgr& http_;
  std::atomic<bool> running_{false};
  // What the current run works on; written only while no run is going.
  HWND window_ = nullptr;
  LaunchParams launch_;
  bool withRequests_ = false;
  CSimpleThread thread_;
};

}  // namespace ludorax
