// Work split over threads, for the stages whose pieces are independent (the
// forms of a large text). A piece's result may not depend on how the work is
// split: every caller merges the parts in their order, so that the report is
// the same whatever the number of threads.
//
// Contract:
// - ThreadLimit() is how many threads a stage may use, the calling one
//   included; SetThreadLimit(1) makes the whole check single-threaded (the
//   benchmark's second figure), SetThreadLimit(0) restores the default (the
//   machine's cores, at most 8).
// - PartsFor(items, minimum) is how many parts to split `items` into: one
//   (no thread started) unless each part gets at least `minimum` items, as a
//   thread's start costs more than a short text's whole stage.
// - RunParts(parts, fn) calls fn(0) .. fn(parts - 1), fn(0) on the calling
//   thread and each other on a thread of its own, and returns when all have;
//   an exception of a part is thrown to the caller then.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>

namespace kx {

void SetThreadLimit(unsigned threads);
unsigned ThreadLimit();
std::size_t PartsFor(std::size_t items, std::size_t minimum);
void RunParts(std::size_t parts, const std::function<void(std::size_t)>& fn);
// fn(0) .. fn(chunks - 1) on `parts` threads, each taking the next chunk not
// yet taken: for work whose pieces take unequal times.
void RunChunks(std::size_t chunks, std::size_t parts, const std::function<void(std::size_t)>& fn);

// A stage's threads, started once and given each of the stage's parallel
// sections in turn: RunParts(parts, fn) for every Run(fn), without a
// thread's start for each section. With one part no thread is started.
// Between sections the threads wait, spinning a moment and then asleep; the
// destructor ends them. Run is called from the thread that made the object.
class PartThreads {
 public:
  explicit PartThreads(std::size_t parts);
  ~PartThreads();
  PartThreads(const PartThreads&) = delete;
  PartThreads& operator=(const PartThreads&) = delete;
  std::size_t Parts() const { return parts_; }
  // fn(0) .. fn(Parts() - 1), fn(0) here; an exception of a part is thrown
  // to the caller once all have ended.
  void Run(const std::function<void(std::size_t)>& fn);

 private:
  struct Shared;
  std::size_t parts_;
  std::unique_ptr<Shared> shared_;
};

// The begin of part `k` of `items` split into `parts` nearly equal ranges.
inline std::size_t PartBegin(std::size_t items, std::size_t parts, std::size_t k) { return items * k / parts; }

}  // namespace kx
