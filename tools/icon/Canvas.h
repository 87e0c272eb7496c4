// A square picture painted from shapes given in unit coordinates (0..1, y
// down), so that each icon size is drawn from the shapes themselves rather
// than scaled from another size. Edges are anti-aliased by sampling each
// pixel on a grid.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct Point {
  double x = 0, y = 0;
};

// Whether a point lies inside a shape.
using Shape = std::function<bool(Point)>;

Shape Polygon(std::vector<Point> corners);
// A line with round ends.
Shape Stroke(Point from, Point to, double width);
// Part of a ring: radius of its middle, its width, and the angles (degrees,
// clockwise on the screen from the +x axis) where it starts and how far it runs.
Shape Arc(Point centre, double radius, double width, double start, double sweep);

class Canvas {
 public:
  explicit Canvas(int size);

  int size() const { return size_; }
  // Paints the shape in a colour over what is there.
  void Paint(const Shape& shape, Colour colour);

  // The pixel as drawn, edges blended with the colours beneath.
  Colour Blended(int x, int y) const;
  // The colour of the topmost shape covering most of the pixel (the blend
  // where none does): a picture without soft edges, for the 16-colour image.
  Colour Solid(int x, int y) const;
  // Whether the pixel is mostly covered, so not part of the transparent mask.
  bool Opaque(int x, int y) const;

 private:
  struct Pixel {
    double r = 0, g = 0, b = 0, a = 0;  // premultiplied
    Colour solid;
    bool hasSolid = false;
  };
  int size_;
  std::vector<Pixel> pixels_;
};
