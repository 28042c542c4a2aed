// The pictures of the sample game's mini-game levels, drawn by the
// builder: a backdrop for each level, distinct gems for MATCH3, the tiles
// of the SLIDING pieces, the SHOOT targets and the landscape that JIGSAW
// cuts into pieces.
#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "tools/sample/SampleMiniGames.h"

namespace {

// Colour channels of 0xRRGGBBAA, scaled (a blend towards black below 1,
// towards white above 1).
u32 Shade(u32 rgba, f32 k) {
  u32 out = rgba & 0xFFu;
  for (int shift = 8; shift <= 24; shift += 8) {
    const f32 c = static_cast<f32>((rgba >> shift) & 0xFFu);
    const f32 v = k <= 1 ? c * k : c + (255 - c) * (k - 1);
    out |= static_cast<u32>(std::fmin(255.0f, std::fmax(0.0f, v))) << shift;
  }
  return out;
}

// Whether (dx, dy) from a shape's centre lies inside the shape of size r.
bool InsideGem(u32 shape, f32 dx, f32 dy, f32 r) {
  const f32 ax = std::fabs(dx), ay = std::fabs(dy);
  switch (shape) {
    case 0: return dx * dx + dy * dy <= r * r;                                   // disc
    case 1: return ax <= r * 0.8f && ay <= r * 0.8f;                             // square
    case 2: return ax + ay <= r;                                                 // diamond
    case 3: return dy <= r * 0.7f && dy >= -r && ax <= (dy + r) * 0.6f;          // triangle, point up
    case 4: return (ax <= r * 0.33f && ay <= r) || (ay <= r * 0.33f && ax <= r);  // cross
    default: return ay <= r * 0.87f && ax * 0.87f + ay * 0.5f <= r * 0.87f;      // hexagon
  }
}

void FillShape(CSampleCanvas& c, int cx, int cy, f32 r, u32 shape, u32 rgba) {
  const int reach = static_cast<int>(r) + 1;
  for (int y = -reach; y <= reach; ++y)
    for (int x = -reach; x <= reach; ++x)
      if (InsideGem(shape, static_cast<f32>(x), static_cast<f32>(y), r)) c.Set(cx + x, cy + y, rgba);
}

// Each kind its own shape and colour, outlined, with a highlight.
const u32 kGemColours[kSampleGemKinds] = {0xE03030FFu, 0x30B040FFu, 0x3070E0FFu, 0xF0D020FFu, 0xA040D0FFu, 0xF08020FFu};

// A tile of a sliding piece: a bevelled block of one colour.
void Tile(CSampleCanvas& c, int x0, int y0, int size, u32 rgba) {
  c.Fill(x0 + 2, y0 + 2, x0 + size - 2, y0 + size - 2, Shade(rgba, 0.55f));
  c.Fill(x0 + 8, y0 + 8, x0 + size - 8, y0 + size - 8, rgba);
  c.Fill(x0 + 8, y0 + 8, x0 + size - 8, y0 + 16, Shade(rgba, 1.4f));
}

}  // namespace

Result DrawMiniGameBackdrop(SampleContext& ctx, const char* name, u32 top, u32 bottom, bool panel) {
  CSampleCanvas c(1024, 1024);
  for (int y = 0; y < 1024; ++y) {
    const f32 t = static_cast<f32>(std::min(y, 767)) / 767.0f;  // the rows the screen shows
    u32 rgba = 0xFF;
    for (int shift = 8; shift <= 24; shift += 8) {
      const f32 a = static_cast<f32>((top >> shift) & 0xFFu), b = static_cast<f32>((bottom >> shift) & 0xFFu);
      rgba |= static_cast<u32>(a + (b - a) * t) << shift;
    }
    c.Fill(0, y, 1024, y + 1, rgba);
  }
  if (!panel) {
    // A gallery's counter with its posts in front of the targets' places.
    c.Fill(0, 600, 1024, 660, 0x8A5A2AFFu);
    c.Fill(0, 600, 1024, 610, 0xC08A4AFFu);
    for (int x = 40; x < 1024; x += 240) c.Fill(x, 100, x + 16, 600, 0x6A4020FFu);
    c.Fill(0, 84, 1024, 100, 0x6A4020FFu);
    return c.Store(ctx, name);
  }
  // A panel under the board (the picture has one pixel per scene unit).
  const int x0 = static_cast<int>(kSampleBoardLeft) - 16, x1 = static_cast<int>(kSampleBoardLeft + kSampleBoardSize) + 16;
  const int y0 = static_cast<int>(kSampleBoardTop) - 16, y1 = static_cast<int>(kSampleBoardTop + kSampleBoardSize) + 16;
  c.Fill(x0, y0, x1, y1, 0x3A2A1AFFu);
  c.Fill(x0 + 8, y0 + 10, x1 - 8, y1 - 10, 0x201810FFu);
  return c.Store(ctx, name);
}

