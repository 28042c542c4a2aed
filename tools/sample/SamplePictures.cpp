/*
 * Paints pictures in memory by testing points against shapes and asking a paint for the colour at
 * each covered texel. Shapes and paints are closures that own copies of their inputs, so they can
 * be nested freely and outlive the calls that built them. Draw walks a shape's bounding box, works
 * out each texel's coverage and hands the colour to Blend, the one place that changes texels after
 * construction; Place and Shadow end there too. Later calls therefore lie over earlier ones, and
 * Store comes after the last of them. SampleOpaqueHull reads a finished picture back as an
 * outline.
 */
#include "tools/sample/SamplePictures.h"

#include <algorithm>
#include <cmath>

#include "tools/sample/SampleContext.h"

namespace {

// One 8-bit channel as 0 to 1: shift 24 is red, 16 green, 8 blue and 0 alpha.
f32 Channel(u32 rgba, int shift) { return static_cast<f32>((rgba >> shift) & 0xFF) / 255.0f; }

// The inverse of Channel. Clamping keeps an overshooting channel from spilling into its neighbour,
// and rounding makes Channel followed by Pack give back the same byte.
u32 Pack(f32 r, f32 g, f32 b, f32 a) {
  auto q = [](f32 v) { return static_cast<u32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return q(r) << 24 | q(g) << 16 | q(b) << 8 | q(a);
}

// A hash of a lattice point, 0 to 1.
f32 Hash(int x, int y, u32 seed) {
  // The casts to unsigned make negative coordinates and overflowing products wrap in a defined
  // way, so the pattern is repeatable on either side of zero.
  u32 h = static_cast<u32>(x) * 374761393u + static_cast<u32>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<f32>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise, 0 to 1.
f32 Noise(f32 x, f32 y, u32 seed) {
  // Floor, not truncation, keeps the fraction in 0 to 1 left of zero: -0.3 lies in cell -1 at 0.7.
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  f32 fx = x - static_cast<f32>(ix), fy = y - static_cast<f32>(iy);
  // The curve is flat at 0 and 1, so neighbouring cells join without a visible crease; 0.25
  // becomes about 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const f32 a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  const f32 c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

}  // namespace

// Mixes alpha like the colour channels, without weighting colour by alpha.
u32 SampleMix(u32 a, u32 b, f32 t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto m = [&](int shift) { return Channel(a, shift) * (1 - t) + Channel(b, shift) * t; };
  return Pack(m(24), m(16), m(8), m(0));
}

u32 SampleShade(u32 rgba, f32 factor) {
  // Above 1 the colour moves towards white at its own alpha: 1.4 goes 40 percent of the way, and 2
  // or more is white.
  if (factor > 1) return SampleMix(rgba, 0xFFFFFF00u | (rgba & 0xFF), factor - 1);
  return Pack(Channel(rgba, 24) * factor, Channel(rgba, 16) * factor, Channel(rgba, 8) * factor, Channel(rgba, 0));
}

// --- Shapes -------------------------------------------------------------------------------

namespace shape {

SampleShape Circle(f32 cx, f32 cy, f32 r) { return Ellipse(cx, cy, r, r); }

SampleShape Ellipse(f32 cx, f32 cy, f32 rx, f32 ry) {
  return {[=](f32 x, f32 y) {
            const f32 dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0f;
          },
          cx - rx, cy - ry, cx + rx, cy + ry};
}

// Circle includes its edge, so points exactly on the inner circle are cut out of the ring.
SampleShape Ring(f32 cx, f32 cy, f32 inner, f32 outer) { return Minus(Circle(cx, cy, outer), Circle(cx, cy, inner)); }

SampleShape Box(f32 x0, f32 y0, f32 x1, f32 y1, f32 radius) {
  return {[=](f32 x, f32 y) {
            if (x < x0 || x > x1 || y < y0 || y > y1) return false;
            // How far the point lies beyond the box inset by radius, zero between the corner
            // zones. With corner (0, 0) and radius 10, point (2, 2) gives 8 and 8, and 128 > 100
            // puts it outside; (4, 4) gives 72 and is inside. Radius 0 leaves square corners.
            const f32 dx = std::max({x0 + radius - x, 0.0f, x - (x1 - radius)});
            const f32 dy = std::max({y0 + radius - y, 0.0f, y - (y1 - radius)});
            return dx * dx + dy * dy <= radius * radius;
          },
          x0, y0, x1, y1};
}

SampleShape Polygon(std::vector<SamplePoint> points) {
  // Starts inverted so that the first point sets all four sides. Without points it stays inverted
  // and Draw visits no texel.
  f32 x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const SamplePoint& p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {[points = std::move(points)](f32 x, f32 y) {
            bool in = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
              const SamplePoint& a = points[i];
              const SamplePoint& b = points[j];
              // Counts the edges crossed to the right of the point. The first test is true only
              // when the ends differ in y, so the division is never by zero, and a vertex shared
              // by two edges is not counted twice.
              if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
            }
            return in;
          },
          x0, y0, x1, y1};
}

SampleShape Stroke(f32 x0, f32 y0, f32 x1, f32 y1, f32 width) {
  const f32 h = width / 2;
  return {[=](f32 x, f32 y) {
            const f32 dx = x1 - x0, dy = y1 - y0;
            const f32 len = dx * dx + dy * dy;
            // The nearest place on the segment, 0 at one end and 1 at the other. Clamping gives
            // round caps, and a segment of no length becomes a disc.
            const f32 t = len > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len, 0.0f, 1.0f) : 0.0f;
            const f32 ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
            return ex * ex + ey * ey <= h * h;
          },
          std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h};
}

SampleShape Star(f32 cx, f32 cy, f32 outer, f32 inner, int n, f32 turn) {
  std::vector<SamplePoint> points;
  for (int i = 0; i < 2 * n; ++i) {
    // The first point is straight up, since y grows downwards. Outer and inner points alternate,
    // pi / n apart: five points make ten corners at 36 degrees.
    const f32 a = turn - static_cast<f32>(M_PI) / 2 + static_cast<f32>(i) * static_cast<f32>(M_PI) / static_cast<f32>(n);
    const f32 r = i % 2 ? inner : outer;
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Polygon(std::move(points));
}

SampleShape Union(SampleShape a, SampleShape b) {
  return {[a = a.inside, b = b.inside](f32 x, f32 y) { return a(x, y) || b(x, y); }, std::min(a.x0, b.x0),
          std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

SampleShape Minus(SampleShape a, SampleShape b) {
  // Cutting away can't enlarge a, so its box still holds.
  return {[a = a.inside, b = b.inside](f32 x, f32 y) { return a(x, y) && !b(x, y); }, a.x0, a.y0, a.x1, a.y1};
}

SampleShape Intersect(SampleShape a, SampleShape b) {
  // Boxes that don't meet give an inverted box, and the joint test is false everywhere.
  return {[a = a.inside, b = b.inside](f32 x, f32 y) { return a(x, y) && b(x, y); }, std::max(a.x0, b.x0),
          std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

SampleShape Rotate(SampleShape s, f32 cx, f32 cy, f32 angle) {
  const f32 c = std::cos(angle), n = std::sin(angle);
  // The box of the turned box's corners.
  f32 x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const SamplePoint& p : {SamplePoint{s.x0, s.y0}, {s.x1, s.y0}, {s.x0, s.y1}, {s.x1, s.y1}}) {
    const f32 x = cx + (p.x - cx) * c - (p.y - cy) * n, y = cy + (p.x - cx) * n + (p.y - cy) * c;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  return {[in = s.inside, cx, cy, c, n](f32 x, f32 y) {
            // Turns the tested point back by the angle and asks the unturned shape, the opposite
            // direction to the corners above.
            return in(cx + (x - cx) * c + (y - cy) * n, cy - (x - cx) * n + (y - cy) * c);
          },
          x0, y0, x1, y1};
}

}  // namespace shape

// --- Paints -------------------------------------------------------------------------------

namespace paint {

SamplePaint Solid(u32 rgba) {
  return [rgba](f32, f32) { return rgba; };
}

SamplePaint Vertical(f32 y0, f32 y1, u32 a, u32 b) {
  return [=](f32, f32 y) { return SampleMix(a, b, (y - y0) / (y1 - y0)); };
}

SamplePaint Horizontal(f32 x0, f32 x1, u32 a, u32 b) {
  return [=](f32 x, f32) { return SampleMix(a, b, (x - x0) / (x1 - x0)); };
}

SamplePaint Radial(f32 cx, f32 cy, f32 r, u32 a, u32 b) {
  return [=](f32 x, f32 y) { return SampleMix(a, b, std::hypot(x - cx, y - cy) / r); };
}

SamplePaint Grain(SamplePaint base, f32 cell, f32 strength, u32 seed) {
  return [base = std::move(base), cell, strength, seed](f32 x, f32 y) {
    // Coarse noise plus noise three times finer, under another seed so that the two don't repeat
    // each other. The weights add up to 1, so n stays in 0 to 1 and the factor within 1 plus or
    // minus strength.
    const f32 n = 0.6f * Noise(x / cell, y / cell, seed) + 0.4f * Noise(x * 3 / cell, y * 3 / cell, seed + 7);
    return SampleShade(base(x, y), 1.0f + (n - 0.5f) * 2 * strength);
  };
}

SamplePaint Lit(SamplePaint base, f32 cx, f32 cy, f32 r) {
  return [base = std::move(base), cx, cy, r](f32 x, f32 y) {
    // The light sits 0.4 r left of and above the centre. The farthest rim point is about 1.57 r
    // away, so 1.6 r lets the shading run across the whole ball, from 1.35 at the light to nearly
    // 0.65.
    const f32 d = std::hypot(x - (cx - r * 0.4f), y - (cy - r * 0.4f)) / (1.6f * r);
    return SampleShade(base(x, y), 1.35f - 0.7f * std::clamp(d, 0.0f, 1.0f));
  };
}

}  // namespace paint

// --- The picture --------------------------------------------------------------------------

CSamplePicture::CSamplePicture(u16 width, u16 height)
    : m_Width(width), m_Height(height), m_Pixels(size_t{width} * height * 4, 0) {}

u32 CSamplePicture::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return 0;
  const u8* p = &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4];
  return static_cast<u32>(p[0]) << 24 | static_cast<u32>(p[1]) << 16 | static_cast<u32>(p[2]) << 8 | p[3];
}

// Source over with straight alpha.
void CSamplePicture::Blend(int x, int y, u32 rgba, f32 cover) {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height || cover <= 0) return;
  u8* p = &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4];
  // Coverage acts as extra transparency. Opaque red at half cover over opaque blue gives (128, 0,
  // 128) at full alpha; over an empty texel it stays pure red at alpha 128.
  const f32 sa = Channel(rgba, 0) * std::min(cover, 1.0f);
  const f32 da = static_cast<f32>(p[3]) / 255.0f;
  const f32 oa = sa + da * (1 - sa);
  // Nothing visible results, and the division by oa below needs it above zero.
  if (oa <= 0) return;
  const int shifts[3] = {24, 16, 8};
  for (int k = 0; k < 3; ++k) {
    const f32 s = Channel(rgba, shifts[k]), d = static_cast<f32>(p[k]) / 255.0f;
    p[k] = static_cast<u8>(std::lround(std::clamp((s * sa + d * da * (1 - sa)) / oa, 0.0f, 1.0f) * 255));
  }
  p[3] = static_cast<u8>(std::lround(oa * 255));
}

// The texel's centre and corners agree on most texels; only the others
// are sampled four by four.
void CSamplePicture::Draw(const SampleShape& s, const SamplePaint& p) {
  // One texel of margin around the box, clipped to the picture; x1 and y1 are exclusive.
  const int x0 = std::max(0, static_cast<int>(std::floor(s.x0)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(s.y0)) - 1);
  const int x1 = std::min<int>(m_Width, static_cast<int>(std::ceil(s.x1)) + 1);
  const int y1 = std::min<int>(m_Height, static_cast<int>(std::ceil(s.y1)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const f32 fx = static_cast<f32>(x), fy = static_cast<f32>(y);
      const bool c = s.inside(fx + 0.5f, fy + 0.5f);
      const bool same = s.inside(fx, fy) == c && s.inside(fx + 1, fy) == c && s.inside(fx, fy + 1) == c &&
                        s.inside(fx + 1, fy + 1) == c;
      f32 cover = c ? 1.0f : 0.0f;
      if (!same) {
        int n = 0;
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 4; ++i) n += s.inside(fx + (static_cast<f32>(i) + 0.5f) / 4, fy + (static_cast<f32>(j) + 0.5f) / 4);
        // The share of the 16 samples inside: 6 hits give 0.375. The paint is still asked only
        // once, at the texel's centre.
        cover = static_cast<f32>(n) / 16.0f;
      }
      if (cover > 0) Blend(x, y, p(fx + 0.5f, fy + 0.5f), cover);
    }
  }
}

void CSamplePicture::Place(const CSamplePicture& other, f32 x, f32 y, f32 sx, f32 sy, u16 height) {
  // The default of 0 means the same scale as across.
  if (sy <= 0) sy = sx;
  const u16 rows = height ? height : other.m_Height;
  const int w = static_cast<int>(std::ceil(other.m_Width * sx)), h = static_cast<int>(std::ceil(rows * sy));
  for (int ty = 0; ty < h; ++ty) {
    for (int tx = 0; tx < w; ++tx) {
      f32 sum[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        // Samples at a quarter and three quarters of the target texel, taken back to the source.
        // At scale 1 all four hit the same source texel, an exact copy; at 0.5 they average a 2 x
        // 2 block.
        const f32 px = (static_cast<f32>(tx) + 0.25f + 0.5f * static_cast<f32>(k % 2)) / sx;
        const f32 py = (static_cast<f32>(ty) + 0.25f + 0.5f * static_cast<f32>(k / 2)) / sy;
        const u32 c = py < rows ? other.Get(static_cast<int>(px), static_cast<int>(py)) : 0;
        const f32 a = Channel(c, 0);
        // Weighting by alpha keeps the black of clear texels out of the edges. One opaque red
        // sample among four gives pure red at alpha 64, not dark red.
        sum[0] += Channel(c, 24) * a;
        sum[1] += Channel(c, 16) * a;
        sum[2] += Channel(c, 8) * a;
        sum[3] += a;
      }
      if (sum[3] <= 0) continue;
      const u32 c = Pack(sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], sum[3] / 4);
      // The position is floored, so placement is by whole texels.
      Blend(static_cast<int>(std::floor(x)) + tx, static_cast<int>(std::floor(y)) + ty, c, 1.0f);
    }
  }
}

