#pragma once
// A helper thread of the batch form on a small stack of its own size, so that
// many of them fit in a limited address space (the system's default stack is
// 8 MiB a thread). A conversion needs a few kilobytes of it.

#include <pthread.h>

#include <cstddef>

namespace quorvantel::scripting {

class WorkerThread {
 public:
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  static constexpr std::size_t kStackBytes = 4 << 20;  // the sanitizers' frames are larger
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  static constexpr std::size_t kStackBytes = 4 << 20;
#else
  static constexpr std::size_t kStackBytes = 256 << 10;
#endif
#else
  static constexpr std::size_t kStackBytes = 256 << 10;
#endif

  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Waits for the thread when it was started.
  ~WorkerThread();

  // Runs `run(context)` on a new thread; false when the system refuses one.
  bool Start(void (*run)(void*), void* context);

 private:
  struct Task {
    void (*run)(void*);
    void* context;
  };
  static void* Enter(void* task);

  Task task_{};
  pthread_t thread_{};
  bool started_ = false;
};

}  // namespace quorvantel::scripting
