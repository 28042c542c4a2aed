// Model loading and picking against plain code doing the same work.
// Loading: a ".3dx" of 200,000 vertices read by the model builder, and
// loaded into a new mesh of the null renderer, against decoding the same
// bytes into arrays with plain reads and no checks; each side's model is
// compared with the plain one after its timing. Picking: one click on a
// 20,000-triangle collision mesh whose hit is the last triangle, through
// the mesh's Pick and through the element's item test over 100 items,
// against the same ray tests over plain arrays.
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/3d/ClickableElement.h"
#include "engine/3d/ElementHost.h"
#include "engine/3d/NullEngine.h"
#include "engine/3d/ObjectIndex.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"

namespace {

// Times two kinds of work on generated data, each beside a plain counterpart. For loading,
// ModelFile builds the bytes of a model once; C3DObjectRaw and a null-engine mesh read them
// through the library, DecodePlain copies them into a PlainModel, and the SameAsPlain overloads
// compare the results. For picking, a static PickScene holds the same triangles twice, as the
// element's collision mesh and as the flat corners array. The checks run outside the timed loops
// and turn a mismatch into a benchmark error. main pairs the timings by name into ratios with
// their goals.
constexpr u32 kGroups = 100;
constexpr u32 kGroupVertices = 2000;
// The largest multiple of 3 not above 2000, giving 666 whole triangles per group; the highest
// index, 1997, stays below kGroupVertices.
constexpr u32 kGroupIndices = 1998;
constexpr u32 kVertices = kGroups * kGroupVertices;
constexpr u32 kIndices = kGroups * kGroupIndices;
// These five parts make up the 40 bytes per vertex that ModelFile writes and DecodePlain steps
// over: 12 + 12 + 4 + 4 + 8.
constexpr u32 kContent = e3dxPositions | e3dxNormals | e3dxColors | e3dxSecondColors | e3dxTexCoords;

// Appends words in the machine's own byte order, which DecodePlain reads back with memcpy.
struct Bytes {
  std::string b;
  void U32(u32 v) { b.append(reinterpret_cast<const char*>(&v), 4); }
  void F32(f32 f) { b.append(reinterpret_cast<const char*>(&f), 4); }
};

// Lays out a 20-byte header, 100 group records of 32 bytes, 200,000 vertices of 40 bytes, one
// word, and 199,800 indices of 4 bytes: 8,802,424 bytes in all. DecodePlain repeats these sizes as
// numbers, so the two must change together.
const std::string& ModelFile() {
  static const std::string file = [] {
    Bytes f;
    f.U32(kGroups);
    f.U32(kVertices);
    f.U32(kIndices);
    f.U32(16);
    f.U32(kContent);
    for (u32 g = 0; g < kGroups; ++g) {
      // Group 1, for example, starts at vertex 2000 and index 1998 and has 666 triangles.
      const u32 r[8] = {g, g * kGroupVertices, kGroupVertices, g * kGroupIndices, kGroupIndices,
                        kGroupIndices / 3, ePrimTriangleList, 1};
      for (u32 w : r) f.U32(w);
    }
    for (u32 i = 0; i < kVertices; ++i) {
      // Spreads the vertices over 1000 columns and 200 rows so that neighbours differ: vertex 1500
      // has position (500, 1) and texture coordinates (0.5, 0.005).
      const f32 x = static_cast<f32>(i % 1000), y = static_cast<f32>(i / 1000);
      f.F32(x), f.F32(y), f.F32(0), f.F32(0), f.F32(0), f.F32(1);
      f.U32(0xFFFFFFFFu), f.U32(0xFF000000u), f.F32(x / 1000), f.F32(y / 200);
    }
    f.U32(2);
    for (u32 g = 0; g < kGroups; ++g) {
      // The indices start again at 0 in each group, so they count from the group's first vertex,
      // not from the start of the file.
      for (u32 k = 0; k < kGroupIndices; ++k) f.U32(k);
    }
    return f.b;
  }();
  return file;
}

struct Engine {
  C3DMath math;
  std::unique_ptr<SharedInfos> shared = std::make_unique<SharedInfos>();
  std::unique_ptr<C3DEngineNull> engine;
  Engine() {
    // The maths object is put into the shared data before the engine is made from it. As the first
    // member it is also destroyed last, so this pointer stays valid while the others go.
    shared->m_pMath = &math;
    engine = std::make_unique<C3DEngineNull>(shared.get());
  }
  ~Engine() { engine->Release(); }
};

// The same bytes decoded straight into arrays: no validation, no builder.
struct PlainModel {
  std::vector<SubsetRecord> groups;
  std::vector<CVector3> positions, normals;
  std::vector<u32> colors, second, indices;
  std::vector<CVector2> uvs;
};

// Takes the counts from the header and never looks at the file's length, so it may be given only a
// complete file in ModelFile's layout with all five vertex parts.
PlainModel DecodePlain(const std::string& file) {
  const char* p = file.data();
  u32 header[5];
  std::memcpy(header, p, 20);
  p += 20;
  PlainModel m;
  m.groups.resize(header[0]);
  m.positions.resize(header[1]);
  m.normals.resize(header[1]);
  m.colors.resize(header[1]);
  m.second.resize(header[1]);
  m.uvs.resize(header[1]);
  m.indices.resize(header[2]);
  for (SubsetRecord& r : m.groups) {
    // Copies the eight words straight over the record, which relies on SubsetRecord having the
    // same 32-byte layout as the file.
    std::memcpy(&r, p, 32);
    p += 32;
  }
  for (u32 i = 0; i < header[1]; ++i) {
    std::memcpy(&m.positions[i], p, 12);
    std::memcpy(&m.normals[i], p + 12, 12);
    std::memcpy(&m.colors[i], p + 24, 4);
    std::memcpy(&m.second[i], p + 28, 4);
    std::memcpy(&m.uvs[i], p + 32, 8);
    p += 40;
  }
  // Steps over the single word that ModelFile writes between the vertices and the indices.
  p += 4;
  std::memcpy(m.indices.data(), p, 4ull * header[2]);
  return m;
}

// Compares bits, not values: 0.0 and -0.0 count as different, so a loader that altered a
// coordinate even slightly is noticed.
bool Same(const CVector3& a, const CVector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(const CVector2& a, const CVector2& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether the builder holds what the plain decoding made.
bool SameAsPlain(const Model3dx& m, const PlainModel& plain) {
  // The counts are compared first because the loops below use them to index the plain arrays.
  if (m.m_VertexCount != plain.positions.size() || m.m_IndexCount != plain.indices.size() ||
      m.m_GroupCount != plain.groups.size() || m.m_Positions.size() != m.m_VertexCount)
    return false;
  for (u32 i = 0; i < m.m_VertexCount; ++i) {
    if (!Same(m.m_Positions[i], plain.positions[i]) || !Same(m.m_Normals[i], plain.normals[i]) ||
        m.m_Colors[i] != plain.colors[i] || m.m_SecondColors[i] != plain.second[i] ||
        !Same(m.m_TexCoords[i], plain.uvs[i]))
      return false;
  }
  for (u32 g = 0; g < m.m_GroupCount; ++g) {
    if (std::memcmp(&m.m_Groups[g], &plain.groups[g], sizeof(SubsetRecord)) != 0) return false;
  }
  return m.m_Indices == plain.indices;
}

// Whether the mesh holds what the plain decoding made.
bool SameAsPlain(C3DObject* mesh, const PlainModel& plain) {
  if (mesh->GetVertexCount() != plain.positions.size() || mesh->GetSubsetCount() != plain.groups.size() ||
      !mesh->GetIndexTable() || mesh->GetIndexTable()->GetIndexCount() != plain.indices.size())
    return false;
  // A mismatch clears this flag and ends the loops instead of returning, so that Unlock is reached
  // on each path after Lock.
  bool same = true;
  mesh->Lock();
  for (u32 i = 0; same && i < mesh->GetVertexCount(); ++i) {
    CVector3 p, n;
    CVector2 uv;
    ColorARGB color, second;
    mesh->GetVertex(i, &p, &color, &uv, &n, &second);
    same = Same(p, plain.positions[i]) && Same(n, plain.normals[i]) && color == plain.colors[i] &&
           second == plain.second[i] && Same(uv, plain.uvs[i]);
  }
  for (u32 i = 0; same && i < plain.indices.size(); ++i) same = mesh->GetIndex(i) == plain.indices[i];
  for (u32 g = 0; same && g < plain.groups.size(); ++g) {
    SubsetRecord r{};
    mesh->GetSubset(g, &r);
    same = std::memcmp(&r, &plain.groups[g], sizeof r) == 0;
  }
  mesh->Unlock(0);
  return same;
}

void BM_Load3dxBuilder(benchmark::State& state) {
  Engine e;
  const std::string& file = ModelFile();
  for (auto _ : state) {
    // Constructing and releasing the builder are inside the timed loop, just as the plain side
    // allocates and frees its arrays in each iteration.
    C3DObjectRaw raw(e.shared.get());
    if (Failed(raw.MakeFromAddress(file.data(), static_cast<u32>(file.size()), u"bench.3dx"))) {
      state.SkipWithError("refused");
    }
    benchmark::DoNotOptimize(raw.GetModel());
    raw.Release();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<i64>(file.size()));
  C3DObjectRaw raw(e.shared.get());
  // One more load outside the timing. The && keeps GetModel from being read when the load failed.
  const bool same = !Failed(raw.MakeFromAddress(file.data(), static_cast<u32>(file.size()), u"bench.3dx")) &&
                    SameAsPlain(*raw.GetModel(), DecodePlain(file));
  raw.Release();
  if (!same) state.SkipWithError("the builder holds another model than the plain reads");
}

// A new mesh for every load, as the element loader makes one per model.
void BM_Load3dxMesh(benchmark::State& state) {
  Engine e;
  const std::string& file = ModelFile();
  for (auto _ : state) {
    C3DObject* mesh = e.engine->CreateObject(0x2, 0);
    if (!mesh || Failed(mesh->LoadFromAddress(file.data(), static_cast<u32>(file.size()), u"bench.3dx"))) {
      state.SkipWithError("refused");
    }
    // Makes the compiler treat the mesh's memory as observed, so the stores of the load can't be
    // dropped before the mesh is released.
    benchmark::ClobberMemory();
    e.engine->ReleaseObject(mesh);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<i64>(file.size()));
  C3DObject* mesh = e.engine->CreateObject(0x2, 0);
  const bool same = !Failed(mesh->LoadFromAddress(file.data(), static_cast<u32>(file.size()), u"bench.3dx")) &&
                    SameAsPlain(mesh, DecodePlain(file));
  e.engine->ReleaseObject(mesh);
  if (!same) state.SkipWithError("the mesh holds another model than the plain reads");
}

void BM_Load3dxPlain(benchmark::State& state) {
  const std::string& file = ModelFile();
  for (auto _ : state) {
    // The vectors are allocated here and freed at the end of the iteration, so their cost is part
    // of the baseline.
    PlainModel m = DecodePlain(file);
    benchmark::DoNotOptimize(m.indices.data());
    benchmark::DoNotOptimize(m.positions.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<i64>(file.size()));
}

// ---------------------------------------------------------------- picking

constexpr u32 kGrid = 100;  // 100 x 100 quads, 20,000 triangles
// Equal to kGrid because PickScene makes one subset per row; changing one alone would break the
// match between items and rows.
constexpr u32 kItems = 100;  // one row of quads per item

// The least an element needs from its host: an engine, identity matrices and no parallax, so that
// the host adds no shift or scale to the click.
struct Host : CElementHost {
  C3DEngine* engine = nullptr;
  CMatrix identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  C3DEngine* GetEngine() override { return engine; }
  void GetReferenceSize(f32* w, f32* h) override { *w = *h = 0; }
  void AddElementItems(u32) override {}
  void GetParallax(f32* x, f32* y) override { *x = *y = 0; }
  const CMatrix* GetSceneMatrix() override { return &identity; }
  const CMatrix* GetOverlayMatrix() override { return &identity; }
  const char16_t* GetLanguageCode() override { return u"en"; }
};

struct Element : CClickableElement {
  using CClickableElement::CClickableElement;
  // Replaces the items with n default ones, without going through the host's AddElementItems,
  // which does nothing here.
  void SetItems(u32 n) { m_Items.assign(n, ElementItem{}); }
};

// The engine is the first member, so it outlives the host and element that use it.
struct PickScene {
  Engine e;
  Host host;
  std::unique_ptr<Element> element;
  std::vector<CVector3> corners;  // three per triangle, for the plain loop
  PickScene() {
    host.engine = e.engine.get();
    element = std::make_unique<Element>(e.shared.get(), 0, &host);
    element->Create();
    element->SetItems(kItems);
    C3DObject* mesh = element->GetCollisionMesh();
    const u32 rowVertices = 4 * kGrid, rowIndices = 6 * kGrid;
    // 100 subsets, 40,000 vertices and 60,000 indices; neighbouring quads do not share vertices.
    mesh->Create(kItems, kGrid * rowVertices, kGrid * rowIndices);
    mesh->Lock();
    for (u32 row = 0; row < kGrid; ++row) {
      for (u32 col = 0; col < kGrid; ++col) {
        const u32 v = row * rowVertices + 4 * col;
        const f32 x = static_cast<f32>(col), y = static_cast<f32>(row);
        const f32 c[4][2] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
        for (u32 k = 0; k < 4; ++k) mesh->SetVertex(v + k, c[k][0], c[k][1], 0, 0, 0, 0, 0, 0, 1, 0);
        // Cuts the quad along the diagonal from corner 0 to corner 2 into two triangles.
        const u32 q[6] = {0, 1, 2, 0, 2, 3};
        for (u32 k = 0; k < 6; ++k) {
          // The index is relative to the row's first vertex, which SetSubset passes separately, so
          // it runs from 0 to 399 in each row.
          mesh->SetIndex(row * rowIndices + 6 * col + k, 4 * col + q[k]);
          // Stored in the order of the mesh's indices, so both sides meet the triangles in the
          // same sequence.
          corners.push_back({c[q[k]][0], c[q[k]][1], 0});
        }
      }
      mesh->SetSubset(row, row * rowVertices, rowVertices, row * rowIndices, rowIndices, 2 * kGrid,
                      ePrimTriangleList, 0, kNoSubset);
    }
    mesh->Unlock(1);
  }
  ~PickScene() { element->Release(); }
};

// Shared by the three picking benchmarks. Each calls it before its timed loop, so building the
// mesh is not measured.
PickScene& Scene() {
  static PickScene scene;
  return scene;
}

// The click lands in the last quad, so every triangle is tested.
constexpr f32 kClickX = kGrid - 0.25f, kClickY = kGrid - 0.75f;

// The corners of the triangle the plain loop hits first, for both sides to
// check their answer against.
std::vector<CVector3> PlainHit(PickScene& s) {
  // The ray starts one unit above the mesh, which lies at z = 0, and points straight down. The
  // click (99.75, 99.25) is at (0.75, 0.25) within its quad, inside the triangle of corners 0, 1
  // and 2.
  const CVector3 origin = {kClickX, kClickY, 1}, dir = {0, 0, -1};
  for (size_t t = 0; t + 2 < s.corners.size(); t += 3) {
    if (s.e.math.IntersectRayTriangle(&origin, &dir, &s.corners[t], &s.corners[t + 1], &s.corners[t + 2], nullptr,
                                      nullptr) != 0.0f)
      return {s.corners[t], s.corners[t + 1], s.corners[t + 2]};
  }
  // Empty means that no triangle was hit; the callers test for it.
  return {};
}

void BM_PickMesh(benchmark::State& state) {
  PickScene& s = Scene();
  C3DObject* mesh = s.element->GetCollisionMesh();
  const CVector3 p0 = {kClickX, kClickY, 10}, p1 = {kClickX, kClickY, -10};
  for (auto _ : state) benchmark::DoNotOptimize(mesh->Pick(&p0, &p1, nullptr));
  // The same triangle as the plain loop's.
  u32 hit[3] = {0xFFFFFFFFu, 0, 0};
  const std::vector<CVector3> want = PlainHit(s);
  // A negative result is taken as a hit. If it misses, same is false and the loop below never uses
  // the placeholder 0xFFFFFFFF as a vertex index.
  bool same = mesh->Pick(&p0, &p1, hit) < 0.0f && want.size() == 3;
  mesh->Lock();
  for (u32 k = 0; same && k < 3; ++k) {
    CVector3 p;
    mesh->GetVertexPosition(&p, hit[k]);
    // Exact comparison works because mesh and corners were filled from the same floats; the
    // corners must also come in the same order.
    same = p.x == want[k].x && p.y == want[k].y && p.z == want[k].z;
  }
  mesh->Unlock(0);
  if (!same) state.SkipWithError("the pick found another triangle");
}

void BM_PickElementItems(benchmark::State& state) {
  PickScene& s = Scene();
  for (auto _ : state) {
    // Keeps the value kItems, one past the last item, when nothing is hit. With the click in row
    // 99, 99 items are tried before the one that answers.
    u32 hit = kItems;
    for (u32 i = 0; i < kItems; ++i) {
      if (!Failed(s.element->HitTestObject(i, kClickX, kClickY, nullptr, nullptr))) {
        hit = i;
        break;
      }
    }
    benchmark::DoNotOptimize(hit);
  }
  // The plain loop's triangle lies in the last row of quads: the last item.
  if (Failed(s.element->HitTestObject(kItems - 1, kClickX, kClickY, nullptr, nullptr)) || PlainHit(s).empty())
    state.SkipWithError("the item test missed");
}

void BM_PickPlain(benchmark::State& state) {
  PickScene& s = Scene();
  // The same maths object that the engine was given, so the baseline runs the library's own ray
  // test and the ratio shows what the mesh and element add around it.
  C3DMath& math = s.e.math;
  const CVector3 origin = {kClickX, kClickY, 1}, dir = {0, 0, -1};
  for (auto _ : state) {
    f32 d = 0;
    for (size_t t = 0; t + 2 < s.corners.size(); t += 3) {
      d = math.IntersectRayTriangle(&origin, &dir, &s.corners[t], &s.corners[t + 1],
                                    &s.corners[t + 2], nullptr, nullptr);
      // Zero counts as a miss, as in PlainHit, and the search stops at the first hit.
      if (d != 0.0f) break;
    }
    benchmark::DoNotOptimize(d);
  }
}

BENCHMARK(BM_Load3dxBuilder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load3dxMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load3dxPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickElementItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickPlain)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The names must match the registered functions. Both loading ratios share one baseline, as do
  // both picking ratios, so a change to a plain loop moves two results.
  return RunBenchmarksWithRatios(argc, argv,
                                 {{".3dx read into the builder / plain reads", "BM_Load3dxBuilder", "BM_Load3dxPlain", 1.3},
                                  {".3dx loaded into a mesh / plain reads", "BM_Load3dxMesh", "BM_Load3dxPlain", 1.3},
                                  {"mesh pick / plain ray tests", "BM_PickMesh", "BM_PickPlain", 1.5},
                                  {"element item picking / plain ray tests", "BM_PickElementItems", "BM_PickPlain", 1.5}});
}
