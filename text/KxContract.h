// What the shell and the checker agree on, written once for both sides: the
// two files in the current folder, the report's form, the defaults of the
// three parameters and the one exit code the checker must never give.
//
// The shell writes the text to InputFile in CP866 (see Cp866.h) and starts
// `KX InputFile -lN -sN -cN [-a] [-p] [-d] -rn`; the checker writes ReportFile
// in CP866 with CR LF: HeaderLines lines the shell skips, then body lines.
// A body line holding DetailLabels[0] is a detail line (the shell drops or
// translates it); no other line may hold it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace contract {

inline constexpr char InputFile[] = "KX32_Rep.doc";
inline constexpr char ReportFile[] = "korvax.log";

// The program, the input, the parameters, a rule.
inline constexpr std::size_t HeaderLines = 4;

// The labels of a detail line, in the order they stand in it:
//   "   word/word dist = 3 line 57 sim = 1000 badness = 975"
inline constexpr std::string_view DistLabel = " dist = ";
inline constexpr std::string_view LineLabel = " line ";
inline constexpr std::string_view SimLabel = " sim = ";
inline constexpr std::string_view BadnessLabel = " badness = ";
inline constexpr std::string_view DetailLabels[] = {DistLabel, LineLabel, SimLabel, BadnessLabel};

// The parameters at their defaults, as numbers (the checker) and as the
// texts of the shell's boxes.
inline constexpr int DefaultContext = 9, DefaultThreshold = 600, DefaultFrequent = 50;
inline constexpr char DefaultContextText[] = "9", DefaultThresholdText[] = "600", DefaultFrequentText[] = "50";

namespace detail {
constexpr int Number(const char* s) {
  int n = 0;
  for (; *s; ++s) n = n * 10 + (*s - '0');
  return n;
}
}  // namespace detail
static_assert(detail::Number(DefaultContextText) == DefaultContext &&
              detail::Number(DefaultThresholdText) == DefaultThreshold &&
              detail::Number(DefaultFrequentText) == DefaultFrequent);

// What the shell's launcher returns when the checker could not be started;
// the checker never exits with it.
inline constexpr std::uint32_t ExecFailed = 614600;

}  // namespace contract
