// Pair finding on small texts, through the whole check as the shell runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_fixture.h"
#include "similarity.h"

using namespace text::literals;

namespace {

using kx_test::CheckText;
using kx_test::PairWords;
using Words = std::vector<std::string>;

// One text, the switches it is checked with, and the full list of pairs expected from it.
struct Case {
  const char* name;
  const char* text;
  std::vector<std::string> args;
  // Words are in lower case with ё written as е, in the form the text has them and not as stems:
  // "лошадь/лошади". An empty list means that nothing may be reported.
  Words pairs;  // "earlier/later" of each pair reported, in text order
};

TEST(Pairs, FindsTheRepeatsAReaderWouldMark) {
  // The same numbers the parser falls back to, so a row that gives only some switches, such as
  // {"-s900", "-a"}, still has a context of 9 and a frequency limit of 50.
  const std::vector<std::string> defaults = {"-l9", "-s600", "-c50", "-a"};
  // Distance is the difference of word positions: in "Дорога лес поле река дорога" the repeats are
  // words 1 and 5, so -l3 misses them and -l4 finds them. A word pairs with the nearest earlier
  // match: "кошка" at words 1, 3 and 5 gives 1-3 and 3-5 but not 1-5, though 4 is within the
  // context. Many rows come in twos that differ in one switch or one detail of the text; change
  // both together, or the contrast that pins the rule is lost.
  const Case cases[] = {
      {"same stem at the edge of the context", "Путник долго искал дорогу через лес, пока наконец не увидел другую дорогу.",
       defaults, {"дорогу/дорогу"}},
      {"same stem, other form", "Старая лошадь тянула телегу, и лошади было тяжело.", defaults, {"лошадь/лошади"}},
      {"same root, other suffix, close", "Какая красивая красота вокруг.", defaults, {"красивая/красота"}},
      {"root with an alternation", "Он сказал, что скажет правду.", defaults, {"сказал/скажет"}},
      {"a root match fades with distance", "Красивая девушка шла по длинной дороге мимо старого дома, где красота.",
       defaults, {}},
      {"one word further than the context", "Телега стояла у ворот, пока мы ждали хозяина и соседа очень долго, телега.",
       {"-l9", "-a"}, {}},
      {"the same text with a longer context", "Телега стояла у ворот, пока мы ждали хозяина и соседа очень долго, телега.",
       {"-l12", "-a"}, {"телега/телега"}},
      {"a high threshold leaves the far repeat out", "Путник долго искал дорогу через лес, пока наконец не увидел другую дорогу.",
       {"-s900", "-a"}, {}},
      {"frequent words are left out", "Я знаю, что ты знаю, и знаю это хорошо.", defaults, {}},
      {"and checked with -c0", "Я знаю, что ты знаю, и знаю это хорошо.", {"-c0", "-a", "-s0"}, {"знаю/знаю", "знаю/знаю"}},
      {"function words never count", "Он и она, и он и она, и снова он.", {"-c0", "-a"}, {}},
      {"a name inside sentences is left out", "Вчера Каштанка бегала, и Каштанка лаяла.", defaults, {}},
      {"and checked with -p", "Вчера Каштанка бегала, и Каштанка лаяла.", {"-p", "-a"}, {"каштанка/каштанка"}},
      {"a name is one at a sentence start too", "Потом пришел Федор. Федор сел у окна.", defaults, {}},
      {"a capital at a sentence start alone is no name", "Дорога шла в гору. Дорога была плохой.", defaults,
       {"дорога/дорога"}},
      {"a word three times gives two pairs", "Кошка спала, кошка ела, кошка играла.", {"-s0", "-a"},
       {"кошка/кошка", "кошка/кошка"}},
      {"fixed expressions are not repeats", "Они смотрели друг на друга и в конце концов ушли.", defaults, {}},
      {"a repeat for emphasis is not a slip", "Мы шли долго, долго и все чаще и чаще отдыхали.", defaults, {}},
      {"but a doubled word is", "Мы шли долго долго по лесу.", defaults, {"долго/долго"}},
      {"short words match only in the same form", "Дом стоял, а в доме жили.", defaults, {}},
      {"short foreign words are left out, longer ones checked", "Он пел по-немецки: Gott der Vater, и снова про Gott der Sohn.", {"-c0", "-p", "-a", "-s0"},
       {"gott/gott"}},
      {"Latin words of a Russian text are names", "Установите emacs, потом запустите emacs снова.", defaults, {}},
      {"and checked with -p", "Установите emacs, потом запустите emacs снова.", {"-p", "-a"}, {"emacs/emacs"}},
      {"Roman numerals are not words", "Глава IV. Часть IV и глава V.", {"-c0", "-a"}, {"глава/глава"}},
      {"ё is read as е", "Зелёный лес шумел, а дальше был зеленый луг.", defaults, {"зеленый/зеленый"}},
      {"hyphenated words stay whole", "Кто-нибудь придет, когда-нибудь.", defaults, {}},
      {"a particle after a hyphen leaves the stem", "Никто-то нас не видел-с, Бог один видел.", {"-s0", "-a"},
       {"видел-с/видел"}},
      {"a function word with a particle is one too", "Такие-то люди и такие-то дела.", defaults, {}},
      {"laughter is no repeat", "Ха-ха-ха! И снова ха-ха-ха.", defaults, {}},
      {"the second speaker echoing the first", "- Нет, не нарочно. - Нет, нарочно!", defaults, {}},
      {"one speaker saying it twice", "- Нет, не нарочно, совсем нарочно!", {"-s0", "-a"}, {"нарочно/нарочно"}},
      {"во веки веков", "Ныне и присно и во веки веков.", defaults, {}},
      // The context counts every word, checked or not; the partner must be among
      // the last `context` words, however many of them are checked.
      {"a context of one word", "Мы шли долго долго по лесу.", {"-l1", "-a", "-s0"}, {"долго/долго"}},
      {"one word between is out of it", "Дорога, лес, дорога.", {"-l1", "-a", "-s0"}, {}},
      {"every word checked, the partner one too far", "Дорога лес поле река дорога.", {"-l3", "-a", "-s0"}, {}},
      {"and just within reach", "Дорога лес поле река дорога.", {"-l4", "-a", "-s0"}, {"дорога/дорога"}},
      {"unchecked words between count too", "Дорога и вот в лес, а там и дорога.", {"-l7", "-a", "-s0"}, {}},
      {"and within reach", "Дорога и вот в лес, а там и дорога.", {"-l8", "-a", "-s0"}, {"дорога/дорога"}},
      {"one paragraph", "Дорога была, и вот дорога шла в гору.", defaults, {"дорога/дорога"}},
      {"no pair reaches into the paragraph before, unchecked words first or not",
       "Дорога была.\n\nИ вот дорога шла в гору.", defaults, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole lists are compared, so an extra pair, a missing one or a changed order fails the
    // row just as a wrong word does.
    EXPECT_EQ(PairWords(CheckText(c.text, c.args)), c.pairs);
  }
}

// What the badness says of a repeat: a slip is reported at the defaults; a
// figure of speech falls below the default threshold and is shown, marked as
// likely intended, at -s0; a function word or a set expression is no repeat.
// Slip: shown at the defaults. Figure: below them, shown marked at -s0.
// Named: a label or a title, below them, shown unmarked at -s0. None: never.
enum class Seen { Slip, Figure, Named, None };

// A repeat with the class it must fall into. The class decides what is expected at the default
// threshold and whether the report line carries the mark.
struct IntentCase {
  const char* name;
  const char* text;
  Seen seen;
  // The list at threshold 0, where nothing is held back for low badness. For Slip the same list
  // must also appear at 600; for None it is empty.
  Words pairs;  // at -s0
};

TEST(Pairs, SlipsAreReportedAndFiguresFallBelowTheThresholdMarked) {
  // Several rows are counterparts that hold a rule from both sides. "Брат Дмитрий отзывался о
  // брате Иване" is Named because a name follows both words; without "Иване" the same repeat is a
  // Slip. A rule loosened to satisfy one row is likely to show up in its counterpart. The -l
  // switch is not given, so each repeat has to lie within the default 9 words.
  const IntentCase cases[] = {
      {"a repeated phrase", "Старик отца убил, и сын потом отца убил.", Seen::Figure, {"отца/отца", "убил/убил"}},
      {"parallel clauses opened by one word", "Везде шумели, везде пели, а мы молчали.", Seen::Figure, {"везде/везде"}},
      {"list members", "Купили красные яблоки, красные сливы, красные груши.", Seen::Figure,
       {"красные/красные", "красные/красные"}},
      {"doubling across a function word", "Красавец так красавец, да не в том дело.", Seen::Figure, {"красавец/красавец"}},
      {"doubling with emphasis in speech", "- Я еду! Сам еду! - кричал он.", Seen::Figure, {"еду/еду"}},
      {"a word sharpened", "Он охмелел, вдруг охмелел, а до тех пор был трезв.", Seen::Figure, {"охмелел/охмелел"}},
      {"chiasmus", "Улан пойдет и руку предложит, и предложит руку вдове.", Seen::Figure, {"руку/руку"}},
      {"sums counted", "Он взял двадцать тысяч на дорогу, а десять тысяч оставил.", Seen::Figure, {"тысяч/тысяч"}},
      {"verse", "Мороз и солнце, день чудесный\nЕщё ты дремлешь, друг чудесный,", Seen::Figure,
       {"чудесный/чудесный"}},
      {"members joined by a conjunction", "Не было в нем давешней тоски и давешнего негодования.", Seen::Figure,
       {"давешней/давешнего"}},
      {"a word taken up, its subject after it", "Все дивились, что Калганов горячился, но горячился он искренно.",
       Seen::Figure, {"горячился/горячился"}},
      {"a word cited", "Другое толкование слова «отец» требует, чтоб отец мой любил.", Seen::Figure, {"отец/отец"}},
      {"one of the two denied", "Он главный убийца, а тот не главный.", Seen::Figure, {"главный/главный"}},
      {"a degree against its base", "Тяжело было без верного человека, а Григорий был человек вернейший.", Seen::Figure,
       {"верного/вернейший", "человека/человек"}},
      {"an apposition", "Дух владел больною, и ее, больную, подвели к дарам.", Seen::Figure, {"больною/больную"}},
      {"a clause joined after a comma", "Он ждал, что дождь пройдет, и дождь прошел.", Seen::Slip, {"дождь/дождь"}},
      {"a slip in narration", "Он прошел в угол, взял полотенце, намочил его и с мокрым полотенцем сел.", Seen::Slip,
       {"полотенце/полотенцем"}},
      {"two sentences opened by one noun in narration", "Дорога шла в гору. Дорога была плохой.", Seen::Slip,
       {"дорога/дорога"}},
      {"the same root in one clause", "Он сказал, что скажет правду.", Seen::Slip, {"сказал/скажет"}},
      {"other words of one root side by side", "Какая красивая красота вокруг.", Seen::Slip, {"красивая/красота"}},
      {"prepositions in their fuller forms", "Он подошел ко мне и ко всем, пред нами и пред ними, чрез поле и чрез лес.",
       Seen::None, {}},
      {"надо as a preposition", "Надо мной смеялись, и надо мной шутили.", Seen::None, {}},
      {"нога об ногу", "Шли они нога об ногу до самой реки.", Seen::None, {}},
      {"ногу на ногу", "Он закинул ногу на ногу и замолчал.", Seen::None, {}},
      {"the words of a set phrase outside it", "Морщин было много около глаз. Глаза же были небольшие.", Seen::Slip,
       {"глаз/глаза"}},
      {"из стороны в сторону", "Он качал головой из стороны в сторону.", Seen::None, {}},
      {"несчастие за несчастием", "Весь день он претерпевал лишь несчастие за несчастием.", Seen::None, {}},
      {"a verb said again after a mark", "Собака пустилась бежать, бежит и визжит.", Seen::Figure, {"бежать/бежит"}},
      {"a menu item against the text", "Чтобы вставить текст, выберите в меню Правка пункт Вставить.", Seen::Named,
       {"вставить/вставить"}},
      {"a section's title against the text", "Поиск описан в разделе «Поиск пакетов и версий», а установка пакетов в другом.",
       Seen::Named, {"поиск/поиск", "пакетов/пакетов"}},
      {"a title in quotes, whole", "Пакет описан в разделе «Как установить пакет исходного кода».", Seen::Named,
       {"пакет/пакет"}},
      {"an option named before its description", "Новая вкладка - добавляет новую вкладку на активной панели.",
       Seen::Named, {"новая/новую", "вкладка/вкладку"}},
      {"a menu item named with its command", "Создать жёсткую ссылку (команда cm_HardLink). Ссылка будет жёсткой.",
       Seen::Named, {"жесткую/жесткой", "ссылку/ссылка"}},
      {"a sentence with a verb before a dash names nothing", "Сторож закрыл сарай - и потом ещё долго ходил возле сарая ночью.",
       Seen::Slip, {"сарай/сарая"}},
      {"titles before names", "Брат Дмитрий отзывался о брате Иване с уважением.", Seen::Named, {"брат/брате"}},
      {"a title once is no title pair", "Брат Дмитрий отзывался о брате с уважением.", Seen::Slip, {"брат/брате"}},
  };
  for (const IntentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // -c0: no word is left out for being frequent, so that only the rules decide.
    const kx::Outcome all = CheckText(c.text, {"-s0", "-c0", "-a"});
    // At threshold 0 the pairs of figures and names must still be there: they are weighed low, not
    // dropped. Only None rows expect an empty list here.
    EXPECT_EQ(PairWords(all), c.pairs);
    // Only -s differs from the run above, so a pair that disappears does so through its badness
    // and not through another setting.
    const Words shown = PairWords(CheckText(c.text, {"-s600", "-c0", "-a"}));
    // Slips must all survive 600, and the other classes must lose every pair. A row with two
    // pairs, such as "отца/отца" and "убил/убил", fails if even one of them stays above the
    // threshold.
    EXPECT_EQ(shown, c.seen == Seen::Slip ? c.pairs : Words{});
    for (const std::string& line : kx_test::Body(all)) {
      // rfind with position 0 tests for a prefix without searching the rest of the line. Lines
      // that do not begin with a page reference are not pair lines and carry no mark to check.
      if (line.rfind("Стр. ", 0) != 0) continue;
      // This is the one check that tells Figure from Named, since both have pairs at 0 and none at
      // 600. It works in both directions: each pair line of a Figure row needs the mark, and a
      // Slip or Named line must not have it.
      EXPECT_EQ(line.find(" (приём): ") != std::string::npos, c.seen == Seen::Figure) << line;
    }
  }
}

// The checked words are kept 64 to a unit: pairs across the units' edges and
// in the last, partial one are found as any other.
TEST(Pairs, FoundAcrossTheEdgesOfTheCheckedWordsUnits) {
  // The filler is a function word, so 140 copies of it add distance without adding pairs. What is
  // reported can come only from the words placed below.
  std::vector<std::string> words(140, "и");
  // "Вот" goes in front, so each word lands one place later, counted from 0: 62 and 67 lie on both
  // sides of 64, 127 and 130 on both sides of 128, and 136 and 140 in the last unit, which holds
  // 13 of the 141 words. The gaps of 5, 3 and 4 stay inside the default context of 9; keep them so
  // when moving a word, or the pair is lost for another reason.
  const std::pair<std::size_t, const char*> placed[] = {{61, "дорога"}, {66, "дорога"}, {126, "поле"},
                                                        {129, "поле"},  {135, "река"},  {139, "река"}};
  for (const auto& [at, word] : placed) words[at] = word;
  std::string text = "Вот";
  for (const std::string& w : words) text += " " + w;
  text += ".";
  // Threshold 0 keeps the weighing out of it: a pair missing here was not found at all.
  EXPECT_EQ(PairWords(CheckText(text, {"-a", "-s0"})), (Words{"дорога/дорога", "поле/поле", "река/река"}));
}

// Calls the weighing directly with similarity, distance and context, then a last argument that
// raises the result as it grows. Most checks fix an order or a bound and not an exact number, so
// the formula can be tuned as long as these relations hold.
TEST(Pairs, BadnessFallsWithDistanceAndReachesTheThresholdAtTheEdge) {
  // Every repeat of a stem inside the default context reaches the default threshold.
  for (int d = 1; d <= 9; ++d) EXPECT_GE(kx::Badness(kx::SameStemSimilarity, d, 9, 4), 600) << d;
  // One step further apart, all else equal, must weigh strictly less; the next line does the same
  // for the last argument, 9 against 5 at distance 3.
  EXPECT_GT(kx::Badness(900, 2, 9, 5), kx::Badness(900, 3, 9, 5));
  EXPECT_GT(kx::Badness(900, 3, 9, 9), kx::Badness(900, 3, 9, 5));
  // Full similarity at distance 1 gives exactly 1000 even with a last argument of 20, so the
  // result stays within the range -s accepts, 0 to 1000.
  EXPECT_EQ(kx::Badness(1000, 1, 9, 20), 1000);
  // No similarity at the far edge gives 0, not a negative number left by the fall with distance.
  EXPECT_EQ(kx::Badness(0, 9, 9, 3), 0);
  // Distance 1 is both the nearest place and the edge here. Nothing may be taken off for distance,
  // so 900 comes back whole.
  EXPECT_EQ(kx::Badness(900, 1, 1, 4), 900);  // a context of one word
}

// The number of shared first letters does not settle it: "перед" and "переход" share four and are
// not alike, while "сказа" and "скаж" share three and are, through the alternation of з and ж.
TEST(Pairs, RootSimilarityWantsARootNotAPrefix) {
  struct RootCase { const char* a; const char* b; bool alike; };
  const RootCase cases[] = {
      {"красив", "красот", true}, {"сказа", "скаж", true},   {"государ", "государств", true},
      {"перед", "переход", false}, {"прош", "прошл", false},  {"стол", "стул", false},
      {"при", "прим", false},      {"челове", "человеч", true},
  };
  // Stems go in as Cp1251, where a Cyrillic letter is one byte; in UTF-8 it would take two and
  // upset any count of letters. Only the sign of the result is tested, so its size is free to
  // change.
  for (const RootCase& c : cases)
    EXPECT_EQ(kx::RootSimilarity(text::Utf8To1251(c.a), text::Utf8To1251(c.b)) > 0, c.alike) << c.a << "/" << c.b;
}

}  // namespace

namespace {

// A stem written both ways: the person at the console decides whether the
// capitalised one is a name; without anyone to ask it is one.
TEST(Pairs, AQuestionDecidesAWordWrittenBothWays) {
  // "Вера" stands inside the sentence, so its capital cannot be put down to a sentence start, and
  // "вера" comes three words later, well within the context. Whether they pair therefore depends
  // on the name question alone.
  const std::string text = std::string("Он ждал, что Вера придет, и вера его крепла."_1251) + "\r\n";
  kx::Input input;
  // The bytes are handed over as if a file had been read. The "t" in the argument lists is there
  // because parsing without an input name is fatal.
  input.read = true;
  input.bytes = text;
  std::vector<std::string> asked;
  const auto answer = [&](bool reply) {
    // The reply is captured by value because the parameter is gone once the outer lambda returns;
    // the list of questions is captured by reference so that all askers add to the same one.
    return [&asked, reply](const std::string& question, bool fallback) {
      asked.push_back(text::Cp1251ToUtf8(question));
      // The fallback offered with the question is "it is a name", in agreement with the result
      // when there is nobody to ask.
      EXPECT_TRUE(fallback);
      return reply;
    };
  };
  const auto check = [&](std::vector<std::string> args, const kx::Asker& ask) {
    return PairWords(kx::CheckInput(kx::ParseCommandLine(args), input, ask));
  };
  // An empty asker stands for nobody at the console. The word counts as a name, names are left out
  // without -p, and no pair remains.
  EXPECT_EQ(check({"t", "-e1251"}, {}), Words{});
  EXPECT_EQ(check({"t", "-e1251"}, answer(true)), Words{});
  // Two spellings raise one question, not one for each occurrence. The call before had no asker
  // and could add nothing, so the count belongs to the second call alone. ASSERT guards the
  // asked[0] that follows.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("\"Вера\" (стр. 1)"), std::string::npos) << asked[0];
  // Denied as a name, the capitalised word is checked like any other and pairs with the later one.
  // This call records a question too, which is why the list is cleared before the -p check.
  EXPECT_EQ(check({"t", "-e1251"}, answer(false)), Words{"вера/вера"});
  asked.clear();
  // An asker that would record a question is passed on purpose: with an empty one the list would
  // stay empty whatever the check did.
  EXPECT_EQ(check({"t", "-e1251", "-p"}, answer(false)), Words{"вера/вера"});
  EXPECT_TRUE(asked.empty());  // with -p names are checked anyway: nothing to ask
}

}  // namespace
