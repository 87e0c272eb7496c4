// mkicon OUTPUT.ico: draws the program's icon, images of 16, 32 and 48
// pixels at 4, 8 and 24 bits per pixel, and writes them as one .ico file.
#include <cstdio>
#include <fstream>

#include "Emblem.h"
#include "IcoFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkicon OUTPUT.ico\n");
    return 2;
  }
  std::vector<IconEntry> entries;
  for (int size : {16, 32, 48}) {
    const Canvas canvas = DrawEmblem(size);
    for (int bits : {4, 8, 24}) entries.push_back({size, bits, IconImage(canvas, bits)});
  }
  const std::vector<std::uint8_t> file = IcoFile(entries);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "mkicon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
