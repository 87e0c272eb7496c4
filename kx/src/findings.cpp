/*
 * Turns the findings of a check into output: summary and detail lines for the report, or one
 * located line per finding for an editor. Both AddFindings and EditorLines walk the same list, in
 * which InTextOrder merges pairs and pleonasms by word position while keeping each one's index in
 * its own vector. That index leads back to the finding's data, a pair's replacements and the word
 * forms. The forms lie in one flat array, so the order FormsOf writes must match the offsets
 * AddFindings reads.
 */
#include "findings.h"

#include <algorithm>

#include "KxContract.h"
#include "fragment.h"
#include "report_forms.h"
#include "Cp1251.h"

namespace kx {

using namespace text::literals;

namespace {

// One entry of the merged list: a pair (index into pairs) or a pleonasm.
struct Item {
  // Indices into the text's words, not byte offsets.
  std::uint32_t first, second;
  bool pleonasm;
  // A place in pairs or in pleonasms, as the flag says; it survives the sort, so replacements and
  // forms can still be found by it.
  std::size_t index;
};

std::vector<Item> InTextOrder(const Findings& f) {
  std::vector<Item> items;
  items.reserve(f.pairs.size() + f.pleonasms.size());
  for (std::size_t i = 0; i < f.pairs.size(); ++i) items.push_back({f.pairs[i].first, f.pairs[i].second, false, i});
  for (std::size_t i = 0; i < f.pleonasms.size(); ++i)
    items.push_back({f.pleonasms[i].first, f.pleonasms[i].second, true, i});
  // Equal first words are ordered by the second, and a pair precedes a pleonasm of the same two
  // words, since false sorts before true: pair (4,6), pair (4,7), pleonasm (4,7).
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.first != b.first ? a.first < b.first : a.second != b.second ? a.second < b.second : a.pleonasm < b.pleonasm;
  });
  return items;
}

std::string Written(std::string_view text, const Word& w) { return ReportSafe(text.substr(w.begin, w.length)); }

// 1-based, in characters: the decoded text has one byte per character.
unsigned Column(std::string_view text, const Word& w) {
  const std::size_t lineStart = text.find_last_of("\r\n", w.begin == 0 ? std::string_view::npos : w.begin - 1);
  // A break at byte 9 and a word at byte 12 give 12 - 10 + 1 = column 3.
  return static_cast<unsigned>(w.begin - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1);
}

// The forms of the findings' words, in the order Findings::forms keeps them.
std::vector<std::uint32_t> FormsOf(const Findings& f, const Vocabulary& v) {
  std::vector<std::uint32_t> forms;
  forms.reserve(2 * f.pairs.size() + 3 * f.pleonasms.size());
  for (const Pair& p : f.pairs) forms.insert(forms.end(), {v.tokenForm[p.first], v.tokenForm[p.second]});
  for (const Pleonasm& p : f.pleonasms)
    forms.insert(forms.end(), {v.tokenForm[p.first], v.tokenForm[p.second], v.tokenForm[p.redundant]});
  return forms;
}

}  // namespace

// Call it once for each pair, in the order of pairs, even with an empty list: the k-th end
// recorded belongs to pair k. After {"a", "b"} the end is 4; an empty list next records 4 again,
// which reads back as "".
void Findings::AddReplacements(const std::vector<std::string>& words) {
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k) replacementText_ += ", ";
    replacementText_ += words[k];
  }
  replacementEnds_.push_back(static_cast<std::uint32_t>(replacementText_.size()));
}

// The view points into the shared buffer, so a later AddReplacements may leave it dangling.
std::string_view Findings::ReplacementsOf(std::size_t k) const {
  if (k >= replacementEnds_.size()) return {};
  const std::uint32_t begin = k ? replacementEnds_[k - 1] : 0;
  return std::string_view(replacementText_).substr(begin, replacementEnds_[k] - begin);
}

// Call it when both lists are final and v.tokenForm is still filled: a pair added later would
// shift the offsets of all the pleonasms' forms.
void Findings::KeepForms(const Vocabulary& v) { forms = FormsOf(*this, v); }

