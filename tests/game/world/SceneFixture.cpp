/*
 * Wires a CSceneTestWorld into the shared state so that a scene can be read, clicked and stepped
 * without the real game around it. The scene's requests to its world, particles and flashlight end
 * up as strings in one list, sceneWorld.calls, in the order they were made, and Calls hands that
 * list to the test and empties it. MakeScene reads a scene from generated bytes, gives it
 * clickable squares and leaves ownership with sceneWorld.levels.
 */
#include "tests/game/world/SceneFixture.h"

#include "engine/3d/Object.h"
#include "engine/core/Random.h"

namespace world_test {
namespace {

// Casts to int, so fractions are cut towards zero, and leaves z out.
std::string Point(const CVector3* p) {
  return std::to_string(static_cast<int>(p->x)) + " " + std::to_string(static_cast<int>(p->y));
}

}  // namespace

Result CTestParticules::LaunchStar(const CVector3* start, const CVector3* end, u32, u32 quad, u32, f32, u32,
                                   const CMatrix*) {
  m_pCalls->push_back("star " + Point(start) + " to " + Point(end) + " quad " + std::to_string(quad));
  return eOK;
}

Result CTestParticules::ExplodeUp(const CVector3* at, u32, u32 quad, u32, f32, u32, const CMatrix*) {
  m_pCalls->push_back("burst " + Point(at) + " quad " + std::to_string(quad));
  return eOK;
}

CParticule* CTestParticules::AddPulseEffect(const CVector3* at, u32, u32 quad, u32, f32, bool, const CMatrix*) {
  m_pCalls->push_back("sparkle " + Point(at) + " quad " + std::to_string(quad));
  // The result is the address of a byte, not a real particle, so it may be compared but not
  // dereferenced. Handles are distinct for 64 calls, then repeat from the first.
  return reinterpret_cast<CParticule*>(&m_Handles[m_Next++ % 64]);
}

Result CTestFlashlight::OnPointerDown(f32 x, f32 y) {
  m_pCalls->push_back("light " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
  return eFailed;
}

i32 CSceneTestWorld::NotifyTooltip(u32 tooltip, i32 level, u32 object, bool animate) {
  // The base call does its own part; its result is dropped in favour of the answer the test chose.
  CTestGameWorld::NotifyTooltip(tooltip, level, object, animate);
  return tooltipItem;
}

void CSceneTestWorld::StartCameraMove(const CVector3& at, f32 zoom) {
  calls.push_back("camera " + Point(&at) + " " + std::to_string(static_cast<int>(at.z)) + " zoom " +
                  std::to_string(static_cast<int>(zoom)));
}

CClickableElement* CSceneTestWorld::GetTooltip(u32 i) {
  if (i < tooltips.size()) return tooltips[i].get();
  // Rebased to the second list: with 2 plain tooltips, index 3 is sceneTooltips[1]. A plain
  // tooltip added later would shift the scene tooltips away from the index they were created with.
  i -= static_cast<u32>(tooltips.size());
  return i < sceneTooltips.size() ? sceneTooltips[i].get() : nullptr;
}

SceneFixture::SceneFixture() {
  // Redirects the shared state to this world before the components below are constructed from it.
  shared->m_pWorld = &sceneWorld;
  sceneWorld.m_pSharedInfos = shared.get();
  sceneWorld.m_pEngine = engine.get();
  sceneWorld.m_pData = data;
  sceneWorld.toolbar = std::make_unique<CToolbar>(shared.get(), &sceneWorld.toolbarHost);
  sceneWorld.particles = std::make_unique<CTestParticules>(shared.get(), &sceneWorld.calls);
  sceneWorld.hint = std::make_unique<CHint>(shared.get());
  sceneWorld.flashlight = std::make_unique<CTestFlashlight>(shared.get(), &sceneWorld.calls);
  // A step of 0.25 makes a fade last 4 steps, which the step counts in the flow tests rely on.
  data->m_ObjectsFadeOutSpeed = 0.25f;
  // A fixed seed makes the random draws repeat from run to run.
  RandomSeed(shared.get(), 5489u);
}

SceneFixture::~SceneFixture() {
  // Elements are released before their owners destroy them, levels first, while tooltips and timer
  // still exist. A test that releases a scene itself must also clear levels, or it would be
  // released here a second time.
  for (auto& l : sceneWorld.levels) l->Release();
  for (auto& t : sceneWorld.tooltips) t->Release();
  for (auto& t : sceneWorld.sceneTooltips) t->Release();
  sceneWorld.sceneTooltips.clear();
  if (sceneWorld.timer) sceneWorld.timer->Release();
  sceneWorld.levels.clear();
  sceneWorld.tooltips.clear();
  sceneWorld.timer.reset();
}

Result SceneFixture::ReadScene(const SceneContent& content) {
  CHiddenObjectsScene scene(shared.get(), 0, static_cast<CElementHost*>(&sceneWorld));
  if (Failed(scene.Create())) return eFailed;
  ByteStream s(SceneFile(content));
  const Result r = scene.ReadRaw(&s.stream);
  scene.Release();
  return r;
}

CHiddenObjectsScene* SceneFixture::MakeScene(const SceneContent& content) {
  // The index is the scene's place in the list, so the first scene is level 0, the level that
  // references such as 0x0004 name in their high byte.
  auto scene = std::make_unique<CHiddenObjectsScene>(shared.get(), static_cast<u16>(sceneWorld.levels.size()),
                                                     static_cast<CElementHost*>(&sceneWorld));
  EXPECT_EQ(scene->Create(), eOK);
  ByteStream s(SceneFile(content));
  if (Failed(scene->ReadRaw(&s.stream))) {
    scene->Release();
    return nullptr;
  }
  BuildCollision(scene.get());
  CHiddenObjectsScene* raw = scene.get();
  sceneWorld.levels.push_back(std::move(scene));
  return raw;
}

// Object 2 of Objects, centred at (250, 50), gets the square from (200, 0) to (300, 100), with
// vertices 8 to 11 and indices 12 to 17. Both meshes get the same squares. A failed ASSERT leaves
// just this function, so MakeScene still returns the scene.
void SceneFixture::BuildCollision(CHiddenObjectsScene* scene) {
  const u32 n = scene->GetItemCount();
  for (C3DObject* c : {scene->GetCollisionMesh(), scene->GetVisibleMesh()}) {
    ASSERT_EQ(c->Create(n, 4 * n, 6 * n), eOK);
    c->Lock();
    for (u32 s = 0; s < n; ++s) {
      const f32 x = scene->GetItem(s)->m_Centre[0] - 50, y = scene->GetItem(s)->m_Centre[1] - 50;
      const f32 corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
      for (u32 k = 0; k < 4; ++k) {
        c->SetVertex(4 * s + k, x + corners[k][0], y + corners[k][1], 0, 0, corners[k][0] / 100, corners[k][1] / 100,
                     0, 0, 1, 0);
      }
      const u32 quad[6] = {0, 1, 2, 0, 2, 3};
      // Indices stay 0 to 3 in each quad; the subset's first vertex, 4 * s, is passed separately.
      for (u32 k = 0; k < 6; ++k) c->SetIndex(6 * s + k, quad[k]);
      c->SetSubset(s, 4 * s, 4, 6 * s, 6, 2, ePrimTriangleList, 0, kNoSubset);
    }
    c->Unlock(1);
  }
}

Result SceneFixture::Click(CHiddenObjectsScene* scene, f32 x, f32 y) {
  // Current and pressed position are set to the same point before the click, so it carries no
  // drag.
  shared->m_MousePos[0] = shared->m_MouseDownPos[0] = x;
  shared->m_MousePos[1] = shared->m_MouseDownPos[1] = y;
  return scene->OnClick(x, y);
}

void SceneFixture::LayOutToolbar() {
  const ToolbarItem* items[64];
  const u32 n = sceneWorld.toolbar->ListItems(items, 64);
  for (u32 i = 0; i < n && i < 64; ++i) const_cast<ToolbarItem*>(items[i])->m_Visible = 1;
}

std::vector<std::string> SceneFixture::ToolbarKeys() {
  const ToolbarItem* items[64];
  const u32 n = sceneWorld.toolbar->ListItems(items, 64);
  std::vector<std::string> keys;
  for (u32 i = 0; i < n && i < 64; ++i) {
    keys.push_back(std::to_string(items[i]->m_Key) + " x " + std::to_string(items[i]->m_Count));
  }
  return keys;
}

std::vector<std::string> SceneFixture::Calls() {
  std::vector<std::string> c = std::move(sceneWorld.calls);
  // A moved-from vector has an unspecified content, so it is cleared explicitly before it records
  // again.
  sceneWorld.calls.clear();
  return c;
}

void SceneFixture::AddTimer() {
  sceneWorld.timer = std::make_unique<CGameTimer>(shared.get(), 0, static_cast<CElementHost*>(&sceneWorld));
  EXPECT_EQ(sceneWorld.timer->Create(), eOK);
}

CTooltipBase* SceneFixture::AddSceneTooltip(u32 kind, u32 items) {
  // Taken before the push below, so it equals the index under which GetTooltip will find this
  // tooltip.
  const u16 index = static_cast<u16>(sceneWorld.GetTooltipCount());
  CElementHost* host = static_cast<CElementHost*>(&sceneWorld);
  CTooltipBase* raw = nullptr;
  std::unique_ptr<CClickableElement> t;
  if (kind == kTooltipKindZone) {
    auto z = std::make_unique<CTestSceneTooltip<CZoneTooltip>>(shared.get(), index, host);
    EXPECT_EQ(z->Create(), eOK);
    z->SetItems(items);
    raw = z.get();
    t = std::move(z);
  } else {
    auto o = std::make_unique<CTestSceneTooltip<CObjectListTooltip>>(shared.get(), index, host);
    EXPECT_EQ(o->Create(), eOK);
    o->SetItems(items);
    raw = o.get();
    t = std::move(o);
  }
  sceneWorld.sceneTooltips.push_back(std::move(t));
  return raw;
}

std::vector<SceneObject> Objects(u32 n, u32 kind) {
  std::vector<SceneObject> objects(n);
  for (u32 i = 0; i < n; ++i) {
    objects[i].kind = kind;
    objects[i].key = 10 + i;
    // Centres 100 apart put the squares edge to edge without overlap: object 2 has key 12 and
    // spans x 200 to 300.
    objects[i].centre[0] = 100.0f * i + 50.0f;
    objects[i].centre[1] = 50.0f;
  }
  return objects;
}

}  // namespace world_test
