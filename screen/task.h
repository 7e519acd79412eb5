// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <exception>
#include <optional>
#include <utility>

// The routines of the program that can wait for a key are coroutines that
// return a Task: a routine that has to wait is suspended with its callers,
// and the front end's own loop resumes it once a key has come (WaitForKey,
// ResumeWaiting in screen/screen.h). Emscripten's libc++ has only the
// experimental header.
#if __has_include(<coroutine>)
#include <coroutine>
namespace lokatrix::coro {
using std::coroutine_handle;
using std::suspend_never;
}  // namespace lokatrix::coro
#else
#include <experimental/coroutine>
namespace lokatrix {
namespace coro = std::experimental;
}  // namespace lokatrix
#endif

namespace lokatrix {

// Resumes the routine that waited for one that has finished. Out of line on
// purpose: where clang sees the resumption itself at the end of the final
// suspension it makes it a tail call, which WebAssembly cannot do without
// its tail-call feature.
void ResumeCaller(coro::coroutine_handle<> caller);

// What a routine that can wait returns: it runs at once, up to its first
// wait or to its end, and co_await on the task gives its result once it has
// one. The task owns the routine's frame; destroying it destroys the
// suspended routine and, through the tasks its frame holds, every routine
// it waits for. [[nodiscard]] makes a call without co_await, which would
// not wait, fail to compile.
//
// Nothing here resumes one routine straight into another (symmetric
// transfer, which WebAssembly can only do with tail calls): a finished
// routine resumes its caller by a plain call, and every wait returns down
// the stack to the front end.
template <typename T>
class [[nodiscard]] Task {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    // The caller, read before it runs, may destroy this frame.
    void await_suspend(Handle routine) noexcept {
      const coro::coroutine_handle<> caller = routine.promise().caller;
      if (caller) ResumeCaller(caller);
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    coro::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_value(T value) { result.emplace(std::move(value)); }
    void unhandled_exception() {
#if defined(__cpp_exceptions)
      failure = std::current_exception();
#else
      std::terminate();
#endif
    }

    std::optional<T> result;
    std::exception_ptr failure;
    // The routine that waits for this one, resumed when it has finished.
    coro::coroutine_handle<> caller;
  };

  Task(Task&& other) noexcept : routine_(std::exchange(other.routine_, {})) {}
  Task& operator=(Task&& other) noexcept {
    std::swap(routine_, other.routine_);
    return *this;
  }
  ~Task() {
    if (routine_) routine_.destroy();
  }

  // Whether the routine has finished, which a front end asks after each key.
  bool Done() const { return routine_.done(); }
  // The result of a finished routine; what it threw is thrown again.
  T Result() {
#if defined(__cpp_exceptions)
    if (routine_.promise().failure) std::rethrow_exception(routine_.promise().failure);
#endif
    return std::move(*routine_.promise().result);
  }

  bool await_ready() const noexcept { return routine_.done(); }
  void await_suspend(coro::coroutine_handle<> caller) noexcept {
    routine_.promise().caller = caller;
  }
  T await_resume() { return Result(); }

 private:
  explicit Task(Handle routine) : routine_(routine) {}
  Handle routine_;
};

}  // namespace lokatrix
