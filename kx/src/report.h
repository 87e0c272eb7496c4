// The report: the four header lines, then body lines; written as the shell's
// report file (KxContract.h) in CP866 with CR LF, or as UTF-8 for a terminal.
#pragma once
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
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
  // A summary line's parts as places in it: its line numbers are
  // [linesBegin, linesEnd), its marker runs from there to the ": " before
  // `fragment`.
  struct Finding {
    std::size_t line;  // index in Lines()
    std::size_t linesBegin, linesEnd, fragment;
    std::size_t marks[2][2];
    bool pleonasm;
  };
  const std::vector<Finding>& Findings() const { return findings_; }

  // The lines (1251), each a view into the report, which holds its body in
  // one buffer: a large text's report has a hundred thousand lines, and a
  // string for each would weigh twice their text.
  class LineList {
   public:
    class Iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = std::string_view;
      using difference_type = std::ptrdiff_t;
      using pointer = const std::string_view*;
      using reference = std::string_view;
      Iterator(const Report* r, std::size_t i) : report_(r), i_(i) {}
      std::string_view operator*() const { return report_->Line(i_); }
      Iterator& operator++() { return ++i_, *this; }
      Iterator operator++(int) { Iterator was = *this; ++i_; return was; }
      bool operator==(const Iterator& o) const { return i_ == o.i_; }
      bool operator!=(const Iterator& o) const { return i_ != o.i_; }
     private:
      const Report* report_;
      std::size_t i_;
    };
    explicit LineList(const Report& r) : report_(&r) {}
    std::size_t size() const { return contract::HeaderLines + report_->ends_.size(); }
    std::string_view operator[](std::size_t i) const { return report_->Line(i); }
    Iterator begin() const { return Iterator(report_, 0); }
    Iterator end() const { return Iterator(report_, size()); }
   private:
    const Report* report_;
  };
  LineList Lines() const { return LineList(*this); }

  // Writes the lines in CP866, CR LF after every line, to a file line by line,
  // without a second copy of a large report in memory; false when the file
  // cannot be made or written.
  bool WriteCp866(const std::string& path) const;
  std::string Utf8() const;   // LF after every line

 private:
  std::string_view Line(std::size_t i) const;
  void Append(std::string_view line);
  std::array<std::string, contract::HeaderLines> header_;
  std::string body_;               // the body lines one after another
  std::vector<std::size_t> ends_;  // where each ends in body_
  std::vector<Finding> findings_;
};

// Writes the bytes whole; false when the file cannot be made or written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace kx
