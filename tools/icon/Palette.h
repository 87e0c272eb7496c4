// The palettes of the paletted icon images and the nearest-colour choice.
#pragma once
#include <cstdint>
#include <vector>

#include "Canvas.h"

// The 16 colours every VGA display shows, in the order Windows numbers them.
std::vector<Colour> VgaPalette();
// The VGA colours, a 6x6x6 colour cube and a grey ramp: 256 colours.
std::vector<Colour> EightBitPalette();

std::uint8_t Nearest(const std::vector<Colour>& palette, Colour c);
