#include "report.h"

#include <cstdio>
#include <vector>

#include "Cp866.h"
#include "fragment.h"
#include "Cp1251.h"

namespace kx {

using namespace text::literals;

void Report::SetHeader(const std::string& input, const std::string& parameters) {
  header_[0] = "kx 1.0 - проверка текста на тавтологии и удобочитаемость"_1251;
  header_[1] = WithoutDetailLabel(ReportSafe(input));
  header_[2] = WithoutDetailLabel(ReportSafe(parameters));
  header_[3] = std::string(60, '-');
}

std::string_view Report::Line(std::size_t i) const {
  if (i < contract::HeaderLines) return header_[i];
  i -= contract::HeaderLines;
  const std::size_t begin = i ? ends_[i - 1] : 0;
  return std::string_view(body_).substr(begin, ends_[i] - begin);
}

void Report::Append(std::string_view line) {
  body_ += line;
  ends_.push_back(body_.size());
}

// Most lines are safe already (fragments are made so): they go in as they are.
void Report::Add(std::string line) {
  if (!IsReportSafe(line)) line = ReportSafe(line);
  Append(WithoutDetailLabel(std::move(line)));
}

void Report::AddDetail(std::string line) {
  if (!IsReportSafe(line)) line = ReportSafe(line);
  Append(line);
}

void Report::AddFinding(const std::string& fragment, FindingMarks m) {
  std::string line = "Стр. "_1251;
  Finding f;
  f.linesBegin = line.size();
  line += m.lines;
  f.linesEnd = line.size();
  line += m.marker + ": ";
  f.fragment = line.size();
  line += fragment;
  for (int k = 0; k < 2; ++k)
    for (int e = 0; e < 2; ++e) f.marks[k][e] = m.marks[k][e] + f.fragment;
  // No summary line may pass for a detail line: the label loses a space, and
  // the marks behind it move with the text.
  for (std::size_t at; (at = line.find(" dist = ")) != std::string::npos;) {
    line.erase(at + 5, 1);
    for (auto& mark : f.marks)
      for (std::size_t& p : mark)
        if (p > at + 5) --p;
  }
  if (!IsReportSafe(line)) line = ReportSafe(line);  // never so: the parts are safe
  f.line = Lines().size();
  f.pleonasm = m.pleonasm;
  findings_.push_back(f);
  Append(line);
}

std::string Report::Utf8() const {
  std::string out;
  for (const std::string_view line : Lines()) out += text::Cp1251ToUtf8(line) + "\n";
  return out;
}

bool Report::WriteCp866(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // Recoded into one buffer of a fixed size, written whenever it fills: no
  // line is copied, and a large report has no second copy in memory.
  constexpr std::size_t Size = 1 << 16;
  std::vector<char> buffer(Size);
  std::size_t used = 0;
  bool written = true;
  const auto flush = [&] {
    written = written && std::fwrite(buffer.data(), 1, used, file) == used;
    used = 0;
  };
  const auto put = [&](char c) {
    if (used == Size) flush();
    buffer[used++] = c;
  };
  for (const std::string_view line : Lines()) {
    for (char c : line) put(static_cast<char>(text::Win1251To866[static_cast<unsigned char>(c)]));
    put('\r');
    put('\n');
  }
  flush();
  return std::fclose(file) == 0 && written;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace kx
