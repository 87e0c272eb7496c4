// Words, sentences and lines of a 1251 text, as the pair finder and the
// readability count them.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "byte_runs.h"
#include "Letters.h"
#include "parallel.h"
#include "tokenizer.h"

using namespace text::literals;

namespace {


// The words of a text folded, each with a "^" when it opens a sentence.
std::string Words(const std::string& utf8) {
  const std::string text = text::Utf8To1251(utf8);
  const kx::TokenizedText t = kx::Tokenize(text);
  std::string out;
  for (const kx::Word& w : t.words) {
    std::string folded;
    kx::FoldWord(std::string_view(text).substr(w.begin, w.length), folded);
    if (!out.empty()) out += ' ';
    if (w.sentenceStart) out += '^';
    out += text::Cp1251ToUtf8(folded);
  }
  return out;
}

struct WordCase {
  const char* why;
  const char* text;
  const char* words;
};

class Words_ : public ::testing::TestWithParam<WordCase> {};

TEST_P(Words_, AreFoundAsWritten) { EXPECT_EQ(Words(GetParam().text), GetParam().words) << GetParam().why; }

INSTANTIATE_TEST_SUITE_P(
    Cases, Words_,
    ::testing::Values(
        WordCase{"inner hyphens keep a word whole", "кто-нибудь, всё-таки, точь-в-точь", "^кто-нибудь все-таки точь-в-точь"},
        WordCase{"a hyphen at an edge does not", "кто- то -нибудь -", "^кто то нибудь"},
        WordCase{"inner apostrophes keep a word whole", "д'Артаньян и l’ombre", "^д'артаньян и l’ombre"},
        WordCase{"numbers and their letters are not words", "в 1812г. было 5-й раз, 3,5 и 3.5 рубля, А4",
                 "^в было раз и рубля"},
        WordCase{"Latin words and Roman numerals are words", "Глава XIV: Hello, мир", "^глава xiv hello мир"},
        WordCase{"ё is е, capitals are small", "ЁЛКА Ёж ёлка", "^елка еж елка"},
        WordCase{"a soft hyphen inside a word is dropped", "пере\xc2\xad" "нос", "^перенос"},
        WordCase{"punctuation is not a word", "«…» — – ! ? ; : ( ) \" ' *", ""}));

TEST(Tokenize, FillsEveryFieldOfAWord) {
  const std::string text = "Он сказал:\r\n«ООН и Я», а Hello-мир — нет."_1251;
  const kx::TokenizedText t = kx::Tokenize(text);
  ASSERT_EQ(t.words.size(), 8u);
  struct Expected {
    const char* word;
    std::uint32_t line, sentence;
    bool start, capitalised, allCaps, cyrillic;
  };
  const Expected expected[] = {
      {"Он", 1, 0, true, true, false, true},       {"сказал", 1, 0, false, false, false, true},
      {"ООН", 2, 0, false, true, true, true},      {"и", 2, 0, false, false, false, true},
      {"Я", 2, 0, false, true, false, true},       {"а", 2, 0, false, false, false, true},
      {"Hello-мир", 2, 0, false, true, false, false}, {"нет", 2, 0, false, false, false, true}};
  for (std::size_t k = 0; k < t.words.size(); ++k) {
    const kx::Word& w = t.words[k];
    const Expected& e = expected[k];
    SCOPED_TRACE(e.word);
    EXPECT_EQ(text::Cp1251ToUtf8(text.substr(w.begin, w.length)), e.word);
    EXPECT_EQ(t.LineOf(k), e.line);
    EXPECT_EQ(t.SentenceOf(k), e.sentence);
    EXPECT_EQ(w.sentenceStart, e.start);
    EXPECT_EQ(w.capitalised, e.capitalised);
    EXPECT_EQ(w.allCaps, e.allCaps);
    EXPECT_EQ(w.cyrillic, e.cyrillic);
  }
  EXPECT_EQ(t.sentences, 1u);
  EXPECT_EQ(t.lines, 2u);
}

// A word's letters are read eight at a time where they are А..я: its end,
// its capitals and its script must come out the same wherever it stands in
// the text, and at the text's end.
struct FlagCase {
  const char* word;
  bool capitalised, allCaps, cyrillic;
  std::size_t length;  // bytes
};

class WordFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(WordFlags, AreTheSameAtEveryPlace) {
  const FlagCase& c = GetParam();
  const std::string word = text::Utf8To1251(c.word);
  for (std::size_t pad = 0; pad <= 9; ++pad) {
    for (const char* after : {"", " конец", ",", "-"}) {
      const std::string text = std::string(pad, ' ') + word + after;
      SCOPED_TRACE(testing::Message() << '"' << c.word << after << "\" after " << pad << " spaces");
      const kx::TokenizedText t = kx::Tokenize(text);
      ASSERT_FALSE(t.words.empty());
      const kx::Word& w = t.words[0];
      EXPECT_EQ(w.begin, pad);
      EXPECT_EQ(w.length, c.length);
      EXPECT_EQ(w.capitalised, c.capitalised);
      EXPECT_EQ(w.allCaps, c.allCaps);
      EXPECT_EQ(w.cyrillic, c.cyrillic);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordFlags,
    ::testing::Values(FlagCase{"дом", false, false, true, 3}, FlagCase{"ОКНО", true, true, true, 4},
                      FlagCase{"семибук", false, false, true, 7}, FlagCase{"ВОСЬМИБУ", true, true, true, 8},
                      FlagCase{"ДЕВЯТИБУК", true, true, true, 9},
                      FlagCase{"ПРЕВЫСОКОМНОГОРАССМОТРИТЕЛЬСТВУЮЩИЙ", true, true, true, 35},
                      FlagCase{"ПРЕВЫСОКОМНОГОРАССМОТРИТЕЛЬСТВУЮЩиЙ", true, false, true, 35},
                      FlagCase{"ВОСЬМИБуКВ", true, false, true, 10}, FlagCase{"ВОСЬМИБУкВ", true, false, true, 10},
                      FlagCase{"ЁЛКИПАЛКИ", true, true, true, 9}, FlagCase{"ПАЛКИЁЛКИ", true, true, true, 9},
                      FlagCase{"палкиёлки", false, false, true, 9}, FlagCase{"ВОСЬМИБУKВ", true, true, false, 10},
                      FlagCase{"восьмибуквенный-тест", false, false, true, 20},
                      FlagCase{"восьмибуквенный'тест", false, false, true, 20},
                      FlagCase{"АБВГДЕЖЗИКЛМНОП", true, true, true, 15}, FlagCase{"АБВГДЕЖЗИКЛМНОп", true, false, true, 15},
                      FlagCase{"АБВГДЕЖЗИКЛМНОПР", true, true, true, 16}, FlagCase{"АБВГДЕЖЗИКЛМНОПр", true, false, true, 16},
                      FlagCase{"АБВГДЕЖЗИКЛМНОПРс", true, false, true, 17}, FlagCase{"АБВГДЕЖЗИКЛМНОПРС", true, true, true, 17},
                      FlagCase{"АБВГДЕЖЗИКЛМНОПё", true, false, true, 16}, FlagCase{"АБВГДЕЖЗИКЛМНОПЁ", true, true, true, 16},
                      FlagCase{"Я", true, false, true, 1}, FlagCase{"Word", true, false, false, 4}));

struct LineCase {
  const char* why;
  std::string text;
  std::vector<std::uint32_t> lines;  // of each word
  std::uint32_t count;
};

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, EndAtLfCrLfAndLoneCr) {
  const kx::TokenizedText t = kx::Tokenize(GetParam().text);
  std::vector<std::uint32_t> lines;
  for (std::size_t k = 0; k < t.words.size(); ++k) lines.push_back(t.LineOf(k));
  EXPECT_EQ(lines, GetParam().lines) << GetParam().why;
  EXPECT_EQ(t.lines, GetParam().count) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lines,
    ::testing::Values(LineCase{"each kind of line end", "a\nb\r\nc\rd", {1, 2, 3, 4}, 4},
                      LineCase{"empty lines count", "a\r\n\r\n\nb\r\n", {1, 4}, 4},
                      LineCase{"a final line end adds no line", "a\r\n", {1}, 1},
                      LineCase{"no text, no line", "", {}, 0}));

struct SentenceCase {
  const char* why;
  const char* text;
  const char* words;  // "^" opens a sentence
  std::uint32_t sentences;
};

class Sentences : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(Sentences, EndWhereAReaderSeesAnEnd) {
  EXPECT_EQ(Words(GetParam().text), GetParam().words) << GetParam().why;
  EXPECT_EQ(kx::Tokenize(text::Utf8To1251(GetParam().text)).sentences, GetParam().sentences) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Sentences,
    ::testing::Values(
        SentenceCase{". ! ? and the ellipsis", "Раз. Два! Три? Четыре… Пять", "^раз ^два ^три ^четыре ^пять", 5},
        SentenceCase{"?! and !!! and ?.. are one end each", "Ну?! Да!!! Нет?.. Так...", "^ну ^да ^нет ^так", 4},
        SentenceCase{"т. е., т. п. inside a sentence", "Это т. е. то, и т. п. вещи.", "^это т е то и т п вещи", 1},
        SentenceCase{"и т. д. before a capital closes the sentence", "Хлеб и т. д. Потом ушёл.",
                     "^хлеб и т д ^потом ушел", 2},
        SentenceCase{"г., см., гг. never end one", "В 1812 г. Москва горела, см. Толстого, 1812–1814 гг. Ещё.",
                     "^в г москва горела см толстого гг еще", 1},
        SentenceCase{"initials", "А. С. Пушкин и Л.Н.Толстой писали.", "^а с пушкин и л н толстой писали", 1},
        SentenceCase{"but Я. ends", "Кто там? — Я. Да.", "^кто там ^я ^да", 3},
        SentenceCase{"я. ends too", "Так сказал я. Потом он.", "^так сказал я ^потом он", 2},
        SentenceCase{"decimals", "Было 3,5 или 3.5 рубля. Всё.", "^было или рубля ^все", 2},
        SentenceCase{"a small letter after the end goes on", "— Ты куда? — спросил он. — Домой.",
                     "^ты куда спросил он ^домой", 2},
        SentenceCase{"quotes and dashes before the next word", "«Стой!» — крикнул он. «Беги!» Он побежал.",
                     "^стой крикнул он ^беги ^он побежал", 3},
        SentenceCase{"an ellipsis before a small letter", "Чтоб… ты… из… дох… ла!", "^чтоб ты из дох ла", 1},
        SentenceCase{"a heading on its own line", "Глава первая\r\n\r\nТекст начинается.", "^глава первая ^текст начинается",
                     2},
        SentenceCase{"a line broken inside a sentence", "строка идёт\r\nдальше. Конец.", "^строка идет дальше ^конец", 2},
        SentenceCase{"an address is no word and ends no sentence", "Сайт www.site.ru открыт.", "^сайт открыт", 1},
        SentenceCase{"no words, no sentence", "... !!! ---", "", 0}));

// The line, sentence and block of every word, from the runs, against what
// the text and its structure say word by word. The text crosses many 64-word
// steps of the run tables, each piece at another place within one; it has
// lines and blocks without words, sentences across lines and lines with
// several sentences.
TEST(Tokenize, KeepsTheLineSentenceAndBlockOfEveryWord) {
  const std::string pieces[] = {
      "Первая строка идёт,\r\nи продолжается здесь. Потом точка.\r\n\r\n",  // a sentence over two lines
      "Заголовок раздела\n\n",                                           // a block of its own
      "1812 — 1814\n\n",                                                 // a line and a block of no words
      "int main() { return 0; }\n\n",                                    // code: no words
      "Текст абзаца. Ещё одно предложение! И вопрос?\n",                // sentences on one line
      "\n\n\n",                                                          // blank lines
      "• пункт списка\n• второй пункт\r",                                // a list, a lone CR
      "Одно слово\n\n",
  };
  std::string utf8;
  for (int k = 0; k < 160; ++k) utf8 += pieces[k % std::size(pieces)] + std::string(k % 3, ' ');
  utf8 += "Последнее слово";  // no line end after the last word
  const std::string text = text::Utf8To1251(utf8);
  const kx::Document document = kx::ReadStructure(text);
  const kx::TokenizedText t = kx::Tokenize(text, document);
  ASSERT_GT(t.words.size(), 6 * 64u);

  std::uint32_t line = 1, sentence = 0, block = 0;
  std::size_t at = 0;
  bool wordlessLine = false, wordlessBlock = false, sentenceOverLines = false;
  for (std::size_t k = 0; k < t.words.size(); ++k) {
    const std::uint32_t before = line, beforeBlock = block;
    for (; at < t.words[k].begin; ++at)
      if (text[at] == '\n' || (text[at] == '\r' && text[at + 1] != '\n')) ++line;
    while (block + 1 < document.blocks.size() && document.blocks[block + 1].begin <= t.words[k].begin) ++block;
    if (k > 0 && t.words[k].sentenceStart) ++sentence;
    SCOPED_TRACE(k);
    ASSERT_EQ(t.LineOf(k), line);
    ASSERT_EQ(t.SentenceOf(k), sentence);
    ASSERT_EQ(t.BlockOf(k), block);
    ASSERT_EQ(t.StartsLine(k), k == 0 || line != before);
    ASSERT_EQ(t.StartsBlock(k), k == 0 || block != beforeBlock);
    wordlessLine = wordlessLine || line > before + 1;
    wordlessBlock = wordlessBlock || block > beforeBlock + 1;
    sentenceOverLines = sentenceOverLines || (k > 0 && line != before && !t.words[k].sentenceStart);
  }
  EXPECT_TRUE(t.words[0].sentenceStart);
  EXPECT_EQ(t.SentenceOf(t.words.size() - 1) + 1, t.sentences);
  EXPECT_EQ(t.LineOf(t.words.size() - 1), t.lines);
  EXPECT_TRUE(wordlessLine && wordlessBlock && sentenceOverLines) << "the text no longer has each case";
}

// A text read in parts, each from a line's start, gives what one pass
// gives: the words and their flags, the runs of lines, sentences and blocks,
// the counts. The text puts a line start at every place where something
// might carry across one, and the parts begin at each of them in turn, at
// all of them at once, and at every third.
TEST(TokenizeInParts, GivesWhatOnePassGives) {
  const std::string pieces[] = {
      "Он пошёл,\n\nи потом вернулся. ",           // a sentence over a blank line, after a comma
      "Абзац идёт\nпо строкам\r\nи дальше.\n",    // a block over three lines, CR LF in it
      "Слово кто-\nнибудь разорвано.\n",          // a hyphenated word at a line's end
      "Вопрос?\n— сказал он.\n",                   // an end mark, then a small letter on the next line
      "Точка т.\nе. сокращение и т. д.\nКонец.\r",  // an abbreviation before a line end, a lone CR
      "1812 — 1814\n",                              // a line of no words
      "Итог.\n2024\nа дальше.\n",                   // a sentence's end over a line of no words
      "int main() { return 0; }\n",                 // code: no words
      "см. /usr/share/doc и файл.\n",              // a path, a piece of no words
      "\n\n   \n",                                  // blank lines, spaces
      "• пункт списка\n  его продолжение\n• второй\n",
      "Без точки в конце строки\nНовая строка\n",
      "Заголовок\n\n",
  };
  std::string utf8;
  for (int k = 0; k < 60; ++k) utf8 += pieces[(k * 5) % std::size(pieces)] + std::string(k % 2, ' ');
  utf8 += "последнее слово";
  const std::string text = text::Utf8To1251(utf8);
  const kx::Document document = kx::ReadStructure(text);
  const kx::TokenizedText one = kx::TokenizeInParts(text, document, {0});
  ASSERT_GT(one.words.size(), 3 * 64u);

  std::vector<std::size_t> lineStarts;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (text[i - 1] == '\n' || (text[i - 1] == '\r' && text[i] != '\n')) lineStarts.push_back(i);
  std::vector<std::vector<std::size_t>> splits;
  for (std::size_t at : lineStarts) splits.push_back({0, at});
  splits.push_back({0});
  splits.back().insert(splits.back().end(), lineStarts.begin(), lineStarts.end());
  splits.push_back({0});
  for (std::size_t k = 0; k < lineStarts.size(); k += 3) splits.back().push_back(lineStarts[k]);

  for (const std::vector<std::size_t>& starts : splits) {
    SCOPED_TRACE(::testing::Message() << starts.size() << " parts, the second from " << starts.back());
    const kx::TokenizedText t = kx::TokenizeInParts(text, document, starts);
    ASSERT_EQ(t.words.size(), one.words.size());
    EXPECT_EQ(t.sentences, one.sentences);
    EXPECT_EQ(t.lines, one.lines);
    EXPECT_EQ(t.sentenceRuns.Count(), one.sentenceRuns.Count());
    EXPECT_EQ(t.lineRuns.Count(), one.lineRuns.Count());
    EXPECT_EQ(t.blockRuns.Count(), one.blockRuns.Count());
    EXPECT_EQ(t.runLines, one.runLines);
    EXPECT_EQ(t.runBlocks, one.runBlocks);
    for (std::size_t k = 0; k < one.words.size(); ++k) {
      const kx::Word &a = t.words[k], &b = one.words[k];
      ASSERT_TRUE(a.begin == b.begin && a.length == b.length && a.sentenceStart == b.sentenceStart &&
                  a.capitalised == b.capitalised && a.allCaps == b.allCaps && a.cyrillic == b.cyrillic)
          << "word " << k;
      ASSERT_EQ(t.SentenceOf(k), one.SentenceOf(k)) << "word " << k;
      ASSERT_EQ(t.LineOf(k), one.LineOf(k)) << "word " << k;
      ASSERT_EQ(t.BlockOf(k), one.BlockOf(k)) << "word " << k;
      ASSERT_EQ(t.StartsLine(k), one.StartsLine(k)) << "word " << k;
      ASSERT_EQ(t.StartsBlock(k), one.StartsBlock(k)) << "word " << k;
    }
  }
  // The text has each case the parts must join.
  std::size_t overBlank = 0, overParts = 0;
  for (std::size_t k = 1; k < one.words.size(); ++k) {
    if (!one.words[k].sentenceStart && one.LineOf(k) > one.LineOf(k - 1) + 1) ++overBlank;
    if (!one.StartsBlock(k) && one.StartsLine(k)) ++overParts;
  }
  EXPECT_GT(overBlank, 0u) << "no sentence over a blank line";
  EXPECT_GT(overParts, 0u) << "no block over lines";
}

// The parts of a text begin at line starts, never between CR and LF, each
// after the last; a text of one line is one part.
TEST(LineStarts, AreLineStartsInOrder) {
  const std::string text = "аб\r\nвг\rде\n\nжз\r\n\r\nик";
  for (std::size_t parts = 1; parts <= 2 * text.size(); ++parts) {
    const std::vector<std::size_t> starts = kx::LineStarts(text, parts);
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts[0], 0u);
    EXPECT_LE(starts.size(), parts);
    for (std::size_t k = 1; k < starts.size(); ++k) {
      const std::size_t at = starts[k];
      EXPECT_GT(at, starts[k - 1]);
      EXPECT_LT(at, text.size());
      EXPECT_TRUE(text[at - 1] == '\n' || (text[at - 1] == '\r' && text[at] != '\n')) << parts << " parts: " << at;
    }
    if (parts == 2 * text.size()) EXPECT_EQ(starts.size(), 7u);  // every line start
  }
  EXPECT_EQ(kx::LineStarts("одна строка без конца", 8), std::vector<std::size_t>{0});
}

// The default split of a large text (at a thread limit of several): the
// structure's lines described in parts and the words read in parts give
// what one thread gives. The text has C comments and list items over the
// parts' starts, code, paths, a stretch of lone CRs.
TEST(ReadStructureAndTokenize, AreTheSameOnOneThreadAndOnSeveral) {
  const std::string pieces[] = {
      "Он пошёл,\n\nи потом вернулся. Абзац идёт\nпо строкам\r\nи дальше.\n",
      "/* комментарий\n   на три строки\n */\nint main() { return 0; }\n",
      "• пункт списка\n  его продолжение\n• второй\n\n",
      "Заголовок\n\nсм. /usr/share/doc и файл config_file.txt; опция --help.\n",
      "строка\rещё строка\rи ещё\r\r",
      "Вопрос?\n— сказал он. Итог.\n2024\nа дальше.\n",
  };
  std::string utf8;
  for (int k = 0; utf8.size() < 5 * kx::kPartBytes; ++k) utf8 += pieces[(k * 5) % std::size(pieces)];
  const std::string text = text::Utf8To1251(utf8);
  kx::SetThreadLimit(1);
  const kx::Document one = kx::ReadStructure(text);
  const kx::TokenizedText alone = kx::Tokenize(text, one);
  kx::SetThreadLimit(5);
  ASSERT_GT(kx::LineStarts(text, 5).size(), 1u);
  const kx::Document several = kx::ReadStructure(text);
  const kx::TokenizedText parted = kx::Tokenize(text, several);
  kx::SetThreadLimit(0);
  ASSERT_EQ(several.blocks.size(), one.blocks.size());
  for (std::size_t k = 0; k < one.blocks.size(); ++k)
    ASSERT_TRUE(several.blocks[k].begin == one.blocks[k].begin && several.blocks[k].kind == one.blocks[k].kind) << k;
  ASSERT_EQ(several.inert.size(), one.inert.size());
  for (std::size_t k = 0; k < one.inert.size(); ++k)
    ASSERT_TRUE(several.inert[k].begin == one.inert[k].begin && several.inert[k].end == one.inert[k].end) << k;
  EXPECT_GT(one.inert.size(), 100u);
  ASSERT_EQ(parted.words.size(), alone.words.size());
  EXPECT_EQ(parted.sentences, alone.sentences);
  EXPECT_EQ(parted.lines, alone.lines);
  EXPECT_EQ(parted.runLines, alone.runLines);
  EXPECT_EQ(parted.runBlocks, alone.runBlocks);
  for (std::size_t k = 0; k < alone.words.size(); ++k)
    ASSERT_TRUE(parted.words[k].begin == alone.words[k].begin &&
                parted.words[k].sentenceStart == alone.words[k].sentenceStart &&
                parted.SentenceOf(k) == alone.SentenceOf(k) && parted.BlockOf(k) == alone.BlockOf(k))
        << k;
}

// The count of letters after a non-letter that sizes a part's room for
// words, eight bytes at a time where it can: every byte value, next to
// letters and non-letters, at every alignment and with either byte before.
TEST(LetterStarts, CountWhatAByteByByteCountCounts) {
  const auto letter = [](unsigned char c) { return text::IsLetter(c); };
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes += {static_cast<char>(c), static_cast<char>(0xE0), static_cast<char>(c), ' '};
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t from = 0; from < 9; ++from)
    for (std::size_t to : {from, from + 7, from + 8, from + 9, bytes.size() - 3, bytes.size()})
      for (bool before : {false, true}) {
        std::size_t expected = 0;
        for (std::size_t i = from; i < to; ++i) expected += letter(s[i]) && !(i == from ? before : letter(s[i - 1]));
        EXPECT_EQ(kx::bytes::LetterStarts(s, from, to, before), expected) << from << ".." << to << " " << before;
      }
}

TEST(FoldWord, AppendsTheMatchedForm) {
  std::string out = "x";
  kx::FoldWord("ЁЖИК-Всё"_1251, out);
  kx::FoldWord("Hello", out);
  EXPECT_EQ(text::Cp1251ToUtf8(out), "xежик-всеhello");
}

}  // namespace