void AddFindings(Report& report, std::string_view text, const TokenizedText& tokens, const Vocabulary& v,
                 const Findings& f, const std::string& thesaurusProblem) {
  const std::vector<Word>& words = tokens.words;
  const std::vector<std::uint32_t> formsNow = f.forms.empty() ? FormsOf(f, v) : std::vector<std::uint32_t>();
  const std::vector<std::uint32_t>& forms = f.forms.empty() ? formsNow : f.forms;
  // The forms of the first and second word of a finding, and of a pleonasm's redundant one.
  const auto formAt = [&](const Item& item, std::size_t which) {
    // Two entries for each pair, then three for each pleonasm: with 10 pairs, the redundant word
    // (which = 2) of pleonasm 1 is at 20 + 3 + 2 = 25.
    return item.pleonasm ? forms[2 * f.pairs.size() + 3 * item.index + which] : forms[2 * item.index + which];
  };
  static const std::string PleonasmMarker = " (плеоназм)"_1251, IntendedMarker = " (приём)"_1251,
                           Redundant = "; лишнее: "_1251, Replaced = "; замены: "_1251;
  for (const Item& item : InTextOrder(f)) {
    const std::uint32_t lineA = tokens.LineOf(item.first), lineB = tokens.LineOf(item.second);
    Report::FindingMarks marks;
    marks.lines = std::to_string(lineA);
    if (lineB != lineA) {
      marks.lines.push_back('-');
      marks.lines += std::to_string(lineB);
    }
    marks.pleonasm = item.pleonasm;
    if (item.pleonasm) marks.marker = PleonasmMarker;
    else if (f.pairs[item.index].intended) marks.marker = IntendedMarker;
    // Carries just the two word indices, so that a pleonasm gets its fragment the same way as a
    // pair.
    Pair shown;
    shown.first = item.first;
    shown.second = item.second;
    const MarkedFragment fragment = PairFragmentMarked(text, words, shown);
    for (int k = 0; k < 2; ++k) marks.marks[k][0] = fragment.marks[k].begin, marks.marks[k][1] = fragment.marks[k].end;
    report.AddFinding(fragment.text, std::move(marks));

    std::string detail = "   " + v.forms[formAt(item, 0)].text + '/' + v.forms[formAt(item, 1)].text;
    // A pleonasm is no likeness of form: sim 0; it is always a fault: badness 1000.
    const bool pleonasm = item.pleonasm;
    const Pair* p = pleonasm ? nullptr : &f.pairs[item.index];
    detail += contract::DistLabel;
    // A pleonasm's distance is the difference of its word indices, 1 for neighbours; it is
    // unsigned, so second must not precede first.
    detail += std::to_string(pleonasm ? item.second - item.first : static_cast<std::uint32_t>(p->distance));
    detail += contract::LineLabel;
    detail += std::to_string(lineA);
    detail += contract::SimLabel;
    detail += std::to_string(pleonasm ? 0 : p->similarity);
    detail += contract::BadnessLabel;
    detail += std::to_string(pleonasm ? 1000 : p->badness);
    // What mends it comes after the labels, so that the shell's translation
    // of them is untouched.
    if (pleonasm) {
      detail += Redundant + v.forms[formAt(item, 2)].text;
    } else if (const std::string_view shown = f.ReplacementsOf(item.index); !shown.empty()) {
      detail += Replaced;
      detail += shown;
    }
    report.AddDetail(std::move(detail));
  }
  if (f.pairs.empty() && f.pleonasms.empty())
    report.Add("Повторов не найдено: при этих параметрах тавтологий нет."_1251);
  // Added even when nothing was found.
  if (!thesaurusProblem.empty()) report.Add(thesaurusProblem);
}

std::vector<std::string> EditorLines(std::string_view file, std::string_view text, const TokenizedText& tokens,
                                     const Findings& f) {
  const std::vector<Word>& words = tokens.words;
  std::vector<std::string> lines;
  for (const Item& item : InTextOrder(f)) {
    const Word& a = words[item.first];
    const Word& b = words[item.second];
    std::string message;
    if (item.pleonasm) {
      const Pleonasm& p = f.pleonasms[item.index];
      message = "плеоназм «"_1251 + Written(text, a) + ' ' + Written(text, b) + "» (лишнее: «"_1251 +
                Written(text, words[p.redundant]) + "»)"_1251;
      lines.push_back(LocationLine(file, tokens.LineOf(item.first), Column(text, a), message));
    } else {
      const Pair& p = f.pairs[item.index];
      message = "повтор «"_1251 + Written(text, b) + (p.intended ? "» (приём; уже на "_1251 : "» (уже на "_1251) +
                std::to_string(tokens.LineOf(item.first)) + ':' +
                std::to_string(Column(text, a)) + " «"_1251 + Written(text, a) + "», через "_1251 +
                std::to_string(p.distance) + " сл., плохость "_1251 + std::to_string(p.badness);
      if (const std::string_view shown = f.ReplacementsOf(item.index); !shown.empty()) {
        message += "; замены: "_1251;
        message += shown;
      }
      message += ')';
      // Placed at the later word though sorted by the earlier one, so line numbers may step back:
      // pair (1,9) comes before pair (2,3).
      lines.push_back(LocationLine(file, tokens.LineOf(item.second), Column(text, b), message));
    }
  }
  return lines;
}

}  // namespace kx
