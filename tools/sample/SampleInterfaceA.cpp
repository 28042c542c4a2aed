// The sample game's toolbar, menubar and layered menus: the band's frame
// pieces, the menubar and its button icons under the names of the built-in
// text, and the intro and outro title pictures with their menu files.
#include <cstring>
#include <string>
#include <vector>

#include "engine/3d/ObjectRaw.h"
#include "engine/core/RawHeader.h"
#include "platform/os/Utf.h"
#include "tools/PackWriter.h"
#include "tools/sample/SampleContext.h"
#include "tools/sample/SampleScene.h"

namespace {

constexpr u32 kFrameEdge = 0x8090A0FFu, kFrameClear = 0x30384000u;

// The nine pieces of the band's frame, drawn over the names: a light edge on
// the outer side of each border piece, everything else clear, since the
// corners are taller than half the band.
Result WriteToolbarFrame(SampleContext& ctx) {
  struct Piece {
    const char* name;
    bool top, bottom, left, right;
  };
  const Piece pieces[] = {
      {"textures.Desktop/toolbar_up_left.png", true, false, true, false},
      {"textures.Desktop/toolbar_up.png", true, false, false, false},
      {"textures.Desktop/toolbar_up_right.png", true, false, false, true},
      {"textures.Desktop/toolbar_left.png", false, false, true, false},
      {"textures.Desktop/toolbar_body.png", false, false, false, false},
      {"textures.Desktop/toolbar_right.png", false, false, false, true},
      {"textures.Desktop/toolbar_bottom_left.png", false, true, true, false},
      {"textures.Desktop/toolbar_bottom.png", false, true, false, false},
      {"textures.Desktop/toolbar_bottom_right.png", false, true, false, true},
  };
  const int n = 32, edge = 4;
  Result r = eOK;
  for (const Piece& p : pieces) {
    CSampleCanvas c(n, n);
    c.Fill(0, 0, n, n, kFrameClear);
    if (p.top) c.Fill(0, 0, n, edge, kFrameEdge);
    if (p.bottom) c.Fill(0, n - edge, n, n, kFrameEdge);
    if (p.left) c.Fill(0, 0, edge, n, kFrameEdge);
    if (p.right) c.Fill(n - edge, 0, n, n, kFrameEdge);
    if (Succeeded(r)) r = c.Store(ctx, p.name);
  }
  return r;
}

// The menubar: a vertical gradient; its drawn size is in its name.
Result WriteMenubar(SampleContext& ctx) {
  CSampleCanvas bar(64, 1024);
  for (int y = 0; y < 1024; ++y) {
    const u32 shade = static_cast<u32>(40 + y * 60 / 1024);
    bar.Fill(0, y, 60, y + 1, (shade << 24) | (shade << 16) | ((shade + 30) << 8) | 0xFF);
    bar.Fill(60, y, 64, y + 1, kFrameEdge);
  }
  return bar.Store(ctx, "textures.Desktop/menubar.60x768.png");
}

// Button icons in quarters of 128 pixels: objective (a target), objective
// inactive (grey), zoom (a lens), zoom inactive. The second button texture,
// shared with the stars, is written with them.
Result WriteButtons(SampleContext& ctx) {
  CSampleCanvas ingame(256, 256);
  auto target = [](CSampleCanvas& c, int ox, int oy, u32 ring, u32 centre) {
    c.Disc(ox + 64, oy + 64, 56, ring);
    c.Disc(ox + 64, oy + 64, 36, 0xFFFFFFFFu);
    c.Disc(ox + 64, oy + 64, 18, centre);
  };
  target(ingame, 0, 0, 0xC02020FFu, 0xC02020FFu);
  target(ingame, 0, 128, 0x707070FFu, 0x909090FFu);
  auto lens = [](CSampleCanvas& c, int ox, int oy, u32 rim) {
    c.Disc(ox + 56, oy + 56, 40, rim);
    c.Disc(ox + 56, oy + 56, 28, 0xB0D8FFFFu);
    for (int d = 0; d < 40; ++d) c.Fill(ox + 80 + d, oy + 80 + d, ox + 92 + d, oy + 92 + d, rim);
  };
  lens(ingame, 128, 0, 0x3050A0FFu);
  lens(ingame, 128, 128, 0x707070FFu);
  return ingame.Store(ctx, "textures/buttons.ingame.png");
}

// --- Layered menus ------------------------------------------------------------------

struct Bytes {
  std::string b;
  Bytes& U16(u16 v) {
    b.push_back(static_cast<char>(v));
    b.push_back(static_cast<char>(v >> 8));
    return *this;
  }
  Bytes& U32(u32 v) { return U16(static_cast<u16>(v)).U16(static_cast<u16>(v >> 16)); }
  Bytes& F32(f32 v) {
    u32 bits;
    std::memcpy(&bits, &v, 4);
    return U32(bits);
  }
};

struct Layer {
  f32 halfWidth, halfHeight;  // the quad, centred on the anchor
  u8 skipA, skipB;
  f32 scale, offsetX, offsetY;
};

// Menu number: its picture of three layers (".obj.3dx", one group a layer
// with its own texture) and its menu file.
Result WriteLayeredMenu(SampleContext& ctx, const std::string& prefix, u32 number, const Layer (&layers)[3]) {
  const std::string base = prefix + "_menu_" + std::to_string(number);
  C3DObjectRaw model(ctx.m_pSharedInfos);
  Result r = model.AddGroups(3, 0, 0, nullptr);  // triangle strips, no culling
  for (u32 g = 0; g < 3 && Succeeded(r); ++g) {
    const Layer& l = layers[g];
    const std::string texture = "textures/menu_" + std::to_string(number) + "_layer_" + std::to_string(g) + ".png";
    r = WriteSampleMenuLayer(ctx, texture, number, g);
    const f32 corners[4][4] = {{-l.halfWidth, -l.halfHeight, 0, 0},
                               {l.halfWidth, -l.halfHeight, 1, 0},
                               {-l.halfWidth, l.halfHeight, 0, 1},
                               {l.halfWidth, l.halfHeight, 1, 1}};
    for (const auto& v : corners)
      if (Succeeded(r)) r = model.AddVertex(g, v[0], v[1], 0, 0xFFFFFFFFu, v[2], v[3], 0, 0, -1, 0);
    if (Succeeded(r)) r = model.SetGroupTexture(g, texture.c_str(), 1, 82);
  }
  if (Succeeded(r)) r = model.Finish();
  const std::string modelPath = (ctx.m_Work / ("menu_" + std::to_string(number) + ".3dx")).string();
  if (Succeeded(r)) r = model.SaveToFile(Utf8ToUtf16(modelPath.c_str()).c_str(), e3dxAllContent);
  model.Release();
  if (Succeeded(r)) r = ctx.m_pPack->AddFile((base + ".obj.3dx").c_str(), Utf8ToUtf16(modelPath.c_str()).c_str());

  Bytes file;
  file.b = SampleRawHeader();
  file.F32(1024).F32(768).U32(0).U32(0);  // the element: reference size, no items
  file.U32(3);
  for (u32 g = 0; g < 3; ++g) {
    const Layer& l = layers[g];
    file.U32(g);
    file.b.push_back(static_cast<char>(l.skipA));
    file.b.push_back(static_cast<char>(l.skipB));
    file.U16(0).F32(l.scale).F32(l.offsetX).F32(l.offsetY);
  }
  file.F32(512).F32(384).U32(0);
  if (Succeeded(r)) r = AddSampleBytes(ctx, (base + ".raw").c_str(), file.b);
  return r;
}

}  // namespace

Result WriteSampleInterfaceA(SampleContext& ctx) {
  // The construction files' folder for the full Win32 data.
  const std::string prefix = "_raw.full.Win32/";
  // The layers keep the shape of their pictures (WriteSampleMenuLayer):
  // the screen, a square, a band twice as wide as high.
  const Layer intro[3] = {{512, 384, 0, 0, 0.0f, 4, 4}, {260, 260, 0, 1, 0.08f, 18, 12}, {400, 200, 1, 0, 0.15f, 36, 24}};
  const Layer outro[3] = {{512, 384, 0, 0, 0.0f, 4, 4}, {240, 240, 0, 1, 0.08f, 18, 12}, {180, 90, 1, 0, 0.15f, 36, 24}};
  Result r = WriteToolbarFrame(ctx);
  if (Succeeded(r)) r = WriteMenubar(ctx);
  if (Succeeded(r)) r = WriteButtons(ctx);
  if (Succeeded(r)) r = WriteLayeredMenu(ctx, prefix, 0, intro);
  if (Succeeded(r)) r = WriteLayeredMenu(ctx, prefix, 1, outro);
  return r;
}
