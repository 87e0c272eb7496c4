#include "CheckCommand.h"

#include "Cp1251.h"
#include "DosWin.h"

using namespace text::literals;

namespace korvax {

namespace {

constexpr char EndOfFileMark = '\x1A';

// The labels of a detail line and their Russian, in the order they are put in.
struct Label {
  std::string_view english;
  std::string_view russian;
};
constexpr Label Labels[] = {
    {contract::DistLabel, " Расст. = "_1251},
    {contract::LineLabel, " Стр. "_1251},
    {contract::SimLabel, " Похож. = "_1251},
    {contract::BadnessLabel, " Плох. = "_1251},
};

// Splits the report into its lines: a line ends at LF, and the DOS end of
// file mark ends the report only where a line would begin.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size() || text_[pos_] == EndOfFileMark; }

  // The next line as it stands in the file, carriage returns still in it.
  std::string_view Next() {
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view raw = text_.substr(pos_, end - pos_);
    pos_ = end < text_.size() ? end + 1 : end;
    return raw;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string BuildCommandLine(const CheckOptions& options) {
  std::string line = "KX ";
  line += contract::InputFile;
  line += " -l" + options.context;
  line += " -s" + options.porog;
  line += " -c" + options.freq;
  if (!options.vopr) line += " -a";
  if (options.names) line += " -p";
  if (options.dic) line += " -d";
  line += " -rn";
  return line;
}

std::string TranslateDetailLine(std::string_view line) {
  std::string result;
  result.reserve(line.size() + 8);  // the Russian labels are 8 bytes longer in all
  result = line;
  for (const Label& label : Labels) {
    std::size_t at = result.find(label.english);
    if (at != std::string::npos) result.replace(at, label.english.size(), label.russian);
  }
  return result;
}

std::vector<std::string> ReportLines(std::string_view report, bool detailed) {
  LineReader reader(report);
  for (std::size_t i = 0; i < contract::HeaderLines && !reader.AtEnd(); ++i) reader.Next();
  std::vector<std::string> lines;
  while (!reader.AtEnd()) {
    // A carriage return is never part of a line, wherever it stands; CR is
    // ASCII, so it is the same byte before and after the conversion.
    std::string line = DosToWin(reader.Next());
    std::erase(line, '\r');
    if (line.find(contract::DistLabel) == std::string::npos) lines.push_back(std::move(line));
    else if (detailed) lines.push_back(TranslateDetailLine(line));
  }
  return lines;
}

}  // namespace korvax
