// The check command's pure steps: the checker's command line and the
// processing of its report. The window code around them lives in Unit1Check.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "KxContract.h"

namespace korvax {

// What ExecAndWait returns when the checker could not be started.
using contract::ExecFailed;
// The longest command line the launcher takes, without the terminating zero.
constexpr std::size_t MaxCommandLine = 512;

// The parameter boxes' texts and three option boxes, as they stand.
struct CheckOptions {
  std::string context;  // edContext
  std::string porog;    // edPorog
  std::string freq;     // edFreq
  bool vopr = false;    // chVopr: without it the checker asks nothing (-a)
  bool names = false;   // chNames (-p)
  bool dic = false;     // chDic (-d)
};

// "KX KX32_Rep.doc -l9 -s600 -c50 -a -rn" at the defaults. The texts go in
// untrimmed and unquoted.
std::string BuildCommandLine(const CheckOptions& options);

// The body lines of a report file (CP866 bytes) as they are shown: the four
// header lines skipped, each line converted to 1251, detail lines (those with
// " dist = ") dropped, or translated when `detailed`. Lines end at LF; a CR
// before the LF and stray CRs are dropped; 0x1A at a line start ends the file.
std::vector<std::string> ReportLines(std::string_view report, bool detailed);

// A detail line with the first occurrence of each of its four labels put
// into Russian.
std::string TranslateDetailLine(std::string_view line);

}  // namespace korvax
