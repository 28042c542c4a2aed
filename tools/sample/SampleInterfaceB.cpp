// The sample game's hints, stars and effects: the pictures the built-in
// main text names for the hint gauge and pointer, the stars, the
// flashlight, the touch spot and the speech bubble, and the hint's and the
// stars' construction files, all drawn or written here.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/core/RawHeader.h"
#include "platform/os/Utf.h"
#include "tools/ByteAppend.h"
#include "tools/sample/SampleContext.h"

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;
constexpr u32 kClear = 0x00000000u;

// A picture drawn with y from the top, kept as its PNG file stores it:
// top row first, RGBA.
struct Picture {
  Picture(u16 w, u16 h) : width(w), height(h), pixels(size_t{w} * h * 4, 0) {}
  void Set(u32 x, u32 y, u32 argb) {
    u8* p = &pixels[(size_t{y} * width + x) * 4];
    p[0] = static_cast<u8>(argb >> 16);
    p[1] = static_cast<u8>(argb >> 8);
    p[2] = static_cast<u8>(argb);
    p[3] = static_cast<u8>(argb >> 24);
  }
  // Every pixel from colour(x, y) with x and y the pixel centre's offsets
  // from (cx, cy).
  template <typename Colour>
  void Fill(u32 x0, u32 y0, u32 w, u32 h, f32 cx, f32 cy, Colour colour) {
    for (u32 y = 0; y < h; ++y)
      for (u32 x = 0; x < w; ++x) Set(x0 + x, y0 + y, colour(x + 0.5f - cx, y + 0.5f - cy));
  }
  Result Add(SampleContext& ctx, const char* name) const { return AddSamplePicture(ctx, name, width, height, pixels); }

  u16 width, height;
  std::vector<u8> pixels;
};

u32 WithAlpha(u32 rgb, f32 alpha) {
  return static_cast<u32>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24 | (rgb & 0xFFFFFF);
}

// The recharge gauge, 4 x 4 pictures of 64 pixels: a ring filled clockwise
// from the top by n / 14 for pictures 0 to 14, and a grey ring for the
// disabled picture 15, round a dark disc for the count.
Result WriteGaugeSheet(SampleContext& ctx) {
  Picture sheet(256, 256);
  for (u32 n = 0; n < 16; ++n) {
    const f32 filled = n < 15 ? 2 * kPi * n / 14 : 0;
    sheet.Fill((n % 4) * 64, (n / 4) * 64, 64, 64, 32, 32, [&](f32 dx, f32 dy) {
      const f32 r = std::hypot(dx, dy);
      if (r < 20) return 0xE0202830u;
      if (r > 30) return kClear;
      if (n == 15) return 0xFF808080u;
      f32 angle = std::atan2(dx, -dy);
      if (angle < 0) angle += 2 * kPi;
      return angle < filled ? 0xFFF0C040u : 0xFF503820u;
    });
  }
  return sheet.Add(ctx, "textures/timer.png");
}

// The hint pointer, drawn added to the scene: a glowing ring with four
// spokes, so that its turning shows.
Result WritePointer(SampleContext& ctx) {
  Picture pointer(256, 256);
  pointer.Fill(0, 0, 256, 256, 128, 128, [](f32 dx, f32 dy) {
    const f32 r = std::hypot(dx, dy);
    f32 glow = std::max(0.0f, 1.0f - std::fabs(r - 100) / 14);
    const f32 spoke = std::min(std::fabs(dx), std::fabs(dy));
    if (r > 40 && r < 126 && spoke < 6) glow = std::max(glow, 1.0f - spoke / 6);
    return WithAlpha(0xFFE080, glow);
  });
  return pointer.Add(ctx, "textures/hint.png");
}

