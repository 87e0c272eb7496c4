#include "readability.h"

#include <algorithm>
#include <cmath>

#include "Cp1251.h"
#include "Letters.h"

namespace kx {

using namespace text::literals;

namespace {

constexpr std::uint32_t LongWordSyllables = 4;

std::string Verdict(const Readability& r) {
  const double g = r.meanGrade;
  std::string verdict = g < 5    ? "читается очень легко, по силам младшему школьнику"_1251
                        : g < 8  ? "читается легко"_1251
                        : g < 10 ? "средней трудности, по силам ученику средних классов"_1251
                        : g < 12 ? "нужен старшеклассник"_1251
                        : g < 16 ? "трудно, нужен студент"_1251
                                 : "очень трудно, как научный или канцелярский текст"_1251;
  if (g >= 10) {
    std::string why;
    if (r.wordsPerSentence > 20) why = "длинные предложения"_1251;
    if (r.longShare > 0.2) why += std::string(why.empty() ? "" : " и "_1251) + "длинные слова"_1251;
    if (!why.empty()) verdict += ": " + why;
  }
  return verdict;
}

}  // namespace

std::uint32_t Syllables(std::string_view word) {
  return static_cast<std::uint32_t>(std::count_if(word.begin(), word.end(), [](char c) { return text::IsVowel(static_cast<unsigned char>(c)); }));
}

Readability MeasureReadability(const TokenizedText& tokens, const Vocabulary& vocabulary) {
  Readability r;
  r.words = static_cast<std::uint32_t>(tokens.words.size());
  r.sentences = std::max<std::uint32_t>(tokens.sentences, r.words ? 1 : 0);
  for (const Form& f : vocabulary.forms) {
    // Vowels and hyphens in one pass over the form.
    std::uint32_t syllables = 0, hyphens = 0;
    for (char ch : f.text) {
      const auto c = static_cast<unsigned char>(ch);
      syllables += text::IsVowel(c) ? 1 : 0;
      hyphens += c == '-' ? 1 : 0;
    }
    r.syllables += syllables * f.count;
    r.letters += static_cast<std::uint32_t>(f.text.size() - hyphens) * f.count;
    if (syllables >= LongWordSyllables) r.longWords += f.count;
  }
  if (r.words == 0) return r;
  const double words = r.words, sentences = r.sentences;
  r.wordsPerSentence = words / sentences;
  r.syllablesPerWord = r.syllables / words;
  r.lettersPerWord = r.letters / words;
  r.longShare = r.longWords / words;
  // Reading ease with the coefficients fitted to Russian by I. V. Oborneva
  // ("Автоматизированная оценка сложности учебных текстов на основе
  // статистических параметров", 2006).
  r.flesch = 206.835 - 1.3 * r.wordsPerSentence - 60.1 * r.syllablesPerWord;
  // The grade levels with the coefficients of I. Begtin's adaptation to
  // Russian ("Понятный русский язык", plainrussian.ru, 2014), in which a
  // long ("complex") word has four syllables or more.
  r.fleschKincaid = 0.5 * r.wordsPerSentence + 8.4 * r.syllablesPerWord - 15.59;
  r.colemanLiau = 0.055 * (100.0 * r.letters / words) - 0.35 * (100.0 * sentences / words) - 20.33;
  r.smog = 1.1 * std::sqrt(64.6 * r.longWords / sentences) + 0.05;
  r.ari = 6.26 * r.lettersPerWord + 0.2805 * r.wordsPerSentence - 31.04;
  r.meanGrade = std::max(0.0, (r.fleschKincaid + r.colemanLiau + r.smog + r.ari) / 4);
  r.verdict = Verdict(r);
  return r;
}

}  // namespace kx
