// The signs around a repeat, as the weighing reads them from the text around
// the pair: speech, verse, quotes, clause marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "intent.h"
#include "Cp1251.h"
#include "tokenizer.h"
#include "vocabulary.h"

namespace {

// A text with all that a RepeatContext needs, made from UTF-8. The constructor relies on the
// declaration order: text, then the tokens cut from it, then the vocabulary built on both.
struct Read {
  std::string text;  // 1251
  kx::TokenizedText tokens;
  kx::Vocabulary v;
  explicit Read(const std::string& utf8)
      : text(text::Utf8To1251(utf8)), tokens(kx::Tokenize(text)), v(kx::BuildVocabulary(text, tokens.words, 0)) {}

  // The index of the n-th word (0-based) whose folded form is `utf8`.
  std::size_t Word(const std::string& utf8, int n = 0) const {
    // Compared with folded forms, so callers pass the word in small letters with «е» for «ё».
    const std::string form = text::Utf8To1251(utf8);
    // The count drops only on a match, because && stops earlier otherwise. With n = 1 the first
    // match sees 1 and leaves 0, and the second is returned.
    for (std::size_t k = 0; k < tokens.words.size(); ++k)
      if (v.forms[v.tokenForm[k]].text == form && n-- == 0) return k;
    // The failure is recorded without leaving the function, so an index must still be returned.
    ADD_FAILURE() << "no word " << utf8;
    return 0;
  }
  // Builds a new context for each call, so nothing remembered from an earlier pair can affect the
  // result.
  kx::RepeatSigns Signs(const std::string& word) const {
    return kx::RepeatContext(text, tokens, v).Signs(Word(word, 0), Word(word, 1), 1000);
  }
};

// The order test sees only the signs compared here; a sign left out could differ without failing
// it.
bool Same(const kx::RepeatSigns& a, const kx::RepeatSigns& b) {
  return a.phraseContent == b.phraseContent && a.phraseFunction == b.phraseFunction && a.frame == b.frame &&
         a.negation == b.negation && a.gradation == b.gradation && a.apposition == b.apposition &&
         a.pickUp == b.pickUp && a.cited == b.cited && a.chiasmus == b.chiasmus && a.parallel == b.parallel &&
         a.doubling == b.doubling && a.emphasis == b.emphasis && a.speech == b.speech && a.counted == b.counted &&
         a.verse == b.verse && a.label == b.label && a.title == b.title && a.oneClause == b.oneClause &&
         a.otherRoot == b.otherRoot && a.otherForm == b.otherForm;
}

TEST(Intent, SpeechIsReadAlongTheLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* word;  // the pair: its first two occurrences
    bool speech;
  };
  // Speech is expected only when both words of the pair are spoken. In the two rows where a line
  // ends the speech, the first «еду» is on the spoken line and the second on the next.
  const Case cases[] = {
      {"a speaker's turn", "- Я еду домой, еду сейчас!", "еду", true},
      {"a turn after spaces", "   - Я еду домой, еду сейчас!", "еду", true},
      {"a dash inside the line is no turn", "Он шел - и шел домой, шел долго.", "шел", false},
      {"inside guillemets", "Он сказал: «Я еду домой, еду сейчас», и ушел.", "еду", true},
      {"inside straight quotes", "Он сказал: \"Я еду домой, еду сейчас\", и ушел.", "еду", true},
      {"one inside, one after the quote", "Он сказал: «Я еду», и сам еду домой.", "еду", false},
      {"a turn ends with its line", "- Я еду.\nОн еду читал, еду хвалил.", "еду", false},
      {"a quote left open ends with its line", "Он сказал: «Я еду.\nОн еду читал, еду хвалил.", "еду", false},
      {"a closing quote alone opens nothing", "» Он еду читал, еду хвалил.", "еду", false},
      {"a closing quote before the turn's dash", "» - Я еду домой, еду сейчас!", "еду", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.text).Signs(c.word).speech, c.speech);
  }
}

TEST(Intent, VerseLinesEndAsWordsCountThem) {
  struct Case {
    const char* name;
    const char* text;
    bool verse;
  };
  // In the verse rows both words close neighbouring lines and no full stop parts them. In the last
  // row eight more words follow the first «чудесный» on its line, 13 words in all.
  const Case cases[] = {
      {"LF", "Мороз и солнце, день чудесный\nЕще ты дремлешь, друг чудесный,", true},
      {"CR LF", "Мороз и солнце, день чудесный\r\nЕще ты дремлешь, друг чудесный,", true},
      {"a lone CR", "Мороз и солнце, день чудесный\rЕще ты дремлешь, друг чудесный,", true},
      {"the first line ended", "Мороз и солнце, день чудесный.\nЕще ты дремлешь, друг чудесный,", false},
      {"one line", "Мороз и солнце, день чудесный, еще ты дремлешь, друг чудесный,", false},
      {"a long line is prose",
       "Мороз и солнце, день чудесный, и снег лежит на полях, и лес стоит\nЕще ты дремлешь, друг чудесный,", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.text).Signs("чудесный").verse, c.verse);
  }
}

// The context remembers where it last read speech. Pairs judged in any order,
// far apart or on one line, get the signs a fresh context gives each of them.
TEST(Intent, TheSignsOfAPairDoNotDependOnThePairsJudgedBefore) {
  // Mixes turns, both kinds of quotes, prose, verse and two kinds of line end, so that
  // neighbouring pairs often need different answers.
  std::string text = "- Я еду, еду! - кричал он. «Еду ли я, - думал он, - еду ли?»\n"
                     "Он шел домой, шел долго, и \"дом был далеко, дом был\" за рекой.\n"
                     "Мороз и солнце, день чудесный\r\nЕще ты дремлешь, друг чудесный,\r\n";
  // One turn of at least 5000 UTF-8 bytes, with quotes inside it, gives many pairs on a single
  // line far from its start.
  std::string longLine = "- Так, ";
  while (longLine.size() < 5000) longLine += "и дом, и лес, и «река» тут, ";
  text += longLine + "и дом.\nДом стоял, и дом ждал.";
  const Read r(text);
  const std::size_t n = r.tokens.words.size();
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  // Pairs each word with up to nine words before it: word 12 with words 3 to 11, word 2 with 0 and
  // 1.
  for (std::size_t j = 1; j < n; ++j)
    for (std::size_t i = j > 9 ? j - 9 : 0; i < j; ++i) pairs.emplace_back(i, j);
  // Both contexts live through all the pairs, one asked in ascending order and the other in
  // descending order, so each carries what it remembers from pair to pair.
  const kx::RepeatContext forward(r.text, r.tokens, r.v), backward(r.text, r.tokens, r.v);
  std::vector<kx::RepeatSigns> ahead;
  for (const auto& [i, j] : pairs) ahead.push_back(forward.Signs(i, j, 1000));
  bool speechSeen = false;
  // Tests k before lowering it, which lets an unsigned index run down to 0. The same k finds the
  // forward answer in ahead.
  for (std::size_t k = pairs.size(); k-- > 0;) {
    const auto [i, j] = pairs[k];
    const kx::RepeatSigns fresh = kx::RepeatContext(r.text, r.tokens, r.v).Signs(i, j, 1000);
    speechSeen = speechSeen || fresh.speech;
    EXPECT_TRUE(Same(ahead[k], fresh)) << i << "-" << j;
    EXPECT_TRUE(Same(backward.Signs(i, j, 1000), fresh)) << i << "-" << j;
  }
  // Without a spoken pair the comparisons could agree on false everywhere and prove nothing about
  // speech.
  EXPECT_TRUE(speechSeen);
}

}  // namespace
