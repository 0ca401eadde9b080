#include "python/helper_pool.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "scripting/worker_thread.hpp"

namespace quorvantel::python {

namespace {

using Task = void (*)(void*, std::size_t);

// The helpers of one process. A pool is never destroyed: its threads wait
// for work until the process ends.
class HelperPool {
 public:
  explicit HelperPool(pid_t owner) : owner_(owner) {}

  pid_t owner() const { return owner_; }

  // False, with nothing run, when another call has the helpers.
  bool TryRun(Task task, void* context, std::size_t helpers) {
    const std::unique_lock<std::mutex> taken(busy_, std::try_to_lock);
    if (!taken.owns_lock()) return false;
    while (threads_.size() < helpers && StartHelper()) {
    }
    const std::size_t used = std::min(helpers, threads_.size());
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      task_ = task;
      context_ = context;
      wanted_ = used;
      running_.store(used, std::memory_order_relaxed);
      generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    task(context, 0);
    // The helpers are about done: a sleep now would add the time it takes to
    // be woken, which on a virtual machine is as long as converting
    // thousands of dates.
    if (!SpinUntil([this] { return running_.load(std::memory_order_acquire) == 0; })) {
      std::unique_lock<std::mutex> lock(mutex_);
      done_.wait(lock, [this] { return running_.load(std::memory_order_acquire) == 0; });
    }
    return true;
  }

 private:
  struct Start {
    HelperPool* pool;
    std::size_t part;
  };

  bool StartHelper() {
    auto thread = std::make_unique<scripting::WorkerThread>();
    auto start = std::make_unique<Start>(Start{this, threads_.size() + 1});
    if (!thread->Start(&HelperPool::Enter, start.get())) return false;
    threads_.push_back(std::move(thread));
    starts_.push_back(std::move(start));
    return true;
  }

  static void Enter(void* start) {
    const Start& given = *static_cast<const Start*>(start);
    given.pool->Serve(given.part);
  }

  // How long a thread with nothing to do watches for what it waits for
  // before it sleeps: calls that come one after another find the helpers
  // awake.
  static constexpr std::chrono::microseconds kSpinTime{100};

  template <typename Condition>
  static bool SpinUntil(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + kSpinTime;
    for (;;) {
      for (int i = 0; i < 64; ++i) {
        if (condition()) return true;
        Pause();
      }
      if (std::chrono::steady_clock::now() >= end) return condition();
    }
  }

  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }

  // A helper's life: each call that wants it, its part of that call's task.
  // A call waits for all the parts it handed out before the next begins, so
  // no helper it wants can miss it.
  void Serve(std::size_t part) {
    std::uint64_t seen = 0;
    const auto called = [&] { return generation_.load(std::memory_order_acquire) != seen; };
    for (;;) {
      if (!SpinUntil(called)) {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, called);
      }
      Task task = nullptr;
      void* context = nullptr;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        seen = generation_.load(std::memory_order_relaxed);
        if (part > wanted_) continue;
        task = task_;
        context = context_;
      }
      task(context, part);
      if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_.notify_one();
      }
    }
  }

  const pid_t owner_;
  std::mutex busy_;  // held by the call that has the helpers
  std::vector<std::unique_ptr<scripting::WorkerThread>> threads_;
  std::vector<std::unique_ptr<Start>> starts_;
  std::mutex mutex_;  // guards the call's settings and the waits
  std::condition_variable wake_;
  std::condition_variable done_;
  std::atomic<std::uint64_t> generation_{0};  // one more for each call
  std::size_t wanted_ = 0;                    // parts 1 to wanted_ take the call
  std::atomic<std::size_t> running_{0};       // of them, those not yet done
  Task task_ = nullptr;
  void* context_ = nullptr;
};

std::atomic<HelperPool*> the_pool{nullptr};

// The pool of this process: a child of a fork has none of its parent's
// threads, so it leaves the parent's pool as it was and makes its own.
HelperPool& ThePool() {
  const pid_t process = getpid();
  HelperPool* pool = the_pool.load(std::memory_order_acquire);
  if (pool != nullptr && pool->owner() == process) return *pool;
  auto fresh = std::make_unique<HelperPool>(process);
  if (the_pool.compare_exchange_strong(pool, fresh.get(), std::memory_order_acq_rel)) {
    return *fresh.release();
  }
  return *pool;  // another thread made it first
}

struct OwnThreads {
  Task task;
  void* context;
  std::size_t part;
};

void RunOwnThread(void* own) {
  const OwnThreads& given = *static_cast<const OwnThreads*>(own);
  given.task(given.context, given.part);
}

}  // namespace

void RunWithHelpers(Task task, void* context, std::size_t helpers) {
  if (helpers == 0) return task(context, 0);
  if (ThePool().TryRun(task, context, helpers)) return;
  std::vector<OwnThreads> parts(helpers + 1);
  const auto threads = std::make_unique<scripting::WorkerThread[]>(helpers + 1);
  for (std::size_t part = 1; part <= helpers; ++part) {
    parts[part] = {task, context, part};
    threads[part].Start(&RunOwnThread, &parts[part]);
  }
  task(context, 0);
}  // the threads joined

}  // namespace quorvantel::python
