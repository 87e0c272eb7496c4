#include "options.h"

#include <cstddef>

#include "Cp1251.h"

namespace kx {

using namespace text::literals;

namespace {

enum class NumberStatus { Ok, Empty, NotNumber, OutOfRange };

// Decimal digits only, with an optional sign; values far outside the range
// (even beyond 64 bits) are out of range, not wrapped.
NumberStatus ParseNumber(const std::string& text, int low, int high, int& value) {
  if (text.empty()) return NumberStatus::Empty;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return NumberStatus::NotNumber;
  long long n = 0;
  bool huge = false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return NumberStatus::NotNumber;
    if (n < 100000000) n = n * 10 + (text[i] - '0'); else huge = true;
  }
  if (negative) n = -n;
  if (huge || n < low || n > high) return NumberStatus::OutOfRange;
  value = static_cast<int>(n);
  return NumberStatus::Ok;
}

// A value as it may be quoted in the report: long garbage is cut.
std::string Quoted(const std::string& text) {
  std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
  return "\"" + shown + "\"";
}

struct NumberSwitch {
  char letter;
  int Options::*field;
  int low, high, fallback;
  const char* meaning;
};

constexpr NumberSwitch NumberSwitches[] = {
    {'l', &Options::context, MinContext, MaxContext, DefaultContext, "длина контекста"_1251},
    {'s', &Options::threshold, MinThreshold, MaxThreshold, DefaultThreshold, "порог чувствительности"_1251},
    {'c', &Options::frequent, MinFrequent, MaxFrequent, DefaultFrequent, "число частотных слов"_1251},
};

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  ParsedCommandLine Run() {
    for (index_ = 0; index_ < args_.size(); ++index_) Take(args_[index_]);
    if (!result_.options.inputGiven && !result_.options.help) {
      Say("Не указан входной файл: проверка не выполнена. Вызов: kx ФАЙЛ [ключи], справка: kx --help."_1251);
      result_.fatal = true;
    }
    return std::move(result_);
  }

 private:
  void Say(std::string line) { result_.messages.push_back(std::move(line)); }

  void Take(const std::string& arg) {
    Options& o = result_.options;
    if (arg == "--help" || arg == "-h" || arg == "-?" || arg == "/?") { o.help = true; return; }
    if (arg.size() >= 2 && arg[0] == '-' && !IsNumberText(arg)) { TakeSwitch(arg); return; }
    if (!o.inputGiven) { o.input = arg; o.inputGiven = true; return; }
    result_.messages.push_back("Лишний аргумент "_1251 + Quoted(arg) + " пропущен (значение ключа не отделяют пробелом)."_1251);
  }

  static bool IsNumberText(const std::string& arg) {
    int unused = 0;
    return ParseNumber(arg, -2000000000, 2000000000, unused) == NumberStatus::Ok;
  }

  void TakeSwitch(const std::string& arg) {
    Options& o = result_.options;
    const char letter = arg[1];
    const std::string value = arg.substr(2);
    for (const NumberSwitch& s : NumberSwitches)
      if (letter == s.letter) { TakeNumber(s, value); return; }
    if ((letter == 'a' || letter == 'p' || letter == 'd') && value.empty()) {
      (letter == 'a' ? o.automatic : letter == 'p' ? o.names : o.dictionary) = true;
      return;
    }
    if (letter == 'r') { TakeForm(value); return; }
    if (letter == 'e') { TakeEncoding(value); return; }
    result_.messages.push_back("Неизвестный ключ "_1251 + Quoted(arg) + " пропущен."_1251);
  }

  void TakeNumber(const NumberSwitch& s, std::string value) {
    const std::string name = std::string("-") + s.letter;
    // "-l 9": the value typed with a space in front reaches us as the next
    // argument; take it when it is a number, and say so.
    bool joined = false;
    if (value.empty() && index_ + 1 < args_.size() && IsNumberText(args_[index_ + 1])) {
      value = args_[++index_];
      joined = true;
    }
    int number = 0;
    const NumberStatus status = ParseNumber(value, s.low, s.high, number);
    const std::string head = "Ключ "_1251 + name + " (" + s.meaning + "): ";
    const std::string fallback = "; взято значение по умолчанию "_1251 + std::to_string(s.fallback) + ".";
    const std::string range = " (допустимо от "_1251 + std::to_string(s.low) + " до "_1251 + std::to_string(s.high) + ")";
    result_.options.*s.field = status == NumberStatus::Ok ? number : s.fallback;
    switch (status) {
      case NumberStatus::Ok:
        if (joined) result_.messages.push_back(head + "значение отделено пробелом, взято "_1251 + value + ".");
        break;
      case NumberStatus::Empty:
        result_.messages.push_back(head + "значение не задано"_1251 + fallback);
        break;
      case NumberStatus::NotNumber:
        result_.messages.push_back(head + "значение "_1251 + Quoted(value) + " не число"_1251 + fallback);
        break;
      case NumberStatus::OutOfRange:
        result_.messages.push_back(head + "значение "_1251 + Quoted(value) + " вне пределов"_1251 + range + fallback);
        break;
    }
  }

  void TakeForm(const std::string& value) {
    if (value == "n" || value.empty()) { result_.options.form = ReportForm::File866; return; }
    if (value == "u") { result_.options.form = ReportForm::TerminalUtf8; return; }
    if (value == "g") { result_.options.form = ReportForm::Editor; return; }
    result_.messages.push_back("Ключ -r: неизвестная форма отчёта "_1251 + Quoted(value) +
                               "; отчёт записан в файл korvax.log (-rn)."_1251);
    result_.options.form = ReportForm::File866;
  }

  void TakeEncoding(const std::string& value) {
    InputEncoding& e = result_.options.encoding;
    if (value == "866") e = InputEncoding::Cp866;
    else if (value == "1251") e = InputEncoding::Cp1251;
    else if (value == "8" || value == "utf8" || value == "utf-8") e = InputEncoding::Utf8;
    else if (value == "auto" || value.empty()) e = InputEncoding::Auto;
    else
      result_.messages.push_back("Ключ -e: неизвестная кодировка "_1251 + Quoted(value) +
                                 "; кодировка определена по тексту."_1251);
  }

  const std::vector<std::string>& args_;
  std::size_t index_ = 0;
  ParsedCommandLine result_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) { return Parser(args).Run(); }

std::string SwitchesText(const Options& o) {
  std::string text = "-l" + std::to_string(o.context) + " -s" + std::to_string(o.threshold) +
                     " -c" + std::to_string(o.frequent);
  if (o.automatic) text += " -a";
  if (o.names) text += " -p";
  if (o.dictionary) text += " -d";
  text += o.form == ReportForm::File866 ? " -rn" : o.form == ReportForm::TerminalUtf8 ? " -ru" : " -rg";
  return text;
}

}  // namespace kx
