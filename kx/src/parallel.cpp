#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kx {

namespace {

std::atomic<unsigned> limit{0};  // 0: the default

unsigned DefaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores, 1u, 8u);
}

}  // namespace

void SetThreadLimit(unsigned threads) { limit = threads; }

unsigned ThreadLimit() {
  const unsigned set = limit;
  return set != 0 ? set : DefaultThreads();
}

std::size_t PartsFor(std::size_t items, std::size_t minimum) {
  return std::max<std::size_t>(1, std::min<std::size_t>(ThreadLimit(), items / std::max<std::size_t>(1, minimum)));
}

void RunParts(std::size_t parts, const std::function<void(std::size_t)>& fn) {
  // A part's exception (out of memory, in the 32-bit build) goes to the
  // caller once every thread has ended; a thread that cannot start runs its
  // part here instead.
  std::vector<std::exception_ptr> failed(parts);
  const auto run = [&](std::size_t k) {
    try {
      fn(k);
    } catch (...) {
      failed[k] = std::current_exception();
    }
  };
  std::vector<std::thread> others;
  others.reserve(parts);  // no growth once threads run
  std::vector<std::size_t> here;
  here.reserve(parts);
  for (std::size_t k = 1; k < parts; ++k) {
    try {
      others.emplace_back(run, k);
    } catch (const std::system_error&) {
      here.push_back(k);
    }
  }
  if (parts > 0) run(0);
  for (std::size_t k : here) run(k);
  for (std::thread& t : others) t.join();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

void RunChunks(std::size_t chunks, std::size_t parts, const std::function<void(std::size_t)>& fn) {
  std::atomic<std::size_t> next{0};
  RunParts(std::min(parts, chunks), [&](std::size_t) {
    for (std::size_t c = next++; c < chunks; c = next++) fn(c);
  });
}

void RunPhases(std::size_t parts, std::initializer_list<Step> phases) {
  // The threads that started share the parts of each step by turns (thread
  // j the parts j, j + threads, ...), and wait for each other between steps.
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t threads = 0;  // 0 until every thread that will run has started
  std::size_t waiting = 0, generation = 0;
  bool failed = false;  // a part has thrown
  bool stop = false;    // failed, as the last step's end found it: a thread
                        // late to wake must not see a later step's failure
  std::exception_ptr first;
  const auto run = [&](std::size_t j) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return threads != 0; });
    for (const Step& step : phases) {
      lock.unlock();
      try {
        for (std::size_t k = j; k < parts; k += threads) step(k);
      } catch (...) {
        lock.lock();
        if (!failed) first = std::current_exception();
        failed = true;
        lock.unlock();
      }
      lock.lock();
      if (++waiting == threads) {
        waiting = 0;
        stop = failed;
        ++generation;
        changed.notify_all();
      } else {
        const std::size_t mine = generation;
        changed.wait(lock, [&] { return generation != mine; });
      }
      if (stop) return;
    }
  };
  std::vector<std::thread> others;
  others.reserve(parts);
  for (std::size_t j = 1; j < parts; ++j) {
    try {
      others.emplace_back(run, j);
    } catch (const std::system_error&) {
      break;
    }
  }
  {
    const std::lock_guard lock(mutex);
    threads = others.size() + 1;
  }
  changed.notify_all();
  run(0);
  for (std::thread& t : others) t.join();
  if (first) std::rethrow_exception(first);
}

// The section's hand-over is guarded by a mutex and condition variables,
// not by waits on atomics: this C++ library's atomic wait, on a system with
// no futex (Windows), can leave a waiter asleep after the notify meant for it
// (one sleeper woken of several on the same hidden slot), which hung kx.exe
// now and then. The atomics beside are only read while spinning.
struct PartThreads::Shared {
  const std::function<void(std::size_t)>* fn = nullptr;
  std::mutex mutex;
  std::condition_variable started;  // a section, or the end, is there
  std::condition_variable ended;    // the threads' parts have all ended
  unsigned generation = 0;          // one more for each section, and for the end
  std::size_t running = 0;          // the threads' parts not yet ended
  bool stop = false;
  std::atomic<unsigned> generationSeen{0};  // copies of the two, to spin on
  std::atomic<std::size_t> runningSeen{0};
  std::vector<std::exception_ptr> failed;
  std::vector<std::size_t> here;  // parts whose thread could not start
  std::vector<std::thread> threads;
};

namespace {

// A short spin first, since the next section mostly follows soon; the
// caller then sleeps on its condition under the mutex.
template <class T, class Pred>
void SpinWhile(const std::atomic<T>& a, Pred stillWaiting) {
  for (int spin = 0; spin < 2000 && stillWaiting(a.load(std::memory_order_acquire)); ++spin) std::this_thread::yield();
}

}  // namespace

PartThreads::PartThreads(std::size_t parts) : parts_(std::max<std::size_t>(1, parts)), shared_(std::make_unique<Shared>()) {
  Shared& s = *shared_;
  s.failed.resize(parts_);
  s.threads.reserve(parts_);
  for (std::size_t k = 1; k < parts_; ++k) {
    try {
      s.threads.emplace_back([&s, k] {
        for (unsigned seen = 0;;) {
          SpinWhile(s.generationSeen, [seen](unsigned g) { return g == seen; });
          const std::function<void(std::size_t)>* fn;
          {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.started.wait(lock, [&] { return s.generation != seen; });
            seen = s.generation;
            if (s.stop) return;
            fn = s.fn;
          }
          try {
            (*fn)(k);
          } catch (...) {
            s.failed[k] = std::current_exception();
          }
          std::lock_guard<std::mutex> lock(s.mutex);
          s.runningSeen.store(--s.running, std::memory_order_release);
          if (s.running == 0) s.ended.notify_one();
        }
      });
    } catch (const std::system_error&) {
      s.here.push_back(k);
    }
  }
}

PartThreads::~PartThreads() {
  Shared& s = *shared_;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stop = true;
    s.generationSeen.store(++s.generation, std::memory_order_release);
  }
  s.started.notify_all();
  for (std::thread& t : s.threads) t.join();
}

void PartThreads::Run(const std::function<void(std::size_t)>& fn) {
  Shared& s = *shared_;
  if (!s.threads.empty()) {
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      s.fn = &fn;
      s.running = s.threads.size();
      s.runningSeen.store(s.running, std::memory_order_relaxed);
      s.generationSeen.store(++s.generation, std::memory_order_release);
    }
    s.started.notify_all();
  }
  const auto run = [&](std::size_t k) {
    try {
      fn(k);
    } catch (...) {
      s.failed[k] = std::current_exception();
    }
  };
  run(0);
  for (std::size_t k : s.here) run(k);
  if (!s.threads.empty()) {
    SpinWhile(s.runningSeen, [](std::size_t left) { return left != 0; });
    std::unique_lock<std::mutex> lock(s.mutex);
    s.ended.wait(lock, [&] { return s.running == 0; });
  }
  std::exception_ptr first;
  for (std::exception_ptr& e : s.failed)
    if (e && !first) first = std::exchange(e, nullptr);
    else e = nullptr;
  if (first) std::rethrow_exception(first);
}

}  // namespace kx
