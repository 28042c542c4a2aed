// The painted scenes of the sample game: the attic and the garden (1024 x
// 1024 pictures whose top 768 rows are the scene), the clutter pictures in
// front of their things, and the case that collects the gems.
#include <cmath>
#include <initializer_list>

#include "tools/sample/SamplePictures.h"
#include "tools/sample/SampleScene.h"
#include "tools/sample/SampleScenePictures.h"

namespace {

using namespace shape;

// A small deterministic sequence for scattering details.
struct Scatter {
  // The sequence's whole memory: equal seeds give equal pictures, and adding or dropping one Next
  // call shifts the values drawn after it.
  u32 state;
  // A linear congruential step that relies on u32 wrap-around. The low 8 bits are dropped, and the
  // 24 left fit a float exactly, so the fraction stays below 1: a fraction of 0.5 turns Next(12,
  // 26) into 19.
  f32 Next(f32 lo, f32 hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<f32>(state >> 8) / static_cast<f32>(1u << 24);
  }
};

// Colours are red, green, blue and alpha from the top byte down. The count of seven is repeated by
// hand in the index ranges below (6.99f and % 7), so a change here must be made there too.
const u32 kBookColours[] = {0x8A2A2AFFu, 0x2A4A8AFFu, 0x2A7A4AFFu, 0x9A7A2AFFu, 0x5A2A6AFFu, 0x7A5A3AFFu, 0x3A6A7AFFu};

// A shelf board with books and jars standing on it at height y.
void Shelf(CSamplePicture& p, f32 x0, f32 x1, f32 y, u32 seed) {
  Scatter s{seed};
  // Walks left to right by random widths. No item starts within 30 of the right end, so a book, at
  // most 26 wide, stays on the board.
  for (f32 x = x0 + 6; x < x1 - 30;) {
    const f32 w = s.Next(12, 26), h = s.Next(40, 78);
    // The cast truncates, so the upper bound of 6.99 keeps the index within 0 to 6.
    const u32 c = kBookColours[static_cast<u32>(s.Next(0, 6.99f))];
    // About a quarter of the items become jars: 1.6 times the drawn width and 0.7 times the drawn
    // height of a book.
    if (s.Next(0, 1) < 0.25f) {
      p.Draw(Box(x, y - h * 0.7f, x + w * 1.6f, y, 6), paint::Horizontal(x, x + w * 1.6f, SampleShade(c, 1.3f), SampleShade(c, 0.6f)));
      x += w * 1.6f + 4;
    } else {
      p.Draw(Box(x, y - h, x + w, y, 2), paint::Horizontal(x, x + w, SampleShade(c, 1.2f), SampleShade(c, 0.7f)));
      // A band across the spine, placed by the book's height: with y = 300 and h = 50 it runs from
      // 260 to 264.
      p.Draw(Box(x + 2, y - h * 0.8f, x + w - 2, y - h * 0.72f), 0xE0C06080u);
      x += w + 2;
    }
  }
  // The board hangs below y, the line the items stand on. The seed that placed the items also
  // drives its grain.
  p.Draw(Box(x0, y, x1, y + 14, 2), paint::Grain(paint::Vertical(y, y + 14, 0x8A5A30FFu, 0x4A2A10FFu), 6, 0.2f, seed));
}

// Things that are not asked for, painted into the background to mislead
// the eye: name, top left corner, drawn side.
struct Decoy {
  // Has to match a name in PaintSampleThing's table exactly; for another name nothing is painted,
  // and PaintDecoys does not look at the result.
  const char* name;
  f32 x, y, side;
};

void PaintDecoys(CSamplePicture& p, std::initializer_list<Decoy> decoys) {
  for (const Decoy& d : decoys) {
    // A fresh picture for each decoy, because the painters draw over what is there and expect a
    // clear 128 x 128 ground.
    CSamplePicture thing(128, 128);
    PaintSampleThing(d.name, &thing);
    // Place is given a scale, not a side: a side of 56 becomes 56 / 128 = 0.4375.
    p.Place(thing, d.x, d.y, d.side / 128);
  }
}

}  // namespace

