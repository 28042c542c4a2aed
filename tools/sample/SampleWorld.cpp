// The sample game's construction: the construction file, the two scene
// levels and the tooltips (SampleScene*.cpp), the timer and the labels
// with their meshes, the help-page texts, the external parameter file and
// the developer file that picks the glyph font. The virgin profile is
// written by the game itself (SampleCheck.cpp).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sample/SampleContext.h"
#include "tools/sample/SampleScene.h"

namespace {

constexpr u32 kSceneKind = 0x4001;
constexpr u32 kObjectListTooltip = 0x2001;
constexpr u32 kZoneTooltip = 0x2002;
constexpr u32 kTutorialTexts = 50;

using RawFile = SampleRawFile;

struct Quad {
  f32 x0, y0, x1, y1;
  const char* texture;
};

// A model of textured quads, one group each, stored as ".3dx" under name.
Result AddQuadModel(SampleContext& ctx, const std::string& name, const std::vector<Quad>& quads) {
  std::vector<SampleGroup> groups;
  for (const Quad& q : quads) groups.push_back(SampleQuad(q.x0, q.y0, q.x1, q.y1, q.texture));
  return AddSampleModel(ctx, name, groups);
}

std::string Raw(const char* name) { return SampleRaw(name); }

// --- Pictures ---------------------------------------------------------------------------

// The countdown's plate and the two label banners.
Result DrawTimerAndLabels(SampleContext& ctx) {
  CSampleCanvas plate(256, 128);
  plate.Fill(8, 8, 248, 120, 0x202838E0u);
  plate.Fill(16, 16, 240, 112, 0x303C50E0u);
  Result r = plate.Store(ctx, "textures/countdown.png");
  for (const char* name : {"textures/label_left.png", "textures/label_right.png"}) {
    CSampleCanvas banner(256, 64);
    banner.Fill(0, 4, 256, 60, 0x5A2A6AE0u);
    banner.Fill(0, 8, 256, 56, 0x7A4A8AE0u);
    if (Succeeded(r)) r = banner.Store(ctx, name);
  }
  return r;
}

// --- Construction files -------------------------------------------------------------------

// The levels in construction order: the two scenes; the tooltips: the gem
// case of scene A and the locked zone tooltip.
Result WriteConstruction(SampleContext& ctx, const std::vector<u32>& levelKinds) {
  RawFile f;
  f.I32(250).U32(static_cast<u32>(levelKinds.size()));
  for (const u32 kind : levelKinds) f.U32(kind);
  f.U32(2).U32(kObjectListTooltip).U32(kZoneTooltip).U8(1).U8(1);
  return AddSampleBytes(ctx, Raw("_construct.raw").c_str(), f.b);
}

Result WriteScenes(SampleContext& ctx) {
  Result r = WriteSampleScene(ctx, SampleSceneA());
  if (Succeeded(r)) r = WriteSampleScene(ctx, SampleSceneB());
  if (Succeeded(r)) r = WriteSampleSceneTooltips(ctx);
  return r;
}

// The countdown: its plate and where its text goes; the labels: two
// banners that slide in from the left and the right.
Result WriteTimerAndLabels(SampleContext& ctx) {
  Result r = AddQuadModel(ctx, Raw("_timer_0.obj.3dx"), {{384, 8, 640, 72, "textures/countdown.png"}});
  RawFile timer;
  AppendSampleElement(timer, {});
  timer.F32(512).F32(40).F32(0).F32(40);
  if (Succeeded(r)) r = AddSampleBytes(ctx, Raw("_timer_0.raw").c_str(), timer.b);
  if (Succeeded(r))
    r = AddQuadModel(ctx, Raw("_labels_0.obj.3dx"),
                     {{0, 600, 256, 664, "textures/label_left.png"}, {768, 600, 1024, 664, "textures/label_right.png"}});
  RawFile labels;
  AppendSampleElement(labels, {});
  labels.U32(2);
  labels.I32(0).U16(256).F32(128).F32(632).F32(0).I32(1);   // from the left
  labels.I32(1).U16(256).F32(896).F32(632).F32(0).I32(3);   // from the right
  if (Succeeded(r)) r = AddSampleBytes(ctx, Raw("_labels_0.raw").c_str(), labels.b);
  return r;
}

// The help pages' texts: the scene's pages their own, the others the menu
// strings the sample has, in turn.
Result WriteTutorial(SampleContext& ctx) {
  i32 entries[kTutorialTexts];
  for (u32 i = 0; i < kTutorialTexts; ++i) entries[i] = static_cast<i32>(1 + i % 3);
  SampleSceneTutorialTexts(entries);
  RawFile f;
  for (const i32 id : entries) f.I32(id);
  return AddSampleBytes(ctx, Raw("_menu_tuto.raw").c_str(), f.b);
}

// The external parameter file of the desktop platform.
Result WriteExternalParam(SampleContext& ctx) {
  const char* lines[] = {
      "// External settings of the sample game.",
      "[HINT]",
      "HINT_MAX_COUNT       = 3",
      "HINT_MIN_STAR        = 1",
      "HINT_START_COUNT     = 2",
      "TIMER_CHARGE_SECONDS = 20.0",
      "STARS_WIDTH          = 48",
      "",
      "[BRIGHTNESS]",
      "DEFAULT_BRIGHTNESS = 127",
      "",
      "[WEB_SCORING]",
      "NORMAL_MODE_VERSION    = 1",
      "TIMED_MODE_VERSION     = 1",
      "MAIN_WEB_SITE_URL      = https://www.zyk-voyage.example/",
      "WEB_SCORING_SERVER_URL = https://scores.zyk-voyage.example/",
      "// The signing letters of the scores; a score server must use the same.",
      "SIGNING_TEXT           = Trc",
      "ALLOW_PLAIN_HTTP       = 0",
      "",
      "[FACEBOOK]",
      "ENABLE_FACEBOOK = 0",
      "",
      "[TWITTER]",
      "ENABLE_TWITTER = 0",
      "",
      "[TIME_ATTACK]",
      "ENABLE_TIME_ATTACK            = 1",
      "SECONDS_PER_EXTRA_OBJECT      = 5",
      "SECONDS_PER_HIDDEN_OBJECT     = 10",
      "SECONDS_PER_COLLECTION_OBJECT = 8",
      "SECONDS_PER_BONUS_OBJECT      = 5",
      "LEVEL_1_PARAM_1_EXTRA_SECONDS_ON_HO = 30",
      "",
      "[ZOOM_RATIO]",
      "LEVEL_1_PARAM_1_EXTRA_ZOOM = 0.1",
  };
  std::string text = "\xEF\xBB\xBF";
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return AddSampleBytes(ctx, "HiddenObjects.External.Desktop.ini", text);
}

// "prefetch.params" beside the archive: no developer mode, web scoring and
// links allowed, and the glyph font of the main text rather than a charset
// font (the program asks for one unless this file says otherwise).
Result WritePrefetch(SampleContext& ctx) {
  const char bytes[6] = {2, 0, 1, 1, 0, 0};
  std::ofstream file(ctx.m_Folder / "prefetch.params", std::ios::binary | std::ios::trunc);
  file.write(bytes, sizeof bytes);
  return file.good() ? eOK : eCannotWrite;
}

}  // namespace

Result WriteSampleWorld(SampleContext& ctx) {
  Result r = WriteScenes(ctx);
  if (Succeeded(r)) r = DrawTimerAndLabels(ctx);
  if (Succeeded(r)) r = WriteConstruction(ctx, {kSceneKind, kSceneKind});
  if (Succeeded(r)) r = WriteTimerAndLabels(ctx);
  if (Succeeded(r)) r = WriteTutorial(ctx);
  if (Succeeded(r)) r = WriteExternalParam(ctx);
  if (Succeeded(r)) r = WritePrefetch(ctx);
  return r;
}
