// An .ico file of several images, each a device-independent bitmap with its
// transparency mask, the form the resource compiler turns into an icon group.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

// One image of the icon at 4, 8 or 24 bits per pixel.
std::vector<std::uint8_t> IconImage(const Canvas& canvas, int bitsPerPixel);

struct IconEntry {
  int size;
  int bitsPerPixel;
  std::vector<std::uint8_t> image;
};

std::vector<std::uint8_t> IcoFile(const std::vector<IconEntry>& entries);