// Painted from back to front in scene units with y growing downward. Later shapes cover earlier
// ones, so moving a step changes what hides what.
void PaintAttic(CSamplePicture& p) {
  // Plank wall, a sloping roof on both sides, a round window, the floor.
  p.Draw(Box(0, 0, 1024, 768), paint::Grain(paint::Vertical(0, 768, 0x7A5434FFu, 0x5A3A22FFu), 24, 0.18f, 3));
  for (f32 x = 0; x < 1024; x += 64) p.Draw(Box(x, 0, x + 2, 600), 0x3A2412A0u);
  // The pane of radius 78 is laid over a disc of radius 92, which leaves a frame 14 wide. The
  // crossbars end exactly at the pane's edge, such as 170 - 78 = 92 at the top.
  p.Draw(Circle(512, 170, 92), paint::Grain(paint::Solid(0x4A2E18FFu), 8, 0.2f, 5));
  p.Draw(Circle(512, 170, 78), paint::Radial(540, 140, 110, 0xB8D8F0FFu, 0x4A70A0FFu));
  p.Draw(Stroke(512, 92, 512, 248, 8), 0x4A2E18FFu);
  p.Draw(Stroke(434, 170, 590, 170, 8), 0x4A2E18FFu);
  p.Draw(Polygon({{0, 0}, {300, 0}, {0, 330}}), paint::Grain(paint::Solid(0x3A2614FFu), 16, 0.25f, 7));
  p.Draw(Polygon({{1024, 0}, {724, 0}, {1024, 330}}), paint::Grain(paint::Solid(0x3A2614FFu), 16, 0.25f, 8));
  // Each right-hand beam mirrors the left one about x = 512. For i = 3 the left beam ends at x =
  // 71 and the right one at 953, which add up to 1024.
  for (int i = 0; i < 4; ++i) {
    const f32 t = static_cast<f32>(i) * 70;
    p.Draw(Stroke(0, 40 + t, 260 - t * 0.9f, 0, 12), 0x2A1A0CFFu);
    p.Draw(Stroke(1024, 40 + t, 764 + t * 0.9f, 0, 12), 0x2A1A0CFFu);
  }
  p.Draw(Box(0, 600, 1024, 768), paint::Grain(paint::Vertical(600, 768, 0x6A4424FFu, 0x8A5A30FFu), 10, 0.22f, 9));
  for (f32 y = 620; y < 768; y += 28) p.Draw(Box(0, y, 1024, y + 2), 0x3A2412C0u);
  // A rug, two shelves, a trunk, a chair and a clutter of boxes.
  p.Draw(Ellipse(520, 690, 250, 52), paint::Grain(paint::Radial(520, 690, 250, 0xA03030FFu, 0x602020FFu), 5, 0.25f, 11));
  // Subtracting the smaller ellipse leaves just a border, 12 wide at the sides and 6 at top and
  // bottom.
  p.Draw(Minus(Ellipse(520, 690, 230, 44), Ellipse(520, 690, 218, 38)), 0xE0B050C0u);
  Shelf(p, 40, 330, 300, 21);
  Shelf(p, 40, 330, 460, 22);
  Shelf(p, 700, 990, 380, 23);
  p.Draw(Box(760, 500, 1000, 640, 10), paint::Grain(paint::Vertical(500, 640, 0x6A3A1AFFu, 0x3A1A08FFu), 12, 0.2f, 13));
  p.Draw(Box(760, 560, 1000, 572), 0xB08840FFu);
  p.Draw(Box(870, 548, 890, 584, 3), 0xD0A850FFu);
  // The box's x doubles as its grain seed, so the three boxes differ in texture.
  for (const f32 x : {80.0f, 150.0f, 220.0f}) p.Draw(Box(x, 520, x + 60, 600, 4), paint::Grain(paint::Solid(0xB08858FFu), 8, 0.2f, static_cast<u32>(x)));
  p.Draw(Box(100, 470, 200, 522, 4), paint::Grain(paint::Solid(0xC09868FFu), 8, 0.2f, 17));
  // The shadow comes before the chair's parts so that they lie on top of it.
  p.Shadow(Box(360, 520, 430, 640), 0.3f, 8);
  p.Draw(Box(360, 430, 430, 450, 3), 0x5A3418FFu);
  p.Draw(Box(360, 540, 430, 556, 3), 0x5A3418FFu);
  for (const f32 x : {360.0f, 416.0f}) p.Draw(Box(x, 430, x + 14, 640, 3), 0x4A2A10FFu);
  // Dust, cobwebs and small decoys in the colours of the things.
  Scatter s{99};
  for (int i = 0; i < 60; ++i) {
    // The declarators are evaluated left to right, which fixes the order in which x, y and r take
    // their values from the sequence.
    const f32 x = s.Next(20, 1000), y = s.Next(280, 760), r = s.Next(3, 9);
    const u32 c = SampleMix(kBookColours[i % 7], 0xE0C080FFu, s.Next(0, 0.6f));
    p.Draw(i % 3 ? Circle(x, y, r) : Box(x - r, y - r / 2, x + r, y + r / 2, 1), c);
  }
  // Threads fan out from (300, 0) with length 120, from level at i = 0 to 1.3 radians at i = 5,
  // where the end is near (268, 116).
  for (int i = 0; i < 6; ++i) {
    const f32 a = static_cast<f32>(i) * 0.26f;
    p.Draw(Stroke(300, 0, 300 - 120 * std::cos(a), 120 * std::sin(a), 1.5f), 0xFFFFFF50u);
  }
  // Decoys go last, so no dust or furniture covers them.
  PaintDecoys(p, {{"lantern", 940, 440, 56}, {"bottle", 262, 404, 54}, {"hat", 780, 452, 60}, {"shell", 60, 560, 40},
                  {"can", 30, 408, 50}, {"feather", 200, 560, 40}});
}

