// The copywriter's figures: «вода», classical and academic «тошнота», the
// most frequent content lemmas, and a verdict by the usual norms. Their
// definitions and thresholds are in docs/kx.md ("Writer's aids").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vocabulary.h"

namespace kx {

constexpr std::size_t TopLemmas = 5;
// The norms: above these a text is «перегружен повторами» or «много воды».
constexpr double MaxClassicNausea = 7.0;
constexpr std::uint32_t ClassicNauseaWordLimit = 2000;  // the size of text copywriters judge by it
constexpr double MaxAcademicNausea = 0.09;
constexpr double MaxWater = 0.70;
// Shorter texts get the figures but no verdict: a handful of words says nothing.
constexpr std::uint32_t MinFigureWords = 100;

struct Figures {
  std::uint32_t words = 0;
  std::uint32_t water = 0;    // function and filler words
  double waterShare = 0;      // 0..1
  struct Lemma {
    std::string name;         // 1251: its dictionary form, else its most frequent form
    std::uint32_t count = 0;
  };
  std::vector<Lemma> top;     // the most frequent content lemmas, at most TopLemmas
  double classicNausea = 0;   // the square root of the top lemma's count
  double academicNausea = 0;  // 0..1: the top lemmas' share of all words
  bool overloaded = false;
  bool watery = false;
};

// Filler words: no function words, but words that carry little in most
// sentences («очень», «просто», «конечно»). 1251, folded.
bool IsFillerWord(std::string_view folded);

Figures MeasureFigures(const Vocabulary& v);

}  // namespace kx
