// The pictures of the intro and outro screens (layered menus 0 and 1),
// three layers each: the back layer a whole screen, the middle and front
// layers pictures on a clear ground that move over it.
#include <cmath>

#include "tools/sample/SamplePictures.h"
#include "tools/sample/SampleScene.h"
#include "tools/sample/SampleScenePictures.h"

namespace {

using namespace shape;

// A scene picture stretched over a whole square picture, tinted.
CSamplePicture BackLayer(void (*paintScene)(CSamplePicture&), u32 tint) {
  CSamplePicture scene(1024, 1024);
  paintScene(scene);
  CSamplePicture back(1024, 1024);
  back.Place(scene, 0, 0, 1, 1024.0f / 768.0f, 768);
  back.Draw(Box(0, 0, 1024, 1024), tint);
  back.Draw(Box(0, 0, 1024, 1024), paint::Radial(512, 512, 724, 0x00000000u, 0x000000A0u));
  return back;
}

// A magnifying glass over a fan of the things to find.
CSamplePicture IntroMiddle() {
  CSamplePicture p(512, 512);
  const char* const things[] = {"key", "kite", "watch", "ruby", "butterfly", "teacup"};
  for (int i = 0; i < 6; ++i) {
    CSamplePicture thing(128, 128);
    PaintSampleThing(things[i], &thing);
    const f32 a = -2.4f + 0.45f * static_cast<f32>(i);
    p.Place(thing, 256 + 170 * std::cos(a) - 64, 300 + 170 * std::sin(a) - 64);
  }
  p.Draw(Stroke(330, 330, 450, 450, 34), paint::Vertical(330, 450, 0x6A3A1AFFu, 0x3A1A08FFu));
  p.Draw(Circle(240, 240, 140), paint::Radial(200, 200, 160, 0xE8F4FF90u, 0x90B8E070u));
  p.Draw(Ring(240, 240, 130, 150), paint::Lit(paint::Solid(0xC8A040FFu), 240, 240, 150));
  p.Draw(Rotate(Ellipse(190, 180, 46, 18), 190, 180, -0.7f), 0xFFFFFF90u);
  return p;
}

// Stars scattered like sparkles.
CSamplePicture Sparkles(u32 colour, u32 seed) {
  CSamplePicture p(512, 256);
  u32 s = seed;
  auto next = [&s](f32 lo, f32 hi) {
    s = s * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<f32>(s >> 8) / static_cast<f32>(1u << 24);
  };
  for (int i = 0; i < 24; ++i) {
    const f32 x = next(20, 492), y = next(20, 236), r = next(6, 16);
    p.Draw(Star(x, y, r, r * 0.35f, 4, next(0, 1)), SampleMix(colour, 0xFFFFFFFFu, next(0, 0.6f)));
  }
  return p;
}

// The gem case full of its gems.
CSamplePicture OutroMiddle() {
  CSamplePicture p(512, 512);
  PaintGemCase(p);
  const char* const gems[] = {"ruby", "sapphire", "emerald", "topaz"};
  for (int k = 0; k < 4; ++k) {
    CSamplePicture gem(128, 128);
    PaintSampleThing(gems[k], &gem);
    p.Place(gem, (k % 2 ? 392.0f : 120.0f) - 64, (k / 2 ? 362.0f : 150.0f) - 64);
  }
  return p;
}

// A gold medal with a star.
CSamplePicture OutroFront() {
  CSamplePicture p(512, 256);
  p.Draw(Polygon({{216, 0}, {256, 0}, {276, 90}, {236, 90}}), 0x3060C0FFu);
  p.Draw(Polygon({{256, 0}, {296, 0}, {276, 90}, {236, 90}}), 0xC03040FFu);
  p.Draw(Circle(256, 160, 88), paint::Lit(paint::Solid(0xE0B030FFu), 256, 160, 88));
  p.Draw(Ring(256, 160, 70, 78), 0xA07010FFu);
  p.Draw(Star(256, 164, 56, 24, 5), paint::Lit(paint::Solid(0xFFE060FFu), 256, 164, 56));
  return p;
}

}  // namespace

Result WriteSampleMenuLayer(SampleContext& ctx, const std::string& name, u32 menu, u32 layer) {
  if (layer == 0) return BackLayer(menu == 0 ? PaintAttic : PaintGarden, menu == 0 ? 0x10204060u : 0x081840A0u).Store(ctx, name.c_str());
  if (layer == 1) return (menu == 0 ? IntroMiddle() : OutroMiddle()).Store(ctx, name.c_str());
  return (menu == 0 ? Sparkles(0xF0D060FFu, 5) : OutroFront()).Store(ctx, name.c_str());
}
