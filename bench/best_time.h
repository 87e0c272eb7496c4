// The best wall time of several runs of a piece of work, in milliseconds:
// the figure the benchmarks compare, as the least disturbed by the machine.
#pragma once
#include <algorithm>
#include <chrono>

template <class Fn>
double BestMs(int runs, Fn fn) {
  double best = 1e300;
  for (int k = 0; k < runs; ++k) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}
