#include "app.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "KxContract.h"
#include "beside_program.h"
#include "console.h"
#include "dictionary.h"
#include "document.h"
#include "figures.h"
#include "findings.h"
#include "fragment.h"
#include "heap.h"
#include "names.h"
#include "pairs.h"
#include "parallel.h"
#include "readability.h"
#include "replacements.h"
#include "report_forms.h"
#include "Cp1251.h"
#include "tokenizer.h"
#include "vocabulary.h"

namespace kx {

using namespace text::literals;

namespace {

constexpr std::size_t MaxQuestions = 10;
static_assert(MaxInputBytes < (std::size_t{1} << 28), "the length of a Word holds that of the longest word");

StageEnded stageEnded = nullptr;
void Ended(const char* stage) {
  if (stageEnded) stageEnded(stage);
}

std::string Number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  std::string text = buffer;
  std::replace(text.begin(), text.end(), '.', ',');  // the Russian decimal comma
  return text;
}

std::string EncodingName(InputEncoding e) {
  switch (e) {
    case InputEncoding::Cp866: return "CP866";
    case InputEncoding::Cp1251: return "Windows-1251";
    case InputEncoding::Utf8: return "UTF-8";
    case InputEncoding::Auto: break;
  }
  return "?";
}

// The input's name as the report can show it: Windows passes it in the
// ANSI code page, other systems in UTF-8.
std::string ShownName(const std::string& name) {
#ifdef _WIN32
  return name;
#else
  return text::Utf8To1251(name);
#endif
}

std::string InputLine(const ParsedCommandLine& c, const Input& input, std::size_t size, const std::string& encoding) {
  if (!c.options.inputGiven) return "Входной файл не указан"_1251;
  std::string line = "Файл: "_1251 + ShownName(c.options.input);
  if (!input.read) return line + ", не прочитан"_1251;
  line += ", " + std::to_string(size) + " байт"_1251;
  if (!encoding.empty()) line += ", кодировка "_1251 + encoding;
  return line;
}

std::string ParametersLine(const Options& o) {
  return "Параметры: "_1251 + SwitchesText(o) + " (контекст "_1251 + std::to_string(o.context) +
         " сл., порог "_1251 + std::to_string(o.threshold) + ", без "_1251 + std::to_string(o.frequent) +
         " частотных слов, имена "_1251 + (o.names ? "проверяются"_1251 : "пропускаются"_1251) + ")";
}

// Bytes that no text holds: a NUL, or control characters in bulk. Counted
// with comparisons only, which the compiler does many bytes at a time; the
// input is far below 4 GB, so 32 bits hold the count.
bool LooksBinary(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return true;
  std::uint32_t control = 0;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    control += (c < 0x20) & (c != '\t') & (c != '\n') & (c != '\r') & (c != '\f') & (c != '\v') & (c != 0x1A);
  }
  return std::size_t{control} * 20 > bytes.size();
}

bool Blank(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x1A; });
}

// The input's own problem, if the check cannot run on it.
std::string Unfit(std::string_view bytes) {
  if (Blank(bytes)) return "Текст пуст: проверять нечего."_1251;
  if (bytes.size() > MaxInputBytes)
    return "Файл больше "_1251 + std::to_string(MaxInputBytes >> 20) +
           " МБ: проверка не выполнена, разбейте текст на части."_1251;
  if (LooksBinary(bytes)) return "Файл не похож на текст (в нем двоичные данные): проверка не выполнена."_1251;
  return {};
}

std::vector<bool> DecideNames(const std::string& text, const TokenizedText& tokens, const Vocabulary& v,
                              const Options& o, const Asker& ask) {
  if (o.names) return {};
  const NameStems stems = ClassifyStems(tokens.words, v);
  std::vector<bool> mixedAreNames(stems.mixed.size(), true);
  if (ask) {
    for (std::size_t k = 0; k < stems.mixed.size() && k < MaxQuestions; ++k) {
      const Word& w = tokens.words[stems.mixedExample[k]];
      const std::string word = ReportSafe(std::string_view(text).substr(w.begin, w.length));
      mixedAreNames[k] = ask("Слово \""_1251 + word + "\" (стр. "_1251 + std::to_string(tokens.LineOf(stems.mixedExample[k])) +
                                 ") пишется то с прописной, то со строчной. Считать его с прописной именем?"_1251,
                             true);
    }
  }
  return NameWords(tokens.words, v, stems, mixedAreNames);
}

