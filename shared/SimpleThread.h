// A thread that runs one bound call and then deletes the binding. Unlike a bare
// _beginthreadex, the starter keeps the thread handle so that the thread can be joined
// at shutdown; the destructor joins a thread that is still owned.
#pragma once

#include <windows.h>

#include <memory>

#include "shared/Holders.h"

namespace ludorax {

class ISimpleBind {
 public:
  virtual ~ISimpleBind() = default;
  virtual void Run() = 0;
};

// Binds an object and one of its member functions taking no arguments.
template <typename T>
class mf_bind_t : public ISimpleBind {
 public:
  using Method = void (T::*)();
  mf_bind_t(T* object, Method method) : object_(object), method_(method) {}
  void Run() override { (object_->*method_)(); }

 private:
  T* object_;
  Method method_;
};

template <typename T>
std::unique_ptr<ISimpleBind> BindMember(T* object, void (T::*method)()) {
  return std::make_unique<mf_bind_t<T>>(object, method);
}

class CSimpleThread {
 public:
  CSimpleThread() = default;
  ~CSimpleThread() { Join(); }
  CSimpleThread(const CSimpleThread&) = delete;
  CSimpleThread& operator=(const CSimpleThread&) = delete;

  // Starts the thread (default stack); it owns the binding from here on. False when no
  // thread could be made (the binding is then deleted) or one is already owned.
  bool Start(std::unique_ptr<ISimpleBind> bind);

  // Waits for the thread to end. Messages sent to this thread's windows are handled
  // meanwhile, so a worker that is blocked in SendMessage to this thread cannot
  // deadlock the join. Harmless when no thread is owned.
  void Join();

  bool Running() const noexcept { return thread_.Valid(); }
  DWORD ThreadId() const noexcept { return threadId_; }

 private:
  UniqueHandle thread_;
  DWORD threadId_ = 0;
};

}  // namespace ludorax
