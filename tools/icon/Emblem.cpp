#include "Emblem.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Colour White{0xFF, 0xFF, 0xFF};
constexpr Colour Outline{0x60, 0x60, 0x60};
constexpr Colour Fold{0xC0, 0xC0, 0xC0};
constexpr Colour TextLine{0x90, 0x90, 0x90};
constexpr Colour Red{0xD0, 0x10, 0x10};
constexpr Colour Blue{0x18, 0x40, 0xD8};
constexpr double Pi = 3.14159265358979323846;

// A closed outline of a polygon, as strokes along its edges.
void PaintOutline(Canvas& canvas, const std::vector<Point>& corners, double width, Colour colour) {
  for (std::size_t i = 0; i < corners.size(); ++i)
    canvas.Paint(Stroke(corners[i], corners[(i + 1) % corners.size()], width), colour);
}

void PaintPage(Canvas& canvas, double line) {
  const std::vector<Point> page{{0.14, 0.04}, {0.62, 0.04}, {0.84, 0.26}, {0.84, 0.96}, {0.14, 0.96}};
  const std::vector<Point> fold{{0.62, 0.04}, {0.62, 0.26}, {0.84, 0.26}};
  canvas.Paint(Polygon(page), White);
  canvas.Paint(Polygon(fold), Fold);
  PaintOutline(canvas, page, line, Outline);
  PaintOutline(canvas, fold, line, Outline);
  if (canvas.size() < 32) return;  // too small for lines of text to read as such
  for (double y : {0.62, 0.72, 0.82}) canvas.Paint(Stroke({0.25, y}, {0.44, y}, line), TextLine);
}

void PaintLetter(Canvas& canvas) {
  constexpr double width = 0.11;
  canvas.Paint(Stroke({0.28, 0.13}, {0.28, 0.50}, width), Red);
  canvas.Paint(Stroke({0.31, 0.34}, {0.53, 0.13}, width), Red);
  canvas.Paint(Stroke({0.34, 0.30}, {0.55, 0.50}, width), Red);
}

// A ring open at the top with an arrow head at its end, on a white halo that
// keeps it apart from the page's outline.
void PaintRepeatArrow(Canvas& canvas) {
  constexpr Point centre{0.67, 0.75};
  constexpr double radius = 0.17, width = 0.08, start = -40, sweep = 280;
  const double end = (start + sweep) * Pi / 180;
  const Point at{centre.x + radius * std::cos(end), centre.y + radius * std::sin(end)};
  const Point out{std::cos(end), std::sin(end)};     // away from the centre
  const Point ahead{-std::sin(end), std::cos(end)};  // the way the ring runs
  const std::vector<Point> head{{at.x + 0.16 * ahead.x, at.y + 0.16 * ahead.y},
                                {at.x + 0.13 * out.x, at.y + 0.13 * out.y},
                                {at.x - 0.13 * out.x, at.y - 0.13 * out.y}};
  canvas.Paint(Arc(centre, radius, width + 0.07, start, sweep), White);
  PaintOutline(canvas, head, 0.06, White);
  canvas.Paint(Arc(centre, radius, width, start, sweep), Blue);
  canvas.Paint(Polygon(head), Blue);
}

}  // namespace

Canvas DrawEmblem(int size) {
  Canvas canvas(size);
  PaintPage(canvas, std::max(0.035, 1.0 / size));
  PaintLetter(canvas);
  PaintRepeatArrow(canvas);
  return canvas;
}
