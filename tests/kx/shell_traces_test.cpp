// Traces of the shell's narrow conversion that documents hold: bullets,
// capitals that share a byte with punctuation, words in mixed case, quotes
// before marks. Each case is a text that must come back byte for byte and a
// word of it that must come out whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DosWin.h"
#include "decode.h"
#include "Cp1251.h"
#include "tokenizer.h"

using korvax::WinToDos;

namespace {

using kx::InputEncoding;

struct Trace {
  const char* why;
  const char* text;
  const char* word;  // as written in the text
};

std::vector<std::string> WordsOf(const std::string& text1251) {
  std::vector<std::string> words;
  for (const kx::Word& w : kx::Tokenize(text1251).words)
    words.push_back(text::Cp1251ToUtf8(text1251.substr(w.begin, w.length)));
  return words;
}

class ShellTraces : public ::testing::TestWithParam<Trace> {};

TEST_P(ShellTraces, AreUndoneAndTheWordStaysWhole) {
  const std::string original = text::Utf8To1251(GetParam().text);
  const std::string decoded = kx::DecodeInput(WinToDos(original) + "\r\n", InputEncoding::Auto);
  EXPECT_EQ(text::Cp1251ToUtf8(decoded), text::Cp1251ToUtf8(original + "\r\n")) << GetParam().why;
  const std::vector<std::string> words = WordsOf(decoded);
  EXPECT_NE(std::find(words.begin(), words.end(), GetParam().word), words.end())
      << GetParam().why << ": " << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellTraces,
    ::testing::Values(
        Trace{"a bullet at a line start", "Умеет:\n• копировать файлы;\n• удалять файлы.", "копировать"},
        Trace{"a bullet before a capital", "• Файлы копируются быстро.\n• Папки тоже.", "Файлы"},
        Trace{"a bullet within a line", "Пункты: • первый, • второй — «все».", "первый"},
        Trace{"the capital Х is a letter", "Оси Х и Y — прямые, а Хорь — зверь.", "Х"},
        Trace{"Е begins a name", "Ева пришла… и ушла.", "Ева"},
        Trace{"Е begins a word", "Еда остыла… Если бы знать!", "Еда"},
        Trace{"Е begins a frequent word", "Если бы знать… Если бы.", "Если"},
        Trace{"Е ends a word in capitals", "Нажмите ВЫДВИНУТОЕ МЕНЮ… и ждите «ответа».", "ВЫДВИНУТОЕ"},
        Trace{"… after a word in capitals", "Нажмите ВЫДВИНУТОЕ МЕНЮ… и ждите «ответа».", "МЕНЮ"},
        Trace{"Д begins a word in mixed case", "Он писал ДВумя руками, «вот».", "ДВумя"},
        Trace{"capitals inside a word: Л", "Он взял ЖеЗЛ — «и ушёл».", "ЖеЗЛ"},
        Trace{"capitals inside a word: У", "Скажи ХамУ — «пусть уйдёт».", "ХамУ"},
        Trace{"capitals inside a word: Т", "Купил КотТедж — «за городом».", "КотТедж"},
        Trace{"« before ]", "См. [«Справка»] и «Помощь».", "Справка"},
        Trace{"« before /", "Файл «/etc/passwd» и «файл».", "Файл"},
        Trace{"« before a mark", "Символ «?» и символ «~» особые.", "особые"},
        Trace{"« at a line end", "Он сказал «\nпривет» и ушёл — «да».", "привет"},
        Trace{"an en dash before a curly quote", "Он сказал –“Привет” и ушёл.", "Привет"},
        Trace{"a no-break space before a number", "См. Раздел\xc2\xa0" "7.13 и Глава\xc2\xa0" "8 — «там».", "Раздел"},
        Trace{"a no-break space after a Latin word", "Double Commander\xc2\xa0— продукт, «вот».", "продукт"},
        Trace{"a no-break space before a Latin word", "Его автор\xc2\xa0Radek, «вот».", "автор"},
        Trace{"a no-break space before a hyphen as a dash", "Знак «?»\xc2\xa0- любой символ.", "любой"},
        Trace{"a no-break space after a list's hyphen", "Кнопки:\n-\xc2\xa0встроенный просмотр — «да».", "встроенный"},
        Trace{"a space and a no-break space", "Угол \xc2\xa0вихря, угол «вихря» и т.\xc2\xa0д. и т.\xc2\xa0п.", "вихря"},
        Trace{"curly quotes round a number", "Формат “1.0” и формат “3.0” — «вот».", "формат"},
        Trace{"« before a dot and a letter", "Пакеты («.deb») можно ли ставить?", "ли"},
        Trace{"a sign after a Latin word", "Система Mac OS X™ или «другая».", "или"},
        Trace{"a closing quote after a word the language lacks", "Это не „нормативный“ документ — «вот».",
              "нормативный"},
        // Where a doubtful byte makes a word of the dictionary in one reading only.
        Trace{"a one-letter word, a no-break space and a word the whole is not",
              "Он сидел,\xc2\xa0– дескать,\xc2\xa0– в\xc2\xa0малине и ждал.", "малине"},
        Trace{"a word of the dictionary that a one-letter word would cut", "Кровь капала,\xc2\xa0– так,\xc2\xa0– и всё.",
              "капала"},
        Trace{"a drawled word is no hyphenated word of the dictionary",
              "Поехал на Кав-ка-зе,\xc2\xa0– так,\xc2\xa0– и всё.", "Кав-ка-зе"},
        Trace{"the polite -с keeps a one-letter word's word whole", "Даже вам-с,\xc2\xa0– так,\xc2\xa0– и всё.", "вам-с"},
        Trace{"« before a small word, after nested quotes",
              "«Боятся «металла» и «жупела». Нет, лишь оправданные убеждения…»", "жупела"},
        Trace{"„ before a small word, after nested quotes",
              "Сказал: „успей ему служанка, с „прежним“ и „бесспорным“ – ничего. Да и не подозрение!“", "успей"},
        Trace{"« glued to the word before it", "Их принято называть«черепица», а всё — «кэшем».", "черепица"},
        Trace{"« glued to a word, a space after it", "Имена по выражению« apt?priority(required)» и «вот».",
              "выражению"},
        Trace{"marks in guillemets", "Наличие текста «...» и знаки «+», «.», «(» — «вот».", "текста"},
        Trace{"a no-break space before a menu's >, the text's only trace",
              "Откройте файл (см. Инструменты\xc2\xa0> Редактор) или поиск (см. Файловые операции\xc2\xa0> Поиск).",
              "Откройте"},
        Trace{"а ends a word before > in a text with traces", "Текст <Папка> и <Ссылка> — «вот».", "Папка"},
        Trace{"а ends a word before a Latin one", "Имя <АрхитектураDebian>.deb — «вот».", "АрхитектураDebian"},
        Trace{"two words joined by a no-break space",
              "Глава\xc2\xa0" "7, Раздел\xc2\xa0" "8. Выберите Размер\xc2\xa0изображения: размер и изображения — «вот».",
              "изображения"},
        Trace{"a copyright sign alone", "Снимок (© 2004), Spears © 2002 и 5-й снимок — «вот».", "Spears"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
