// The whole check of the largest text next to the Snowball C library that
// only stems the same words, in one run: read, repair, tokenise, stem, pairs,
// readability, report written, as `kx KX32_Rep.doc -l9 -s600 -c50 -a -rn`.
// Prints words/s, MB/s, the peak memory of one check (in a child process)
// against its bound, the ratios, and the time of each stage of the check;
// our stemmer alone against the library as well.
//
//   kx_bench [repetitions] [text.txt]
//   kx_bench --memory KX32_Rep.doc   (one check of a file as the shell wrote
//                                     it: resident and peak memory by stage)
#include <libstemmer.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DosWin.h"
#include "app.h"
#include "parallel.h"
#include "stemmer.h"
#include "Cp1251.h"
#include "tokenizer.h"

using korvax::WinToDos;

namespace {

namespace fs = std::filesystem;

double Best(int repetitions, const std::function<void()>& work) {
  double best = 1e30;
  for (int r = 0; r < repetitions; ++r) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// The stages of the last check, each with the time since the check began.
std::vector<std::pair<const char*, std::chrono::steady_clock::time_point>> stageEnds;
void StageEnd(const char* stage) { stageEnds.emplace_back(stage, std::chrono::steady_clock::now()); }

int CheckOnce() {
  const std::vector<std::string> args = {"KX32_Rep.doc", "-l9", "-s600", "-c50", "-a", "-rn"};
  return kx::RunChecker(args);
}

// Peak resident memory of one check, measured in a child of its own so that
// the benchmark's word lists do not count.
long CheckPeakKilobytes() {
  const pid_t child = fork();
  if (child == 0) _exit(CheckOnce());
  int status = 0;
  waitpid(child, &status, 0);
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

// The Cyrillic words of the text as the checker folds them, one string each.
std::vector<std::string> FoldedWords(const std::string& text1251) {
  std::vector<std::string> words;
  for (const kx::Word& w : kx::Tokenize(text1251).words) {
    if (!w.cyrillic) continue;
    std::string folded;
    kx::FoldWord(std::string_view(text1251).substr(w.begin, w.length), folded);
    words.push_back(std::move(folded));
  }
  return words;
}

std::string ToKoi8r(const std::string& word1251) {
  // KOI8-R's small letters, in the order а..я of 1251.
  static const unsigned char Small[32] = {0xC1, 0xC2, 0xD7, 0xC7, 0xC4, 0xC5, 0xD6, 0xDA, 0xC9, 0xCA, 0xCB,
                                          0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD2, 0xD3, 0xD4, 0xD5, 0xC6, 0xC8,
                                          0xC3, 0xDE, 0xDB, 0xDD, 0xDF, 0xD9, 0xD8, 0xDC, 0xC0, 0xD1};
  std::string out = word1251;
  for (char& c : out)
    if (static_cast<unsigned char>(c) >= 0xE0) c = static_cast<char>(Small[static_cast<unsigned char>(c) - 0xE0]);
  return out;
}

// The library stemming every word once; a checksum of the stem lengths keeps
// the work from being optimised away.
std::function<void()> LibraryStemAll(sb_stemmer* stemmer, const std::vector<std::string>& words, std::uint64_t& sum) {
  return [stemmer, &words, &sum] {
    for (const std::string& w : words) {
      sb_stemmer_stem(stemmer, reinterpret_cast<const sb_symbol*>(w.data()), static_cast<int>(w.size()));
      sum += static_cast<std::uint64_t>(sb_stemmer_length(stemmer));
    }
  };
}

// The best time of each piece of work, taken in turns, so that a machine
// busy with something else slows all of them alike.
std::vector<double> BestInTurns(int repetitions, const std::vector<std::function<void()>>& works,
                                const std::function<void(std::size_t)>& after) {
  std::vector<double> best(works.size(), 1e30);
  for (int r = 0; r < repetitions; ++r)
    for (std::size_t k = 0; k < works.size(); ++k) {
      best[k] = std::min(best[k], Best(1, works[k]));
      after(k);
    }
  return best;
}

// The best time of each stage over the checks seen, in the order they ran.
struct StageTimes {
  std::vector<std::string> names;
  std::vector<double> best;
  void Take(std::chrono::steady_clock::time_point start) {
    auto previous = start;
    for (std::size_t k = 0; k < stageEnds.size(); ++k) {
      const double seconds = std::chrono::duration<double>(stageEnds[k].second - previous).count();
      previous = stageEnds[k].second;
      if (k == names.size()) {
        names.emplace_back(stageEnds[k].first);
        best.push_back(seconds);
      } else {
        best[k] = std::min(best[k], seconds);
      }
    }
    stageEnds.clear();
  }
};

}  // namespace

// Resident and peak resident memory of this process, in MB (Linux).
std::pair<double, double> ResidentMegabytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return {0, 0};
  char line[256];
  long resident = 0, peak = 0;
  while (std::fgets(line, sizeof line, status)) {
    std::sscanf(line, "VmRSS: %ld", &resident);
    std::sscanf(line, "VmHWM: %ld", &peak);
  }
  std::fclose(status);
  return {resident / 1024.0, peak / 1024.0};
}

void PrintStageMemory(const char* stage) {
  const auto [resident, peak] = ResidentMegabytes();
  std::printf("  %-12s resident %8.1f MB, peak so far %8.1f MB\n", stage, resident, peak);
}

// Where a large check holds its memory: one check, a line at each stage's end.
int StageMemory(const std::string& path) {
  const std::uintmax_t bytes = fs::file_size(path);
  std::printf("%s: %.1f MB; bound 40 MB + 3x the input = %.1f MB\n", path.c_str(), bytes / 1048576.0,
              40 + 3 * bytes / 1048576.0);
  kx::SetStageEnded(PrintStageMemory);
  return kx::RunChecker({path, "-l9", "-s600", "-c50", "-a", "-rn"});
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--memory") return StageMemory(argv[2]);
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const std::string path = argc > 2 ? argv[2] : KORVAX_SHARED_DATA "/texts/dostoevsky_bratya_karamazovy.txt";
  const kx::Input source = kx::ReadInput(path);
  if (!source.read) {
    std::fprintf(stderr, "kx_bench: cannot read %s\n", path.c_str());
    return 1;
  }
  const fs::path folder = fs::temp_directory_path() / ("kx_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  fs::current_path(folder);
  // What the shell writes: the text in 1251 through its narrow conversion.
  const std::string text1251 = text::Utf8To1251(source.bytes);
  const std::string shellBytes = WinToDos(text1251) + "\r\n";
  if (!kx::WriteWholeFile("KX32_Rep.doc", shellBytes)) return 1;
  // Before the word lists below exist, which a forked child would count.
  const long peak = CheckPeakKilobytes();

  const std::vector<std::string> words1251 = FoldedWords(text1251);
  std::vector<std::string> wordsUtf8, wordsKoi8r;
  for (const std::string& w : words1251) {
    wordsUtf8.push_back(text::Cp1251ToUtf8(w));
    wordsKoi8r.push_back(ToKoi8r(w));
  }
  const std::size_t allWords = kx::Tokenize(text1251).words.size();
  const double megabytes = shellBytes.size() / 1e6;

  int exitCode = 0;
  std::uint64_t ours = 0, sumUtf8 = 0, sumKoi8r = 0;
  sb_stemmer* utf8 = sb_stemmer_new("russian", "UTF_8");
  sb_stemmer* koi8r = sb_stemmer_new("russian", "KOI8_R");
  if (!utf8) {
    std::fprintf(stderr, "kx_bench: the C library has no Russian stemmer\n");
    return 1;
  }
  StageTimes stages;
  std::chrono::steady_clock::time_point checkStart;
  kx::SetStageEnded(StageEnd);
  std::vector<std::function<void()>> works = {
      [&] {
        stageEnds.clear();
        checkStart = std::chrono::steady_clock::now();
        exitCode = CheckOnce();
      },
      [&] {
        for (const std::string& w : words1251)
          ours += kx::RussianStemLength(reinterpret_cast<const unsigned char*>(w.data()), w.size());
      },
      LibraryStemAll(utf8, wordsUtf8, sumUtf8),
      [&] {
        kx::SetThreadLimit(1);
        CheckOnce();
        kx::SetThreadLimit(0);
      }};
  if (koi8r) works.push_back(LibraryStemAll(koi8r, wordsKoi8r, sumKoi8r));
  const std::vector<double> best = BestInTurns(repetitions, works, [&](std::size_t k) {
    if (k == 0) stages.Take(checkStart);
  });
  const double check = best[0], ourStem = best[1], libUtf8 = best[2], oneThread = best[3], libKoi8r = koi8r ? best[4] : -1;
  sb_stemmer_delete(utf8);
  if (koi8r) sb_stemmer_delete(koi8r);

  std::printf("text: %s, %.2f MB as the shell sends it, %zu words (%zu Cyrillic)\n", path.c_str(), megabytes,
              allWords, words1251.size());
  const double bound = 40 + 3 * shellBytes.size() / 1048576.0;
  std::printf("whole check (exit %d): %.1f ms, %.2f M words/s, %.1f MB/s\n", exitCode, check * 1e3,
              allWords / check / 1e6, megabytes / check);
  std::printf("whole check on one thread (kx::SetThreadLimit(1)): %.1f ms%s\n", oneThread * 1e3,
              libKoi8r > 0 ? (", / library KOI8_R = " + std::to_string(oneThread / libKoi8r).substr(0, 4)).c_str() : "");
  std::printf("peak memory of one check: %.1f MB (%.1fx the text); bound 40 MB + 3x the text = %.1f MB: %s\n",
              peak / 1024.0, peak * 1024.0 / shellBytes.size(), bound, peak / 1024.0 <= bound ? "within" : "OVER");
  std::printf("stages, each its best time (together %.1f ms):\n", [&] {
    double sum = 0;
    for (double t : stages.best) sum += t;
    return sum * 1e3;
  }());
  for (std::size_t k = 0; k < stages.names.size(); ++k)
    std::printf("  %-12s %7.2f ms %5.1f %%\n", stages.names[k].c_str(), stages.best[k] * 1e3,
                100 * stages.best[k] / check);
  if (libKoi8r > 0)
    std::printf("C library stemming the same words, KOI8_R: %.1f ms; whole check / library = %.2f (target <= 1.5)\n",
                libKoi8r * 1e3, check / libKoi8r);
  std::printf("C library stemming the same words, UTF_8: %.1f ms; whole check / library = %.2f\n", libUtf8 * 1e3,
              check / libUtf8);
  std::printf("our stemmer alone on the same words: %.1f ms; library UTF_8 / ours = %.2fx%s\n", ourStem * 1e3,
              libUtf8 / ourStem, libKoi8r > 0 ? "" : "");
  if (libKoi8r > 0) std::printf("                                      library KOI8_R / ours = %.2fx\n", libKoi8r / ourStem);
  std::printf("  (checksums: ours %llu, UTF_8 %llu, KOI8_R %llu)\n", static_cast<unsigned long long>(ours),
              static_cast<unsigned long long>(sumUtf8), static_cast<unsigned long long>(sumKoi8r));
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(folder);
  return 0;
}