Result DrawGemAtlas(SampleContext& ctx, const char* name) {
  CSampleCanvas c(512, 256);
  for (u32 k = 0; k < kSampleGemKinds; ++k) {
    const int cx = static_cast<int>(k % 4) * 128 + 64, cy = static_cast<int>(k / 4) * 128 + 64;
    FillShape(c, cx, cy, 54, k, Shade(kGemColours[k], 0.45f));
    FillShape(c, cx, cy, 46, k, kGemColours[k]);
    FillShape(c, cx - 12, cy - 14, 12, k, Shade(kGemColours[k], 1.6f));
  }
  return c.Store(ctx, name);
}

Result DrawSlidingTiles(SampleContext& ctx, const char* name) {
  CSampleCanvas c(512, 128);
  const u32 colours[4] = {0xD03030FFu, 0x3868C8FFu, 0x40A050FFu, 0xD0A030FFu};
  for (int f = 0; f < 4; ++f) Tile(c, f * 128, 0, 128, colours[f]);
  // The key piece's tiles carry an arrow towards the exit on the right.
  for (int y = 44; y < 84; ++y) c.Fill(24, y, 104, y + 1, y >= 56 && y < 72 ? 0xFFFFFFFFu : 0);
  for (int d = 0; d < 28; ++d) c.Fill(76 + d, 64 - (28 - d), 77 + d, 64 + (28 - d), 0xFFFFFFFFu);
  return c.Store(ctx, name);
}

Result DrawShootTargets(SampleContext& ctx, const char* bullseye, const char* bomb) {
  CSampleCanvas t(128, 128);
  const u32 rings[5] = {0xFFFFFFFFu, 0xE02020FFu, 0xFFFFFFFFu, 0xE02020FFu, 0xF0D020FFu};
  for (int i = 0; i < 5; ++i) t.Disc(64, 64, 60 - i * 12, rings[i]);
  Result r = t.Store(ctx, bullseye);
  CSampleCanvas b(128, 128);
  b.Disc(60, 72, 50, 0x202020FFu);
  b.Disc(44, 56, 12, 0x707070FFu);
  b.Fill(80, 12, 92, 32, 0x8A6A3AFFu);   // the fuse
  b.Disc(92, 12, 9, 0xFFB020FFu);        // its spark
  b.Fill(40, 90, 80, 96, 0xE02020FFu);   // a red band: do not shoot
  if (Succeeded(r)) r = b.Store(ctx, bomb);
  return r;
}

Result DrawJigsawPicture(SampleContext& ctx, const char* name) {
  constexpr int kSize = 512;
  CSampleCanvas c(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {  // sky
    const u32 v = static_cast<u32>(120 + y * 100 / kSize);
    c.Fill(0, y, kSize, y + 1, (v / 2) << 24 | (v + 20) << 16 | 0xF0u << 8 | 0xFFu);
  }
  c.Disc(400, 96, 52, 0xFFE060FFu);  // the sun with its rays
  for (int a = 0; a < 12; ++a) {
    const f32 angle = static_cast<f32>(a) * 0.5236f;
    for (int d = 64; d < 88; ++d)
      c.Disc(400 + static_cast<int>(std::cos(angle) * d), 96 + static_cast<int>(std::sin(angle) * d), 3, 0xFFD040FFu);
  }
  for (int x = 0; x < kSize; ++x) {  // two hills and a river
    const int far = 300 + static_cast<int>(30 * std::sin(x * 0.012f));
    const int near = 360 + static_cast<int>(40 * std::sin(x * 0.02f + 2));
    c.Fill(x, far, x + 1, kSize, 0x5A9A4AFFu);
    c.Fill(x, near, x + 1, kSize, 0x3A7A2AFFu);
    const int river = 430 + static_cast<int>(20 * std::sin(x * 0.03f));
    c.Fill(x, river, x + 1, river + 26, 0x3A6AC8FFu);
  }
  c.Fill(90, 250, 230, 370, 0xE8D8B0FFu);  // a house with its roof, door and window
  for (int d = 0; d < 80; ++d) c.Fill(80 + d, 250 - d, 240 - d, 251 - d, 0xB03020FFu);
  c.Fill(140, 310, 180, 370, 0x6A4020FFu);
  c.Fill(190, 280, 220, 310, 0x80C0F0FFu);
  c.Fill(110, 280, 132, 302, 0x80C0F0FFu);
  c.Fill(334, 280, 350, 380, 0x6A4020FFu);  // a tree
  c.Disc(342, 250, 50, 0x2A6A1AFFu);
  c.Disc(320, 236, 14, 0xE03030FFu);
  c.Disc(362, 262, 12, 0xE03030FFu);
  for (int i = 0; i < 3; ++i) {  // a cloud
    c.Disc(90 + i * 34, 90, 28, 0xFFFFFFFFu);
    c.Disc(107 + i * 34, 70, 22, 0xFFFFFFFFu);
  }
  return c.Store(ctx, name);
}