void PaintGarden(CSamplePicture& p) {
  // Dusk sky, hills, trees, the lawn, a path, a pond and a fence.
  p.Draw(Box(0, 0, 1024, 420), paint::Vertical(0, 420, 0x402868FFu, 0xF0A060FFu));
  p.Draw(Circle(820, 150, 40), 0xFFF0C0FFu);
  p.Draw(Ellipse(250, 430, 420, 140), paint::Grain(paint::Solid(0x4A6A48FFu), 30, 0.15f, 31));
  p.Draw(Ellipse(800, 440, 380, 120), paint::Grain(paint::Solid(0x3E5E40FFu), 30, 0.15f, 32));
  // One sequence serves trees, flowers and grass in turn; changing the number of trees also moves
  // the flowers and blades.
  Scatter s{7};
  for (int i = 0; i < 9; ++i) {
    const f32 x = s.Next(0, 1024), y = s.Next(300, 360), r = s.Next(40, 80);
    p.Draw(Box(x - 8, y, x + 8, y + r * 1.4f), 0x3A2A1AFFu);
    p.Draw(Circle(x, y, r), paint::Grain(paint::Lit(paint::Solid(0x2E5A2AFFu), x, y, r), 10, 0.3f, 40 + static_cast<u32>(i)));
  }
  // The lawn must follow the hills and trees: it hides the hills' lower parts and the trunk ends,
  // which reach down as far as 472.
  p.Draw(Box(0, 400, 1024, 768), paint::Grain(paint::Vertical(400, 768, 0x3A7A30FFu, 0x5AA040FFu), 6, 0.3f, 33));
  // Widens from 90 at the horizon to 460 at the bottom edge, which gives the path its depth.
  p.Draw(Polygon({{470, 400}, {560, 400}, {760, 768}, {300, 768}}), paint::Grain(paint::Solid(0xC0A070FFu), 5, 0.25f, 34));
  p.Draw(Ellipse(200, 640, 170, 60), paint::Radial(200, 630, 170, 0x80B0D8FFu, 0x306090FFu));
  for (f32 x = 0; x < 1024; x += 36) {
    // Leaves the fence open for the path: the pickets at 468, 504, 540 and 576 are skipped. The
    // two rails below end at 440 and 590 and have to follow if the gap moves.
    if (x > 440 && x < 590) continue;
    p.Draw(Polygon({{x, 470}, {x + 10, 458}, {x + 20, 470}, {x + 20, 540}, {x, 540}}), paint::Vertical(458, 540, 0xE8E0D0FFu, 0xA09888FFu));
  }
  p.Draw(Box(0, 480, 440, 490), 0xC8C0B0FFu);
  p.Draw(Box(590, 480, 1024, 490), 0xC8C0B0FFu);
  // A shed on the right and flowers everywhere.
  p.Draw(Box(820, 300, 1000, 470), paint::Grain(paint::Horizontal(820, 1000, 0x9A6A40FFu, 0x6A4020FFu), 8, 0.2f, 35));
  p.Draw(Polygon({{800, 310}, {910, 230}, {1020, 310}}), 0x6A2A20FFu);
  p.Draw(Box(880, 380, 930, 470, 3), 0x4A2A14FFu);
  const u32 petals[] = {0xF04060FFu, 0xF0E040FFu, 0xFFFFFFFFu, 0xA060E0FFu, 0xF08020FFu};
  for (int i = 0; i < 140; ++i) {
    const f32 x = s.Next(0, 1024), y = s.Next(500, 765), r = s.Next(3, 7);
    const u32 c = petals[i % 5];
    for (int k = 0; k < 5; ++k) {
      // 1.2566 is a fifth of a full turn. Petals of radius 0.7 r, centred r away from the middle,
      // overlap their neighbours and form a closed ring.
      const f32 a = static_cast<f32>(k) * 1.2566f;
      p.Draw(Circle(x + r * std::cos(a), y + r * std::sin(a), r * 0.7f), c);
    }
    p.Draw(Circle(x, y, r * 0.5f), 0xF0C020FFu);
  }
  // Blades are drawn after the flowers and so stand in front of them, slightly see-through.
  for (int i = 0; i < 200; ++i) {
    const f32 x = s.Next(0, 1024), y = s.Next(420, 768);
    p.Draw(Stroke(x, y, x + s.Next(-4, 4), y - s.Next(8, 18), 2), 0x2A6A20C0u);
  }
  PaintDecoys(p, {{"apple", 600, 640, 40}, {"mushroom", 80, 680, 44}, {"bell", 838, 330, 40}, {"umbrella", 520, 430, 50},
                  {"heart", 980, 520, 30}, {"teacup", 700, 540, 36}});
}

