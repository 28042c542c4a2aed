// The sample's tooltips: tooltip 0, the gem case of scene A, an
// object-list tooltip whose four slots fill as the gems are found; and
// tooltip 1, a zone tooltip that stays locked (the construction's second
// kind, with nothing to carry).
#include "tools/sample/SamplePictures.h"
#include "tools/sample/SampleScene.h"
#include "tools/sample/SampleScenePictures.h"

namespace {

constexpr char kCasePicture[] = "textures/gem_case.png";
constexpr char kClosePicture[] = "textures/gem_case_close.png";
constexpr f32 kCaseX0 = -280, kCaseY0 = 220, kCaseSide = 260;  // closed, left of the screen
constexpr f32 kSlideDistance = 300;
constexpr f32 kSlotSide = 60, kCloseSide = 28;
constexpr u32 kSoundClick = 0, kSoundStar = 4;

const char* const kGems[] = {"ruby", "sapphire", "emerald", "topaz"};

// The gem slots' centres, from the case picture's 512 x 512 layout.
SamplePoint Slot(u32 k) {
  const f32 scale = kCaseSide / 512;
  return {kCaseX0 + (k % 2 ? 392.0f : 120.0f) * scale, kCaseY0 + (k / 2 ? 362.0f : 150.0f) * scale};
}

Result WritePictures(SampleContext& ctx) {
  CSamplePicture box(512, 512);
  PaintGemCase(box);
  Result r = box.Store(ctx, kCasePicture);
  CSamplePicture close(64, 64);
  PaintCloseButton(close);
  if (Succeeded(r)) r = close.Store(ctx, kClosePicture);
  return r;
}

Result WriteGemCase(SampleContext& ctx) {
  const SceneLevel& scene = SampleSceneA();
  const SamplePoint closeAt = {kCaseX0 + kCaseSide - 24, kCaseY0 + 24};
  std::vector<SampleItem> items = {
      {kSampleBackdrop, 0xFFFFFFFFu, kCaseX0 + kCaseSide / 2, kCaseY0 + kCaseSide / 2},
      {kSampleButton, 0xFFFFFFFFu, closeAt.x, closeAt.y},
  };
  std::vector<SampleGroup> visible = {SampleQuad(kCaseX0, kCaseY0, kCaseX0 + kCaseSide, kCaseY0 + kCaseSide, kCasePicture),
                                      SampleTurnedQuad(closeAt.x, closeAt.y, kCloseSide, kCloseSide, 0, kClosePicture)};
  std::vector<SampleGroup> collision = {
      SampleTriangleList(SampleQuad(kCaseX0, kCaseY0, kCaseX0 + kCaseSide, kCaseY0 + kCaseSide, "")),
      SampleTriangleList(SampleTurnedQuad(closeAt.x, closeAt.y, kCloseSide, kCloseSide, 0, ""))};
  for (u32 k = 0; k < 4; ++k) {
    const SamplePoint c = Slot(k);
    // A slot is hidden until its gem is found.
    SampleItem slot{kSampleCollection, static_cast<u32>(SampleSceneTextId(kTextRuby + k)), c.x, c.y, kSampleItemActive};
    items.push_back(slot);
    visible.push_back(SampleTurnedQuad(c.x, c.y, kSlotSide, kSlotSide, 0, SampleThingPicture(kGems[k])));
    collision.push_back(SampleTriangleList(SampleTurnedQuad(c.x, c.y, kSlotSide, kSlotSide, 0, "")));
  }
  SampleRawFile f;
  AppendSampleElement(f, items);
  f.U8(0).U32(1).F32(kSlideDistance).U32(4).U16(kSoundClick);  // unlocked, closed
  for (u32 k = 0; k < 4; ++k) f.U16(2 + k).U16(scene.index).U16(SceneThingItem(scene, kGems[k]));
  for (u32 k = 0; k < 4; ++k) f.I32(SampleSceneTextId(kTextGemInCase));
  f.I32(SampleSceneTextId(kTextCaseFull));
  for (int i = 0; i < 5; ++i) f.NoAction();  // set param, show, hide, disable, enable items
  f.U16(kSoundStar);
  Result r = AddSampleBytes(ctx, SampleRaw("_tooltip_0.raw").c_str(), f.b);
  if (Succeeded(r)) r = AddSampleModel(ctx, SampleRaw("_tooltip_0.obj.3dx"), visible);
  if (Succeeded(r)) r = AddSampleModel(ctx, SampleRaw("_tooltip_0.col.3dx"), collision);
  return r;
}

Result WriteLockedZones(SampleContext& ctx) {
  SampleRawFile f;
  AppendSampleElement(f, {{kSampleBackdrop, 0xFFFFFFFFu, kCaseX0 + kCaseSide / 2, kCaseY0 + kCaseSide / 2}});
  f.U8(1).U32(1).F32(0).U32(0).U16(kSampleNoSound);  // locked, closed, no zones
  f.U32(0);                                          // no groups
  Result r = AddSampleBytes(ctx, SampleRaw("_tooltip_1.raw").c_str(), f.b);
  const SampleGroup quad = SampleQuad(kCaseX0, kCaseY0, kCaseX0 + kCaseSide, kCaseY0 + kCaseSide, kCasePicture);
  if (Succeeded(r)) r = AddSampleModel(ctx, SampleRaw("_tooltip_1.obj.3dx"), {quad});
  if (Succeeded(r)) r = AddSampleModel(ctx, SampleRaw("_tooltip_1.col.3dx"), {SampleTriangleList(SampleGroup{quad.primitive, quad.vertices, ""})});
  return r;
}

}  // namespace

Result WriteSampleSceneTooltips(SampleContext& ctx) {
  Result r = WritePictures(ctx);
  if (Succeeded(r)) r = WriteGemCase(ctx);
  if (Succeeded(r)) r = WriteLockedZones(ctx);
  return r;
}
