/*
 * Checks the counts of sentences, words, syllables and letters, and the readability figures and
 * verdict that follow from them. Measure takes text already in 1251, tokenizes it, builds the
 * vocabulary from the same words and hands both on to be measured. Verdicts come back in 1251 and
 * are turned into UTF-8 before they are compared.
 */
#include "readability.h"

#include <gtest/gtest.h>

#include "Cp1251.h"
#include "tokenizer.h"
#include "vocabulary.h"

using namespace text::literals;

namespace {

kx::Readability Measure(const std::string& text) {
  const kx::TokenizedText tokens = kx::Tokenize(text);
  return kx::MeasureReadability(tokens, kx::BuildVocabulary(text, tokens.words, 0));
}

// Two sentences, 7 words, 17 syllables (ма-ма мы-ла ра-му па-па чи-тал
// и-нте-ре-сну-ю кни-гу), 36 letters, one word of four syllables or more.
// The figures below were worked out by hand from those counts.
TEST(Readability, FixtureWorkedOutByHand) {
  const std::string text = "Мама мыла раму. Папа читал интересную книгу!\r\n"_1251;
  const kx::Readability r = Measure(text);
  EXPECT_EQ(r.sentences, 2u);
  EXPECT_EQ(r.words, 7u);
  EXPECT_EQ(r.syllables, 17u);
  EXPECT_EQ(r.letters, 36u);
  EXPECT_EQ(r.longWords, 1u);
  EXPECT_NEAR(r.wordsPerSentence, 3.5, 1e-9);
  EXPECT_NEAR(r.syllablesPerWord, 2.4286, 1e-4);
  EXPECT_NEAR(r.flesch, 56.328, 1e-3);        // 206.835 - 4.55 - 145.957
  EXPECT_NEAR(r.fleschKincaid, 6.56, 1e-3);   // 1.75 + 20.4 - 15.59
  EXPECT_NEAR(r.colemanLiau, -2.044, 1e-3);   // 28.286 - 10.0 - 20.33
  EXPECT_NEAR(r.smog, 6.302, 1e-3);           // 1.1 * sqrt(32.3) + 0.05
  EXPECT_NEAR(r.ari, 2.136, 1e-3);            // 32.194 + 0.982 - 31.04
  // The mean of the four grades above, without the Flesch score: (6.56 - 2.044 + 6.302 + 2.136) /
  // 4 = 3.238.
  EXPECT_NEAR(r.meanGrade, 3.238, 1e-3);
  EXPECT_EQ(text::Cp1251ToUtf8(r.verdict), "читается очень легко, по силам младшему школьнику");
}

TEST(Readability, SyllablesAreVowelsInEitherCaseAndScript) {
  EXPECT_EQ(kx::Syllables("ЁЖИК"_1251), 2u);
  EXPECT_EQ(kx::Syllables("в"_1251), 0u);
  EXPECT_EQ(kx::Syllables("Hello"_1251), 2u);
  EXPECT_EQ(kx::Syllables("северо-запад"_1251), 5u);
}

TEST(Readability, LongSentencesAndWordsMakeAHardVerdict) {
  std::string sentence;
  // With the one full stop added below this is a single sentence of 90 words, and its three words
  // have 6, 6 and 5 syllables, so both causes named in the verdict are present.
  for (int i = 0; i < 30; ++i) sentence += "многочисленные непредвиденные обстоятельства ";
  const std::string text = text::Utf8To1251(sentence + ".");
  const kx::Readability r = Measure(text);
  EXPECT_GT(r.meanGrade, 16);
  EXPECT_EQ(text::Cp1251ToUtf8(r.verdict),
            "очень трудно, как научный или канцелярский текст: длинные предложения и длинные слова");
}

TEST(Readability, NoWordsGiveNoFigures) {
  // With no words the averages have nothing to divide by; the figures must be plain zeros, and a
  // NaN would fail the comparison.
  const kx::Readability r = Measure("");
  EXPECT_EQ(r.words, 0u);
  EXPECT_EQ(r.flesch, 0);
  EXPECT_TRUE(r.verdict.empty());
}

}  // namespace
