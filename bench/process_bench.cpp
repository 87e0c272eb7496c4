// A program started again and again as a user starts it, from process start
// to exit: the median and the best wall time of the runs, and the largest
// peak memory of one run. Natively with fork and exec, on Windows (and so
// under Wine) with CreateProcess and a console of its own, hidden, as the
// shell starts the checker. A program run by hand, not a test.
//
//   process_bench RUNS FOLDER PROGRAM [ARGUMENTS...]
//
// The program runs in FOLDER; its exit code is printed with the figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

struct Run {
  double seconds = 0;
  double peakMegabytes = 0;
  int exitCode = -1;
};

#ifdef _WIN32
std::wstring Wide(const std::string& s) {
  std::wstring w(s.size() + 1, L'\0');
  w.resize(MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), w.data(), static_cast<int>(w.size())));
  return w;
}

// Quoted only where a space needs it: the checker's own arguments have none.
std::wstring CommandLine(const std::vector<std::string>& args) {
  std::wstring line;
  for (const std::string& a : args) {
    if (!line.empty()) line += L' ';
    line += a.find(' ') == std::string::npos ? Wide(a) : L"\"" + Wide(a) + L"\"";
  }
  return line;
}

Run RunOnce(const std::string& folder, const std::vector<std::string>& args) {
  Run run;
  std::wstring line = CommandLine(args);
  const std::wstring dir = Wide(folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  const auto start = std::chrono::steady_clock::now();
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                      nullptr, dir.c_str(), &startup, &process)) {
    std::fprintf(stderr, "process_bench: cannot start %s (error %lu)\n", args[0].c_str(), GetLastError());
    std::exit(1);
  }
  // Wine keeps no memory figures of a process that has ended: they are read
  // while it runs, and once more at its end.
  SIZE_T peak = 0;
  const auto takePeak = [&] {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory))
      peak = std::max({peak, memory.PeakWorkingSetSize, memory.PeakPagefileUsage});
  };
  while (WaitForSingleObject(process.hProcess, 5) == WAIT_TIMEOUT) takePeak();
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  takePeak();
  run.peakMegabytes = peak / 1048576.0;
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  run.exitCode = static_cast<int>(code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return run;
}
#else
Run RunOnce(const std::string& folder, const std::vector<std::string>& args) {
  Run run;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakMegabytes = usage.ru_maxrss / 1024.0;
  return run;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: process_bench RUNS FOLDER PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const std::string folder = argv[2];
  const std::vector<std::string> args(argv + 3, argv + argc);
  std::vector<double> times;
  double peak = 0;
  int exitCode = 0;
  for (int r = 0; r < runs; ++r) {
    const Run run = RunOnce(folder, args);
    times.push_back(run.seconds);
    peak = std::max(peak, run.peakMegabytes);
    exitCode = run.exitCode;
  }
  std::sort(times.begin(), times.end());
  const double median = runs % 2 ? times[runs / 2] : (times[runs / 2 - 1] + times[runs / 2]) / 2;
  std::printf("%s: %d runs, median %.2f ms, best %.2f ms, peak memory %.1f MB, exit %d\n", args[0].c_str(), runs,
              median * 1e3, times[0] * 1e3, peak, exitCode);
  return 0;
}
