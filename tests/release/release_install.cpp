// The installer under Wine: a silent install into a folder whose path has
// spaces and Cyrillic letters, the installed files, Start-menu entries and the
// entry in the list of installed programs; the installed shell checking a
// text with the installed checker; then a silent uninstall that removes it
// all but leaves a file of the user's own in the chosen folder.
#include <shlobj.h>
#include <shobjidl.h>

#include "harness.h"

namespace {

const std::wstring InstallDir = L"C:\\Проверка текстов\\Korvax";
const wchar_t UninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KorvaxGUI";
const wchar_t* const InstalledFiles[] = {L"KorvaxGUI.exe", L"kx.exe", L"README-ru.txt", L"th_ru_RU_v2.dat",
                                         L"th_ru_RU_v2-README.txt", L"LGPL-2.1.txt", L"Uninstall.exe"};

std::wstring Installed(const wchar_t* name) { return InstallDir + L"\\" + name; }

// Starts a program with the given arguments in the given current directory
// (nullptr: this one).
bool Start(const std::wstring& exe, const std::wstring& args, const wchar_t* dir, PROCESS_INFORMATION& pi) {
  std::wstring cmd = L"\"" + exe + L"\" " + args;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  return CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir, &si, &pi);
}

// Waits for a started program and closes its handles; its exit code, or
// STILL_ACTIVE if it had to be ended.
DWORD Finish(PROCESS_INFORMATION& pi, DWORD timeout_ms) {
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(pi.hProcess, timeout_ms) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  else TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

DWORD Run(const std::wstring& exe, const std::wstring& args, DWORD timeout_ms) {
  PROCESS_INFORMATION pi{};
  if (!Start(exe, args, nullptr, pi)) return GetLastError() | 0x80000000;
  return Finish(pi, timeout_ms);
}

bool SameBytes(const std::wstring& a, const std::wstring& b) {
  std::string x, y;
  return read_file(a, x) && read_file(b, y) && !x.empty() && x == y;
}

std::wstring StartMenuFolder() {
  wchar_t buf[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, buf);
  return std::wstring(buf) + L"\\Korvax GUI";
}

// Where a shortcut points, or "" if it cannot be read.
std::wstring ShortcutTarget(const std::wstring& lnk) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))))
    return L"";
  std::wstring target;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    wchar_t buf[MAX_PATH] = {};
    if (SUCCEEDED(file->Load(lnk.c_str(), STGM_READ)) && SUCCEEDED(link->GetPath(buf, MAX_PATH, nullptr, 0)))
      target = buf;
    file->Release();
  }
  link->Release();
  return target;
}

std::wstring RegistryText(const wchar_t* name) {
  wchar_t buf[1024] = {};
  DWORD size = sizeof buf;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, UninstallKey, name, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
    return L"";
  return buf;
}

bool UninstallEntryExists() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, UninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void Install() {
  DWORD code = Run(from_u8(KORVAX_RELEASE_SETUP), L"/S /D=" + InstallDir, 120000);
  ok(code == 0, "installer exit code %lu", code);
}

void CheckInstalled() {
  for (const wchar_t* name : InstalledFiles)
    ok(file_exists(Installed(name)), "%s not installed", u8(name).c_str());
  for (const wchar_t* name : {L"KorvaxGUI.exe", L"kx.exe", L"th_ru_RU_v2.dat"})
    ok(SameBytes(Installed(name), out_dir() + L"\\" + name), "installed %s differs from the built one", u8(name).c_str());

  const std::wstring menu = StartMenuFolder();
  const struct {
    const wchar_t* shortcut;
    const wchar_t* target;
  } shortcuts[] = {{L"Korvax GUI.lnk", L"KorvaxGUI.exe"},
                   {L"Удалить Korvax GUI.lnk", L"Uninstall.exe"},
                   {L"Прочти меня.lnk", L"README-ru.txt"}};
  for (const auto& s : shortcuts) {
    std::wstring target = ShortcutTarget(menu + L"\\" + s.shortcut);
    ok(_wcsicmp(target.c_str(), Installed(s.target).c_str()) == 0, "Start-menu entry %s points to \"%s\"",
       u8(s.shortcut).c_str(), u8(target).c_str());
  }

  ok(RegistryText(L"DisplayName") == L"Korvax GUI", "DisplayName \"%s\"", u8(RegistryText(L"DisplayName")).c_str());
  ok(RegistryText(L"InstallLocation") == InstallDir, "InstallLocation \"%s\"",
     u8(RegistryText(L"InstallLocation")).c_str());
  ok(RegistryText(L"UninstallString") == L"\"" + Installed(L"Uninstall.exe") + L"\"", "UninstallString \"%s\"",
     u8(RegistryText(L"UninstallString")).c_str());
}

