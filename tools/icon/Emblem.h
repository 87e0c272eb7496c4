// The program's emblem: a page of text with a red letter К and a blue
// arrow going round, for a checker that finds what a text repeats.
#pragma once
#include "Canvas.h"

Canvas DrawEmblem(int size);