// --- Clutter in front of the things -----------------------------------------------------------

void PaintBooks(CSamplePicture& p) {
  Scatter s{5};
  // The bottom of the pile. Six books of 26 to 40 each reach a total of 156 to 240, so the top
  // stays between 94 and 10, inside the 256 picture.
  f32 y = 250;
  for (int i = 0; i < 6; ++i) {
    // The inset moves the left end fully and the right end by half: 20 gives a book from 30 to
    // 230, so the pile looks uneven.
    const f32 h = s.Next(26, 40), inset = s.Next(0, 30);
    const u32 c = kBookColours[i % 7];
    p.Draw(Box(10 + inset, y - h, 240 - inset * 0.5f, y, 4), paint::Vertical(y - h, y, SampleShade(c, 1.2f), SampleShade(c, 0.7f)));
    p.Draw(Box(14 + inset, y - h + 4, 236 - inset * 0.5f, y - h + 8), 0xF0E8D0C0u);
    y -= h;
  }
}

void PaintCrate(CSamplePicture& p) {
  const SamplePaint wood = paint::Grain(paint::Solid(0xB08050FFu), 10, 0.25f, 51);
  p.Draw(Box(8, 40, 248, 250, 6), wood);
  for (f32 y = 40; y < 250; y += 52) p.Draw(Box(8, y, 248, y + 6), 0x5A3A1CFFu);
  p.Draw(Stroke(20, 60, 236, 236, 18), paint::Grain(paint::Solid(0x9A6A40FFu), 10, 0.25f, 52));
}

void PaintPlant(CSamplePicture& p) {
  p.Draw(Polygon({{70, 170}, {186, 170}, {170, 252}, {86, 252}}), paint::Horizontal(70, 186, 0xD07040FFu, 0x904020FFu));
  p.Draw(Box(62, 160, 194, 178, 4), 0xC06030FFu);
  Scatter s{61};
  for (int i = 0; i < 14; ++i) {
    // Negative angles point up because y grows downward. A leaf is centred 0.6 len from (128, 160)
    // and turned about its own centre along that direction, so with len = 100 it runs from 10 to
    // 110 away from that point.
    const f32 a = s.Next(-2.8f, -0.3f), len = s.Next(70, 120);
    const f32 cx = 128 + std::cos(a) * len * 0.6f, cy = 160 + std::sin(a) * len * 0.6f;
    p.Draw(Rotate(Ellipse(cx, cy, len * 0.5f, 14), cx, cy, a), paint::Horizontal(cx - 60, cx + 60, 0x60B040FFu, 0x2A6A20FFu));
  }
}

