// How long the shell takes to turn a checker's report into the lines it
// shows: a 1 MB report of detail and summary lines, both ways of showing
// it, best of several runs. Run by hand: build/native/bench/report_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "CheckCommand.h"
#include "DosWin.h"

using korvax::ReportLines;
using korvax::WinToDos;

namespace {

// A CP866 report: the four header lines, then lines as the checker writes
// them, CR LF at each end.
std::string MakeReport(std::size_t bytes) {
  const std::string detail = WinToDos("  \xF1\xEB\xEE\xE2\xEE \xF1\xEB\xEE\xE2\xE0 dist = 3 line 12 sim = 0.92 badness = 17\r\n");
  const std::string summary = WinToDos("\xD4\xF0\xE0\xE3\xEC\xE5\xED\xF2: \xEC\xE0\xEC\xE0 \xEC\xFB\xEB\xE0 \xF0\xE0\xEC\xF3, line 4\r\n");
  std::string report = "h1\r\nh2\r\nh3\r\nh4\r\n";
  while (report.size() < bytes) report += detail + detail + summary;
  return report;
}

double BestMilliseconds(const std::string& report, bool detailed, std::size_t& lines) {
  double best = 1e9;
  for (int run = 0; run < 10; ++run) {
    auto start = std::chrono::steady_clock::now();
    lines = ReportLines(report, detailed).size();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main() {
  const std::string report = MakeReport(1 << 20);
  for (bool detailed : {false, true}) {
    std::size_t lines = 0;
    double ms = BestMilliseconds(report, detailed, lines);
    std::printf("%zu-byte report, %s: %zu lines shown in %.2f ms\n", report.size(),
                detailed ? "detail lines translated" : "detail lines dropped", lines, ms);
  }
  return 0;
}
