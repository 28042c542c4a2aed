// The sample builder's painting by code: a picture of RGBA texels, shapes
// given by an inside test and a bounding box, painted with anti-aliased
// edges (supersampled where a texel straddles an edge) in solid colours,
// gradients and noise textures. The scene, object, clutter and menu
// pictures of the sample game are all painted with it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SampleContext;

// A point of a picture or a scene, in texels or design units.
struct SamplePoint {
  f32 x, y;
};

// A region: the inside test and the box outside which it is false.
struct SampleShape {
  std::function<bool(f32, f32)> inside;
  f32 x0, y0, x1, y1;
};

// The colour (0xRRGGBBAA) painted at a point.
using SamplePaint = std::function<u32(f32, f32)>;

namespace shape {
SampleShape Circle(f32 cx, f32 cy, f32 r);
SampleShape Ellipse(f32 cx, f32 cy, f32 rx, f32 ry);
SampleShape Ring(f32 cx, f32 cy, f32 inner, f32 outer);
// A box with rounded corners of radius.
SampleShape Box(f32 x0, f32 y0, f32 x1, f32 y1, f32 radius = 0);
// A closed polygon, even-odd rule.
SampleShape Polygon(std::vector<SamplePoint> points);
// The points at distance at most width / 2 from the segment.
SampleShape Stroke(f32 x0, f32 y0, f32 x1, f32 y1, f32 width);
// A regular star of n points.
SampleShape Star(f32 cx, f32 cy, f32 outer, f32 inner, int n, f32 turn = 0);
SampleShape Union(SampleShape a, SampleShape b);
SampleShape Minus(SampleShape a, SampleShape b);
SampleShape Intersect(SampleShape a, SampleShape b);
// The shape turned by angle (radians) around (cx, cy).
SampleShape Rotate(SampleShape s, f32 cx, f32 cy, f32 angle);
}  // namespace shape

namespace paint {
SamplePaint Solid(u32 rgba);
// From colour a at y0 to colour b at y1 (clamped beyond).
SamplePaint Vertical(f32 y0, f32 y1, u32 a, u32 b);
SamplePaint Horizontal(f32 x0, f32 x1, u32 a, u32 b);
// From colour a at the centre to colour b at radius r.
SamplePaint Radial(f32 cx, f32 cy, f32 r, u32 a, u32 b);
// The base paint lightened and darkened by value noise of the given cell
// size (texels) and strength (0 to 1); seed picks the pattern.
SamplePaint Grain(SamplePaint base, f32 cell, f32 strength, u32 seed);
// The base paint with a light from the upper left on a ball of radius r
// centred at (cx, cy): lighter towards the light, darker away from it.
SamplePaint Lit(SamplePaint base, f32 cx, f32 cy, f32 r);
}  // namespace paint

// Colour helpers: a mixed between a and b by t, a scaled in brightness.
u32 SampleMix(u32 a, u32 b, f32 t);
u32 SampleShade(u32 rgba, f32 factor);

class CSamplePicture {
 public:
  CSamplePicture(u16 width, u16 height);

  u16 Width() const { return m_Width; }
  u16 Height() const { return m_Height; }
  const std::vector<u8>& Pixels() const { return m_Pixels; }
  u32 Get(int x, int y) const;  // 0 outside
  u8 Alpha(int x, int y) const { return static_cast<u8>(Get(x, y)); }

  // Paints the shape over what is there (source over), each texel covered
  // in proportion to the part of it inside the shape.
  void Draw(const SampleShape& s, const SamplePaint& p);
  void Draw(const SampleShape& s, u32 rgba) { Draw(s, paint::Solid(rgba)); }
  // Draws the rows above height of another picture (all when 0) with its
  // top left corner at (x, y), scaled by sx across and sy down (2 x 2
  // samples of the source's nearest texels for each target texel).
  void Place(const CSamplePicture& other, f32 x, f32 y, f32 sx = 1, f32 sy = 0, u16 height = 0);
  // A soft shadow: the shape darkened at the alpha given, spread by blur texels.
  void Shadow(const SampleShape& s, f32 alpha, f32 blur);

  // Stored as PNG in the archive under name.
  Result Store(SampleContext& ctx, const char* name) const;

 private:
  void Blend(int x, int y, u32 rgba, f32 cover);

  u16 m_Width, m_Height;
  std::vector<u8> m_Pixels;  // top row first, RGBA
};

// The corners of the convex hull of the texels whose alpha is above
// threshold, in picture coordinates, in order around the hull; empty when none.
std::vector<SamplePoint> SampleOpaqueHull(const CSamplePicture& picture, u8 threshold);