// The texture the stars share with the menubar's pause button: gold
// five-pointed stars, a point upwards, in three quarters (the levels show
// the lower-left one) and the pause sign in the lower-right quarter.
Result WriteStars(SampleContext& ctx) {
  CVector2 outline[10];
  for (int i = 0; i < 10; ++i) {
    const f32 r = i % 2 ? 12.0f : 28.0f, angle = kPi * i / 5;
    outline[i] = {r * std::sin(angle), -r * std::cos(angle)};
  }
  // Even-odd rule: a point is inside when a ray to its right crosses the outline an odd number of times.
  auto inside = [&outline](f32 x, f32 y) {
    bool in = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
      const CVector2 &a = outline[i], &b = outline[j];
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
  Picture stars(128, 128);
  for (u32 q = 0; q < 3; ++q)
    stars.Fill((q % 2) * 64, (q / 2) * 64, 64, 64, 32, 32,
               [&inside](f32 dx, f32 dy) { return inside(dx, dy) ? 0xFFFFD030u : kClear; });
  stars.Fill(64, 64, 64, 64, 32, 32, [](f32 dx, f32 dy) {
    const bool bar = dy > -16 && dy < 16 && ((dx > -12 && dx < -4) || (dx > 4 && dx < 12));
    if (bar) return 0xFFFFFFFFu;
    return dx * dx + dy * dy <= 28 * 28 ? 0xFF30A040u : kClear;
  });
  return stars.Add(ctx, "textures/buttons.modes.png");
}

// The flashlight: clear in the middle, darkening to black at its edge.
Result WriteFlashlight(SampleContext& ctx) {
  Picture light(256, 256);
  light.Fill(0, 0, 256, 256, 128, 128, [](f32 dx, f32 dy) {
    const f32 t = (std::hypot(dx, dy) / 128 - 0.45f) / 0.55f;
    return WithAlpha(0x000000, t * t * (3 - 2 * t) * (t > 0));
  });
  return light.Add(ctx, "textures/flashlight.png");
}

// The touch spot: a soft white disc the spot's colour tints.
Result WriteTouch(SampleContext& ctx) {
  Picture touch(64, 64);
  touch.Fill(0, 0, 64, 64, 32, 32, [](f32 dx, f32 dy) {
    const f32 r = std::hypot(dx, dy) / 32;
    return WithAlpha(0xFFFFFF, r < 1 ? (1 - r) * (0.4f + 0.6f * (r > 0.6f)) : 0);
  });
  return touch.Add(ctx, "touch.png");
}

// The speech bubble: white with a grey rim, its corners rounded about the
// inner corner of each corner picture, and the arrow a triangle whose tip
// points down from the outer side of its quad.
Result WriteBubble(SampleContext& ctx) {
  auto corner = [](f32 cx, f32 cy) {
    Picture p(32, 32);
    p.Fill(0, 0, 32, 32, cx, cy, [](f32 dx, f32 dy) {
      const f32 r = std::hypot(dx, dy);
      return r > 31 ? kClear : r > 29 ? 0xFF909090u : 0xFFFFFFFFu;
    });
    return p;
  };
  const struct {
    const char* name;
    Picture picture;
  } pictures[] = {
      {"textures/bubble_up_left.png", corner(32, 32)},
      {"textures/bubble_up_right.png", corner(0, 32)},
      {"textures/bubble_bottom_left.png", corner(32, 0)},
      {"textures/bubble_bottom_right.png", corner(0, 0)},
  };
  Result r = eOK;
  for (const auto& p : pictures)
    if (Succeeded(r)) r = p.picture.Add(ctx, p.name);
  Picture body(32, 32);
  body.Fill(0, 0, 32, 32, 0, 0, [](f32, f32) { return 0xFFFFFFFFu; });
  if (Succeeded(r)) r = body.Add(ctx, "textures/bubble_body.png");
  Picture arrow(64, 64);
  arrow.Fill(0, 0, 64, 64, 0, 0, [](f32 x, f32 y) {
    // Inside the triangle (16, 0), (64, 0), (0, 64): on the inner side of its three edges.
    auto side = [x, y](f32 ax, f32 ay, f32 bx, f32 by) { return (bx - ax) * (y - ay) - (by - ay) * (x - ax); };
    const bool inside = side(16, 0, 64, 0) >= 0 && side(64, 0, 0, 64) >= 0 && side(0, 64, 16, 0) >= 0;
    return inside ? 0xFFFFFFFFu : kClear;
  });
  if (Succeeded(r)) r = arrow.Add(ctx, "textures/bubble_arrow.png");
  return r;
}

// A construction file: the ".raw" header with the application's name from
// the built-in text, then one little-endian i32.
Result WriteRawNumber(SampleContext& ctx, const char* name, i32 value) {
  std::string bytes = SampleRawHeader();
  AppendLe32(&bytes, static_cast<u32>(value));
  return AddSampleBytes(ctx, name, bytes);
}

}  // namespace

Result WriteSampleInterfaceB(SampleContext& ctx) {
  Result r = WriteGaugeSheet(ctx);
  if (Succeeded(r)) r = WritePointer(ctx);
  if (Succeeded(r)) r = WriteStars(ctx);
  if (Succeeded(r)) r = WriteFlashlight(ctx);
  if (Succeeded(r)) r = WriteTouch(ctx);
  if (Succeeded(r)) r = WriteBubble(ctx);
  // Construction files sit in the archive folder "_raw.full.Win32/" (the
  // full game's data prefix for this platform). The hint plays sound 0 of
  // the sound list and a collected star sound 1.
  if (Succeeded(r)) r = WriteRawNumber(ctx, "_raw.full.Win32/_menu_hint.raw", 0);
  if (Succeeded(r)) r = WriteRawNumber(ctx, "_raw.full.Win32/_menu_stars.raw", 1);
  return r;
}
