// Documents, not one stream of words: repeats are sought within a paragraph,
// a heading, a list item or a table cell, and paths, identifiers and code
// are no words of the text. Each small document through the whole check, as
// the shell sends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cp1251.h"
#include "check_fixture.h"
#include "document.h"

namespace {

using kx_test::Body;
using kx_test::CheckText;
using kx_test::PairWords;
using Words = std::vector<std::string>;

struct Case {
  const char* name;
  const char* text;
  Words pairs;  // "earlier/later" of each pair reported, in text order
};

TEST(Structure, RepeatsCountOnlyWhereAReaderHearsThem) {
  const Case cases[] = {
      // Blank lines and separators.
      {"two sayings across a blank line", "Хочешь мира — готовься к войне.\n\nХочешь покоя — живи один.", {}},
      {"the same sayings in one paragraph", "Хочешь мира — готовься к войне. Хочешь покоя — живи один.",
       {"хочешь/хочешь"}},
      {"a separator line is a blank line", "Хочешь мира — готовься к войне.\n* * *\nХочешь покоя — живи один.", {}},
      // Prose paragraphs joined by a single line break stay one context.
      {"prose across a single line break", "Он постоял у окна и ушёл.\nУшёл он рано.", {"ушел/ушел"}},
      {"a last short line is no heading", "…и он ушёл.\nУшёл он рано", {"ушел/ушел"}},
      {"dialogue is prose, not a list", "— Куда ты идёшь? — спросил он.\nОн спросил это дважды.",
       {"спросил/спросил"}},
      {"lines of a poem are no headings", "Мороз и солнце, день чудесный\nЕщё ты дремлешь, друг чудесный,",
       {"чудесный/чудесный"}},
      // Headings.
      {"a heading against its text", "ВСТАВКА ТАБЛИЦЫ\nЧтобы вставить таблицу, выберите пункт меню.", {}},
      {"a heading against a heading", "Настройка печати\nНастройка принтера\nОткройте окно параметров.", {}},
      {"a figure's caption", "Здесь указан тип повторения.\nРисунок 14.60. Три вида повторения градиента.", {}},
      {"a heading after a finished paragraph", "Окно закрылось.\nОкно параметров\nЗдесь задаются параметры.", {}},
      // Lists.
      {"parallel bulleted items", "Программа умеет:\n• копировать файлы;\n• удалять файлы;\n• сжимать файлы.", {}},
      {"parallel dashed items", "Нужно:\n- проверить диск;\n- проверить память.", {}},
      {"parallel numbered items", "1. Откройте файл.\n2. Сохраните файл.\n3. Закройте файл.", {}},
      {"parallel lettered items", "а) первый вариант настройки;\nб) второй вариант настройки.", {}},
      {"within one item the usual rules", "• Файлы копируются, и файлы удаляются сразу.", {"файлы/файлы"}},
      {"an item goes on on its next line", "• Программа копирует файлы\n  и проверяет файлы после копирования.",
       {"копирует/копирования", "файлы/файлы"}},
      {"an item's label against its explanation", "• Заменить старые - Будут заменены только старые файлы.", {}},
      {"a question against its answer", "В: Как обновить версию?\nО: Скачайте новую версию.", {}},
      {"prose after a list", "• удалять файлы;\n• сжимать файлы.\nФайлы сжимаются быстро.", {}},
      // Tables.
      {"table cells", "Клавиша\tДействие\nCtrl+C\tКопировать выделение\nCtrl+X\tВырезать выделение", {}},
      {"table cells between bars", "| Копировать выделение | Вырезать выделение |", {}},
      // Not words of the text.
      {"a path", "Скрипт /etc/cron.daily/пакет запускает пакет каждый день.", {}},
      {"an identifier glued with _", "Поле кода_типа хранит код.", {}},
      {"an identifier beside the real repeat", "Флаг EF_машинный_флаг ставит флаг.", {"флаг/флаг"}},
      {"an identifier glued with .", "Файл cron.daily запускает каждый daily скрипт.", {}},
      {"a URL", "Адрес http://example.org/новости/новости открыт.", {}},
      {"an e-mail address", "Пишите на почта@почта.рф, почта читается.", {}},
      {"a man-page reference", "Смотрите socket(2), там описан socket подробно.", {}},
      {"a menu path", "Выберите Слой → Прозрачность, чтобы изменить прозрачность.", {}},
      {"a code line", "Пример:\nprintf(\"Привет, привет\\n\");\nВсё.", {}},
      {"a C comment", "Счётчик /* счётчик строк */ растёт.", {}},
      {"a comment over lines", "/* Счётчик строк\n   и счётчик слов */\nНачало.", {}},
      {"a line of program output", "Вывод программы:\nsetting up package package-common\nГотово.", {}},
      {"a line of patterns parts two definitions",
       "?section(раздел), ~sраздел\nВыбирает пакеты раздела.\n?or(шаблон1, шаблон2)\nВыбирает пакеты источника.", {}},
      {"entries of a definition list", "Скорость: (мышь) размер кисти растёт.\nУгасание: (мышь) размер кисти падает.", {}},
      {"the term of a definition", "Это число ячеек слоя.\nПоказать как:\nОпределяет, как ячейки лежат.", {}},
      {"one line with a colon stays prose", "Он сказал: иду домой.\nДомой он пришёл поздно.", {"домой/домой"}},
      {"a sentence of another language", "Hold down the Shift key (клавиша), and keep it down.", {}},
      {"a glob is no comment", "Файлы /etc/*.conf читает программа, потом программа их проверяет.",
       {"программа/программа"}},
  };
  // At -s0: whether a pair exists at all is the structure's to say; whether
  // it is a slip or a figure («ушёл.\nУшёл он рано») is the badness's.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PairWords(CheckText(c.text, {"-s0", "-a"})), c.pairs);
  }
}