void AddReadability(Report& report, const Readability& r) {
  report.Add("Удобочитаемость:"_1251);
  report.Add("  слов в предложении "_1251 + Number(r.wordsPerSentence) + ", слогов в слове "_1251 +
             Number(r.syllablesPerWord) + ", букв в слове "_1251 + Number(r.lettersPerWord) +
             ", длинных слов (4 слога и больше) "_1251 + Number(100 * r.longShare) + " %");
  report.Add("  индекс Флеша (Оборнева): "_1251 + Number(r.flesch) + " (100 - очень легко, 0 - очень трудно)"_1251);
  report.Add("  классы: Флеш-Кинкейд "_1251 + Number(r.fleschKincaid) + ", Колман-Лиау "_1251 + Number(r.colemanLiau) +
             ", SMOG " + Number(r.smog) + ", ARI " + Number(r.ari) + "; в среднем "_1251 + Number(r.meanGrade) +
             " класс"_1251);
  report.Add("  Вывод: "_1251 + r.verdict + ".");
}

std::string Percent(double share) { return Number(100 * share) + " %"; }

// The copywriter's figures, under the readability (see figures.h).
void AddFigures(Report& report, const Figures& f) {
  if (f.top.empty()) return;
  report.Add("  вода: "_1251 + Percent(f.waterShare) + " (служебные и пустые слова)"_1251);
  report.Add("  классическая тошнота: "_1251 + Number(f.classicNausea) + " (чаще всего \""_1251 + f.top.front().name +
             "\": " + std::to_string(f.top.front().count) + ")");
  report.Add("  академическая тошнота: "_1251 + Percent(f.academicNausea) + " (доля "_1251 +
             std::to_string(f.top.size()) + " самых частых слов)"_1251);
  std::string top = "  частые слова:"_1251;
  for (std::size_t i = 0; i < f.top.size(); ++i)
    top += (i ? ", " : " ") + f.top[i].name + " " + std::to_string(f.top[i].count);
  report.Add(top);
  std::string verdict;
  if (f.words < MinFigureWords) {
    verdict = "текст короче "_1251 + std::to_string(MinFigureWords) + " слов, мерки к нему не применяются"_1251;
  } else {
    verdict = f.overloaded ? "текст перегружен повторами"_1251 : "нормально"_1251;
    if (f.watery) verdict += text::Utf8To1251(f.overloaded ? ", и много воды" : ", но много воды");
  }
  report.Add("  По меркам копирайтеров: "_1251 + verdict + " (норма: тошнота до "_1251 + Number(MaxClassicNausea) +
             " в тексте до "_1251 + std::to_string(ClassicNauseaWordLimit) + " слов, академическая до "_1251 +
             Percent(MaxAcademicNausea) + ", вода до "_1251 + Percent(MaxWater) + ").");
}

// Work of a large text started on a thread of its own ahead of where its
// result is needed. Finish() waits for it and throws what it threw; when no
// thread was started (a short text, one thread, none could start), Finish()
// does the work itself, on the calling thread, where it would have been done.
class Ahead {
 public:
  // Text sizes from which a thread pays for itself.
  static constexpr std::size_t MinTextBytes = 256 << 10;

