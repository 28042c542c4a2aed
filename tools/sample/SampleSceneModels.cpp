// The element descriptions and the ".3dx" models of the sample's scenes,
// tooltips, timer and labels: quads, turned quads and outline fans.
#include <cmath>

#include "engine/3d/ObjectRaw.h"
#include "engine/3d/ObjectTypes.h"
#include "platform/os/Utf.h"
#include "tools/PackWriter.h"
#include "tools/sample/SampleScene.h"

// Turns scene descriptions into the two forms the game reads: element records appended to a raw
// file, and groups of vertices saved as a model and added to the pack. The shape functions build
// one SampleGroup each, with x, y, u and v per vertex, and SampleTriangleList unrolls strips and
// fans for collision use. The order of the groups becomes the order of the subsets, so it must
// follow the order of the items.
void AppendSampleElement(SampleRawFile& f, const std::vector<SampleItem>& items) {
  f.F32(kSceneWidth).F32(kSceneHeight).U32(0).U32(static_cast<u32>(items.size()));
  for (const SampleItem& it : items) {
    f.U8(0).U32(it.kind).U32(it.flags).U32(it.id).F32(it.x).F32(it.y).F32(0);
    for (const f32 w : it.sparkle) f.F32(w);  // class words 1 to 3: the sparkle point
    f.U32(0);                                  // class word 4: the hint's depth
    f.U16(0).F32(0).F32(0).U8(0).U8(it.mask);  // link, parallax offset, class bytes
  }
  for (size_t i = 0; i < items.size(); ++i) f.U16(static_cast<u32>(i));
}

SampleGroup SampleQuad(f32 x0, f32 y0, f32 x1, f32 y1, const std::string& texture, f32 u1, f32 v1) {
  return {ePrimTriangleStrip, {{x0, y0, 0, 0}, {x1, y0, u1, 0}, {x0, y1, 0, v1}, {x1, y1, u1, v1}}, texture};
}

namespace {

// A picture point (texels of a side x side picture) placed in the scene.
std::array<f32, 4> Placed(f32 px, f32 py, f32 side, f32 x, f32 y, f32 w, f32 h, f32 turn) {
  // The picture's middle lands on x, y, and the turn is about that point. For side 128, w 50, x
  // 150 and no turn, px 128 gives lx 25 and so 175. The texture coordinates stay unturned.
  const f32 lx = (px / side - 0.5f) * w, ly = (py / side - 0.5f) * h;
  const f32 c = std::cos(turn), s = std::sin(turn);
  return {x + lx * c - ly * s, y + lx * s + ly * c, px / side, py / side};
}

}  // namespace

SampleGroup SampleTurnedQuad(f32 x, f32 y, f32 w, f32 h, f32 turn, const std::string& texture) {
  SampleGroup g{ePrimTriangleStrip, {}, texture};
  for (const auto& corner : {std::array<f32, 2>{0, 0}, {1, 0}, {0, 1}, {1, 1}})
    g.vertices.push_back(Placed(corner[0], corner[1], 1, x, y, w, h, turn));
  return g;
}

// The fan spreads from the first point, so the outline has to be convex and in order round its
// edge.
SampleGroup SampleOutline(const std::vector<std::array<f32, 2>>& outline, f32 side, f32 x, f32 y, f32 w, f32 h, f32 turn) {
  SampleGroup g{ePrimTriangleFan, {}, ""};
  for (const auto& p : outline) g.vertices.push_back(Placed(p[0], p[1], side, x, y, w, h, turn));
  return g;
}

SampleGroup SampleTriangleList(const SampleGroup& group) {
  SampleGroup list{ePrimTriangleList, {}, group.texture};
  const auto& v = group.vertices;
  // n vertices give n - 2 triangles, so a quad's strip becomes two; fewer than three vertices give
  // none.
  for (size_t i = 2; i < v.size(); ++i) {
    if (group.primitive == ePrimTriangleFan) {
      list.vertices.insert(list.vertices.end(), {v[0], v[i - 1], v[i]});
    } else if (group.primitive == ePrimTriangleStrip) {
      list.vertices.insert(list.vertices.end(), {v[i - 2], v[i - 1], v[i]});
    }
  }
  return group.primitive == ePrimTriangleList ? group : list;
}

Result AddSampleModel(SampleContext& ctx, const std::string& name, const std::vector<SampleGroup>& groups) {
  C3DObjectRaw model(ctx.m_pSharedInfos);
  Result r = eOK;
  for (u32 g = 0; g < groups.size() && Succeeded(r); ++g) {
    const SampleGroup& group = groups[g];
    // One group is added per turn, so its index is g, which AddVertex and SetGroupTexture rely on.
    r = model.AddGroups(1, group.primitive, 0, nullptr);
    for (const auto& v : group.vertices)
      if (Succeeded(r)) r = model.AddVertex(g, v[0], v[1], 0, 0xFFFFFFFFu, v[2], v[3], 0, 0, -1, 0);
    if (Succeeded(r) && !group.texture.empty()) r = model.SetGroupTexture(g, group.texture.c_str(), 1, 82);
  }
  if (Succeeded(r)) r = model.Finish();
  // Slashes become underscores so the model lands directly in the work folder; the pack still gets
  // the original name.
  std::string file = name;
  for (char& c : file)
    if (c == '/') c = '_';
  const std::u16string path = Utf8ToUtf16((ctx.m_Work / file).string().c_str());
  if (Succeeded(r)) r = model.SaveToFile(path.c_str(), e3dxAllContent);
  model.Release();
  if (Succeeded(r)) r = ctx.m_pPack->AddFile(name.c_str(), path.c_str());
  return r;
}
