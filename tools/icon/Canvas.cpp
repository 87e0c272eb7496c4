#include "Canvas.h"

#include <cmath>

namespace {

constexpr int SamplesPerSide = 8;
constexpr double Pi = 3.14159265358979323846;

double DistanceToSegment(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::fmax(0, std::fmin(1, t));
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

Shape Polygon(std::vector<Point> corners) {
  return [corners = std::move(corners)](Point p) {
    bool inside = false;  // even-odd rule
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Point& a = corners[i];
      const Point& b = corners[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
  };
}

Shape Stroke(Point from, Point to, double width) {
  return [=](Point p) { return DistanceToSegment(p, from, to) <= width / 2; };
}

Shape Arc(Point centre, double radius, double width, double start, double sweep) {
  return [=](Point p) {
    double r = std::hypot(p.x - centre.x, p.y - centre.y);
    if (std::fabs(r - radius) > width / 2) return false;
    double angle = std::atan2(p.y - centre.y, p.x - centre.x) * 180 / Pi;
    return std::fmod(angle - start + 720, 360) <= sweep;
  };
}

Canvas::Canvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size) {}

void Canvas::Paint(const Shape& shape, Colour colour) {
  constexpr int samples = SamplesPerSide * SamplesPerSide;
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x) {
      int hits = 0;
      for (int sy = 0; sy < SamplesPerSide; ++sy)
        for (int sx = 0; sx < SamplesPerSide; ++sx)
          hits += shape({(x + (sx + 0.5) / SamplesPerSide) / size_, (y + (sy + 0.5) / SamplesPerSide) / size_});
      if (hits == 0) continue;
      double c = static_cast<double>(hits) / samples;
      Pixel& p = pixels_[static_cast<std::size_t>(y) * size_ + x];
      p.r = colour.r * c + p.r * (1 - c);
      p.g = colour.g * c + p.g * (1 - c);
      p.b = colour.b * c + p.b * (1 - c);
      p.a = c + p.a * (1 - c);
      if (2 * hits >= samples) {
        p.solid = colour;
        p.hasSolid = true;
      }
    }
}

Colour Canvas::Blended(int x, int y) const {
  const Pixel& p = pixels_[static_cast<std::size_t>(y) * size_ + x];
  if (p.a <= 0) return {};
  auto channel = [&](double v) { return static_cast<std::uint8_t>(std::lround(std::fmin(255, v / p.a))); };
  return {channel(p.r), channel(p.g), channel(p.b)};
}

Colour Canvas::Solid(int x, int y) const {
  const Pixel& p = pixels_[static_cast<std::size_t>(y) * size_ + x];
  return p.hasSolid ? p.solid : Blended(x, y);
}

bool Canvas::Opaque(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * size_ + x].a >= 0.5; }
