// The sample pictures of the particles, the background layers, the loading
// icons and the intro logos, drawn here from circles, rings and rays.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/sample/SampleContext.h"

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;

// A picture being drawn: 0xAARRGGBB pixels, top row first, in a space of
// its own size scaled by (sx, sy) so that a full-screen picture can be
// drawn in screen units and still come out round.
struct Canvas {
  u16 w, h;
  f32 sx = 1, sy = 1;  // canvas units per pixel
  std::vector<u32> px;

  Canvas(u16 width, u16 height, u32 fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}

  // Lays colour over the pixel with coverage 0 to 1 (source-over).
  void Blend(u32 x, u32 y, u32 colour, f32 coverage) {
    u32& d = px[static_cast<size_t>(y) * w + x];
    const f32 a = std::clamp(coverage * (colour >> 24) / 255.0f, 0.0f, 1.0f);
    const f32 da = (d >> 24) / 255.0f, oa = a + da * (1 - a);
    u32 out = static_cast<u32>(oa * 255 + 0.5f) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
      const f32 s = (colour >> shift & 0xFF), t = (d >> shift & 0xFF);
      const f32 c = oa > 0 ? (s * a + t * da * (1 - a)) / oa : 0;
      out |= static_cast<u32>(std::clamp(c, 0.0f, 255.0f) + 0.5f) << shift;
    }
    d = out;
  }

  // Calls f(x, y, distance from (cx, cy), angle) for every pixel, in canvas units.
  template <typename F>
  void Each(f32 cx, f32 cy, F&& f) {
    for (u32 y = 0; y < h; ++y)
      for (u32 x = 0; x < w; ++x) {
        const f32 dx = (x + 0.5f) * sx - cx, dy = (y + 0.5f) * sy - cy;
        f(x, y, std::sqrt(dx * dx + dy * dy), std::atan2(dy, dx));
      }
  }

  // A disc whose edge fades over soft units (soft = radius: a glow).
  void Disc(f32 cx, f32 cy, f32 r, f32 soft, u32 colour) {
    Each(cx, cy, [&](u32 x, u32 y, f32 d, f32) {
      if (d < r) Blend(x, y, colour, std::min(1.0f, (r - d) / std::max(soft, 0.5f)));
    });
  }

  // A ring of radius r and half width hw with soft edges.
  void Ring(f32 cx, f32 cy, f32 r, f32 hw, u32 colour) {
    Each(cx, cy, [&](u32 x, u32 y, f32 d, f32) {
      const f32 e = hw - std::abs(d - r);
      if (e > 0) Blend(x, y, colour, std::min(1.0f, e));
    });
  }

  // n rays from the centre, each fading with distance.
  void Rays(f32 cx, f32 cy, f32 r, u32 n, f32 width, u32 colour) {
    Each(cx, cy, [&](u32 x, u32 y, f32 d, f32 angle) {
      if (d >= r) return;
      const f32 step = 2 * kPi / n;
      const f32 off = std::abs(std::remainder(angle, step)) * d;  // distance from the nearest ray
      if (off < width) Blend(x, y, colour, (1 - off / width) * (1 - d / r));
    });
  }

  // A five-pointed star with a soft edge.
  void Star(f32 cx, f32 cy, f32 outer, f32 inner, u32 colour) {
    Each(cx, cy, [&](u32 x, u32 y, f32 d, f32 angle) {
      const f32 step = 2 * kPi / 5;
      const f32 a = std::abs(std::remainder(angle + kPi / 2, step)) / (step / 2);  // 0 at a point, 1 between
      const f32 edge = outer + (inner - outer) * a;
      if (d < edge) Blend(x, y, colour, std::min(1.0f, edge - d));
    });
  }

  // A bar from (x0, y0) to (x1, y1) of half width hw.
  void Bar(f32 x0, f32 y0, f32 x1, f32 y1, f32 hw, u32 colour) {
    const f32 lx = x1 - x0, ly = y1 - y0, len2 = lx * lx + ly * ly;
    for (u32 y = 0; y < h; ++y)
      for (u32 x = 0; x < w; ++x) {
        const f32 px0 = (x + 0.5f) * sx - x0, py0 = (y + 0.5f) * sy - y0;
        const f32 t = std::clamp((px0 * lx + py0 * ly) / len2, 0.0f, 1.0f);
        const f32 dx = px0 - t * lx, dy = py0 - t * ly, e = hw - std::sqrt(dx * dx + dy * dy);
        if (e > 0) Blend(x, y, colour, std::min(1.0f, e));
      }
  }

  // The bytes the builder stores: RGBA, top row first.
  std::vector<u8> Bytes() const {
    std::vector<u8> out;
    out.reserve(px.size() * 4);
    for (u32 c : px)
      out.insert(out.end(), {static_cast<u8>(c >> 16), static_cast<u8>(c >> 8), static_cast<u8>(c),
                             static_cast<u8>(c >> 24)});
    return out;
  }
};

Result Add(SampleContext& ctx, const char* name, const Canvas& c) {
  return AddSamplePicture(ctx, name, c.w, c.h, c.Bytes());
}

