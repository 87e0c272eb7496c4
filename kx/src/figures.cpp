#include "figures.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "aid_lemmas.h"
#include "text1251.h"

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
    for (const char* w : Utf8) set.insert(Ru(w));
    return set;
  }();
  return words;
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
  std::unordered_map<std::string, Group> groups;
  static const Morphology none;
  const Morphology& m = v.morphology ? *v.morphology : none;
  // The content forms with their keys; a form of two lemmas (пил: пить and
  // пила) goes to the one the text uses more in forms that are not
  // ambiguous, else to the one of its word class (-л, a verb).
  std::vector<std::pair<std::uint32_t, std::vector<std::string>>> content;
  std::unordered_map<std::string, std::uint32_t> certain;
  for (std::uint32_t id = 0; id < v.forms.size(); ++id) {
    const Form& form = v.forms[id];
    f.words += form.count;
    if (form.functionWord || IsFillerWord(form.text)) {
      f.water += form.count;
      continue;
    }
    if (form.text.size() < 2) continue;
    content.emplace_back(id, FormKeys(v, id));
    if (content.back().second.size() == 1) certain[content.back().second.front()] += form.count;
  }
  for (const auto& [id, keys] : content) {
    const Form& form = v.forms[id];
    std::size_t best = 0;
    if (keys.size() > 1) {
      const WordClass wanted = FormClass(form.text);
      auto score = [&](std::size_t k) {
        const auto it = certain.find(keys[k]);
        return std::make_pair(it == certain.end() ? 0u : it->second, LemmaClass(m, keys[k]) == wanted);
      };
      for (std::size_t k = 1; k < keys.size(); ++k)
        if (score(k) > score(best)) best = k;
    }
    Group& g = groups[keys[best]];
    g.count += form.count;
    if (!FormLemmas(v, id).empty()) {
      g.name = keys[best];  // the family's lemma
      g.dictionary = true;
    } else if (!g.dictionary && (form.count > g.bestFormCount || (form.count == g.bestFormCount && form.text < g.name))) {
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
