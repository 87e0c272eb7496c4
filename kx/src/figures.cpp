#include "figures.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "aid_lemmas.h"
#include "Cp1251.h"

namespace kx {

namespace {

const std::unordered_set<std::string>& Fillers() {
  static const std::unordered_set<std::string> words = [] {
    static const char* const Utf8[] = {
        "очень", "просто", "вообще", "конечно", "действительно", "собственно", "буквально", "практически",
        "абсолютно", "совершенно", "фактически", "естественно", "разумеется", "безусловно", "определенно",
        "несомненно", "наверное", "наверно", "пожалуй", "видимо", "кажется", "вероятно", "возможно", "именно",
        "лишь", "довольно", "весьма", "крайне", "достаточно", "вполне", "слишком", "чрезвычайно", "всего",
        "почти", "совсем", "вовсе", "вроде", "типа", "словно", "будто", "немного", "чуть", "много", "мало",
        "вдруг", "опять", "снова", "вновь", "теперь", "потом", "затем", "всегда", "никогда", "иногда", "часто",
        "обычно", "сейчас", "также", "тоже", "притом", "причем", "однако", "итак", "значит", "например",
        "впрочем", "кстати", "вообще-то", "как-то", "где-то", "так-то", "ладно", "ну", "ой", "ах", "эх"};
    std::unordered_set<std::string> set;
    for (const char* w : Utf8) set.insert(text::Utf8To1251(w));
    return set;
  }();
  return words;
}

// The capital of a small 1251 letter (Russian or Latin), else the byte itself.
char Capital(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (c >= 0xE0) return static_cast<char>(c - 0x20);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 0x20);
  return ch;
}

}  // namespace

bool IsFillerWord(std::string_view folded) { return Fillers().count(std::string(folded)) != 0; }

Figures MeasureFigures(const Vocabulary& v) {
  Figures f;
  struct Group {
    std::uint32_t count = 0, bestFormCount = 0;
    std::string name;
    bool dictionary = false;
  };
  // A group is a lemma's family or, for a word the dictionary does not know,
  // a Snowball stem of the text.
  constexpr std::uint64_t StemGroup = std::uint64_t{1} << 32;
  struct Candidate {
    std::uint64_t key;
    WordClass wordClass;
    bool proper;  // the dictionary writes it with a capital: a name
  };
  struct Content {
    std::uint32_t form;
    std::vector<Candidate> candidates;
  };
  // A form of two lemmas (пил: пить and пила) goes to the one the text uses
  // more in forms that are not ambiguous, else to the one of its word class
  // (-л, a verb).
  std::vector<Content> content;
  std::unordered_map<std::uint64_t, std::uint32_t> certain;
  for (std::uint32_t id = 0; id < v.forms.size(); ++id) {
    const Form& form = v.forms[id];
    f.words += form.count;
    if (form.functionWord || IsFillerWord(form.text)) {
      f.water += form.count;
      continue;
    }
    if (form.text.size() < 2) continue;
    Content c{id, {}};
    for (const Lemma& l : FormLemmas(v, id)) {
      const bool seen = std::any_of(c.candidates.begin(), c.candidates.end(),
                                    [&](const Candidate& x) { return x.key == l.family; });
      if (!seen) c.candidates.push_back({l.family, ClassOf(l.partOfSpeech), l.proper && !l.common});
    }
    if (c.candidates.empty()) c.candidates.push_back({StemGroup | form.stem, WordClass::Other, false});
    if (c.candidates.size() == 1) certain[c.candidates.front().key] += form.count;
    content.push_back(std::move(c));
  }
  std::unordered_map<std::uint64_t, Group> groups;
  for (const Content& c : content) {
    const Form& form = v.forms[c.form];
    std::size_t best = 0;
    if (c.candidates.size() > 1) {
      const WordClass wanted = FormClass(form.text);
      const auto score = [&](std::size_t k) {
        const auto it = certain.find(c.candidates[k].key);
        return std::make_pair(it == certain.end() ? 0u : it->second, c.candidates[k].wordClass == wanted);
      };
      for (std::size_t k = 1; k < c.candidates.size(); ++k)
        if (score(k) > score(best)) best = k;
    }
    const std::uint64_t key = c.candidates[best].key;
    Group& g = groups[key];
    g.count += form.count;
    if (!(key & StemGroup) && v.morphology) {
      if (!g.dictionary) {
        g.name = v.morphology->LemmaText(static_cast<std::uint32_t>(key));
        // A name as it is written: Алеша, not алеша.
        if (c.candidates[best].proper && !g.name.empty()) g.name[0] = Capital(g.name[0]);
      }
      g.dictionary = true;
    } else if (form.count > g.bestFormCount || (form.count == g.bestFormCount && form.text < g.name)) {
      g.name = form.text;
      g.bestFormCount = form.count;
    }
  }
  if (f.words == 0) return f;
  f.waterShare = static_cast<double>(f.water) / f.words;
  std::vector<Figures::Lemma> all;
  all.reserve(groups.size());
  for (auto& [key, g] : groups) all.push_back({std::move(g.name), g.count});
  const std::size_t n = std::min(TopLemmas, all.size());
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
