// Eight bytes of a Windows-1251 text at a time: masks with the high bit of
// each byte that is of a kind, for the loops that pass over long runs of
// letters and spaces. Only where the bytes of a 64-bit word are in text
// order (little-endian); elsewhere the loops go byte by byte. With SSE2,
// sixteen at a time.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Letters.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kx::bytes {

inline constexpr bool kBatched = std::endian::native == std::endian::little;
inline constexpr std::size_t kBatch = 8;
inline constexpr std::uint64_t kHigh = 0x8080808080808080ull, kLow = 0x7F7F7F7F7F7F7F7Full;

inline std::uint64_t Load(const unsigned char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

// А..я (0xC0..0xFF): the bits 7 and 6 set.
inline std::uint64_t Alpha(std::uint64_t x) { return x & (x << 1) & kHigh; }
// а..я (0xE0..0xFF): the bits 7, 6 and 5 set.
inline std::uint64_t SmallAlpha(std::uint64_t x) { return x & (x << 1) & (x << 2) & kHigh; }
// Bytes other than c.
inline std::uint64_t Other(std::uint64_t x, unsigned char c) {
  const std::uint64_t y = x ^ (0x0101010101010101ull * c);
  return (((y & kLow) + kLow) | y) & kHigh;
}
// Bytes below 0x80.
inline std::uint64_t Ascii(std::uint64_t x) { return ~x & kHigh; }

// The first byte of a mask that has one; the mask of bytes before byte k.
inline std::size_t First(std::uint64_t mask) { return static_cast<std::size_t>(std::countr_zero(mask)) >> 3; }
inline std::uint64_t Before(std::size_t k) { return k >= kBatch ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * k)) - 1; }

// The run of А..я that begins at p, within the next kWide bytes: its length
// (kWide: it goes on past them) and whether a small letter is in it. Only
// where kWide bytes remain, and kWide is not 0.
#if defined(__SSE2__)
inline constexpr std::size_t kWide = 16;
#else
inline constexpr std::size_t kWide = kBatched ? kBatch : 0;
#endif
struct AlphaRun {
  std::size_t length;
  bool small;
};
inline AlphaRun AlphaRunAt(const unsigned char* p) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));  // from 0x80 up
  // As signed bytes А..я are -64..-1, а..я -32..-1.
  const unsigned alpha = high & static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(-65))));
  const unsigned other = ~alpha & 0xFFFFu;
  const std::size_t length = other ? static_cast<std::size_t>(std::countr_zero(other)) : kWide;
  const unsigned small = high & static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(-33))));
  return {length, (small & ((1u << length) - 1)) != 0};
#else
  const std::uint64_t x = Load(p);
  const std::uint64_t other = ~Alpha(x) & kHigh;
  const std::size_t length = other ? First(other) : kBatch;
  return {length, (SmallAlpha(x) & Before(length)) != 0};
#endif
}

// The first byte of [i, e) below 0x80 other than a space or a comma, or e:
// what a line of Russian prose holds between its letters is mostly those.
inline std::size_t NextAsciiMark(const unsigned char* s, std::size_t i, std::size_t e) {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' '), comma = _mm_set1_epi8(','), none = _mm_set1_epi8(-1);
  for (; i + 16 <= e; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i passed = _mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, comma));
    const __m128i ascii = _mm_cmpgt_epi8(v, none);  // as signed bytes: from 0 up
    if (const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(passed, ascii))))
      return i + static_cast<std::size_t>(std::countr_zero(m));
  }
#endif
  if constexpr (kBatched) {
    for (; i + kBatch <= e; i += kBatch) {
      const std::uint64_t x = Load(s + i);
      if (const std::uint64_t seen = Ascii(x) & Other(x, ' ') & Other(x, ',')) return i + First(seen);
    }
  }
  for (; i < e; ++i)
    if (s[i] < 0x80 && s[i] != ' ' && s[i] != ',') return i;
  return e;
}

// How many letters of [i, e) follow a byte that is no letter (`before`: is
// s[i - 1] one?).
inline std::size_t LetterStarts(const unsigned char* s, std::size_t i, std::size_t e, bool before) {
  static_assert(
      [] {
        for (int c = 0; c < 0x80; ++c)
          if (text::IsLetter(static_cast<unsigned char>(c)) != ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) return false;
        for (int c = 0xC0; c < 0x100; ++c)
          if (!text::IsLetter(static_cast<unsigned char>(c))) return false;
        return true;
      }(),
      "below 0x80 the Latin letters are letters, and 0xC0..0xFF are");
  std::size_t starts = 0;
#if defined(__SSE2__)
  {
    unsigned last = before ? 1 : 0;  // the letter bit of the byte before
    const __m128i aboveC0 = _mm_set1_epi8(-65), zero = _mm_setzero_si128(), c0 = _mm_set1_epi8(-64);
    const __m128i small = _mm_set1_epi8(0x20), a = _mm_set1_epi8('a' - 1), z = _mm_set1_epi8('z' + 1);
    for (; i + 16 <= e; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i y = _mm_or_si128(v, small);  // (as signed bytes: 0xC0..0xFF are -64..-1)
      const __m128i alpha = _mm_and_si128(_mm_cmpgt_epi8(v, aboveC0), _mm_cmplt_epi8(v, zero));
      const __m128i latin = _mm_and_si128(_mm_cmpgt_epi8(y, a), _mm_cmplt_epi8(y, z));
      unsigned letters = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(alpha, latin)));
      for (unsigned rest = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, c0))); rest != 0; rest &= rest - 1) {
        const unsigned k = static_cast<unsigned>(std::countr_zero(rest));
        if (text::IsLetter(s[i + k])) letters |= 1u << k;
      }
      starts += static_cast<std::size_t>(std::popcount(letters & ~((letters << 1) | last)));
      last = letters >> 15;
    }
    before = last != 0;
  }
#endif
  if constexpr (kBatched) {
    std::uint64_t last = before ? std::uint64_t{0x80} << 56 : 0;  // the letter bit of the byte before
    for (; i + kBatch <= e; i += kBatch) {
      const std::uint64_t x = Load(s + i);
      // Latin letters: below 0x80, and folded to small ones between 'a' and 'z'.
      const std::uint64_t y = (x | 0x2020202020202020ull) & kLow;
      std::uint64_t letters = Alpha(x) | ((y + 0x1F1F1F1F1F1F1F1Full) & ~(y + 0x0505050505050505ull) & Ascii(x));
      // 0x80..0xBF: letters (ё, Ukrainian, Serbian ones) among punctuation, by the table.
      for (std::uint64_t rest = x & ~(x << 1) & kHigh; rest != 0; rest &= rest - 1) {
        const std::size_t k = static_cast<std::size_t>(std::countr_zero(rest)) >> 3;
        if (text::IsLetter(s[i + k])) letters |= std::uint64_t{0x80} << (8 * k);
      }
      starts += static_cast<std::size_t>(std::popcount(letters & ~((letters << 8) | (last >> 56))));
      last = letters;
    }
    before = (last >> 63) != 0;
  }
  for (; i < e; ++i) {
    const bool is = text::IsLetter(s[i]);
    starts += is && !before;
    before = is;
  }
  return starts;
}

}  // namespace kx::bytes
