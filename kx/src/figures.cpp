#include "figures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <unordered_set>

#include "aid_lemmas.h"
#include "Cp1251.h"

namespace kx {

namespace {

// The filler words, and the first byte and length (up to Long) of each, so
// that most words are told at once to be none of them.
struct FillerSet {
  static constexpr std::size_t Long = 31;
  std::unordered_set<std::string> words;
  std::uint32_t shapes[256] = {};
  bool Has(std::string_view w) const {
    if (w.empty() || !(shapes[static_cast<unsigned char>(w[0])] >> std::min(w.size(), Long) & 1u)) return false;
    return words.count(std::string(w)) != 0;
  }
};

const FillerSet& Fillers() {
  static const FillerSet fillers = [] {
    static const char* const Utf8[] = {
        "очень", "просто", "вообще", "конечно", "действительно", "собственно", "буквально", "практически",
        "абсолютно", "совершенно", "фактически", "естественно", "разумеется", "безусловно", "определенно",
        "несомненно", "наверное", "наверно", "пожалуй", "видимо", "кажется", "вероятно", "возможно", "именно",
        "лишь", "довольно", "весьма", "крайне", "достаточно", "вполне", "слишком", "чрезвычайно", "всего",
        "почти", "совсем", "вовсе", "вроде", "типа", "словно", "будто", "немного", "чуть", "много", "мало",
        "вдруг", "опять", "снова", "вновь", "теперь", "потом", "затем", "всегда", "никогда", "иногда", "часто",
        "обычно", "сейчас", "также", "тоже", "притом", "причем", "однако", "итак", "значит", "например",
        "впрочем", "кстати", "вообще-то", "как-то", "где-то", "так-то", "ладно", "ну", "ой", "ах", "эх"};
    FillerSet set;
    for (const char* w : Utf8) {
      const std::string word = text::Utf8To1251(w);
      set.shapes[static_cast<unsigned char>(word[0])] |= 1u << std::min(word.size(), FillerSet::Long);
      set.words.insert(word);
    }
    return set;
  }();
  return fillers;
}

// The capital of a small 1251 letter (Russian or Latin), else the byte itself.
char Capital(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (c >= 0xE0) return static_cast<char>(c - 0x20);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 0x20);
  return ch;
}

}  // namespace

bool IsFillerWord(std::string_view folded) { return Fillers().Has(folded); }