void PaintDrape(CSamplePicture& p) {
  std::vector<SamplePoint> edge = {{0, 0}, {256, 0}};
  for (int i = 0; i <= 16; ++i) {
    // The hem runs right to left, from x = 256 to 0, continuing from the last top corner; the
    // other direction would make the outline cross itself. The sine keeps the hem between 170 and
    // 230.
    const f32 x = 256 - 16 * static_cast<f32>(i);
    edge.push_back({x, 200 + 30 * std::sin(static_cast<f32>(i) * 1.3f)});
  }
  p.Draw(Polygon(edge), paint::Grain(paint::Horizontal(0, 256, 0xE8E0C8FFu, 0xB0A890FFu), 20, 0.2f, 71));
  for (f32 x = 30; x < 256; x += 50) p.Draw(Stroke(x, 0, x - 10, 200, 6), 0x80786060u);
}

void PaintBush(CSamplePicture& p) {
  Scatter s{81};
  for (int i = 0; i < 22; ++i) {
    const f32 x = s.Next(40, 216), y = s.Next(80, 220), r = s.Next(26, 44);
    // Each clump is lit around its own centre and has its own grain seed, so the overlapping
    // circles stay distinguishable.
    p.Draw(Circle(x, y, r), paint::Grain(paint::Lit(paint::Solid(0x2E7A2AFFu), x, y, r), 6, 0.35f, 90 + static_cast<u32>(i)));
  }
  for (int i = 0; i < 10; ++i) p.Draw(Circle(s.Next(40, 216), s.Next(80, 220), 5), 0xE04050FFu);
}

void PaintRock(CSamplePicture& p) {
  p.Draw(Polygon({{10, 250}, {30, 120}, {90, 60}, {170, 70}, {236, 140}, {250, 250}}),
         paint::Grain(paint::Lit(paint::Solid(0x8A8A90FFu), 128, 160, 120), 12, 0.3f, 101));
  p.Draw(Ellipse(110, 110, 40, 16), 0x4A7A3AC0u);
}

void PaintFlowers(CSamplePicture& p) {
  Scatter s{111};
  for (int i = 0; i < 16; ++i) {
    const f32 x = s.Next(20, 236), top = s.Next(40, 140);
    p.Draw(Stroke(x, 256, x + s.Next(-10, 10), top, 5), 0x2A7A20FFu);
    p.Draw(Rotate(Ellipse(x + 12, top + 60, 18, 7), x + 12, top + 60, 0.5f), 0x3A8A30FFu);
    const u32 c = i % 3 ? 0xF0C020FFu : 0xE04080FFu;
    for (int k = 0; k < 6; ++k) {
      // 1.047 is a sixth of a turn, which spaces the six petals evenly on a circle of radius 14.
      const f32 a = static_cast<f32>(k) * 1.047f;
      p.Draw(Circle(x + 14 * std::cos(a), top + 14 * std::sin(a), 9), c);
    }
    p.Draw(Circle(x, top, 7), 0x7A4A10FFu);
  }
}

// --- The gem case -------------------------------------------------------------------------------

void PaintGemCase(CSamplePicture& p) {
  p.Draw(Box(4, 4, 508, 508, 28), paint::Grain(paint::Vertical(0, 512, 0x8A5A2AFFu, 0x4A2A10FFu), 14, 0.25f, 121));
  p.Draw(Box(28, 28, 484, 484, 18), paint::Grain(paint::Radial(256, 256, 320, 0x8A1A3AFFu, 0x3A0818FFu), 4, 0.15f, 122));
  // Four hollows placed symmetrically about the centre 256 (120 + 392 = 512, 150 + 362 = 512). The
  // translucent disc is 8 wider than the hollow over it and remains visible as a rim.
  for (const f32 x : {120.0f, 392.0f})
    for (const f32 y : {150.0f, 362.0f}) {
      p.Draw(Circle(x, y, 84), 0xE0C06060u);
      p.Draw(Circle(x, y, 76), paint::Radial(x, y, 76, 0x2A0410FFu, 0x5A1028FFu));
    }
  p.Draw(Box(200, 8, 312, 24, 4), 0xD0A848FFu);
}

void PaintCloseButton(CSamplePicture& p) {
  // Laid out for a 64 x 64 picture: a radius of 30 around (32, 32) leaves a margin of 2.
  p.Draw(Circle(32, 32, 30), paint::Lit(paint::Solid(0xC03020FFu), 32, 32, 30));
  p.Draw(Stroke(20, 20, 44, 44, 7), 0xFFFFFFFFu);
  p.Draw(Stroke(44, 20, 20, 44, 7), 0xFFFFFFFFu);
}
