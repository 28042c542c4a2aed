// The pictures of the things to find in the sample scenes, each painted
// on a clear 128 x 128 ground around its centre, by name.
#include <cmath>
#include <cstring>
#include <iterator>

#include "tools/sample/SamplePictures.h"
#include "tools/sample/SampleScene.h"

namespace {

using namespace shape;
// Kept as a float so that the angle sums below stay in single precision.
constexpr f32 kPi = static_cast<f32>(M_PI);

void Key(CSamplePicture& p) {
  const u32 gold = 0xD8A838FFu;
  const SamplePaint metal = paint::Lit(paint::Solid(gold), 40, 44, 30);
  p.Draw(Ring(40, 44, 12, 26), metal);
  // The shaft starts at 60, inside the bow's outer edge at 66, so the two join without a gap. The
  // two bits hang from its lower edge at 50.
  p.Draw(Box(60, 39, 116, 50, 3), paint::Vertical(39, 50, 0xF0D070FFu, 0x906820FFu));
  p.Draw(Box(92, 50, 100, 68, 1), paint::Solid(0xB08830FFu));
  p.Draw(Box(104, 50, 112, 62, 1), paint::Solid(0xB08830FFu));
  p.Draw(Ring(40, 44, 12, 15), 0x80602080u);
}

void Teacup(CSamplePicture& p) {
  p.Draw(Ellipse(60, 104, 50, 10), paint::Vertical(94, 114, 0xF4F4FFFFu, 0xA0A8C0FFu));
  p.Draw(Ring(98, 64, 10, 18), paint::Solid(0xE8ECF8FFu));
  // The box cuts the ellipse flat at y = 40, where it is still about 41 wide to each side; the
  // tea's ellipse, centred on that line with radius 42, covers the cut.
  const SampleShape cup = Intersect(Ellipse(60, 50, 42, 50), Box(10, 40, 110, 100));
  p.Draw(cup, paint::Horizontal(18, 102, 0xFFFFFFFFu, 0xB0B8D0FFu));
  p.Draw(Ellipse(60, 40, 42, 9), 0x7A4A28FFu);
  for (int i = 0; i < 3; ++i) p.Draw(Circle(38 + 22 * i, 70, 6), 0x3060C0FFu);
}

void Apple(CSamplePicture& p) {
  // Joined into one shape so that a single light, centred midway at x = 64, shades both halves as
  // one body.
  const SampleShape body = Union(Circle(48, 70, 36), Circle(80, 70, 36));
  p.Draw(body, paint::Lit(paint::Solid(0xC82020FFu), 64, 70, 44));
  p.Draw(Stroke(64, 38, 70, 14, 6), 0x604020FFu);
  // The pivot equals the ellipse's centre, so the leaf tilts without moving.
  p.Draw(Rotate(Ellipse(86, 22, 16, 7), 86, 22, -0.5f), 0x40A040FFu);
  p.Draw(Ellipse(44, 56, 8, 12), 0xFFFFFF60u);
}

void Bell(CSamplePicture& p) {
  // The dome's radius of 24 around x = 64 spans 40 to 88, just the width of the polygon's
  // shoulders, so the outline runs on smoothly.
  const SampleShape body = Union(Polygon({{28, 96}, {100, 96}, {88, 70}, {88, 44}, {40, 44}, {40, 70}}),
                                 Ellipse(64, 44, 24, 24));
  p.Draw(body, paint::Lit(paint::Solid(0xE0B020FFu), 64, 60, 40));
  p.Draw(Box(22, 94, 106, 102, 4), 0xB08010FFu);
  p.Draw(Circle(64, 108, 9), 0x806010FFu);
  p.Draw(Ring(64, 16, 5, 10), 0x806010FFu);
}

void Watch(CSamplePicture& p) {
  p.Draw(Ring(64, 14, 6, 11), 0xA0A0A8FFu);
  p.Draw(Circle(64, 70, 46), paint::Lit(paint::Solid(0xB8B8C0FFu), 64, 70, 46));
  p.Draw(Circle(64, 70, 38), paint::Radial(64, 70, 38, 0xFFFCF0FFu, 0xE0D8C0FFu));
  for (int i = 0; i < 12; ++i) {
    // Twelve marks, 30 degrees apart. i = 0 lies at the right, and since y grows downward they go
    // clockwise: i = 3 is at the bottom, (64, 102).
    const f32 a = static_cast<f32>(i) * kPi / 6;
    p.Draw(Circle(64 + 32 * std::cos(a), 70 + 32 * std::sin(a), 2.5f), 0x202020FFu);
  }
  p.Draw(Stroke(64, 70, 64, 42, 4), 0x202020FFu);
  p.Draw(Stroke(64, 70, 84, 78, 4), 0x202020FFu);
}

void Umbrella(CSamplePicture& p) {
  SampleShape canopy = Intersect(Circle(64, 64, 54), Box(8, 8, 120, 64));
  // Cuts the scallops one at a time out of the previous result. Their centres are 23.5, 50.5, 77.5
  // and 104.5, and four widths of 27 fill the canopy's 108 exactly, from 10 to 118.
  for (int i = 0; i < 4; ++i) canopy = Minus(canopy, Circle(23.5f + 27 * static_cast<f32>(i), 66, 13.5f));
  p.Draw(canopy, paint::Horizontal(10, 118, 0x8030A0FFu, 0xD060D0FFu));
  p.Draw(Stroke(64, 14, 64, 104, 5), 0x503020FFu);
  // Keeps the lower half of the ring as the hook; its left side, 64 to 69, meets the stick at x =
  // 64.
  p.Draw(Intersect(Ring(76, 104, 7, 12), Box(60, 104, 92, 120)), 0x503020FFu);
}

void Fish(CSamplePicture& p) {
  // The tail comes first: it starts at x = 90 and the body reaches to 102, so the body covers the
  // joint.
  p.Draw(Polygon({{90, 64}, {122, 40}, {116, 64}, {122, 88}}), 0xF07010FFu);
  p.Draw(Ellipse(56, 64, 46, 26), paint::Vertical(38, 90, 0xFFB040FFu, 0xE05010FFu));
  for (int i = 0; i < 3; ++i) p.Draw(Stroke(54 + 12 * static_cast<f32>(i), 42, 54 + 12 * static_cast<f32>(i), 86, 4), 0xFFFFFFC0u);
  p.Draw(Circle(30, 58, 7), 0xFFFFFFFFu);
  p.Draw(Circle(29, 58, 4), 0x101010FFu);
}

void Mushroom(CSamplePicture& p) {
  p.Draw(Box(48, 60, 80, 118, 10), paint::Horizontal(48, 80, 0xFFF8E8FFu, 0xD8C8A8FFu));
  // The cap is cut at y = 66 and drawn over the stem, which starts at 60, so no gap shows between
  // them.
  p.Draw(Intersect(Ellipse(64, 64, 58, 50), Box(0, 0, 128, 66)), paint::Lit(paint::Solid(0xD02828FFu), 64, 50, 56));
  // The list's element type is deduced from the first point, which is why it names SamplePoint;
  // the bare braces after it could not supply the type.
  for (const SamplePoint c : {SamplePoint{40, 40}, {70, 28}, {92, 50}, {58, 54}}) p.Draw(Circle(c.x, c.y, 7), 0xFFFFFFFFu);
}

void Candle(CSamplePicture& p) {
  p.Draw(Ellipse(64, 112, 40, 10), paint::Solid(0x907050FFu));
  p.Draw(Box(46, 40, 82, 110, 3), paint::Horizontal(46, 82, 0xFFF4D0FFu, 0xD8C890FFu));
  p.Draw(Stroke(64, 40, 64, 30, 3), 0x303030FFu);
  // The flame reaches down to 34 and covers the wick's tip at 30, so it has to follow the wick.
  p.Draw(Polygon({{64, 4}, {74, 24}, {64, 34}, {54, 24}}), paint::Vertical(4, 34, 0xFFF080FFu, 0xFF8010FFu));
}

void Moon(CSamplePicture& p) {
  // Taking the second disc away leaves a crescent about 32 thick at the left. The two spots lie
  // wholly on what remains.
  p.Draw(Minus(Circle(60, 64, 52), Circle(84, 54, 44)), paint::Lit(paint::Solid(0xF0E070FFu), 48, 64, 52));
  p.Draw(Circle(30, 70, 4), 0xC0A840FFu);
  p.Draw(Circle(40, 96, 5), 0xC0A840FFu);
}

void Heart(CSamplePicture& p) {
  const SampleShape heart = Union(Union(Circle(42, 46, 28), Circle(86, 46, 28)), Polygon({{16, 56}, {112, 56}, {64, 114}}));
  p.Draw(heart, paint::Lit(paint::Solid(0xE83878FFu), 64, 60, 50));
}

void Pencil(CSamplePicture& p) {
  // The four parts are laid out along the x axis, rubber 8 to 20, body 20 to 98, point 98 to 120,
  // then turned about the same pivot by the same angle. A different pivot or angle in one of them
  // would pull the pencil apart.
  const SampleShape body = Rotate(Box(20, 54, 98, 74), 64, 64, -0.6f);
  p.Draw(body, paint::Solid(0x2C9A40FFu));
  p.Draw(Rotate(Polygon({{98, 54}, {120, 64}, {98, 74}}), 64, 64, -0.6f), 0xF0C890FFu);
  p.Draw(Rotate(Polygon({{112, 61}, {120, 64}, {112, 67}}), 64, 64, -0.6f), 0x202020FFu);
  p.Draw(Rotate(Box(8, 54, 20, 74, 3), 64, 64, -0.6f), 0xF090A0FFu);
}

// Facets are layered over a darker silhouette: the part below the widest line at y = 44, then a
// bright top facet, then a streak down the middle. Shades are derived from colour, so one value
// recolours the whole gem.
void Gem(CSamplePicture& p, u32 colour) {
  p.Draw(Polygon({{24, 44}, {40, 22}, {88, 22}, {104, 44}, {64, 108}}), paint::Solid(SampleShade(colour, 0.7f)));
  p.Draw(Polygon({{24, 44}, {104, 44}, {64, 108}}), paint::Vertical(44, 108, colour, SampleShade(colour, 0.55f)));
  p.Draw(Polygon({{40, 22}, {64, 44}, {88, 22}}), SampleShade(colour, 1.5f));
  // The mask leaves the colour bytes alone and limits alpha to 0x90, so the facet beneath shows
  // through.
  p.Draw(Polygon({{46, 44}, {64, 104}, {82, 44}}), SampleShade(colour, 1.2f) & 0xFFFFFF90u);
}
// These wrappers fix the colour, because the table's function pointer takes a picture and nothing
// else.
void Ruby(CSamplePicture& p) { Gem(p, 0xE01030FFu); }
void Sapphire(CSamplePicture& p) { Gem(p, 0x2050E0FFu); }
void Emerald(CSamplePicture& p) { Gem(p, 0x10B050FFu); }
void Topaz(CSamplePicture& p) { Gem(p, 0xF0A010FFu); }

void Butterfly(CSamplePicture& p) {
  // side mirrors positions and angles about x = 64: the upper wings are centred at 36 and 92 and
  // turned by -0.4 and 0.4. The body follows the loop to cover the inner wing ends.
  for (const f32 side : {-1.0f, 1.0f}) {
    p.Draw(Rotate(Ellipse(64 + side * 28, 44, 28, 22), 64 + side * 28, 44, side * 0.4f),
           paint::Radial(64 + side * 28, 44, 30, 0xFFD040FFu, 0xE06010FFu));
    p.Draw(Rotate(Ellipse(64 + side * 22, 84, 20, 16), 64 + side * 22, 84, -side * 0.4f),
           paint::Radial(64 + side * 22, 84, 20, 0xFFB030FFu, 0xC04010FFu));
    p.Draw(Circle(64 + side * 34, 40, 7), 0x302010FFu);
  }
  p.Draw(Ellipse(64, 66, 6, 34), 0x302010FFu);
  p.Draw(Stroke(62, 34, 50, 12, 2.5f), 0x302010FFu);
  p.Draw(Stroke(66, 34, 78, 12, 2.5f), 0x302010FFu);
}

void Anchor(CSamplePicture& p) {
  const u32 iron = 0x405868FFu;
  p.Draw(Ring(64, 18, 7, 13), iron);
  p.Draw(Box(58, 28, 70, 108, 3), iron);
  p.Draw(Box(36, 38, 92, 48, 4), iron);
  // The box keeps the ring's lower half, so the arms end at y = 76, where the two mirrored flukes
  // sit.
  p.Draw(Intersect(Ring(64, 76, 34, 45), Box(0, 76, 128, 128)), iron);
  p.Draw(Polygon({{14, 70}, {30, 84}, {16, 92}}), iron);
  p.Draw(Polygon({{114, 70}, {98, 84}, {112, 92}}), iron);
}

void Leaf(CSamplePicture& p) {
  // Two discs of radius 56, with centres 68 apart, overlap in a lens about 89 long and 44 thick,
  // which is then turned.
  const SampleShape leaf = Rotate(Intersect(Circle(64, 30, 56), Circle(64, 98, 56)), 64, 64, 0.7f);
  p.Draw(leaf, paint::Horizontal(20, 108, 0x90D040FFu, 0x308020FFu));
  p.Draw(Stroke(28, 100, 104, 28, 3), 0x2A6018FFu);
  p.Draw(Stroke(20, 110, 34, 94, 4), 0x5A4020FFu);
}

void Lantern(CSamplePicture& p) {
  p.Draw(Ring(64, 14, 6, 10), 0x303030FFu);
  p.Draw(Box(40, 22, 88, 32, 3), 0x303030FFu);
  p.Draw(Box(44, 32, 84, 100, 4), paint::Radial(64, 66, 36, 0xFFF0A0FFu, 0xF09020FFu));
  // The bars are drawn over the glass; the outer two, at 44 to 48 and 80 to 84, line its edges.
  for (const f32 x : {44.0f, 62.0f, 80.0f}) p.Draw(Box(x, 32, x + 4, 100), 0x303030FFu);
  p.Draw(Box(36, 100, 92, 112, 3), 0x303030FFu);
}

void Hat(CSamplePicture& p) {
  p.Draw(Ellipse(64, 96, 60, 16), paint::Vertical(80, 112, 0x5A3A9AFFu, 0x2A1A5AFFu));
  // The crown ends at y = 96, the brim's middle line, and hides the brim's far side behind it.
  p.Draw(Box(30, 30, 98, 96, 8), paint::Horizontal(30, 98, 0x6A4AAAFFu, 0x2A1A5AFFu));
  p.Draw(Box(30, 76, 98, 88), 0xE0C030FFu);
}

void Bottle(CSamplePicture& p) {
  p.Draw(Box(52, 6, 76, 20, 3), 0x8A5A30FFu);
  // Neck and body share one paint so that the gradient runs across both. Its alpha of E0 to F0
  // keeps the glass slightly see-through wherever the picture is placed.
  p.Draw(Union(Box(54, 18, 74, 50), Box(34, 50, 94, 122, 14)), paint::Horizontal(34, 94, 0x60C0A0E0u, 0x207060F0u));
  p.Draw(Box(40, 70, 88, 100, 3), 0xF0E8D0FFu);
  p.Draw(Box(42, 56, 48, 116, 3), 0xFFFFFF70u);
}

void Feather(CSamplePicture& p) {
  const SampleShape vane = Rotate(Ellipse(64, 56, 18, 52), 64, 64, 0.6f);
  p.Draw(vane, paint::Vertical(8, 110, 0x40C0E0FFu, 0x2040A0FFu));
  for (int i = 0; i < 5; ++i) {
    const f32 t = static_cast<f32>(i) * 16;
    // Barbs, vane and quill use the same pivot and angle and have to be changed together. The
    // quill follows, covering the barbs' inner ends.
    p.Draw(Rotate(Stroke(64, 30 + t, 50, 20 + t, 2), 64, 64, 0.6f), 0x80E0F0FFu);
  }
  p.Draw(Rotate(Stroke(64, 10, 64, 124, 3), 64, 64, 0.6f), 0xF0F0F0FFu);
}

// A painter called Ring would hide the shape function of that name, which other painters here
// call.
void TheRing(CSamplePicture& p) {
  // The hole's centre is 2 lower than the band's, so the band is 14 thick at the top, under the
  // stone, and 10 at the bottom.
  p.Draw(Minus(Ellipse(64, 76, 44, 36), Ellipse(64, 78, 32, 24)), paint::Lit(paint::Solid(0xE8C040FFu), 64, 76, 44));
  p.Draw(Polygon({{50, 40}, {58, 24}, {70, 24}, {78, 40}, {64, 52}}), paint::Solid(0xC0F0FFFFu));
  p.Draw(Polygon({{58, 24}, {64, 40}, {70, 24}}), 0xFFFFFFFFu);
}

void Snail(CSamplePicture& p) {
  p.Draw(Box(14, 92, 118, 108, 8), paint::Solid(0xC8B080FFu));
  p.Draw(Stroke(104, 94, 112, 70, 4), 0xC8B080FFu);
  p.Draw(Circle(113, 68, 4), 0x302010FFu);
  p.Draw(Circle(58, 64, 38), paint::Lit(paint::Solid(0xB06828FFu), 58, 64, 38));
  p.Draw(Ring(58, 64, 22, 27), 0x704018FFu);
  p.Draw(Ring(60, 62, 8, 12), 0x704018FFu);
}

void Kite(CSamplePicture& p) {
  // The whole kite in the middle tone; the next two polygons lighten the upper right and darken
  // the lower left, and the other two quarters keep this colour.
  p.Draw(Polygon({{64, 4}, {104, 44}, {64, 100}, {24, 44}}), paint::Solid(0xE02020FFu));
  p.Draw(Polygon({{64, 4}, {104, 44}, {64, 44}}), 0xF05050FFu);
  p.Draw(Polygon({{24, 44}, {64, 44}, {64, 100}}), 0xB01010FFu);
  p.Draw(Stroke(64, 100, 56, 124, 2), 0x404040FFu);
  for (int i = 0; i < 3; ++i) p.Draw(Rotate(Ellipse(58 - 2 * static_cast<f32>(i), 108 + 7 * static_cast<f32>(i), 6, 3), 58, 110, 0.5f), 0xF0D020FFu);
}

void Shell(CSamplePicture& p) {
  const SampleShape fan = Intersect(Circle(64, 96, 58), Box(0, 0, 128, 100));
  p.Draw(fan, paint::Radial(64, 100, 60, 0xFFD0C0FFu, 0xF09080FFu));
  for (int i = 0; i < 7; ++i) {
    // Adding 1 and dividing by 8 leaves out both level directions: the seven ribs run from 1.125
    // to 1.875 pi, the upper half as y grows downward. i = 3 points straight up and ends at (64,
    // 42).
    const f32 a = kPi + kPi * (static_cast<f32>(i) + 1) / 8;
    p.Draw(Stroke(64, 98, 64 + 54 * std::cos(a), 96 + 54 * std::sin(a), 3), 0xD07060FFu);
  }
  p.Draw(Box(52, 96, 76, 112, 4), 0xE0A090FFu);
}

void WateringCan(CSamplePicture& p) {
  p.Draw(Polygon({{86, 64}, {122, 30}, {126, 36}, {92, 76}}), 0x3A8AC0FFu);
  p.Draw(Ring(40, 56, 14, 22), 0x2A6A98FFu);
  // The body follows the spout and handle so that it covers the ends where they join.
  p.Draw(Box(28, 52, 92, 112, 8), paint::Horizontal(28, 92, 0x5AAAE0FFu, 0x2A6A98FFu));
}

struct ThingPainter {
  const char* name;
  // Paints over whatever the picture already holds, in coordinates meant for a 128 x 128 side.
  void (*paint)(CSamplePicture&);
};

// The strings are the keys, not the function names: "can" leads to WateringCan and "ring" to
// TheRing. They also go into the picture paths, so a renamed key must change wherever a scene or
// decoy uses it. Keep them unique, as the first match wins.
const ThingPainter kPainters[] = {
    {"key", Key},           {"teacup", Teacup},     {"apple", Apple},   {"bell", Bell},       {"watch", Watch},
    {"umbrella", Umbrella}, {"fish", Fish},         {"mushroom", Mushroom}, {"candle", Candle}, {"moon", Moon},
    {"heart", Heart},       {"pencil", Pencil},     {"ruby", Ruby},     {"sapphire", Sapphire}, {"emerald", Emerald},
    {"topaz", Topaz},       {"butterfly", Butterfly}, {"anchor", Anchor}, {"leaf", Leaf},     {"lantern", Lantern},
    {"hat", Hat},           {"bottle", Bottle},     {"feather", Feather}, {"ring", TheRing},  {"snail", Snail},
    {"kite", Kite},         {"shell", Shell},       {"can", WateringCan},
};

}  // namespace

// A linear search with an exact, case-sensitive comparison. For an unknown name the picture is
// left untouched. Neither pointer may be null, since both are used without a test.
bool PaintSampleThing(const char* name, CSamplePicture* picture) {
  for (const ThingPainter& t : kPainters) {
    if (std::strcmp(t.name, name) == 0) {
      t.paint(*picture);
      return true;
    }
  }
  return false;
}
