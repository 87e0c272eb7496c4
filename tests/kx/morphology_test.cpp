// Lemmas from the dictionary: what they join, what they keep apart, which
// capitals they take for names, and a damaged table.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check_fixture.h"
#include "morphology.h"
#include "morphology_data.h"
#include "similarity.h"
#include "tokenizer.h"
#include "Cp1251.h"

namespace {

// Builds a form by hand, so the similarity rules can be tested without the dictionary or the
// stemmer. The whole text counts as the stem, at one 1251 byte per letter. familyCount serves as
// the write position and ends as the number of families.
kx::Form Known(const char* utf8, std::uint32_t stem, std::vector<std::uint32_t> families) {
  kx::Form f;
  f.text = text::Utf8To1251(utf8);
  f.stem = stem;
  f.stemLength = static_cast<std::uint32_t>(f.text.size());
  f.cyrillic = true;
  for (std::uint32_t id : families) f.families[f.familyCount++] = id;
  return f;
}

// Ids stand for lemmas: 1 сталь, 2 стать, 3 another word.
TEST(Morphology, AnAmbiguousFormMatchesOnlyAFormNotAmbiguousTheSameWay) {
  // The three stems differ, so only the lemma ids can join these forms. The first two share lemma
  // 1 and one of them has no other; the first and the last carry the same two ids, which settles
  // nothing.
  const kx::Form stali = Known("стали", 10, {1, 2}), stal = Known("сталью", 11, {1}), other = Known("плавка", 12, {1, 2});
  EXPECT_EQ(kx::DistinctFormSimilarity(stali, stal), kx::SameLemmaSimilarity);
  EXPECT_EQ(kx::DistinctFormSimilarity(stali, other), 0);  // both either, no root: no pair from that
  const kx::Form sameStem = Known("сталям", 10, {1, 2});
  EXPECT_EQ(kx::DistinctFormSimilarity(stali, sameStem), kx::SameStemSimilarity);  // the stemmer joins them itself
  const kx::Form unrelated = Known("сталин", 10, {3});
  EXPECT_EQ(kx::DistinctFormSimilarity(stali, unrelated), kx::RootSimilarityHigh);  // one stem, no lemma in common
  const kx::Form unknown = Known("стальх", 10, {});
  EXPECT_EQ(kx::DistinctFormSimilarity(stali, unknown), kx::SameStemSimilarity);  // unknown: the stem decides
}

using kx_test::CheckText;
using kx_test::PairWords;
using Words = std::vector<std::string>;

// Differs from Parallel only in the threshold, 600 against 0. A Case that names no arguments gets
// this list.
const std::vector<std::string> Defaults = {"-l9", "-s600", "-c50", "-a"};
// Parallel clauses («Они учат, он учит») are taken for a figure and fall
// below the default threshold: such cases are checked at -s0.
const std::vector<std::string> Parallel = {"-l9", "-s0", "-c50", "-a"};

// Keeps the order Analyse gives, and the comparison in FormsGetTheirLemmas depends on it. A word
// the dictionary lacks gives an empty list.
std::vector<std::string> LemmaTexts(const std::string& utf8) {
  const kx::Morphology& m = kx::ShippedMorphology();
  std::vector<std::string> texts;
  for (const kx::Lemma& l : m.Analyse(text::Utf8To1251(utf8))) texts.push_back(text::Cp1251ToUtf8(m.LemmaText(l.id)));
  return texts;
}

// A family is itself a lemma id, that of the head word, so LemmaText can spell it. With no lemma
// or several there is no single answer, and "?" matches none of the expected heads.
std::string FamilyOf(const std::string& utf8) {
  const kx::Morphology& m = kx::ShippedMorphology();
  const std::vector<kx::Lemma> lemmas = m.Analyse(text::Utf8To1251(utf8));
  return lemmas.size() == 1 ? text::Cp1251ToUtf8(m.LemmaText(lemmas[0].family)) : "?";
}

TEST(Morphology, TheShippedDictionaryLoads) {
  const kx::Morphology& m = kx::ShippedMorphology();
  // Stops here with the table's own explanation, as the lookups below mean nothing without a
  // loaded table.
  ASSERT_TRUE(m.Loaded()) << text::Cp1251ToUtf8(m.Problem());
  EXPECT_GT(m.LemmaCount(), 100000u);
  EXPECT_EQ(text::Cp1251ToUtf8(m.LemmaText(m.Find(text::Utf8To1251("кошка")))), "кошка");
  EXPECT_EQ(m.Find(text::Utf8To1251("куздра")), kx::Morphology::NotFound);
}

TEST(Morphology, FormsGetTheirLemmas) {
  struct Case { const char* form; Words lemmas; };
  // «стали» must give both its lemmas, in this order. An unknown word and an empty one give no
  // lemmas and no error.
  const Case cases[] = {
      {"систему", {"система"}}, {"кошек", {"кошка"}},    {"конца", {"конец"}},   {"учат", {"учить"}},
      {"красивая", {"красивый"}}, {"ребенка", {"ребенок"}}, {"стали", {"сталь", "стать"}},
      {"куздру", {}},            {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(LemmaTexts(c.form), c.lemmas) << c.form;
}

TEST(Morphology, SuppletiveLemmasAndListedFormsJoinTheirHead) {
  // The last row is a word with no other head: its family is its own lemma.
  const std::pair<const char*, const char*> cases[] = {
      {"люди", "человек"}, {"людей", "человек"}, {"дети", "ребенок"}, {"лучше", "хороший"},
      {"шел", "идти"},     {"взять", "брать"},   {"денег", "деньги"}, {"кошка", "кошка"},
  };
  for (const auto& [form, head] : cases) EXPECT_EQ(FamilyOf(form), head) << form;
}

TEST(Morphology, PartOfSpeechIsACoarseGuess) {
  const kx::Morphology& m = kx::ShippedMorphology();
  const std::pair<const char*, kx::PartOfSpeech> cases[] = {
      {"делали", kx::PartOfSpeech::Verb},     {"идти", kx::PartOfSpeech::Verb},
      {"красивой", kx::PartOfSpeech::Adjective}, {"кошкам", kx::PartOfSpeech::Noun},
      {"сетью", kx::PartOfSpeech::Noun},      {"вдруг", kx::PartOfSpeech::Unchanging},
  };
  for (const auto& [form, pos] : cases) {
    const std::vector<kx::Lemma> lemmas = m.Analyse(text::Utf8To1251(form));
    // The row must have exactly one lemma, both to make lemmas[0] valid and to leave one part of
    // speech to compare. An ambiguous form such as «стали» cannot be used here.
    ASSERT_EQ(lemmas.size(), 1u) << form;
    EXPECT_EQ(lemmas[0].partOfSpeech, pos) << form;
  }
}

// The arguments come last and have a default, so a row may leave them out. The pairs are spelled
// as folded forms: small letters, and «е» for «ё», as in «идти/шел» from a text with «шёл».
struct Case {
  const char* name;
  const char* text;
  Words pairs;
  std::vector<std::string> args = Defaults;
};

// Taking the array by reference lets the compiler count the rows, so a new row needs no other
// change.
template <std::size_t N>
void ExpectPairs(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares the whole list: an empty one demands that no pair is reported, and an extra pair
    // fails the row too.
    EXPECT_EQ(PairWords(CheckText(c.text, c.args)), c.pairs);
  }
}

TEST(Morphology, PairsOfOneLemma) {
  // Two rows show how distance weighs on a verb and its reflexive: «учить» and «училась» are words
  // 2 and 5 in the first, 3 apart, and pair at -s0; in the second they are words 2 and 11, 9
  // apart, and do not pair under the defaults.
  const Case cases[] = {
      {"the stemmer cut система and систему apart", "Система работает. Мы чиним систему.", {"система/систему"}},
      {"and систему and системы", "Монтирует систему и другие файловые системы.", {"систему/системы"}},
      {"a fleeting vowel", "Кошка спит. Много кошек вокруг.", {"кошка/кошек"}},
      {"a fleeting vowel in the stem", "Это конец. До конца далеко.", {"конец/конца"}},
      {"a form the dictionary lists alone", "Нет денег, деньги кончились.", {"денег/деньги"}},
      {"an alternation in the ending", "Они учат, он учит.", {"учат/учит"}, Parallel},
      {"suppletion: человек/люди", "Тут человек, там люди.", {"человек/люди"}, Parallel},
      {"suppletion: ребёнок/дети", "Один ребёнок плакал, другие дети смеялись.", {"ребенок/дети"}},
      {"suppletion: хороший/лучше", "Хороший день, но вчера было лучше.", {"хороший/лучше"}},
      {"suppletion of a short form: идти/шёл", "Он решил идти, и шёл долго.", {"идти/шел"}},
      {"suppletion: брать/взять", "Сначала брать, потом взять.", {"брать/взять"}, Parallel},
      {"an ambiguous form against an unambiguous one", "Стали работать, сталь плавить.", {"стали/сталь"}, Parallel},
      {"a verb and its participle, which the dictionary lists apart",
       "Нужно выбрать оттенок: в списке пять вариантов, и потом выбранный появится.", {"выбрать/выбранный"}},
      {"a verb and its reflexive are two words of one root: close", "Он стал учить, и она училась.",
       {"учить/училась"}, Parallel},
      {"and not at the edge of the context", "Она любила учить детей грамоте и счету, а потом сама долго училась.",
       {}},
      {"a root in other words stays", "Решили исключить его, но исключение было против правил.",
       {"исключить/исключение"}},
      {"and a root with an alternation", "Он сказал, что скажет правду.", {"сказал/скажет"}},
      {"short words still match only in the same form", "Дом стоял, а в доме жили.", {}},
      {"a word missing from the dictionary keeps its stem", "Глокая куздра кудрячит куздру.", {"куздра/куздру"}},
  };
  ExpectPairs(cases);
}

TEST(Morphology, CapitalsMarkNamesOnlyWhereTheDictionaryAllows) {
  // The row with -p replaces the whole default list, so it runs without -l, -s and -c. Its text is
  // that of the row before, where «Москву» and «Москвы» give no pair.
  const Case cases[] = {
      {"a capitalised label is the common word (a label against its text: shown at -s0)",
       "Нажмите кнопку Шрифт и выберите шрифт.", {"шрифт/шрифт"}, Parallel},
      {"even when the text never writes it in lower case", "Откройте меню Файл, затем снова Файл.",
       {"файл/файл"}, Parallel},
      {"a name that is a common word too: the question's default", "Он ждал, что Вера придет, и вера его крепла.",
       {}},
      {"a name the dictionary lists", "Поехал в Москву, потом из Москвы домой.", {}},
      {"and with -p", "Поехал в Москву, потом из Москвы домой.", {"москву/москвы"}, {"-p", "-a"}},
      {"a name missing from the dictionary", "Вчера Каштанка бегала, и Каштанка лаяла.", {}},
  };
  ExpectPairs(cases);
}

// The built-in table against hunspell-ru itself: every form that the
// dictionary's suffix rules make of a lemma (every 16th entry, with every
// rule of its classes whose condition holds, read here apart from the
// checker's own code) is analysed to that lemma.
TEST(Morphology, EveryFormTheDictionaryMakesIsAnalysedToItsLemma) {
  struct Rule { char flag; std::string strip, add, condition; };
  // Lemmas, endings and conditions all pass through the checker's own folding, so they can be
  // compared byte by byte with each other and with LemmaText.
  const auto folded = [](const std::string& utf8) {
    std::string out;
    kx::FoldWord(text::Utf8To1251(utf8), out);
    return out;
  };
  // A file that cannot be opened gives an empty list; the size checks below then fail instead of
  // letting the test pass on nothing.
  const auto lines = [](const char* name) {
    std::ifstream in(std::string(KX_HUNSPELL_DIR) + "/" + name, std::ios::binary);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
  };
  std::vector<Rule> rules;
  for (const std::string& line : lines("ru_RU.aff")) {
    std::istringstream in(line);
    std::string sfx, flag, strip, add, condition;
    // A class's header line, such as "SFX A Y 12", has only four fields, so the fifth read fails
    // and the line is skipped with the lines of other kinds.
    if (!(in >> sfx >> flag >> strip >> add >> condition) || sfx != "SFX") continue;
    // hunspell writes "0" for nothing to strip or add and "." for no condition; all become empty
    // strings. The condition keeps its brackets through folding, for holds to read.
    rules.push_back({flag[0], strip == "0" ? "" : folded(strip), add == "0" ? "" : folded(add),
                     condition == "." ? "" : folded(condition)});
  }
  ASSERT_GT(rules.size(), 1000u);
  // hunspell's condition on the end of the word: letters, [set], [^set].
  const auto holds = [](const std::string& condition, const std::string& word) {
    // One entry for each letter position. «[^ая]й» gives two: «ая» negated, then «й» plain.
    std::vector<std::pair<std::string, bool>> tokens;  // letters allowed, or (negated) not allowed
    for (std::size_t i = 0; i < condition.size(); ++i) {
      if (condition[i] != '[') {
        tokens.push_back({condition.substr(i, 1), false});
        continue;
      }
      const std::size_t close = condition.find(']', i);
      const bool negated = condition[i + 1] == '^';
      // Cuts out the letters between the brackets, without the ^. For «[^ая]й» the bracket closes
      // at index 4, so two letters are taken from index 2.
      tokens.push_back({condition.substr(i + 1 + negated, close - i - 1 - negated), negated});
      i = close;
    }
    // A word shorter than its condition cannot satisfy it, and the index below would wrap. An
    // empty condition passes here and holds for every word.
    if (tokens.size() > word.size()) return false;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      // Lines the condition up with the end of the word: two entries on a word of five letters
      // test letters 3 and 4, counted from 0.
      const char c = word[word.size() - tokens.size() + k];
      // Fails when a plain set lacks the letter or a negated set has it.
      if ((tokens[k].first.find(c) != std::string::npos) == tokens[k].second) return false;
    }
    return true;
  };
  const kx::Morphology& m = kx::ShippedMorphology();
  const std::vector<std::string> dic = lines("ru_RU.dic");
  ASSERT_GT(dic.size(), 100000u);
  std::size_t forms = 0, missed = 0;
  // Starts at 1 because the first line of a hunspell .dic file is the number of entries.
  for (std::size_t i = 1; i < dic.size(); i += 16) {
    const std::size_t slash = dic[i].find('/');
    // An entry without a slash belongs to no class, so no rule makes forms from it.
    if (slash == std::string::npos) continue;
    const std::string lemma = folded(dic[i].substr(0, slash));
    const std::string classes = dic[i].substr(slash + 1);
    for (const Rule& r : rules) {
      // The length is tested before the comparison: with a longer strip the unsigned difference
      // would wrap and compare would throw.
      if (classes.find(r.flag) == std::string::npos || lemma.size() < r.strip.size() ||
          lemma.compare(lemma.size() - r.strip.size(), r.strip.size(), r.strip) != 0 || !holds(r.condition, lemma))
        continue;
      // With «а» to strip and «у» to add, «кошка» gives «кошку».
      const std::string form = lemma.substr(0, lemma.size() - r.strip.size()) + r.add;
      const std::vector<kx::Lemma> found = m.Analyse(form);
      ++forms;
      const bool has = std::any_of(found.begin(), found.end(), [&](const kx::Lemma& l) { return m.LemmaText(l.id) == lemma; });
      // A result that already holds MaxLemmas may have had no room for this lemma, so it is not
      // counted as missed.
      if (!has && found.size() < kx::Morphology::MaxLemmas) {
        // Prints the first five misses only, but counts them all for the total below.
        if (++missed <= 5) ADD_FAILURE() << text::Cp1251ToUtf8(form) << " is not analysed to " << text::Cp1251ToUtf8(lemma);
      }
    }
  }
  // Shows that the sample did produce forms; with none, zero misses would mean nothing.
  EXPECT_GT(forms, 50000u);
  EXPECT_EQ(missed, 0u) << "of " << forms << " forms";
}

// A table that does not load says why in the report; pairs come from stems.
TEST(Morphology, ABrokenTableIsReportedAndTheCheckGoesOnWithStems) {
  const kx::Morphology& shipped = kx::ShippedMorphology();
  ASSERT_TRUE(shipped.Loaded());
  const std::string good(kx::ShippedTable());
  std::string flipped = good;
  // XOR with a non-zero mask always changes the byte, whatever it was.
  flipped[flipped.size() / 2] ^= 0x40;
  std::string otherVersion = good;
  // The checksum covers only the bytes after the header, so this change leaves it valid and the
  // version alone is at fault.
  otherVersion[8] = 99;
  // A rule whose condition tests a byte that is no small Russian letter,
  // which the generator never writes: the checksum made good again.
  std::string badCondition = good;
  {
    // Reads four bytes with the lowest first: 10 02 00 00 in hex gives 528. The cast to unsigned
    // char keeps bytes above 127 from turning negative and filling the upper bits.
    const auto u32 = [&](std::size_t at) {
      std::uint32_t v = 0;
      for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(badCondition[at + k]);
      return v;
    };
    // Steps over the header, the records, the four-byte entries and a block counted in bytes, to
    // reach the first rule. These offsets repeat the table's layout and must change with it.
    std::size_t at = kx::morph::HeaderBytes + std::size_t{u32(12)} * kx::morph::RecordBytes + std::size_t{u32(16)} * 4 + u32(20);
    for (std::uint32_t r = 0; r < u32(24); ++r) {
      // A rule starts with four bytes, the last three being the lengths of the parts that follow.
      // With lengths 1, 2 and 3 the condition ends at at + 9 and the next rule starts at at + 10.
      const std::size_t strip = static_cast<unsigned char>(badCondition[at + 1]),
                        add = static_cast<unsigned char>(badCondition[at + 2]),
                        condition = static_cast<unsigned char>(badCondition[at + 3]);
      const std::size_t last = at + 4 + strip + add + condition - 1;
      // An empty condition has no byte to change, and overwriting a closing bracket would break
      // the set itself instead of the letter it tests.
      if (condition > 0 && badCondition[last] != ']') {
        badCondition[last] = '-';
        break;
      }
      at += 4 + strip + add + condition;
    }
    // Fails if no rule had a suitable condition, since the case would then test an undamaged
    // table.
    ASSERT_NE(badCondition, good);
    // With the old checksum the table would be refused for that, and the check of the rules would
    // not be what is tested. The new sum goes in lowest byte first, the order u32 reads.
    const std::uint32_t sum = kx::morph::Checksum(std::string_view(badCondition).substr(kx::morph::HeaderBytes));
    for (int k = 0; k < 4; ++k) badCondition[36 + k] = static_cast<char>(sum >> (8 * k));
  }
  struct Broken { const char* name; std::string bytes; const char* says; };
  const Broken cases[] = {
      {"a condition on another byte", badCondition, "поврежден (правила)"},
      {"missing", "", "не найден"},
      {"not a table", "just some text that is long enough to hold a header, and more", "поврежден"},
      {"cut short", good.substr(0, good.size() / 3), "поврежден"},
      {"one byte changed", flipped, "поврежден"},
      {"another version", otherVersion, "другой версии"},
  };
  kx::Input input;
  input.read = true;
  // The bytes are already in 1251, which the -e1251 argument below tells the checker.
  input.bytes = text::Utf8To1251("Система работает. Старая лошадь, и лошади тяжело.");
  for (const Broken& b : cases) {
    SCOPED_TRACE(b.name);
    const kx::Morphology m = kx::Morphology::FromTable(b.bytes);
    EXPECT_FALSE(m.Loaded());
    // A table that failed to load must still answer, with no lemmas, because the check goes on
    // using it.
    EXPECT_TRUE(m.Analyse(text::Utf8To1251("кошка")).empty());
    const kx::Outcome out = kx::CheckInput(kx::ParseCommandLine({"t", "-e1251", "-a"}), input, {}, m);
    // The broken table does not change the exit code; only the message in the report tells of it.
    EXPECT_EQ(out.exitCode, kx::Checked);
    const std::vector<std::string> body = kx_test::Body(out);
    ASSERT_FALSE(body.empty());
    // The message must be the first body line, ahead of the pairs.
    EXPECT_NE(body[0].find(std::string("Словарь словоформ ") + b.says), std::string::npos) << body[0];
    // The two forms of «лошадь» still meet through their stem, with no lemmas to join them.
    EXPECT_EQ(PairWords(out), Words{"лошадь/лошади"});
  }
  // The same input with the good table: no message.
  const kx::Outcome out = kx::CheckInput(kx::ParseCommandLine({"t", "-e1251", "-a"}), input, {}, shipped);
  for (const std::string& line : kx_test::Body(out)) EXPECT_EQ(line.find("Словарь словоформ"), std::string::npos);
}

}  // namespace