// The fragment marks the pair's words with [ ]; brackets of the text itself
// show as round ones, and a bullet as the middle dot.
TEST(Structure, FragmentsShowOnlyTheMarksSquare) {
  const Words body = Body(CheckText("• См. [1]: программа [2] запускает программа."));
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body[0], "Стр. 1: · См. (1): [программа] (2) запускает [программа].");
}

// A line's look is read past its Cyrillic letters, spaces and commas many
// bytes at a time: what it holds must be seen at any place in the line.
TEST(Structure, ALinesMarksAreSeenWhereverTheyStand) {
  struct Mark {
    const char* name;
    const char* piece;        // put after a run of Russian words
    std::size_t inert;        // bytes of the piece that are no words (0: none)
    kx::BlockKind kind;       // of the line's last block
  };
  const Mark marks[] = {
      {"a file name", "kx.exe", 6, kx::BlockKind::Prose},
      {"a path", "/etc/cron.daily", 15, kx::BlockKind::Prose},
      {"an option", "-rn", 3, kx::BlockKind::Prose},
      {"a tab parts cells", "\tячейка", 0, kx::BlockKind::Cell},
      {"a plain word", "слово", 0, kx::BlockKind::Prose},
  };
  for (const Mark& m : marks) {
    for (std::size_t words = 0; words <= 20; ++words) {
      std::string before = "Начало";
      for (std::size_t k = 0; k < words; ++k) before += k % 3 ? " да," : " слово";
      const std::string text = text::Utf8To1251(before + " " + m.piece + " и конец");
      SCOPED_TRACE(testing::Message() << m.name << " after " << words << " words");
      const kx::Document d = kx::ReadStructure(text);
      const std::size_t at = text::Utf8To1251(before + " ").size();
      if (m.inert) {
        ASSERT_EQ(d.inert.size(), 1u);
        EXPECT_EQ(d.inert[0].begin, at);
        EXPECT_EQ(d.inert[0].end, at + m.inert);
      } else {
        EXPECT_TRUE(d.inert.empty());
      }
      ASSERT_FALSE(d.blocks.empty());
      EXPECT_EQ(d.blocks.back().kind, m.kind);
    }
  }
}

}  // namespace
