// The whole road of a check with the real checker: a real Russian text in
// reText, kx.exe beside the shell with its thesaurus, "Проверить", and the
// report as the shell shows it, brief and detailed: a detailed report shows
// the replacements at the end of a translated detail line.
#include "harness.h"

namespace {

const wchar_t kDetail[] = L" dist = ";

std::vector<std::wstring> split_paragraphs(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The body of the checker's own report file, as CP866 lines without the
// four header lines.
std::vector<std::wstring> report_body(const Shell& s) {
  std::string bytes;
  ok(read_file(s.path(L"korvax.log"), bytes), "the checker left no korvax.log");
  std::vector<std::wstring> lines;
  size_t start = 0;
  for (int n = 0; start < bytes.size(); ++n) {
    size_t nl = bytes.find('\n', start);
    std::string line = bytes.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n >= 4) lines.push_back(from_codepage(line, 866));
    start = nl == std::string::npos ? bytes.size() : nl + 1;
  }
  return lines;
}

size_t count_with(const std::vector<std::wstring>& lines, const wchar_t* label) {
  size_t n = 0;
  for (auto& l : lines) n += l.find(label) != std::wstring::npos;
  return n;
}

void test_real_check(const std::wstring& text, bool detailed) {
  const char* mode = detailed ? "detailed" : "brief";
  // The program's folder as the release has it: the thesaurus beside kx.exe.
  const std::wstring dir = fresh_folder();
  ok(CopyFileW((out_dir() + L"\\th_ru_RU_v2.dat").c_str(), (dir + L"\\th_ru_RU_v2.dat").c_str(), FALSE),
     "%s: th_ru_RU_v2.dat not copied beside the checker", mode);
  {
    ShellOptions o;
    o.checker_source = out_dir() + L"\\kx.exe";
    o.dir = dir;
    Shell s(o);
    if (!s.form()) {
      remove_tree(dir);
      return;
    }
    set_checked(s.control(chRep), detailed);
    ok(set_text(s.control(reText), text), "%s: the text not set", mode);
    run_check(s);
    ok(text_of(s.form()) == L"Готово.", "%s: title %s", mode, u8(text_of(s.form())).c_str());

    // What the shell must show: the body lines, the detail lines dropped
    // (brief) or translated (detailed).
    std::vector<std::wstring> body = report_body(s);
    std::vector<std::wstring> shown = split_paragraphs(text_of(s.control(reText)));
    std::vector<std::wstring> expected;
    std::vector<bool> is_detail;
    for (auto& line : body) {
      bool detail = line.find(kDetail) != std::wstring::npos;
      if (detail && !detailed) continue;
      expected.push_back(line);
      is_detail.push_back(detail);
    }
    size_t details = count_with(body, kDetail);
    ok(details > 0, "%s: the checker found no pair in the text", mode);
    ok(count_with(shown, L"Стр. ") > 0, "%s: no summary line of a pair shown", mode);
    ok(shown.size() == expected.size(), "%s: %u lines shown for %u expected", mode, (unsigned)shown.size(),
       (unsigned)expected.size());
    for (size_t i = 0; i < shown.size() && i < expected.size(); ++i) {
      bool fits = is_detail[i] ? shown[i].find(L" Расст. = ") != std::wstring::npos &&
                                     shown[i].find(L" Плох. = ") != std::wstring::npos &&
                                     shown[i].find(kDetail) == std::wstring::npos
                               : shown[i] == expected[i];
      if (!fits) {
        ok(false, "%s: line %u shown as \"%s\" for \"%s\"", mode, (unsigned)i, u8(shown[i]).c_str(),
           u8(expected[i]).c_str());
        break;
      }
    }
    // «белым ... белой» in the text (a slip of the narration): its replacements from the thesaurus.
    const wchar_t kTried[] = L"белым/белой";
    const wchar_t kReplacements[] = L"; замены: белоснежный";
    size_t with_replacements = 0;
    for (auto& l : body) with_replacements += l.find(kTried) != std::wstring::npos && l.find(kReplacements) != std::wstring::npos;
    ok(with_replacements > 0, "%s: the checker offered no replacements for белым/белой", mode);
    size_t shown_replacements = 0;
    for (auto& l : shown)
      shown_replacements += l.find(kTried) == 3 && l.find(L" Расст. = ") != std::wstring::npos &&
                            l.find(L" Плох. = ") < l.find(kReplacements) && l.find(kReplacements) != std::wstring::npos;
    if (detailed)
      ok(shown_replacements == with_replacements, "detailed: %u detail lines with replacements shown for %u",
         (unsigned)shown_replacements, (unsigned)with_replacements);
    else
      ok(count_with(shown, L"; замены: ") == 0, "brief: replacements shown");
  }
  remove_tree(dir);
}

}  // namespace

int main() {
  set_time_limit(200);
  std::string utf8;
  std::wstring path = from_u8(KORVAX_SHARED_DATA_DOS) + L"\\texts\\chekhov_kashtanka.txt";
  if (!read_file(path, utf8)) {
    ok(false, "%s not read", u8(path).c_str());
    return finish();
  }
  // The text as a user of the program has it: Windows-1251.
  std::wstring text = from_codepage(to_codepage(from_u8(utf8), 1251), 1251);
  set_fake_report("");
  test_real_check(text, false);
  test_real_check(text, true);
  return finish();
}
