// The check command: the text to the checker's input file, the checker run
// and waited for, its report processed into the text area.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "CheckCommand.h"
#include "Cp1251.h"
#include "DosWin.h"
#include "Unit1.h"

using namespace text::literals;

namespace korvax {

namespace {

constexpr const char* TitleSaving = "Сохранение..."_1251;
constexpr const char* TitleRunning = "Обработка..."_1251;
constexpr const char* TitleLoading = "Загрузка..."_1251;
constexpr const char* TitleDone = "Готово."_1251;
constexpr const char* TitleStartFailed = "Проблема запуска программы kx.exe"_1251;
constexpr const char* NoCheckerHere = "\r\rФайл kx.exe не найден.\r\rПопробуйте переустановить программу."_1251;
// Our own failures: the user's text stays where it is.
constexpr const char* TitleWriteFailed = "Ошибка записи файла KX32_Rep.doc"_1251;
constexpr const char* WriteFailedHint = "\r\rПроверьте, можно ли записывать файлы в текущую папку."_1251;
constexpr const char* TitleNoReport = "Нет отчёта korvax.log"_1251;
constexpr const char* NoReportHint = "\r\rПрограмма kx.exe не оставила отчёт или его нельзя прочитать. Текст не изменён."_1251;
constexpr const char* TitleTooLong = "Слишком длинная командная строка"_1251;
constexpr const char* TooLongHint = "\r\rКомандная строка программы kx.exe длиннее 512 знаков. Сократите значения параметров."_1251;

// The busy cursor while the command runs; the one before it afterwards.
class BusyCursor {
 public:
  BusyCursor() : previous_(SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)))) {}
  ~BusyCursor() { SetCursor(previous_ ? previous_ : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW))); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  HCURSOR previous_;
};

bool WriteWholeFile(const char* name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

std::optional<std::string> ReadWholeFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool CheckerInCurrentDirectory() {
  const DWORD attributes = GetFileAttributesW(L"kx.exe");
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// One run of the command up to its outcome: the message for the user, or
// nothing when there is none to show.
std::optional<std::string> RunCheck(MainForm& m) {
  kit::Form& form = *m.form;
  form.setText(TitleSaving);
  // A missing old report is no error.
  DeleteFileW(reinterpret_cast<const wchar_t*>(text::Utf16From1251(contract::ReportFile).c_str()));
  std::string input = WinToDos(m.reText->text());
  input += "\r\n";
  if (!WriteWholeFile(contract::InputFile, input)) {
    form.setText(TitleWriteFailed);
    return std::string(TitleWriteFailed) + WriteFailedHint;
  }

  form.setText(TitleRunning);
  const CheckOptions options{m.edContext->text(), m.edPorog->text(), m.edFreq->text(),
                             m.chVopr->checked(), m.chNames->checked(), m.chDic->checked()};
  const std::string commandLine = BuildCommandLine(options);
  if (commandLine.size() > MaxCommandLine) {
    form.setText(TitleTooLong);
    return std::string(TitleTooLong) + TooLongHint;
  }
  if (ExecAndWait(commandLine, m.chShow->checked() ? SW_SHOWNORMAL : SW_HIDE) == ExecFailed) {
    form.setText(TitleStartFailed);
    return std::string(TitleStartFailed) + (CheckerInCurrentDirectory() ? "" : NoCheckerHere);
  }

  form.setText(TitleLoading);
  // Read and processed before the text area is touched: without a report, or
  // without the memory for it (std::bad_alloc, left to the window's barrier),
  // the user's text stays.
  std::string shown;
  {
    const std::optional<std::string> report = ReadWholeFile(contract::ReportFile);
    if (!report) {
      form.setText(TitleNoReport);
      return std::string(TitleNoReport) + NoReportHint;
    }
    for (const std::string& line : ReportLines(*report, m.chRep->checked())) shown += line + '\r';
  }
  {
    // Emptied and filled with its painting suspended: one repaint, in full, at the end.
    kit::RichEdit::SuspendedPainting suspended(*m.reText);
    m.reText->replaceWith(shown);
  }
  form.setText(TitleDone);
  return std::nullopt;
}

}  // namespace

void MainForm::btCheckClick(kit::Control&) {
  std::optional<std::string> message;
  {
    BusyCursor busy;
    message = RunCheck(*this);
  }
  if (message)
    MessageBoxW(app.handle(), kit::Wide(*message).c_str(), kit::Wide(app.text()).c_str(),
                MB_OK | MB_SETFOREGROUND);
}

std::uint32_t ExecAndWait(std::string_view commandLine, std::uint16_t showWindow) {
  if (commandLine.size() > MaxCommandLine) return ExecFailed;
  const std::u16string wide = text::Utf16From1251(commandLine);
  wchar_t buffer[MaxCommandLine + 1] = {};
  std::copy(wide.begin(), wide.end(), buffer);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showWindow;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, buffer, nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup,
                      &process))
    return ExecFailed;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = ExecFailed;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return exitCode;
}

}  // namespace korvax
