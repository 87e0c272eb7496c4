/*
 * Runs numbered parts of a job on several threads and hands a part's exception back to the caller.
 * One route starts fresh threads for a single job and joins them; chunked work is built on it,
 * with an atomic counter dealing out the pieces. The other keeps its threads alive between jobs: a
 * generation counter wakes them, and a count of running parts tells the caller when they have
 * finished. In both, part 0 runs on the calling thread.
 */
#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kx {

namespace {

std::atomic<unsigned> limit{0};  // 0: the default

unsigned DefaultThreads() {
  // The library may return 0 when the number of cores is unknown; the clamp turns that into 1, and
  // 16 cores into 8.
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
  // The division rounds down: with a limit of 8 and a minimum of 1000, 2500 items give 2 parts,
  // and 900 give 0, raised to 1. A minimum of 0 counts as 1, which avoids dividing by zero.
  return std::max<std::size_t>(1, std::min<std::size_t>(ThreadLimit(), items / std::max<std::size_t>(1, minimum)));
}

void RunParts(std::size_t parts, const std::function<void(std::size_t)>& fn) {
  // A part's exception (out of memory, in the 32-bit build) goes to the
  // caller once every thread has ended; a thread that cannot start runs its
  // part here instead.
  std::vector<std::exception_ptr> failed(parts);
  // An exception leaving a thread's function would end the program, so it is kept in the part's
  // own slot; no two parts share one, hence no lock.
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
    // A part whose chunk throws takes no more chunks, while the others go on with the rest.
    for (std::size_t c = next++; c < chunks; c = next++) fn(c);
  });
}

struct PartThreads::Shared {
  const std::function<void(std::size_t)>* fn = nullptr;
  std::atomic<unsigned> generation{0};  // one more for each section, and for the end
  std::atomic<std::size_t> running{0};  // the threads' parts not yet ended
  bool stop = false;
  std::vector<std::exception_ptr> failed;
  std::vector<std::size_t> here;  // parts whose thread could not start
  std::vector<std::thread> threads;
};

namespace {

// Waits until `a` is no longer `old`: a short spin first, since the next
// section mostly follows soon; then asleep.
template <class T>
void WaitWhile(const std::atomic<T>& a, T old) {
  for (int spin = 0; spin < 2000; ++spin) {
    if (a.load(std::memory_order_acquire) != old) return;
    std::this_thread::yield();
  }
  while (a.load(std::memory_order_acquire) == old) a.wait(old, std::memory_order_acquire);
}

}  // namespace

PartThreads::PartThreads(std::size_t parts) : parts_(std::max<std::size_t>(1, parts)), shared_(std::make_unique<Shared>()) {
  Shared& s = *shared_;
  s.failed.resize(parts_);
  s.threads.reserve(parts_);
  for (std::size_t k = 1; k < parts_; ++k) {
    try {
      s.threads.emplace_back([&s, k] {
        // Starting from 0, the counter's initial value, lets a thread that gets going late still
        // notice the first section.
        for (unsigned seen = 0;;) {
          WaitWhile(s.generation, seen);
          seen = s.generation.load(std::memory_order_acquire);
          if (s.stop) return;
          try {
            (*s.fn)(k);
          } catch (...) {
            s.failed[k] = std::current_exception();
          }
          if (s.running.fetch_sub(1, std::memory_order_acq_rel) == 1) s.running.notify_one();
        }
      });
    } catch (const std::system_error&) {
      s.here.push_back(k);
    }
  }
}

PartThreads::~PartThreads() {
  Shared& s = *shared_;
  s.stop = true;
  s.generation.fetch_add(1, std::memory_order_release);
  s.generation.notify_all();
  for (std::thread& t : s.threads) t.join();
}

void PartThreads::Run(const std::function<void(std::size_t)>& fn) {
  Shared& s = *shared_;
  if (!s.threads.empty()) {
    s.fn = &fn;
    // Set before the generation changes, or a quick thread could count down from a stale value.
    s.running.store(s.threads.size(), std::memory_order_relaxed);
    s.generation.fetch_add(1, std::memory_order_release);
    s.generation.notify_all();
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
  if (!s.threads.empty())
    for (std::size_t left; (left = s.running.load(std::memory_order_acquire)) != 0;) WaitWhile(s.running, left);
  std::exception_ptr first;
  // The lowest part's exception wins, and every slot is emptied for the next call.
  for (std::exception_ptr& e : s.failed)
    if (e && !first) first = std::exchange(e, nullptr);
    else e = nullptr;
  if (first) std::rethrow_exception(first);
}

}  // namespace kx