  Ahead(std::function<void()> work, bool threaded) : work_(std::move(work)) {
    if (!threaded || ThreadLimit() < 2) return;
    try {
      thread_ = std::thread([this] {
        try {
          work_();
        } catch (...) {
          failed_ = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
    }
  }
  ~Ahead() {
    if (thread_.joinable()) thread_.join();
  }
  Ahead(const Ahead&) = delete;
  Ahead& operator=(const Ahead&) = delete;

  bool Threaded() const { return thread_.joinable(); }
  void Finish() {
    if (thread_.joinable()) {
      thread_.join();
    } else if (work_) {
      work_();
    }
    work_ = nullptr;
    if (failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
  }

 private:
  std::function<void()> work_;
  std::exception_ptr failed_;
  std::thread thread_;
};

// The thesaurus of a large text, read and checked while the text is
// analysed: a few milliseconds that do not depend on the text. A load that
// could not be made ahead (no thread, out of memory) is left to the first
// pair, which makes it as it would without.
class ThesaurusAhead {
 public:
  ThesaurusAhead(const std::string& path, bool large)
      : load_([this, path] {
          try {
            loaded_ = Thesaurus::Load(path);
          } catch (...) {
            loaded_.reset();
          }
        }, large) {}

  // Hands the thesaurus to `replacements`, once read.
  void HandTo(Replacements& replacements) {
    if (!load_.Threaded()) return;
    load_.Finish();
    if (loaded_) replacements.Preloaded(std::move(*loaded_));
    loaded_.reset();
  }

 private:
  std::optional<Thesaurus> loaded_;
  Ahead load_;  // the last member: its thread ends before loaded_ goes
};

void CheckWords(Outcome& out, const ParsedCommandLine& c, const std::string& text, const TokenizedText& tokens,
                const Asker& ask, const Morphology& morphology, ThesaurusAhead& thesaurus) {
  const Options& o = c.options;
  if (!morphology.Loaded()) out.report.Add(morphology.Problem());
  Vocabulary v = BuildVocabulary(text, tokens.words, o.frequent, morphology);
  Ended("vocabulary");
  // The copywriter's figures, the pleonasms and the readability need the
  // words and the vocabulary alone, and write nothing shared: on a large
  // text they are measured on threads of their own while the names are
  // decided (which may ask) and the pairs sought.
  const bool large = text.size() >= Ahead::MinTextBytes;
  Findings found;
  Figures figures;
  Readability readability;
  Ahead measured([&] { figures = MeasureFigures(v); }, large);
  Ahead aids(
      [&] {
        found.pleonasms = FindPleonasms(text, tokens, v);
        readability = MeasureReadability(tokens, v);
      },
      large && ThreadLimit() > 2);
  std::vector<bool> names = DecideNames(text, tokens, v, o, ask);
  Ended("names");
  {
    const WordSet checked = CheckedWords(text, tokens.words, v, names);
    std::vector<bool>().swap(names);  // a large text's peak is reached in the next stages: hold only what they need
    // The pair search of a large text is split by ranges of words over the
    // threads left (more ranges than threads, so that they end together).
    const std::size_t threads =
        std::max<std::size_t>(1, ThreadLimit() - (measured.Threaded() ? 1 : 0) - (aids.Threaded() ? 1 : 0));
    PairSearch search(text, tokens, v, checked, {o.context, o.threshold},
                      PairSearch::PartsFor(tokens.words.size(), v.forms.size(), threads > 1 ? 2 * threads : 1));
    RunChunks(search.Parts(), threads, [&](std::size_t k) { search.Search(k); });
    found.pairs = search.Pairs();
  }
  // Where no thread was started, each is done here in turn.
  aids.Finish();
  measured.Finish();
  Ended("pairs");
  Ended("pleonasms");
  std::sort(found.pairs.begin(), found.pairs.end(), [](const Pair& a, const Pair& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  std::string thesaurusProblem;
  {
    // The thesaurus is read only when a pair needs it, and let go when all have had it.
    Replacements replacements(o.thesaurus);
    thesaurus.HandTo(replacements);
    for (const Pair& p : found.pairs) found.AddReplacements(replacements.For(p, tokens.words, v, o.context));
    thesaurusProblem = replacements.Problem();
  }
  // From here on only the findings' words need their forms.
  found.KeepForms(v);
  std::vector<std::uint32_t>().swap(v.tokenForm);
  Ended("replacements");
  if (o.form == ReportForm::Editor) {
    out.editorLines = EditorLines(ShownName(o.input), text, tokens, found);
    if (!thesaurusProblem.empty()) out.notes.push_back(thesaurusProblem);
  }
  AddFindings(out.report, text, tokens, v, found, thesaurusProblem);
  Ended("fragments");
  const std::size_t words = tokens.words.size();
  out.report.Add("Слов: "_1251 + std::to_string(words) + ", предложений: "_1251 + std::to_string(tokens.sentences) +
                 ", строк: "_1251 + std::to_string(tokens.lines) + "; найдено повторов: "_1251 +
                 std::to_string(found.pairs.size()) + " (" + Number(1000.0 * found.pairs.size() / words) +
                 " на 1000 слов), плеоназмов: "_1251 + std::to_string(found.pleonasms.size()) + ".");
  AddReadability(out.report, readability);
  Ended("readability");
  AddFigures(out.report, figures);
  if (o.dictionary) {
    out.report.Add("Словарь текста ("_1251 + std::to_string(v.forms.size()) + " разных слов):"_1251);
    for (const std::string& line : DictionaryLines(v)) out.report.Add(line);
    Ended("dictionary");
  }
}

}  // namespace

Input ReadInput(const std::string& path) {
  Input input;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    input.problem = errno == ENOENT ? "Входной файл не найден: проверка не выполнена."_1251
                                    : "Входной файл не открывается: проверка не выполнена."_1251;
    return input;
  }
  // Room for the whole file at once: growing a large text step by step
  // would hold two copies of it for a moment.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size > 0) input.bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(size), MaxInputBytes + 1));
    std::rewind(file);
  }
  char buffer[1 << 16];
  std::size_t n;
  // One byte past the limit is enough to know the file is too large.
  while (input.bytes.size() <= MaxInputBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    input.bytes.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    input.bytes.clear();
    input.problem = "Входной файл не читается (это папка или ошибка чтения): проверка не выполнена."_1251;
    return input;
  }
  input.read = true;
  return input;
}

Outcome CheckInput(const ParsedCommandLine& c, Input input, const Asker& ask, const Morphology& morphology) {
  Outcome out;
  std::string encoding;
  const std::size_t size = input.bytes.size();
  for (const std::string& m : c.messages) out.report.Add(m);
  if (c.fatal) {
    out.exitCode = BadCommandLine;
  } else if (!input.read) {
    out.report.Add(input.problem);
    out.exitCode = InputUnreadable;
  } else if (const std::string unfit = Unfit(input.bytes); !unfit.empty()) {
    out.report.Add(unfit);
    out.exitCode = NothingToCheck;
  } else {
    InputEncoding detected = c.options.encoding;
    const std::string text = DecodeInputInPlace(std::move(input.bytes), c.options.encoding, &detected);
    std::string().swap(input.bytes);  // let go of the bytes: assigning an empty string keeps their buffer
    Ended("decode");
    encoding = EncodingName(detected) + (c.options.encoding == InputEncoding::Auto ? " (по тексту)"_1251 : "");
    ThesaurusAhead thesaurus(c.options.thesaurus, text.size() >= Ahead::MinTextBytes);
    // The structure only for the tokeniser: let go as soon as it has read it.
    const TokenizedText tokens = [&] {
      const Document structure = ReadStructure(text);
      Ended("structure");
      return Tokenize(text, structure);
    }();
    Ended("tokenise");
    if (tokens.words.empty()) {
      out.report.Add("В тексте нет ни одного слова: проверять нечего."_1251);
      out.exitCode = NothingToCheck;
    } else {
      CheckWords(out, c, text, tokens, ask, morphology, thesaurus);
    }
  }
  out.report.SetHeader(InputLine(c, input, size, encoding), ParametersLine(c.options));
  return out;
}

std::string HelpText() {
  return "kx - проверка русского текста на тавтологии и удобочитаемость.\n"
      "\n"
      "Вызов: kx ФАЙЛ [ключи]   (ключи в любом порядке)\n"
      "\n"
      "  -lN   длина контекста: слова дальше N слов друг от друга не сравниваются (1..1000, 9)\n"
      "  -sN   порог: в отчет идут повторы с оценкой \"плохости\" от N (0..1000, 600)\n"
      "  -cN   не проверять N самых частых слов русского языка (0..50000, 50)\n"
      "  -a    ничего не спрашивать\n"
      "  -p    проверять и слова, принятые за имена собственные\n"
      "  -d    добавить в отчет частотный словарь текста\n"
      "  -rn   отчет в файл korvax.log в текущей папке (CP866, CR LF); так по умолчанию\n"
      "  -ru   отчет на стандартный вывод в UTF-8, для терминала (в терминале - с цветом,\n"
      "        если не задана переменная NO_COLOR)\n"
      "  -rg   по строке на находку: ФАЙЛ:СТРОКА:СТОЛБЕЦ: повтор \"слово\" (...), для редакторов\n"
      "  -eX   кодировка входного файла: 866, 1251, utf8 или auto (по умолчанию auto:\n"
      "        UTF-8, если файл им читается, иначе CP866 или Windows-1251 по буквам)\n"
      "  --help  эта справка\n"
      "\n"
      "Коды выхода: 0 - проверено; 1 - не указан файл; 2 - файл не найден или не читается;\n"
      "3 - проверять нечего (пустой, не текст, нет слов, больше 128 МБ);\n"
      "4 - отчет не записан; 5 - внутренняя ошибка.\n"
      "\n"
      "Частотный список: FrequencyWords (Hermit Dave), OpenSubtitles 2018, CC BY-SA 4.0.\n"
      "Словарь замен th_ru_RU_v2.dat (М. Королёв, Я. Резцов), LGPL-2.1: файл рядом с программой.\n"_1251;
}

int RunChecker(const std::vector<std::string>& args) {
  ParsedCommandLine c = ParseCommandLine(args);
  if (c.options.thesaurus.empty()) c.options.thesaurus = BesideProgram(ThesaurusFileName);
  if (c.options.help) {
    std::fputs(ForConsole(HelpText()).c_str(), stdout);
    return Checked;
  }
  Outcome out;
  try {
    Input input = c.options.inputGiven ? ReadInput(c.options.input) : Input{};
    KeepLargeBlocksApart(input.bytes.size());
    Ended("read");
    const bool askable = !c.options.automatic && PersonAtConsole();
    out = CheckInput(c, std::move(input), askable ? Asker(AskYesNo) : Asker());
  } catch (const std::bad_alloc&) {
    out = Outcome{};
    out.report.SetHeader("Файл: "_1251 + ShownName(c.options.input), ParametersLine(c.options));
    out.report.Add("Не хватило памяти: проверка не выполнена."_1251);
    out.exitCode = InternalError;
  }
  if (c.options.form == ReportForm::TerminalUtf8) {
    // On a terminal the line numbers come first and the words are in colour.
    const bool terminal = StdoutIsTerminal();
    const std::string text = terminal ? TerminalReport(out.report, ColourWanted() && EnableTerminalColour())
                                      : out.report.Utf8();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return out.exitCode;
  }
  if (c.options.form == ReportForm::Editor) {
    // The findings on standard output, everything else the report would
    // say (a bad switch, an unreadable file) on standard error.
    for (const std::string& line : out.editorLines) std::fputs((text::Cp1251ToUtf8(line) + "\n").c_str(), stdout);
    std::vector<std::string> notes = c.messages;
    if (out.exitCode != Checked) {
      const Report::LineList lines = out.report.Lines();
      notes.assign(lines.size() - contract::HeaderLines, {});
      for (std::size_t i = 0; i < notes.size(); ++i) notes[i] = lines[contract::HeaderLines + i];
    }
    notes.insert(notes.end(), out.notes.begin(), out.notes.end());
    for (const std::string& note : notes) std::fputs(ForConsole("kx: " + note + "\n").c_str(), stderr);
    return out.exitCode;
  }
  const bool written = out.report.WriteCp866(contract::ReportFile);
  Ended("report");
  if (!written) {
    std::fputs(ForConsole("kx: не удалось записать отчет korvax.log\n"_1251).c_str(), stderr);
    return ReportNotWritten;
  }
  return out.exitCode;
}

void SetStageEnded(StageEnded callback) { stageEnded = callback; }

}  // namespace kx