BOOL CALLBACK FindById(HWND w, LPARAM lp) {
  auto* found = reinterpret_cast<std::pair<int, HWND>*>(lp);
  if (GetDlgCtrlID(w) != found->first) return TRUE;
  found->second = w;
  return FALSE;
}

HWND Descendant(HWND parent, int id) {
  std::pair<int, HWND> found{id, nullptr};
  EnumChildWindows(parent, FindById, reinterpret_cast<LPARAM>(&found));
  return found.second;
}

// The installed shell, started where it lies with a folder of its own as the
// current directory, finds the installed checker beside itself.
void CheckInstalledShellRuns() {
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const std::wstring work = std::wstring(tmp) + L"korvax release " + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(work.c_str(), nullptr);

  PROCESS_INFORMATION pi{};
  if (!Start(Installed(L"KorvaxGUI.exe"), L"", work.c_str(), pi)) {
    ok(false, "installed KorvaxGUI.exe not started (error %lu)", GetLastError());
    return;
  }
  HWND form = wait_window(pi.dwProcessId, L"KitForm", 20000);
  ok(form != nullptr, "the installed shell shows no main window");
  HWND text = form ? Descendant(form, reText) : nullptr;
  HWND check = form ? Descendant(form, btCheck) : nullptr;
  ok(text && check, "reText or btCheck not found");
  if (text && check) {
    set_text(text, L"Мама мыла раму, а потом сестра долго мыла окно.\r\nКот спал, и кот ел.");
    const std::wstring before = stored_text_of(form);
    PostMessageW(check, BM_CLICK, 0, 0);
    // The check has ended when the title shows neither the window's own
    // title nor one of the progress texts.
    wait_until([&] {
      const std::wstring t = stored_text_of(form);
      return t != before && t != L"Сохранение..." && t != L"Обработка..." && t != L"Загрузка...";
    }, 60000);
    ok(stored_text_of(form) == L"Готово.", "title after the check: \"%s\"", u8(stored_text_of(form)).c_str());
    std::string log;
    ok(read_file(work + L"\\korvax.log", log) && !log.empty(), "the installed checker wrote no report");
    // The thesaurus was installed beside the checker, and it found it there.
    ok(from_codepage(log, 866).find(L"; замены: чистить") != std::wstring::npos,
       "the installed checker offered no replacements for мыла");
    PostMessageW(form, WM_CLOSE, 0, 0);
  }
  DWORD code = Finish(pi, 15000);
  ok(code == 0, "the installed shell ended with %lu", code);
  for (const wchar_t* name : {L"\\KX32_Rep.doc", L"\\korvax.log"}) DeleteFileW((work + name).c_str());
  RemoveDirectoryW(work.c_str());
}

// The uninstaller hands itself over to a copy in the temporary folder and
// returns at once; what it removes goes a moment later, the entry in the
// list of installed programs last.
void Uninstall() {
  DWORD code = Run(Installed(L"Uninstall.exe"), L"/S", 60000);
  ok(code == 0, "uninstaller exit code %lu", code);
  ok(wait_until([] { return !UninstallEntryExists(); }, 60000), "the uninstaller did not finish");
  flush_events(200);
}

void CheckRemoved(bool userFileKept) {
  for (const wchar_t* name : InstalledFiles)
    ok(!file_exists(Installed(name)), "%s left after uninstalling", u8(name).c_str());
  ok(!file_exists(Installed(L"KorvaxGUI.ini")), "settings file left after uninstalling");
  ok(!file_exists(StartMenuFolder()), "Start-menu folder left after uninstalling");
  ok(!UninstallEntryExists(), "entry in the list of installed programs left after uninstalling");
  ok(file_exists(InstallDir) == userFileKept, "install folder %s", userFileKept ? "removed with the user's file" : "left");
  ok(file_exists(Installed(L"мой текст.txt")) == userFileKept, "the user's own file %s",
     userFileKept ? "removed" : "present");
}

}  // namespace

int main() {
  set_time_limit(280);
  CoInitialize(nullptr);

  Install();
  CheckInstalled();
  CheckInstalledShellRuns();
  ok(file_exists(Installed(L"KorvaxGUI.ini")), "the installed shell saved no settings beside itself");
  Uninstall();
  CheckRemoved(false);

  // A second round: a file of the user's own in the folder stays, and so does
  // the folder that holds it.
  Install();
  ok(write_file(Installed(L"мой текст.txt"), "own"), "user's file not written");
  Uninstall();
  CheckRemoved(true);
  DeleteFileW(Installed(L"мой текст.txt").c_str());
  RemoveDirectoryW(InstallDir.c_str());

  CoUninitialize();
  return finish();
}
