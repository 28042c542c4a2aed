// The sample game's construction: the construction file, one scene level
// with its models, pictures and items, an object-list and a zone tooltip,
// the timer and the labels with their meshes, the help-page texts, the
// external parameter file and the developer file that picks the glyph
// font. The virgin profile is written by the game itself (SampleCheck.cpp).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/3d/ObjectRaw.h"
#include "engine/3d/ObjectTypes.h"
#include "engine/core/RawHeader.h"
#include "platform/os/Utf.h"
#include "tools/ByteAppend.h"
#include "tools/PackWriter.h"
#include "tools/sample/SampleContext.h"

namespace {

constexpr u32 kSceneKind = 0x4001;
constexpr u32 kObjectListTooltip = 0x2001;
constexpr u32 kZoneTooltip = 0x2002;
constexpr u32 kHiddenObject = 1;      // "HO"
constexpr u32 kBackgroundObject = 11; // "BG"
constexpr u32 kItemShown = 0x3;       // visible and active
constexpr i32 kNoText = -1;
constexpr u32 kTutorialTexts = 50;

// A construction file being written: the header, then fields in order.
struct RawFile {
  std::string b = SampleRawHeader();
  RawFile& U8(u32 v) {
    b.push_back(static_cast<char>(v));
    return *this;
  }
  RawFile& U16(u32 v) {
    AppendLe16(&b, v);
    return *this;
  }
  RawFile& U32(u32 v) {
    AppendLe32(&b, v);
    return *this;
  }
  RawFile& I32(i32 v) { return U32(static_cast<u32>(v)); }
  RawFile& F32(f32 v) {
    AppendF32(&b, v);
    return *this;
  }
  // A text record: id, repeat, a spare word, shown.
  RawFile& Text(i32 id) { return I32(id).U8(0).I32(0).U8(0); }
  RawFile& NoAction() { return U8(0); }
};

struct Item {
  u32 kind;
  u32 id;      // the object's key: the string of its name
  f32 x, y;    // centre in scene units
};

// The element description: design size, count word, the items and the
// mesh subset of each.
void AppendElement(RawFile& f, const std::vector<Item>& items) {
  f.F32(1024).F32(768).U32(0).U32(static_cast<u32>(items.size()));
  for (const Item& it : items) {
    f.U8(0).U32(it.kind).U32(kItemShown).U32(it.id).F32(it.x).F32(it.y).F32(0);
    for (int k = 0; k < 4; ++k) f.U32(0);  // class words
    f.U16(0).F32(0).F32(0).U8(0).U8(0);    // link, parallax offset, class bytes
  }
  for (size_t i = 0; i < items.size(); ++i) f.U16(static_cast<u32>(i));
}

// A model of textured quads, one group each, stored as ".3dx" under name.
struct Quad {
  f32 x0, y0, x1, y1;
  const char* texture;
};

Result AddQuadModel(SampleContext& ctx, const std::string& name, const std::vector<Quad>& quads) {
  C3DObjectRaw model(ctx.m_pSharedInfos);
  Result r = model.AddGroups(static_cast<u32>(quads.size()), ePrimTriangleStrip, 0, nullptr);
  for (u32 g = 0; g < quads.size() && Succeeded(r); ++g) {
    const Quad& q = quads[g];
    const f32 corners[4][4] = {{q.x0, q.y0, 0, 0}, {q.x1, q.y0, 1, 0}, {q.x0, q.y1, 0, 1}, {q.x1, q.y1, 1, 1}};
    for (const auto& v : corners)
      if (Succeeded(r)) r = model.AddVertex(g, v[0], v[1], 0, 0xFFFFFFFFu, v[2], v[3], 0, 0, -1, 0);
    if (Succeeded(r)) r = model.SetGroupTexture(g, q.texture, 1, 82);
  }
  if (Succeeded(r)) r = model.Finish();
  std::string file = name;
  for (char& c : file)
    if (c == '/') c = '_';
  const std::u16string path = Utf8ToUtf16((ctx.m_Work / file).string().c_str());
  if (Succeeded(r)) r = model.SaveToFile(path.c_str(), e3dxAllContent);
  model.Release();
  if (Succeeded(r)) r = ctx.m_pPack->AddFile(name.c_str(), path.c_str());
  return r;
}

std::string Raw(const char* name) { return std::string(kSampleRawFolder) + name; }

// --- Pictures ---------------------------------------------------------------------------

// The scene: a wall and a floor with a window, stretched over the 1024 x
// 768 design size.
Result DrawScene(SampleContext& ctx) {
  CSampleCanvas c(1024, 1024);
  for (int y = 0; y < 1024; ++y) {
    const u32 shade = static_cast<u32>(90 + y * 60 / 1024);
    const u32 wall = shade << 24 | (shade - 20) << 16 | (shade - 50) << 8 | 0xFF;
    c.Fill(0, y, 1024, y + 1, y < 720 ? wall : 0x5A3A22FFu);
  }
  c.Fill(620, 120, 900, 420, 0x2A3A50FFu);  // the window frame
  c.Fill(636, 136, 884, 404, 0x9CC8F0FFu);
  c.Fill(754, 136, 766, 404, 0x2A3A50FFu);
  c.Fill(636, 264, 884, 276, 0x2A3A50FFu);
  c.Fill(100, 600, 520, 640, 0x6A4A2AFFu);  // a shelf
  return c.Store(ctx, "textures/level_0_scene.png");
}

struct ObjectPicture {
  const char* name;
  u32 body, detail;
};

const ObjectPicture kObjects[] = {
    {"textures/level_0_key.png", 0xE0B040FFu, 0x806020FFu},
    {"textures/level_0_lamp.png", 0xF0E070FFu, 0x404040FFu},
    {"textures/level_0_cup.png", 0x4080D0FFu, 0xFFFFFFFFu},
};

// An object: a body disc with a detail, on a clear ground.
Result DrawObjects(SampleContext& ctx) {
  Result r = eOK;
  for (const ObjectPicture& o : kObjects) {
    CSampleCanvas c(128, 128);
    c.Disc(64, 64, 48, o.body);
    c.Disc(64, 64, 18, o.detail);
    c.Fill(58, 8, 70, 40, o.detail);
    if (Succeeded(r)) r = c.Store(ctx, o.name);
  }
  return r;
}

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

Result WriteConstruction(SampleContext& ctx) {
  RawFile f;
  f.I32(250).U32(1).U32(kSceneKind).U32(2).U32(kObjectListTooltip).U32(kZoneTooltip).U8(1).U8(1);
  return AddSampleBytes(ctx, Raw("_construct.raw").c_str(), f.b);
}

// One param's common part: free zoom, bars shown, no texts, sounds or actions.
void AppendParam(RawFile& f) {
  f.U8(0).I32(0).U8(0).U8(0).U8(0).U8(0).F32(0).F32(1).U8(0);
  f.U16(0xFFFF).Text(kNoText);
  std::string picture = "textures/loading_big.png";
  picture.resize(260, '\0');
  f.b += picture;
  f.Text(kNoText);
  for (int i = 0; i < 6; ++i) f.NoAction();  // show, hide, disable, enable items; disable, enable tooltips
  f.Text(kNoText).U16(0xFFFF).Text(kNoText);
  for (int i = 0; i < 7; ++i) f.NoAction();  // tooltips, set param, items
  for (int i = 0; i < 2; ++i) f.F32(300).F32(900).U16(0xFFFF).U8(0);  // ambient sounds: none
  f.U8(0);                                                            // no ghosts among the arrows
}

// The scene: its picture and three objects to find, each a quad of the
// model and an item; the silhouettes are the toolbar's pictures of them.
Result WriteLevel(SampleContext& ctx) {
  const std::vector<Quad> quads = {{0, 0, 1024, 768, "textures/level_0_scene.png"},
                                   {160, 530, 224, 594, kObjects[0].name},
                                   {700, 300, 764, 364, kObjects[1].name},
                                   {420, 540, 484, 604, kObjects[2].name}};
  Result r = AddQuadModel(ctx, Raw("_level_0.obj.3dx"), quads);
  std::vector<Quad> silhouettes;
  for (const ObjectPicture& o : kObjects) silhouettes.push_back({-32, -32, 32, 32, o.name});
  if (Succeeded(r)) r = AddQuadModel(ctx, Raw("_level_0.sil.3dx"), silhouettes);
  RawFile f;
  std::vector<Item> items = {{kBackgroundObject, 0, 512, 384}};
  for (size_t i = 1; i < quads.size(); ++i)
    items.push_back({kHiddenObject, static_cast<u32>(i), (quads[i].x0 + quads[i].x1) / 2, (quads[i].y0 + quads[i].y1) / 2});
  AppendElement(f, items);
  f.U32(1).U32(0).U32(0);  // one param, the first current, no arrows
  AppendParam(f);
  if (Succeeded(r)) r = AddSampleBytes(ctx, Raw("_level_0.raw").c_str(), f.b);
  return r;
}

// The tooltips' element descriptions, each locked and closed with no
// entries, and their meshes: the object list holds the three objects'
// places, the zone one area of the scene.
Result WriteTooltip(SampleContext& ctx, u32 index, const std::vector<Item>& items, const char* texture, bool zones) {
  RawFile f;
  AppendElement(f, items);
  f.U8(1).U32(1).F32(0).U32(0).U16(0xFFFF);  // locked, closed, no slide, no entries, no sound
  if (zones) {
    f.U32(0);  // no groups
  } else {
    f.I32(kNoText);
    for (int i = 0; i < 5; ++i) f.NoAction();  // set param, show, hide, disable, enable items
    f.U16(0xFFFF);
  }
  const std::string name = "_tooltip_" + std::to_string(index);
  std::vector<Quad> quads;
  for (const Item& it : items) quads.push_back({it.x - 16, it.y - 16, it.x + 16, it.y + 16, texture});
  Result r = AddSampleBytes(ctx, Raw((name + ".raw").c_str()).c_str(), f.b);
  if (Succeeded(r)) r = AddQuadModel(ctx, Raw((name + ".obj.3dx").c_str()), quads);
  if (Succeeded(r)) r = AddQuadModel(ctx, Raw((name + ".col.3dx").c_str()), quads);
  return r;
}

Result WriteTooltips(SampleContext& ctx) {
  Result r = WriteTooltip(ctx, 0, {{kHiddenObject, 1, 900, 700}, {kHiddenObject, 2, 940, 700}, {kHiddenObject, 3, 980, 700}},
                          "textures/countdown.png", false);
  if (Succeeded(r)) r = WriteTooltip(ctx, 1, {{kBackgroundObject, 0, 310, 620}}, "textures/countdown.png", true);
  return r;
}

// The countdown: its plate and where its text goes; the labels: two
// banners that slide in from the left and the right.
Result WriteTimerAndLabels(SampleContext& ctx) {
  Result r = AddQuadModel(ctx, Raw("_timer_0.obj.3dx"), {{384, 8, 640, 72, "textures/countdown.png"}});
  RawFile timer;
  AppendElement(timer, {});
  timer.F32(512).F32(40).F32(0).F32(40);
  if (Succeeded(r)) r = AddSampleBytes(ctx, Raw("_timer_0.raw").c_str(), timer.b);
  if (Succeeded(r))
    r = AddQuadModel(ctx, Raw("_labels_0.obj.3dx"),
                     {{0, 600, 256, 664, "textures/label_left.png"}, {768, 600, 1024, 664, "textures/label_right.png"}});
  RawFile labels;
  AppendElement(labels, {});
  labels.U32(2);
  labels.I32(0).U16(256).F32(128).F32(632).F32(0).I32(1);   // from the left
  labels.I32(1).U16(256).F32(896).F32(632).F32(0).I32(3);   // from the right
  if (Succeeded(r)) r = AddSampleBytes(ctx, Raw("_labels_0.raw").c_str(), labels.b);
  return r;
}

// The help pages' texts: the menu strings the sample has, in turn.
Result WriteTutorial(SampleContext& ctx) {
  RawFile f;
  for (u32 i = 0; i < kTutorialTexts; ++i) f.I32(static_cast<i32>(1 + i % 3));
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
  Result r = DrawScene(ctx);
  if (Succeeded(r)) r = DrawObjects(ctx);
  if (Succeeded(r)) r = DrawTimerAndLabels(ctx);
  if (Succeeded(r)) r = WriteConstruction(ctx);
  if (Succeeded(r)) r = WriteLevel(ctx);
  if (Succeeded(r)) r = WriteTooltips(ctx);
  if (Succeeded(r)) r = WriteTimerAndLabels(ctx);
  if (Succeeded(r)) r = WriteTutorial(ctx);
  if (Succeeded(r)) r = WriteExternalParam(ctx);
  if (Succeeded(r)) r = WritePrefetch(ctx);
  return r;
}
