// The report: the four header lines, then body lines; written as the shell's
// report file (KxContract.h) in CP866 with CR LF, or as UTF-8 for a terminal.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "KxContract.h"

namespace kx {

class Report {
 public:
  // The four header lines: the program, the input, the parameters, a rule.
  void SetHeader(const std::string& input, const std::string& parameters);
  // A body line that is not a detail line (1251). It is made report-safe
  // and can never pass for a detail line.
  void Add(std::string line);
  // A detail line, carrying " dist = ", " line ", " sim = ", " badness = ".
  void AddDetail(std::string line);

  // Where a summary line of a finding has its parts, for the terminal form,
  // which puts the line numbers first and colours the two words.
  struct FindingMarks {
    std::string lines;          // "57" or "57-58"
    std::string marker;         // " (плеоназм)", " (приём)" or empty
    std::size_t fragment = 0;   // where the fragment begins in the line
    std::size_t marks[2][2] = {};  // the two marked words, brackets included
    bool pleonasm = false;
  };
  // A summary line "Стр. <lines><marker>: <fragment>" (all report-safe) with
  // its two words marked at `marks` within the fragment.
  void AddFinding(const std::string& fragment, FindingMarks marks);
  struct Finding {
    std::size_t line;  // index in Lines()
    FindingMarks marks;
  };
  const std::vector<Finding>& Findings() const { return findings_; }

  const std::vector<std::string>& Lines() const { return lines_; }  // 1251
  // Writes the lines in CP866, CR LF after every line, to a file line by line,
  // without a second copy of a large report in memory; false when the file
  // cannot be made or written.
  bool WriteCp866(const std::string& path) const;
  std::string Utf8() const;   // LF after every line

 private:
  std::vector<std::string> lines_ = std::vector<std::string>(contract::HeaderLines);
  std::vector<Finding> findings_;
};

// Writes the bytes whole; false when the file cannot be made or written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace kx