void CSamplePicture::Shadow(const SampleShape& s, f32 alpha, f32 blur) {
  const int steps = 4;
  for (int i = steps; i >= 1; --i) {
    // Widest layer first; a blur of 8 grows the shape by 8, 6, 4 and 2 texels. Layers overlap in
    // the middle and thin out towards the rim.
    const f32 grow = blur * static_cast<f32>(i) / steps;
    const f32 cx = (s.x0 + s.x1) / 2, cy = (s.y0 + s.y1) / 2;
    const f32 sx = (s.x1 - s.x0) / 2 + grow, sy = (s.y1 - s.y0) / 2 + grow;
    // Shrinks the tested point towards the centre so that the original test serves for the grown
    // shape.
    const f32 kx = ((s.x1 - s.x0) / 2) / sx, ky = ((s.y1 - s.y0) / 2) / sy;
    SampleShape grown = {[in = s.inside, cx, cy, kx, ky](f32 x, f32 y) { return in(cx + (x - cx) * kx, cy + (y - cy) * ky); },
                         cx - sx, cy - sy, cx + sx, cy + sy};
    // Black, since only the alpha byte is set. Four layers build up to less than their sum: alpha
    // 0.8 gives 0.2 each and about 0.59 in the middle.
    Draw(grown, static_cast<u32>(std::lround(alpha * 255 / steps)));
  }
}

