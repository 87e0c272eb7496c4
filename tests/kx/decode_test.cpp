// The checker's input decoding: what the shell's narrow conversion did to
// the punctuation is undone, genuine CP866 letters are left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "DosWin.h"
#include "decode.h"
#include "decode_cp866.h"
#include "decode_shell.h"
#include "parallel.h"
#include "Cp1251.h"
#include "tokenizer.h"

using korvax::WinToDos;

using namespace text::literals;

namespace kx::data {
extern const char FrequencyFormsUtf8[];  // the shipped list as the sources hold it
}  // namespace kx::data

namespace {

using kx::InputEncoding;

std::string Shown(const std::string& text1251) { return text::Cp1251ToUtf8(text1251); }

// The text as the shell writes it for the checker, decoded back.
std::string ThroughShell(const std::string& text1251) {
  return kx::DecodeInput(WinToDos(text1251), InputEncoding::Cp866);
}

// Texts a writer pastes, with real punctuation; each comes back byte for byte.
// Several need a neighbour in the same text (the word elsewhere, a second
// no-break space) as a real text has: the fixture gives it.
struct Punctuated {
  const char* why;
  const char* text;
};

class ShellArtefacts : public ::testing::TestWithParam<Punctuated> {};

TEST_P(ShellArtefacts, ComeBackAsTheirPunctuation) {
  const std::string original = text::Utf8To1251(GetParam().text);
  EXPECT_EQ(Shown(ThroughShell(original)), Shown(original)) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellArtefacts,
    ::testing::Values(
        Punctuated{"guillemets round a capitalised word", "Собаку звали «Каштанка», и она знала это."},
        Punctuated{"guillemets round a small word, closed on the line", "Он говорит «не так» и молчит."},
        Punctuated{"« before a consonant no Russian word starts with", "Роман «при единстве целого» хорош."},
        Punctuated{"« before л itself", "Он сказал «лучше бы я умер» и ушёл."},
        Punctuated{"spaced em dash", "Собака \xe2\x80\x94 друг человека."},
        Punctuated{"spaced en dash", "Собака \xe2\x80\x93 друг человека."},
        Punctuated{"dash glued to words", "Москва\xe2\x80\x94Петербург, слово\xe2\x80\x93слово."},
        Punctuated{"ellipsis after words", "Чтоб\xe2\x80\xa6 ты\xe2\x80\xa6 из\xe2\x80\xa6 дох\xe2\x80\xa6 ла!"},
        Punctuated{"ellipsis after a capitalised word", "Иван\xe2\x80\xa6 Иван, где ты?"},
        Punctuated{"ellipsis before a capitalised word", "Он ждал. \xe2\x80\xa6Но никто не пришёл."},
        Punctuated{"ellipsis after ! and ?", "Ну!\xe2\x80\xa6 Что?\xe2\x80\xa6 Ах."},
        Punctuated{"dialogue dash with a no-break space",
                   "\xe2\x80\x94\xc2\xa0Каштанка, пойдем!\n\xe2\x80\x94\xc2\xa0Да, иду."},
        Punctuated{"no-break space before a dash after a comma",
                   "Он шёл,\xc2\xa0\xe2\x80\x93 но устал,\xc2\xa0\xe2\x80\x93 и сел."},
        Punctuated{"dash glued after a question", "Куда?\xe2\x80\x93\xc2\xa0прибавила она."},
        Punctuated{"no-break space in an abbreviation", "Хлеб, соль и т.\xc2\xa0д., и т.\xc2\xa0п. \xe2\x80\x94 всё."},
        Punctuated{"no-break space after a number", "Стоит 5\xc2\xa0руб., а было 3\xc2\xa0руб. \xe2\x80\x94 дорого."},
        Punctuated{"no-break space after a bracket", "а)\xc2\xa0Воспоминания; б)\xc2\xa0Таинственный гость \xe2\x80\x94 всё."},
        Punctuated{"« after a dash and a no-break space, a small word known elsewhere",
                   "Он крикнул.\n\xe2\x80\x94\xc2\xa0«На волю!» \xe2\x80\x94\xc2\xa0крикнул он,\xc2\xa0\xe2\x80\x94 и ушёл."},
        Punctuated{"low and high curly quotes", "Не могу отдать вместо „всего“ два рубля."},
        Punctuated{"curly quotes round a capitalised word", "Он писал: „Иди за мной“, и шёл."},
        Punctuated{"English curly quotes", "Он сказал: “Pater Seraphicus” и замолчал."},
        Punctuated{"English curly quotes round a one-letter word",
                   "«“И только шепчет тишина”,\xc2\xa0\xe2\x80\x93 мелькнул он,\xc2\xa0\xe2\x80\x93 вот. И да."},
        Punctuated{"apostrophes in Latin words", "Француз писал: «J’ai vu l’ombre d’un cocher»."},
        Punctuated{"a one-letter word glued by a no-break space, the word known elsewhere",
                   "Я был в гимназии, если честно, если подумать. Он,\xc2\xa0\xe2\x80\x93 тоже,\xc2\xa0\xe2\x80\x93 "
                   "учился в\xc2\xa0гимназии. А\xc2\xa0если бы нет? Тогда а\xc2\xa0если? Я знаю, я\xc2\xa0знаю, я\xc2\xa0и он."},
        Punctuated{"em dash, no-break space and a small word known elsewhere",
                   "Он сказал,\xc2\xa0\xe2\x80\x93 или да, или нет.\n\xe2\x80\x93\xc2\xa0Что?\n\xe2\x80\x93\xc2\xa0или нет."},
        // The first and the last byte of the text are doubtful ones.
        Punctuated{"a dash opens the text, an ellipsis ends it", "\xe2\x80\x94 Куда? \xe2\x80\x94 Он ждал\xe2\x80\xa6"},
        Punctuated{"the text is one quoted word", "«Каштанка»"},
        // One “ closes, another opens: a mark the text holds only as a byte.
        Punctuated{"“ closing one quote and opening the next",
                   "Не могу отдать „всего“ сразу, сказал он: “Pater Seraphicus” и замолчал."}));

// Genuine CP866 (a DOS text, no shell in between): а, л, Е, Ч, Ц, Д, У, Ф
// are letters in every place of a word, and nothing may be "repaired".
class GenuineCp866 : public ::testing::TestWithParam<const char*> {};

TEST_P(GenuineCp866, StaysAsWritten) {
  const std::string original = text::Utf8To1251(GetParam());
  const std::string dos = WinToDos(original);
  EXPECT_EQ(Shown(kx::DecodeInput(dos, InputEncoding::Cp866)), Shown(original));
  // The same words also in a text that shows the shell's traces (a », a
  // dash between spaces), where the repair is at work.
  const std::string traced = "«Дело» \xe2\x80\x94 "_1251 + original;
  EXPECT_EQ(Shown(ThroughShell(traced)), Shown(traced));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenuineCp866,
    ::testing::Values("Чай, Час, Часто, Чаща, Царь, Цапля, Цена, Ель, Его, Если, Ещё, Еда.",
                      "Дом, Два, Для, Утро, Уже, Утка, Фея, Фу, Фазан.",
                      "лес, лишь, любовь, ли, лоб, лгать, лба, льдина, был, стал, дал, полно, пилла.",
                      "а, август, адрес, баба, мама, каша, вата, кабы, сама, самой, как, вас, сани.",
                      "ЧЕЛОВЕК ЦАРЬ ДЕЛО УФА ЕЛЕ ФАУНА \xd0\xa7\xd0\x9a ЦК",
                      "МакДональдс и ДеЛонги; ТВ, СССР, ФСБ.",
                      "А. С. Пушкин, Е. П. Иванов, Ч. Диккенс, Д. Ф. Ушаков.",
                      "У меня есть. А у вас? Е-мое. Ура!",
                      "Иван Ильич Царёв, Ёлка и ёж, № 5 \xc2\xb7 сказал он."));

// The decision is the text's: with no trace of the shell anywhere, a
// no-break space after a full stop stays the letter а it reads as.
TEST(DecodeCp866, NoTraceNoRepair) {
  const std::string dos = WinToDos("и т.\xc2\xa0д."_1251);
  EXPECT_FALSE(kx::ShowsShellConversion(dos));
  EXPECT_EQ(Shown(kx::DecodeInput(dos, InputEncoding::Cp866)), "и т.ад.");
}

// Whether a text shows the shell's traces, where the dictionary may tell:
// no-break spaces before a menu's > or a number, at the end of words that
// are words only without them, in two different words.
struct TraceDecision {
  const char* why;
  const char* text;
  bool shell;
};

class ShellTraceDecision : public ::testing::TestWithParam<TraceDecision> {};

TEST_P(ShellTraceDecision, IsTakenFromTheText) {
  const std::string dos = WinToDos(text::Utf8To1251(GetParam().text));
  EXPECT_EQ(kx::ShowsShellConversion(dos, kx::ShippedDictionaryKnows), GetParam().shell) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellTraceDecision,
    ::testing::Values(
        TraceDecision{"no-break spaces before > in two words",
                      "См. Инструменты\xc2\xa0> Редактор и Файловые операции\xc2\xa0> Поиск.", true},
        TraceDecision{"a no-break space before a number and one before >", "Главы\xc2\xa0" "7 и Инструменты\xc2\xa0> Поиск.",
                      true},
        TraceDecision{"one word only", "См. Инструменты\xc2\xa0> Редактор и Инструменты\xc2\xa0> Поиск.", false},
        TraceDecision{"words that end in а", "Откройте <Папка> и <Ссылка>, глава1 и глава2.", false},
        TraceDecision{"names the dictionary has only undeclined", "Итог: Егорова1, Петрова2, Иванова3.", false},
        TraceDecision{"words in capitals", "Справка: ГОСТа1 и ВУЗа2.", false},
        TraceDecision{"a DOS writer's low quote", "Он писал: ,,Что ж, иди''. Ещё: ,,Еще бы''.", false},
        TraceDecision{"a dash glued after a comma", "Он шёл,\xe2\x80\x94и ушёл.", true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A DOS file with line drawing or the CP866 no-break space cannot come from
// the shell: read as plain CP866, its pseudo-graphics as ASCII.
TEST(DecodeCp866, LineDrawingProvesAGenuineText) {
  const std::string dos = "\xC9\xCD\xBB\r\n\xBA" + WinToDos("Лев"_1251) + "\xBA\r\n\xC8\xCD\xBC\xFF" + WinToDos("лт"_1251);
  EXPECT_FALSE(kx::ShowsShellConversion(dos));
  EXPECT_EQ(Shown(kx::DecodeInput(dos, InputEncoding::Cp866)), Shown("+=+\r\n|" + std::string("Лев"_1251) + "|\r\n+=+\xA0" + "лт"_1251));
}

TEST(DecodeCp866, KeepsEveryLineEndAsItCame) {
  const std::string text = "«Раз»\r\nдва \xe2\x80\x94 три\rчетыре\xe2\x80\xa6\n\nпять\r\n"_1251;
  const std::string decoded = ThroughShell(text);
  EXPECT_EQ(Shown(decoded), Shown(text));
  EXPECT_EQ(kx::Tokenize(decoded).lines, 5u);
}

// Read with no repair, the shell's punctuation makes false words: the repair
// is what takes them away.
TEST(DecodeCp866, PlainTableShowsTheArtefacts) {
  const std::string original = "«Каштанка» \xe2\x80\x94 собака."_1251;
  EXPECT_EQ(Shown(kx::DecodeCp866Plain(WinToDos(original))), "лКаштанка+ Ч собака.");
}

struct Guess {
  const char* why;
  std::string bytes;
  InputEncoding expected;
};

class EncodingGuess : public ::testing::TestWithParam<Guess> {};

TEST_P(EncodingGuess, PicksTheCodePageOfTheBytes) {
  InputEncoding detected = InputEncoding::Auto;
  kx::DecodeInput(GetParam().bytes, InputEncoding::Auto, &detected);
  EXPECT_EQ(detected, GetParam().expected) << GetParam().why;
}

const std::string kProse = "Собака звала хозяина, но он не пришёл; тогда она легла у двери и заснула.";

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodingGuess,
    ::testing::Values(Guess{"UTF-8", kProse, InputEncoding::Utf8},
                      Guess{"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + kProse, InputEncoding::Utf8},
                      Guess{"UTF-8 with one stray byte", kProse + kProse + kProse + "\xFF", InputEncoding::Utf8},
                      Guess{"Windows-1251", text::Utf8To1251(kProse), InputEncoding::Cp1251},
                      Guess{"CP866", WinToDos(text::Utf8To1251(kProse)), InputEncoding::Cp866},
                      Guess{"the shell's CP866", WinToDos(text::Utf8To1251("«" + kProse + "» \xe2\x80\x94 да\xe2\x80\xa6")),
                            InputEncoding::Cp866},
                      Guess{"a short 1251 word", "Привет"_1251, InputEncoding::Cp1251},
                      Guess{"a short CP866 word", WinToDos("Привет"_1251), InputEncoding::Cp866}));

struct Utf8Case {
  const char* why;
  const char* utf8;
  const char* expected;  // UTF-8 of the expected 1251 text
};

class Utf8Input : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Input, BecomesThe1251Text) {
  EXPECT_EQ(Shown(kx::DecodeInput(GetParam().utf8, InputEncoding::Utf8)), GetParam().expected) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Input,
    ::testing::Values(
        Utf8Case{"Russian, punctuation and the no-break space", "«Ёж» \xe2\x80\x94 да\xc2\xa0нет\xe2\x80\xa6",
                 "«Ёж» \xe2\x80\x94 да\xc2\xa0нет\xe2\x80\xa6"},
        Utf8Case{"a character 1251 lacks is a non-letter", "très слово\xe2\x88\x9eслово", "tr?s слово?слово"},
        Utf8Case{"a character beyond 16 bits is one mark", "да\xf0\x9f\x98\x80нет", "да?нет"},
        Utf8Case{"malformed bytes", "да\xC3(\xFFнет", "да?(?нет"},
        Utf8Case{"the non-breaking hyphen and the minus are hyphens", "деньги\xe2\x80\x91то, 5\xe2\x88\x92" "3",
                 "деньги-то, 5-3"},
        Utf8Case{"thin and narrow spaces", "а\xe2\x80\x89б\xe2\x80\xaf" "в", "а б\xc2\xa0в"},
        Utf8Case{"invisible marks are dropped", "\xef\xbb\xbf" "до\xe2\x80\x8bм", "дом"},
        Utf8Case{"long characters at both ends, the text shrinking as it is read",
                 "\xf0\x9f\x98\x80да\xe2\x80\x94нет\xe2\x80\x8b", "?да\xe2\x80\x94нет"}));

// A short text says little about its own words: the language's word list
// settles "в\xA0гимназии" there, and without a list the glued word stays.
std::uint32_t TinyLanguage(std::string_view folded) {
  for (const char* w : {"гимназии", "в", "и", "он", "учился"})
    if (folded == text::Utf8To1251(w)) return 100;
  return 0;
}

TEST(DecodeInput, AWordListSettlesWhatAShortTextCannot) {
  const std::string text = "Он,\xc2\xa0\xe2\x80\x93 и\xc2\xa0он,\xc2\xa0\xe2\x80\x93 учился в\xc2\xa0гимназии."_1251;
  const std::string shell = WinToDos(text);
  EXPECT_EQ(Shown(kx::DecodeInput(shell, InputEncoding::Cp866, nullptr, TinyLanguage)), Shown(text));
  EXPECT_EQ(Shown(kx::DecodeInput(shell, InputEncoding::Cp866, nullptr, nullptr)),
            Shown("Он,\xc2\xa0\xe2\x80\x93 и\xc2\xa0он,\xc2\xa0\xe2\x80\x93 учился вагимназии."_1251));
}

TEST(DecodeInput, TheShippedListKnowsRussianForms) {
  EXPECT_GT(kx::ShippedWordFrequency("и"_1251), kx::ShippedWordFrequency("школе"_1251));
  EXPECT_GT(kx::ShippedWordFrequency("школе"_1251), 0u);
  EXPECT_EQ(kx::ShippedWordFrequency("вашколе"_1251), 0u);
}

// The table made at build time answers for every form of the list as the
// list itself does: Zipf's frequency of its first place (ё read as е), and
// nothing for a form cut short or grown by a letter.
TEST(DecodeInput, TheShippedTableAgreesWithTheListOnEveryForm) {
  const std::string list = text::Utf8To1251(kx::data::FrequencyFormsUtf8);
  std::map<std::string, std::uint32_t> first;
  std::uint32_t rank = 0;
  for (std::size_t pos = 0, end; pos < list.size(); pos = end + 1) {
    end = std::min(list.find('\n', pos), list.size());
    std::string form = list.substr(pos, end - pos);
    if (form.empty() || form[0] == '#') continue;
    std::replace(form.begin(), form.end(), '\xB8', '\xE5');
    first.emplace(form, 100000 / ++rank + 1);
  }
  ASSERT_GT(first.size(), 40000u);
  std::size_t wrong = 0;
  for (const auto& [form, frequency] : first) {
    wrong += kx::ShippedWordFrequency(form) != frequency;
    if (!first.count(form + "\xFF")) wrong += kx::ShippedWordFrequency(form + "\xFF") != 0;  // "...я"
    if (form.size() > 1 && !first.count(form.substr(1))) wrong += kx::ShippedWordFrequency(form.substr(1)) != 0;
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(kx::ShippedWordFrequency(""), 0u);
}

TEST(DecodeInput, Cp1251IsTakenAsItIs) {
  const std::string text = "«Да» \xe2\x80\x94 нет\xe2\x80\xa6\r\n"_1251;
  EXPECT_EQ(kx::DecodeInput(text, InputEncoding::Cp1251), text);
}

// A large text is read in parts on threads: the repair is the same on one
// thread, whatever the parts' bounds fall on (a word, "в нем", a dash).
TEST(DecodeInput, PartsOnThreadsRepairAsOneThread) {
  std::string text;
  for (int k = 0; text.size() < 1500000; ++k) {
    text += "Он сказал,\xc2\xa0\xe2\x80\x93 или да, или нет. «Каштанка» \xe2\x80\x94 в нем, "
            "в\xc2\xa0нем и в\xc2\xa0гимназии\xe2\x80\xa6 "_1251;
    text += std::to_string(k) + (k % 7 ? " " : "\r\n");
  }
  const std::string shell = WinToDos(text);
  kx::SetThreadLimit(1);
  const std::string alone = kx::DecodeInput(shell, InputEncoding::Auto);
  kx::SetThreadLimit(5);
  const std::string parted = kx::DecodeInput(shell, InputEncoding::Auto);
  kx::SetThreadLimit(0);
  EXPECT_EQ(parted, alone);
  EXPECT_EQ(alone.substr(0, 200), text.substr(0, 200));  // and the repair did its work
}

// The quote pairing runs in the parts too, with the dictionary's openers and
// the held closing quotes: lines of candidates, nested quotes and a “ that
// both closes and opens, and signs, repeated so that the parts' bounds fall
// on them.
TEST(DecodeInput, QuotesInPartsOnThreadsPairAsOnOneThread) {
  const char* lines[] = {
      "Он говорит «не так» и молчит.",
      "Роман «при единстве целого» хорош, «лучше бы я умер» и ушёл.",
      "Не могу отдать вместо „всего“ два рубля, „Иди за мной“, и шёл.",
      "«Боятся «металла» и «жупела». Нет, лишь оправданные убеждения…»",
      "Сказал: „успей ему служанка, с „прежним“ и „бесспорным“ – ничего. Да и не подозрение!“",
      "Не могу отдать „всего“ сразу, сказал он: “Pater Seraphicus” и замолчал.",
      "Их принято называть«черепица», а всё — «кэшем».",
      "«Незакрытая цитата, и «не» до конца строки",
      "© 2004 Spears, 5-й дом ©",  // a sign, found by each part of the text
  };
  std::string text;
  for (int k = 0; text.size() < 1500000; ++k) {
    text += text::Utf8To1251(lines[k % std::size(lines)]);
    text += k % 3 ? " " : "\r\n";
    if (k % 5 == 0) text += "\r\n";  // lines of varied length, so that the bounds move
  }
  const std::string shell = WinToDos(text);
  std::string alone;
  kx::SetThreadLimit(1);
  alone = kx::DecodeInput(shell, InputEncoding::Auto);
  for (unsigned threads : {3u, 7u}) {
    kx::SetThreadLimit(threads);
    EXPECT_TRUE(kx::DecodeInput(shell, InputEncoding::Auto) == alone) << threads << " threads";
  }
  kx::SetThreadLimit(0);
  EXPECT_EQ(Shown(alone.substr(0, 2000)), Shown(text.substr(0, 2000)));  // and the quotes came back
}

// The threads a stage keeps: each section's parts all run, in every section,
// and a part's failure reaches the caller without spoiling the next section.
TEST(PartThreads, RunEverySectionInAllItsParts) {
  for (std::size_t parts : {1u, 4u}) {
    kx::PartThreads threads(parts);
    ASSERT_EQ(threads.Parts(), parts);
    for (int section = 0; section < 50; ++section) {
      std::vector<int> seen(parts, 0);
      threads.Run([&](std::size_t k) { seen[k] += section + 1; });
      EXPECT_EQ(seen, std::vector<int>(parts, section + 1)) << parts << " parts, section " << section;
    }
    EXPECT_THROW(threads.Run([&](std::size_t k) {
                   if (k == parts - 1) throw std::runtime_error("part");
                 }),
                 std::runtime_error);
    std::vector<int> after(parts, 0);
    threads.Run([&](std::size_t k) { after[k] = 1; });
    EXPECT_EQ(after, std::vector<int>(parts, 1));
  }
}

// The context rules' parts begin after a line end, where no rule reads across.
TEST(DecodeCp866, ContextPartsBeginAfterALineEnd) {
  const std::string text = "ab\n\x97\xA0" "c\r\nd\n";  // doubtful: \n at 2, Ч at 3, а at 4, \r \n at 6 7, \n at 9
  const std::vector<std::uint32_t> doubtful = {2, 3, 4, 6, 7, 9};
  struct Case {
    std::size_t from, part;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 5}, Case{4, 5}, Case{5, 5}, Case{6, 6}})
    EXPECT_EQ(kx::shell::LinePartFrom(doubtful, text, c.from), c.part) << "from " << c.from;
}

TEST(DecodeInput, EmptyInputGivesEmptyText) {
  for (InputEncoding e : {InputEncoding::Auto, InputEncoding::Cp866, InputEncoding::Cp1251, InputEncoding::Utf8})
    EXPECT_EQ(kx::DecodeInput("", e), "");
}

}  // namespace
