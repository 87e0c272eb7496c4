#include "decode.h"

#include <array>
#include <utility>

#include "decode_cp866.h"
#include "decode_utf8.h"

namespace kx {
namespace {

// How often each Russian small letter, а..я, occurs in prose, per mille.
constexpr int kLetterShare[32] = {80, 16, 45, 17, 30, 85, 9,  17, 74, 12, 35, 44, 32, 67, 110, 28,
                                  47, 55, 63, 26, 3,  10, 5,  14, 7,  4,  1,  19, 17, 3,  6,   20};

// How much more Russian a byte looks when read as CP866 than as 1251: each
// letter weighs its share in prose, capitals a quarter of it.
constexpr std::array<int, 256> MakeLeanTo866() {
  std::array<int, 256> lean{};
  for (int k = 0; k < 32; ++k) {
    lean[0xE0 + k] -= kLetterShare[k] * 4;
    lean[0xC0 + k] -= kLetterShare[k];
    lean[(k < 16 ? 0xA0 : 0xD0) + k] += kLetterShare[k] * 4;
    lean[0x80 + k] += kLetterShare[k];
  }
  return lean;
}

// One sum over the byte values' counts.
InputEncoding GuessSingleByte(const ByteCounts& counts) {
  static constexpr std::array<int, 256> kLean = MakeLeanTo866();
  long long lean = 0;
  for (int b = 0; b < 256; ++b) lean += static_cast<long long>(counts[b]) * kLean[b];
  return lean > 0 ? InputEncoding::Cp866 : InputEncoding::Cp1251;
}

}  // namespace

std::string DecodeInput(std::string_view bytes, InputEncoding encoding, InputEncoding* detected,
                        WordFrequencyFn language, WordKnownFn dictionary) {
  return DecodeInputInPlace(std::string(bytes), encoding, detected, language, dictionary);
}

std::string DecodeInputInPlace(std::string&& bytes, InputEncoding encoding, InputEncoding* detected,
                               WordFrequencyFn language, WordKnownFn dictionary) {
  if (encoding == InputEncoding::Auto && LooksLikeUtf8(bytes)) encoding = InputEncoding::Utf8;
  if (encoding == InputEncoding::Utf8 || encoding == InputEncoding::Cp1251) {
    if (detected) *detected = encoding;
    return encoding == InputEncoding::Utf8 ? DecodeUtf8(std::move(bytes)) : std::move(bytes);
  }
  // A single-byte text: its counts, on the threads that the repair then uses too.
  PartThreads threads(DecodeParts(bytes.size()));
  const PartByteCounts counts = CountBytes(bytes, threads);
  if (encoding == InputEncoding::Auto) encoding = GuessSingleByte(counts.whole);
  if (detected) *detected = encoding;
  if (encoding == InputEncoding::Cp1251) return std::move(bytes);
  return DecodeCp866(std::move(bytes), language, dictionary, &threads, &counts);
}

}  // namespace kx
