// One hidden-object scene of the sample game written out: its pictures
// (background, things, clutter), its visible, collision and silhouette
// models, the click masks of its clutter, and its level file with one
// param whose modes follow the scene's description.
#include <cmath>
#include <cstring>
#include <set>

#include "tools/sample/SamplePictures.h"
#include "tools/sample/SampleScene.h"

namespace {

constexpr u16 kThingSide = 128, kCoverSide = 256, kBackgroundSide = 1024;
constexpr f32 kPictureSize = 64;      // a thing's picture in the toolbar
constexpr u32 kToolbarLimit = 6;      // things shown at once in the toolbar
constexpr u32 kSoundPick = 1, kSoundWrong = 2, kSoundStar = 4;  // in the sound list
constexpr i32 kModeStart = 14, kModeArrows = 6;

// The painted things and their outlines, in the scene's order.
struct Painted {
  std::vector<std::vector<std::array<f32, 2>>> outlines;
  std::vector<std::vector<u32>> masks;
};

// One bit per texel of the picture, set where it is opaque; rows run from
// the picture's bottom (v = 1) to its top.
std::vector<u32> ClickMask(const CSamplePicture& p) {
  const u32 w = p.Width(), h = p.Height();
  std::vector<u32> words((w * h + 31) / 32, 0);
  for (u32 y = 0; y < h; ++y)
    for (u32 x = 0; x < w; ++x)
      if (p.Alpha(static_cast<int>(x), static_cast<int>(y)) > 127) {
        const u32 k = w * (h - 1 - y) + x;
        words[k / 32] |= 1u << (k % 32);
      }
  return words;
}

Result PaintPictures(SampleContext& ctx, const SceneLevel& scene, Painted* out) {
  CSamplePicture background(kBackgroundSide, kBackgroundSide);
  scene.paintBackground(background);
  Result r = background.Store(ctx, scene.background);
  for (const SceneThing& t : scene.things) {
    CSamplePicture picture(kThingSide, kThingSide);
    if (!PaintSampleThing(t.name, &picture)) return eFailed;
    if (Succeeded(r)) r = picture.Store(ctx, SampleThingPicture(t.name).c_str());
    std::vector<std::array<f32, 2>> outline;
    for (const SamplePoint& p : SampleOpaqueHull(picture, 40)) outline.push_back({p.x, p.y});
    out->outlines.push_back(outline);
  }
  std::set<std::string> stored;
  for (const SceneCover& c : scene.covers) {
    CSamplePicture picture(kCoverSide, kCoverSide);
    c.paint(picture);
    if (Succeeded(r) && stored.insert(c.picture).second) r = picture.Store(ctx, c.picture);
    out->masks.push_back(ClickMask(picture));
  }
  return r;
}

// Subsets in item order: the background, the things, the clutter.
Result WriteModels(SampleContext& ctx, const SceneLevel& scene, const Painted& painted) {
  const std::string base = SampleRaw("_level_" + std::to_string(scene.index));
  const f32 v1 = kSceneHeight / kBackgroundSide;
  std::vector<SampleGroup> visible = {SampleQuad(0, 0, kSceneWidth, kSceneHeight, scene.background, 1, v1)};
  std::vector<SampleGroup> collision = {SampleTriangleList(SampleQuad(0, 0, kSceneWidth, kSceneHeight, "", 1, v1))};
  std::vector<SampleGroup> silhouettes = {SampleQuad(-kPictureSize / 2, -kPictureSize / 2, kPictureSize / 2, kPictureSize / 2, scene.background)};
  for (size_t i = 0; i < scene.things.size(); ++i) {
    const SceneThing& t = scene.things[i];
    const std::string picture = SampleThingPicture(t.name);
    visible.push_back(SampleTurnedQuad(t.x, t.y, t.size, t.size, t.turn, picture));
    collision.push_back(SampleTriangleList(SampleOutline(painted.outlines[i], kThingSide, t.x, t.y, t.size, t.size, t.turn)));
    silhouettes.push_back(SampleQuad(-kPictureSize / 2, -kPictureSize / 2, kPictureSize / 2, kPictureSize / 2, picture));
  }
  for (const SceneCover& c : scene.covers) {
    visible.push_back(SampleQuad(c.x0, c.y0, c.x1, c.y1, c.picture));
    collision.push_back(SampleTriangleList(SampleQuad(c.x0, c.y0, c.x1, c.y1, "")));
    silhouettes.push_back(SampleQuad(-kPictureSize / 2, -kPictureSize / 2, kPictureSize / 2, kPictureSize / 2, c.picture));
  }
  Result r = AddSampleModel(ctx, base + ".obj.3dx", visible);
  if (Succeeded(r)) r = AddSampleModel(ctx, base + ".col.3dx", collision);
  if (Succeeded(r)) r = AddSampleModel(ctx, base + ".sil.3dx", silhouettes);
  return r;
}

std::vector<SampleItem> Items(const SceneLevel& scene) {
  std::vector<SampleItem> items = {{kSampleBackdrop, 0xFFFFFFFFu, kSceneWidth / 2, kSceneHeight / 2}};
  for (const SceneThing& t : scene.things) {
    SampleItem it{t.kind, static_cast<u32>(SampleSceneTextId(t.text)), t.x, t.y};
    it.sparkle[0] = t.x;
    it.sparkle[1] = t.y;
    items.push_back(it);
  }
  for (size_t i = 0; i < scene.covers.size(); ++i) {
    const SceneCover& c = scene.covers[i];
    SampleItem it{kSampleBackdrop, 0xFFFFFFFFu, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2};
    it.mask = static_cast<u8>(i);
    items.push_back(it);
  }
  return items;
}

i32 Text(i32 sceneText) { return sceneText < 0 ? kSampleNoText : SampleSceneTextId(static_cast<u32>(sceneText)); }

// The common part of the param: free zoom, bars shown, the entry and
// start texts, no actions or sounds.
void AppendCommonParam(SampleRawFile& f, const SceneLevel& scene) {
  f.U8(0).I32(0).U8(0).U8(0).U8(0).U8(0).F32(0).F32(1).U8(0);
  f.U16(0xFFFF).Text(Text(static_cast<i32>(scene.entryText)));
  std::string picture = "textures/loading_big.png";
  picture.resize(260, '\0');
  f.b += picture;
  f.Text(Text(static_cast<i32>(scene.startText)));
  for (int i = 0; i < 6; ++i) f.NoAction();  // show, hide, disable, enable items; disable, enable tooltips
  f.Text(kSampleNoText).U16(0xFFFF).Text(kSampleNoText);
  for (int i = 0; i < 7; ++i) f.NoAction();  // tooltips, set param, items
  for (int i = 0; i < 2; ++i) f.F32(300).F32(900).U16(0xFFFF).U8(0);  // ambient sounds: none
  f.U8(0);                                                            // no ghosts among the arrows
}

// The block of search mode m: the scene's description of it, or a mode
// that passes on to the arrows.
void AppendModeBlock(SampleRawFile& f, const SceneLevel& scene, u32 m) {
  SceneMode mode = {m, -1, -1, kModeArrows, -1};
  for (const SceneMode& s : scene.modes)
    if (s.mode == m) mode = s;
  f.U8(0).U8(0).Text(Text(mode.introText)).Text(Text(mode.leaveText));
  f.U8(0).I32(0).U8(0).U8(0).U8(0);  // no subset, no extra seconds, no flashlight, kept byte, no ghosts
  f.I32(-1).I32(mode.nextLevel).I32(mode.nextMode);
  f.NoAction().NoAction().U16(0);  // tooltip actions; the list: every object of the kind
}

// The six actions of a quiz branch: notify tooltip, show, hide, disable, enable items, set param.
void AppendBranchActions(SampleRawFile& f) {
  for (int i = 0; i < 6; ++i) f.NoAction();
}

void AppendQuiz(SampleRawFile& f, const SceneQuiz& quiz) {
  f.I32(Text(quiz.question)).U32(2);
  for (u32 a = 0; a < 4; ++a) {
    const SceneQuizAnswer none = {0, false, -1, -1};
    const bool given = a < quiz.answers.size();
    const SceneQuizAnswer& q = given ? quiz.answers[a] : none;
    f.I32(given ? SampleSceneTextId(q.text) : kSampleNoText).U8(q.right ? 1 : 0);
    f.I32(q.right ? Text(q.branchText) : kSampleNoText);
    if (q.right) AppendBranchActions(f);
    f.I32(-1).I32(q.right ? q.nextLevel : -1).U16(q.right ? kSoundStar : kSampleNoSound);
    f.I32(q.right ? kSampleNoText : Text(q.branchText));
    AppendBranchActions(f);
    f.I32(-1).I32(q.right ? -1 : q.nextLevel).U16(q.right || !given ? kSampleNoSound : kSoundWrong);
  }
}

void AppendSceneParam(SampleRawFile& f, const SceneLevel& scene, u32 items) {
  f.U32(kToolbarLimit).U32(0).I32(static_cast<i32>(scene.modes.front().mode));
  f.NoAction();                                             // clickable actions
  f.I32(-1).I32(-1).I32(kModeStart).Text(kSampleNoText);    // no follow-up
  f.NoAction();                                             // no-draw actions
  for (u32 m = 0; m < 4; ++m) AppendModeBlock(f, scene, m);
  for (u32 i = 0; i < items; ++i) f.U8(0);                  // every object bursts
  // The collection things sparkle while they are searched.
  f.U8(0);
  for (const SceneThing& t : scene.things) f.U8(t.kind == kSampleCollection ? 1 : 0);
  for (size_t i = 0; i < scene.covers.size(); ++i) f.U8(0);
  for (u32 i = 0; i < items; ++i) f.U8(0).U16(0);           // no aliases
  for (u32 i = 0; i < items; ++i) f.U16(0).U16(0);          // no reveals
  f.U16(kSampleNoSound).U8(0).U8(0);                        // no ghosts
  AppendQuiz(f, scene.quiz);
  for (const u32 s : {kSampleNoSound, kSoundPick, kSoundPick, kSampleNoSound}) f.U16(s);  // found
  for (const u32 s : {kSampleNoSound, kSoundStar, kSoundStar, kSampleNoSound}) f.U16(s);  // list complete
}

Result WriteLevelFile(SampleContext& ctx, const SceneLevel& scene, const Painted& painted) {
  const std::vector<SampleItem> items = Items(scene);
  SampleRawFile f;
  AppendSampleElement(f, items);
  f.U32(1).U32(0).U32(0);  // one param, the first current, no arrows
  AppendCommonParam(f, scene);
  AppendSceneParam(f, scene, static_cast<u32>(items.size()));
  f.F32(0).F32(0);  // the background's picture size
  for (size_t i = 0; i < scene.things.size(); ++i) f.F32(kPictureSize).F32(kPictureSize);
  for (size_t i = 0; i < scene.covers.size(); ++i) f.F32(0).F32(0);
  f.U8(0).U8(0).U8(static_cast<u32>(painted.masks.size()));  // no intro sweep; the masks
  for (const std::vector<u32>& mask : painted.masks) {
    f.U32(static_cast<u32>(mask.size()));
    for (const u32 w : mask) f.U32(w);
  }
  return AddSampleBytes(ctx, SampleRaw("_level_" + std::to_string(scene.index) + ".raw").c_str(), f.b);
}

}  // namespace

u32 SceneThingItem(const SceneLevel& scene, const char* name) {
  for (size_t i = 0; i < scene.things.size(); ++i)
    if (std::strcmp(scene.things[i].name, name) == 0) return static_cast<u32>(1 + i);
  return 0;
}

Result WriteSampleScene(SampleContext& ctx, const SceneLevel& scene) {
  Painted painted;
  Result r = PaintPictures(ctx, scene, &painted);
  if (Succeeded(r)) r = WriteModels(ctx, scene, painted);
  if (Succeeded(r)) r = WriteLevelFile(ctx, scene, painted);
  return r;
}