Result CSamplePicture::Store(SampleContext& ctx, const char* name) const {
  return AddSamplePicture(ctx, name, m_Width, m_Height, m_Pixels);
}

// Andrew's monotone chain over the outer texel corners of each row's
// first and last opaque texel.
std::vector<SamplePoint> SampleOpaqueHull(const CSamplePicture& picture, u8 threshold) {
  std::vector<SamplePoint> points;
  for (int y = 0; y < picture.Height(); ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.Alpha(x, y) <= threshold) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    const f32 fy = static_cast<f32>(y);
    // Texels between first and last can't be hull corners. The right edge is last + 1, so a lone
    // texel at (3, 5) gives the corners from (3, 5) to (4, 6).
    for (f32 x : {static_cast<f32>(first), static_cast<f32>(last + 1)}) {
      points.push_back({x, fy});
      points.push_back({x, fy + 1});
    }
  }
  // The chain below needs this order, by x and then y.
  std::sort(points.begin(), points.end(), [](const SamplePoint& a, const SamplePoint& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  // Each row used adds four points, so this means none at all; it also keeps size() - 1 below from
  // wrapping.
  if (points.size() < 3) return points;
  auto cross = [](const SamplePoint& o, const SamplePoint& a, const SamplePoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<SamplePoint> hull(2 * points.size());
  size_t k = 0;
  // First chain, left to right. Points that turn the wrong way, lie on a straight line or repeat
  // are dropped.
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // Second chain, back to the start. The bound t keeps it from removing the rightmost point, where
  // the first chain ended.
  for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  // The walk ends on its starting point, so the repeat is dropped. The lone texel yields (3, 5),
  // (4, 5), (4, 6), (3, 6), clockwise on screen.
  hull.resize(k - 1);
  return hull;
}