// A sparkle of eight rays around a hot core.
Canvas Firework() {
  Canvas c(64, 64, 0x00FFC060u);
  c.Rays(32, 32, 32, 8, 2.5f, 0xFFFFC060u);
  c.Disc(32, 32, 10, 10, 0xFFFFF0C0u);
  return c;
}

// Four stars in the four quarters, as the atlas's quarter layouts show them.
Canvas Stars() {
  Canvas c(128, 128, 0x00FFE080u);
  const u32 colours[4] = {0xFFFFE060u, 0xFFFFFFFFu, 0xFFFFB040u, 0xFFC0E0FFu};
  for (u32 q = 0; q < 4; ++q) {
    const f32 cx = 32 + 64.0f * (q % 2), cy = 32 + 64.0f * (q / 2);
    c.Disc(cx, cy, 30, 30, (colours[q] & 0x00FFFFFFu) | 0x60000000u);
    c.Star(cx, cy, 28, 11, colours[q]);
  }
  return c;
}

// A soft halo with a brighter ring.
Canvas Pulse() {
  Canvas c(64, 64, 0x00FFFFFFu);
  c.Disc(32, 32, 31, 31, 0x90FFF8D0u);
  c.Ring(32, 32, 24, 3, 0xFFFFFFFFu);
  return c;
}

// A spinner: twelve dots growing brighter round the circle.
Canvas Loading(u16 size) {
  Canvas c(size, size, 0x00FFFFFFu);
  const f32 r = size * 0.36f, dot = size * 0.07f;
  for (u32 i = 0; i < 12; ++i) {
    const f32 a = 2 * kPi * i / 12;
    const u32 alpha = 60 + 195 * i / 11;
    c.Disc(size / 2.0f + r * std::cos(a), size / 2.0f + r * std::sin(a), dot, 1.5f, alpha << 24 | 0xFFFFFF);
  }
  return c;
}

// The darkening and abuse layers' picture: mostly opaque, clearer in the middle.
Canvas Background() {
  Canvas c(256, 256, 0x00FFFFFFu);
  c.Each(128, 128, [&](u32 x, u32 y, f32 d, f32) {
    const u32 alpha = static_cast<u32>(std::clamp(150 + d * 0.5f, 0.0f, 230.0f));
    c.px[static_cast<size_t>(y) * c.w + x] = alpha << 24 | 0xFFFFFF;
  });
  return c;
}

// A full-screen logo drawn in the 1024 x 768 screen's units.
Canvas Screen(u32 fill) {
  Canvas c(512, 512, fill);
  c.sx = 1024.0f / 512;
  c.sy = 768.0f / 512;
  return c;
}

// A magnifying glass over a hidden star: the game's own logo.
Canvas LogoTracer() {
  Canvas c = Screen(0xFF101830u);
  c.Star(470, 350, 70, 28, 0xFFFFD040u);
  c.Disc(470, 350, 150, 4, 0x40A0C8FFu);
  c.Ring(470, 350, 150, 16, 0xFFE8E8F0u);
  c.Bar(580, 460, 720, 600, 22, 0xFF8A5A30u);
  return c;
}

// A gear: a ring with twelve teeth round a hub.
Canvas LogoEngine() {
  Canvas c = Screen(0xFF202020u);
  c.Each(512, 384, [&](u32 x, u32 y, f32 d, f32 angle) {
    const f32 off = std::abs(std::remainder(angle, 2 * kPi / 12)) * d;  // from the nearest tooth's middle
    if (d < 235 && off < 30) c.Blend(x, y, 0xFFB0B8C0u, std::min({1.0f, 235 - d, 30 - off}));
  });
  c.Disc(512, 384, 180, 2, 0xFFB0B8C0u);
  c.Disc(512, 384, 90, 2, 0xFF202020u);
  c.Ring(512, 384, 180, 6, 0xFF808890u);
  return c;
}

// Three overlapping circles of light.
Canvas LogoStudio() {
  Canvas c = Screen(0xFF000000u);
  c.Disc(430, 320, 160, 40, 0xC0E04040u);
  c.Disc(594, 320, 160, 40, 0xC040C040u);
  c.Disc(512, 462, 160, 40, 0xC04060E0u);
  return c;
}

}  // namespace

Result WriteSampleInterfaceC(SampleContext& ctx) {
  const struct {
    const char* name;
    Canvas (*draw)();
  } pictures[] = {
      {"firework.png", Firework},
      {"star.png", Stars},
      {"pulse.png", Pulse},
      {"textures/loading_small.png", [] { return Loading(128); }},
      {"textures/loading_big.png", [] { return Loading(256); }},
      {"textures/background.png", Background},
      {"textures/logo_tracer.png", LogoTracer},
      {"textures/logo_engine.png", LogoEngine},
      {"textures/logo_studio.png", LogoStudio},
  };
  Result r = eOK;
  for (const auto& p : pictures)
    if (Succeeded(r)) r = Add(ctx, p.name, p.draw());
  return r;
}