Figures MeasureFigures(const Vocabulary& v) {
  Figures f;
  // A group is a lemma's family or, for a word the dictionary does not know,
  // a Snowball stem of the text.
  constexpr std::uint64_t StemGroup = std::uint64_t{1} << 32;
  constexpr std::uint32_t NoForm = 0xFFFFFFFFu;
  struct Candidate {
    std::uint64_t key;
    WordClass wordClass;
    bool proper;  // the dictionary writes it with a capital: a name
  };
  // The candidates of content form k are candidates[content[k].begin, content[k + 1].begin).
  struct Content {
    std::uint32_t form, begin;
  };
  // A form of two lemmas (пил: пить and пила) goes to the one the text uses
  // more in forms that are not ambiguous, else to the one of its word class
  // (-л, a verb).
  std::vector<Content> content;
  std::vector<Candidate> candidates;
  content.reserve(v.forms.size() + 1);
  candidates.reserve(v.forms.size() + 1);
  for (std::uint32_t id = 0; id < v.forms.size(); ++id) {
    const Form& form = v.forms[id];
    f.words += form.count;
    if (form.functionWord || IsFillerWord(form.text)) {
      f.water += form.count;
      continue;
    }
    if (form.text.size() < 2) continue;
    const auto begin = static_cast<std::uint32_t>(candidates.size());
    for (const Lemma& l : FormLemmas(v, id)) {
      const bool seen = std::any_of(candidates.begin() + begin, candidates.end(),
                                    [&](const Candidate& x) { return x.key == l.family; });
      if (!seen) candidates.push_back({l.family, ClassOf(l.partOfSpeech), l.proper && !l.common});
    }
    if (candidates.size() == begin) candidates.push_back({StemGroup | form.stem, WordClass::Other, false});
    content.push_back({id, begin});
  }
  content.push_back({0, static_cast<std::uint32_t>(candidates.size())});
  // The groups by key, in a table of open addressing at most half full:
  // small, for most forms of a text share their group with others.
  constexpr std::uint64_t Empty = ~std::uint64_t{0};
  struct Group {
    std::uint64_t key = Empty;
    std::uint32_t certain = 0;  // in forms of this group alone
    std::uint32_t count = 0;
    // A group of a lemma: its first form (whose lemma says how it is written);
    // else the most frequent form, which names the group.
    std::uint32_t form = NoForm;
    bool dictionary = false, proper = false;
  };
  std::vector<Group> table(1024);
  std::size_t used = 0;
  const auto slot = [&](std::uint64_t key) {
    const std::size_t mask = table.size() - 1;
    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 40) & mask;
    while (table[at].key != key && table[at].key != Empty) at = (at + 1) & mask;
    return at;
  };
  const auto group = [&](std::uint64_t key) -> Group& {
    std::size_t at = slot(key);
    if (table[at].key == Empty) {
      if (2 * (used + 1) > table.size()) {
        std::vector<Group> old(table.size() * 2);
        old.swap(table);
        for (const Group& g : old)
          if (g.key != Empty) table[slot(g.key)] = g;
        at = slot(key);
      }
      table[at].key = key;
      ++used;
    }
    return table[at];
  };
  const auto add = [&](Group& g, std::uint32_t id, const Candidate& c) {
    const Form& form = v.forms[id];
    g.count += form.count;
    if (!(c.key & StemGroup) && v.morphology) {
      if (!g.dictionary || id < g.form) g.form = id, g.proper = c.proper;
      g.dictionary = true;
    } else if (g.form == NoForm || form.count > v.forms[g.form].count ||
               (form.count == v.forms[g.form].count && form.text < v.forms[g.form].text)) {
      g.form = id;
    }
  };
  // The forms of one candidate go to their groups in one pass, which counts
  // them as certain too; the few of more candidates follow, placed by those
  // counts. Each table slot is thus looked up about once for each form.
  for (std::size_t k = 0; k + 1 < content.size(); ++k) {
    if (content[k + 1].begin != content[k].begin + 1) continue;
    const Candidate& only = candidates[content[k].begin];
    Group& g = group(only.key);
    g.certain += v.forms[content[k].form].count;
    add(g, content[k].form, only);
  }
  for (std::size_t k = 0; k + 1 < content.size(); ++k) {
    if (content[k + 1].begin == content[k].begin + 1) continue;
    const Form& form = v.forms[content[k].form];
    const std::span<const Candidate> own(candidates.data() + content[k].begin, content[k + 1].begin - content[k].begin);
    const WordClass wanted = FormClass(form.text);
    const auto score = [&](std::size_t c) { return std::make_pair(group(own[c].key).certain, own[c].wordClass == wanted); };
    std::size_t best = 0;
    for (std::size_t c = 1; c < own.size(); ++c)
      if (score(c) > score(best)) best = c;
    add(group(own[best].key), content[k].form, own[best]);
  }
  if (f.words == 0) return f;
  f.waterShare = static_cast<double>(f.water) / f.words;
  // Only the groups as frequent as the TopLemmas-th are named and ranked.
  std::vector<std::uint32_t> counts;
  for (const Group& g : table)
    if (g.count > 0) counts.push_back(g.count);
  const std::size_t n = std::min(TopLemmas, counts.size());
  std::uint32_t least = 0;
  if (n > 0) {
    std::nth_element(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(n - 1), counts.end(), std::greater<>());
    least = counts[n - 1];
  }
  std::vector<Figures::Lemma> all;
  for (const Group& g : table) {
    if (g.count == 0 || g.count < least) continue;
    std::string name;
    if (g.dictionary) {
      name = v.morphology->LemmaText(static_cast<std::uint32_t>(g.key));
      // A name as it is written: Алеша, not алеша.
      if (g.proper && !name.empty()) name[0] = Capital(name[0]);
    } else if (g.form != NoForm) {
      name = v.forms[g.form].text;
    }
    all.push_back({std::move(name), g.count});
  }
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(),
                    [](const Figures::Lemma& a, const Figures::Lemma& b) {
                      return a.count != b.count ? a.count > b.count : a.name < b.name;
                    });
  all.resize(n);
  f.top = std::move(all);
  std::uint32_t topCount = 0;
  for (const Figures::Lemma& l : f.top) topCount += l.count;
  f.classicNausea = f.top.empty() ? 0 : std::sqrt(static_cast<double>(f.top.front().count));
  f.academicNausea = static_cast<double>(topCount) / f.words;
  f.overloaded = (f.words <= ClassicNauseaWordLimit && f.classicNausea > MaxClassicNausea) ||
                 f.academicNausea > MaxAcademicNausea;
  f.watery = f.waterShare > MaxWater;
  return f;
}

}  // namespace kx
