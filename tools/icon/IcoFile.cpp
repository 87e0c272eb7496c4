#include "IcoFile.h"

#include "Palette.h"

namespace {

class Bytes {
 public:
  explicit Bytes(std::vector<std::uint8_t>& out) : out_(out) {}
  void u8(unsigned v) { out_.push_back(static_cast<std::uint8_t>(v)); }
  void u16(unsigned v) { u8(v & 0xFF), u8(v >> 8); }
  void u32(std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
  void Pad4(std::size_t rowStart) {
    while ((out_.size() - rowStart) % 4) u8(0);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

constexpr std::size_t InfoHeaderSize = 40;

std::size_t RowBytes(int width, int bitsPerPixel) { return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4; }

// Rows bottom-up, as bitmaps store them; transparent pixels black so that the
// mask and the colours combine to the background.
void PixelRows(Bytes& bytes, std::vector<std::uint8_t>& out, const Canvas& canvas, int bitsPerPixel) {
  const std::vector<Colour> palette = bitsPerPixel == 4 ? VgaPalette() : EightBitPalette();
  for (int y = canvas.size() - 1; y >= 0; --y) {
    std::size_t rowStart = out.size();
    unsigned pending = 0;
    for (int x = 0; x < canvas.size(); ++x) {
      bool opaque = canvas.Opaque(x, y);
      if (bitsPerPixel == 24) {
        Colour c = opaque ? canvas.Blended(x, y) : Colour{};
        bytes.u8(c.b), bytes.u8(c.g), bytes.u8(c.r);
      } else if (bitsPerPixel == 8) {
        bytes.u8(opaque ? Nearest(palette, canvas.Blended(x, y)) : 0);
      } else {
        unsigned index = opaque ? Nearest(palette, canvas.Solid(x, y)) : 0;
        if (x % 2 == 0) pending = index << 4;
        else bytes.u8(pending | index);
      }
    }
    if (bitsPerPixel == 4 && canvas.size() % 2) bytes.u8(pending);
    bytes.Pad4(rowStart);
  }
}

// One bit a pixel, set where the background shows through.
void MaskRows(Bytes& bytes, std::vector<std::uint8_t>& out, const Canvas& canvas) {
  for (int y = canvas.size() - 1; y >= 0; --y) {
    std::size_t rowStart = out.size();
    unsigned bits = 0;
    for (int x = 0; x < canvas.size(); ++x) {
      bits = bits << 1 | (canvas.Opaque(x, y) ? 0 : 1);
      if (x % 8 == 7) bytes.u8(bits), bits = 0;
    }
    if (canvas.size() % 8) bytes.u8(bits << (8 - canvas.size() % 8));
    bytes.Pad4(rowStart);
  }
}

}  // namespace

std::vector<std::uint8_t> IconImage(const Canvas& canvas, int bitsPerPixel) {
  const int size = canvas.size();
  std::vector<std::uint8_t> out;
  Bytes bytes(out);
  const std::size_t imageBytes = (RowBytes(size, bitsPerPixel) + RowBytes(size, 1)) * size;
  bytes.u32(InfoHeaderSize);
  bytes.u32(size);
  bytes.u32(2 * size);  // the colours and the mask, one above the other
  bytes.u16(1);
  bytes.u16(bitsPerPixel);
  bytes.u32(0);  // uncompressed
  bytes.u32(static_cast<std::uint32_t>(imageBytes));
  for (int i = 0; i < 4; ++i) bytes.u32(0);  // resolution and colour counts: the defaults
  if (bitsPerPixel <= 8)
    for (Colour c : bitsPerPixel == 4 ? VgaPalette() : EightBitPalette()) bytes.u8(c.b), bytes.u8(c.g), bytes.u8(c.r), bytes.u8(0);
  PixelRows(bytes, out, canvas, bitsPerPixel);
  MaskRows(bytes, out, canvas);
  return out;
}

std::vector<std::uint8_t> IcoFile(const std::vector<IconEntry>& entries) {
  constexpr std::size_t DirectorySize = 6, EntrySize = 16;
  std::vector<std::uint8_t> out;
  Bytes bytes(out);
  bytes.u16(0);
  bytes.u16(1);  // an icon, not a cursor
  bytes.u16(static_cast<unsigned>(entries.size()));
  std::size_t offset = DirectorySize + EntrySize * entries.size();
  for (const IconEntry& e : entries) {
    bytes.u8(e.size);
    bytes.u8(e.size);
    bytes.u8(e.bitsPerPixel == 4 ? 16 : 0);  // palette size; 0 for 256 and more
    bytes.u8(0);
    bytes.u16(1);
    bytes.u16(e.bitsPerPixel);
    bytes.u32(static_cast<std::uint32_t>(e.image.size()));
    bytes.u32(static_cast<std::uint32_t>(offset));
    offset += e.image.size();
  }
  for (const IconEntry& e : entries) out.insert(out.end(), e.image.begin(), e.image.end());
  return out;
}
