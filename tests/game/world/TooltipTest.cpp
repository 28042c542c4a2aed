/*
 * Builds tooltip files byte by byte, reads them into real list and zone tooltips and drives these
 * through frames, clicks and found objects. Mesh loading is replaced by a row of squares, so a
 * click position picks a known item. The tooltips live in a test world that records its calls as
 * strings, which lets the tests compare sounds in order. The fixture wires that world to the
 * shared infos before a tooltip is made, and a panel has to settle before a click on it means
 * anything. The last test uses the sample game's own world instead.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>

#include "engine/3d/NullEngine.h"
#include "game/interface/Hint.h"
#include "game/interface/Particules.h"
#include "game/world/Action.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/ObjectListTooltip.h"
#include "game/world/ZoneTooltip.h"
#include "tests/game/world/SampleData.h"
#include "tests/game/world/WorldFixture.h"
#include "tools/sample/SampleGame.h"

namespace world_test {
namespace {

constexpr u32 kShownItem = eItemVisible | eItemActive;
constexpr u32 kZone = kTooltipItemZone, kButton = kTooltipItemButton, kBackdrop = kTooltipItemBackdrop;

// Item i of both meshes is an 80 x 80 square from (100 i, 0).
void BuildQuads(C3DObject* mesh, u32 n) {
  // A fatal gtest assertion returns from the function it stands in, which is why this helper
  // returns void.
  ASSERT_EQ(mesh->Create(n, 4 * n, 6 * n), eOK);
  mesh->Lock();
  for (u32 s = 0; s < n; ++s) {
    // Squares are 80 wide at a step of 100: item 1 covers x 100 to 180, and 180 to 200 belongs to
    // no item.
    const f32 o = 100.0f * s;
    const f32 corners[4][2] = {{0, 0}, {80, 0}, {80, 80}, {0, 80}};
    for (u32 k = 0; k < 4; ++k)
      mesh->SetVertex(4 * s + k, o + corners[k][0], corners[k][1], 0, 0, 0, 0, 0, 0, 1, 0);
    // Indices count from the subset's own first vertex, so each square uses the same six values,
    // and SetSubset carries the offset 4 * s.
    const u32 quad[6] = {0, 1, 2, 0, 2, 3};
    for (u32 k = 0; k < 6; ++k) mesh->SetIndex(6 * s + k, quad[k]);
    mesh->SetSubset(s, 4 * s, 4, 6 * s, 6, 2, ePrimTriangleList, 0, kNoSubset);
  }
  mesh->Unlock(1);
}

// A tooltip whose meshes are made in place of the archive's: one square
// per item, or `subsets` squares, or none when the mesh is "missing".
template <typename T>
class CMeshTooltip : public T {
 public:
  using T::T;
  Result LoadObjectFromPacker(C3DObject* mesh, const char16_t*) override {
    if (m_bMissing) return eFailed;
    // With no explicit number the mesh follows the element, so the items must have been read
    // before the mesh is loaded.
    BuildQuads(mesh, m_Subsets >= 0 ? static_cast<u32>(m_Subsets) : this->GetItemCount());
    return eOK;
  }
  i32 m_Subsets = -1;
  bool m_bMissing = false;
};
using ListTooltip = CMeshTooltip<CObjectListTooltip>;
using ZoneTooltip = CMeshTooltip<CZoneTooltip>;

// Particles whose flying stars the test sets.
class CTestParticules : public CParticules {
 public:
  using CParticules::CParticules;
  bool IsEmpty() const override { return m_bEmpty; }
  bool m_bEmpty = true;
};

// The world of the tooltip tests: its tooltip list holds the real tooltips.
class CTooltipWorld : public CTestGameWorld {
 public:
  u32 GetTooltipCount() override { return static_cast<u32>(list.size()); }
  // The index is the position in the list, which is also the number Read gives each tooltip; an
  // index past the end gives null.
  CClickableElement* GetTooltip(u32 i) override { return i < list.size() ? list[i].get() : nullptr; }
  CParticules* GetParticules() const override { return particules.get(); }
  CHint* GetHint() const override { return hint.get(); }
  f32 GetMenubarWidth() override { return menubar; }

  std::vector<std::unique_ptr<CTooltipBase>> list;
  std::unique_ptr<CTestParticules> particules;
  std::unique_ptr<CHint> hint;
  f32 menubar = 0.0f;
};

// The tooltip file, little-endian, after the ".raw" header.
struct Link {
  // Item 0xFFFF links the entry to no item of the tooltip.
  u16 item, level, object;
};
// One record per link, in the order of the links. A text of -1 and a sound of 0xFFFF stand for
// none.
struct Zone {
  std::vector<u32> keys;
  u16 uses;
  i32 useText = -1;
  u16 useSound = 0xFFFF;
  i32 clickText = -1;
  u16 clickSound = 0xFFFF;
  i32 lastUseText = -1;
};
struct Group {
  // Indexes of zone entries, not of items: two entries can share one item.
  std::vector<u16> zones;
  i32 text = -1;
  std::vector<u16> show = {};  // ShowItems references; the other actions empty
  u16 sound = 0xFFFF;
};

// Writes the five action lists in their file order, each a one-byte count followed by two-byte
// references. It returns the same buffer, so callers can go on appending to it.
Bytes& Actions(Bytes& b, const std::vector<u16>& setParam, const std::vector<u16>& show) {
  b.Put<u8>(static_cast<u8>(setParam.size()));
  for (u16 e : setParam) b.Put(e);
  b.Put<u8>(static_cast<u8>(show.size()));
  for (u16 e : show) b.Put(e);
  return b.Put<u8>(0).Put<u8>(0).Put<u8>(0);  // hide, disable, enable
}

// Writes the part both tooltip kinds share. The default state 1 is read back as eTooltipClosed.
Bytes Base(const std::vector<u32>& kinds, const std::vector<Link>& links, u8 locked = 0, u32 state = 1,
           f32 distance = 0, u16 sound = 2) {
  Bytes b;
  // Put takes its width from the argument's type: one byte for locked, four for the state and the
  // distance, two for the sound. Changing a parameter's type therefore changes the file layout.
  b.Element(kinds).Put(locked).Put(state).Put(distance).Put<u32>(static_cast<u32>(links.size())).Put(sound);
  for (const Link& l : links) b.Put(l.item).Put(l.level).Put(l.object);
  return b;
}

// The found texts carry no count of their own; the reader takes one per link, so both vectors need
// the same length in a well-formed file.
std::string ListFile(const std::vector<u32>& kinds, const std::vector<Link>& links, const std::vector<i32>& found,
                     i32 completion, const std::vector<u16>& setParam, const std::vector<u16>& show, u16 sound,
                     u8 locked = 0) {
  Bytes b = Base(kinds, links, locked);
  for (i32 t : found) b.Put(t);
  b.Put(completion);
  Actions(b, setParam, show);
  return b.Put(sound).b;
}

std::string ZoneFile(const std::vector<u32>& kinds, const std::vector<Link>& links, const std::vector<Zone>& zones,
                     const std::vector<Group>& groups) {
  Bytes b = Base(kinds, links);
  // No zone count is written, since the link count in the base part already gives it. The groups
  // do have their own count.
  for (const Zone& z : zones) {
    b.Put<u16>(static_cast<u16>(z.keys.size()));
    for (u32 k : z.keys) b.Put(k);
    b.Put(z.uses).Put(z.useText).Put(z.useSound).Put(z.clickText).Put(z.clickSound).Put(z.lastUseText);
  }
  b.Put<u32>(static_cast<u32>(groups.size()));
  for (const Group& g : groups) {
    b.Put<u16>(static_cast<u16>(g.zones.size()));
    for (u16 z : g.zones) b.Put(z);
    b.Put(g.text);
    Actions(b, {}, g.show);
    b.Put(g.sound);
  }
  return b.b;
}

// The level fills the upper 16 bits and the object the lower: Key(0, 8) is 8 and Key(1, 2) is
// 65538. The object must stay below 65536 or it would run into the level.
constexpr u32 Key(u32 level, u32 object) { return level << 16 | object; }

struct TooltipTest : WorldFixture {
  TooltipTest() {
    // Points the shared infos at the tooltip world and lends that world the fixture's engine and
    // data, so tooltips and tests see the same objects.
    shared->m_pWorld = &tw;
    tw.m_pSharedInfos = shared.get();
    tw.m_pEngine = engine.get();
    tw.m_pData = data;
    tw.particules = std::make_unique<CTestParticules>(shared.get());
    tw.hint = std::make_unique<CHint>(shared.get());
    // A quarter per frame, so a fade runs through 0.75, 0.5 and 0.25 without rounding.
    data->m_ObjectsFadeOutSpeed = 0.25f;
  }
  ~TooltipTest() override {
    // Everything is released while both lists are still full and the engine of the base fixture
    // still exists; only then are the objects destroyed.
    for (auto& t : tw.list) t->Release();
    for (auto& l : tw.levels) l->Release();
    tw.list.clear();
    tw.levels.clear();
  }

  // A tooltip of class T added to the world's list and read from bytes.
  template <typename T>
  Result Read(const std::string& bytes, T** out, i32 subsets = -1, bool missing = false) {
    auto t = std::make_unique<T>(shared.get(), static_cast<u16>(tw.list.size()), static_cast<CElementHost*>(&tw));
    EXPECT_EQ(t->Create(), eOK);
    // Both switches must be set before ReadRaw, because reading the file is what loads the meshes.
    t->m_Subsets = subsets;
    t->m_bMissing = missing;
    *out = t.get();
    // The list owns the tooltip even when the read below fails, so *out stays valid and the
    // fixture releases it at the end.
    tw.list.push_back(std::move(t));
    ByteStream in(bytes);
    return (*out)->ReadRaw(&in.stream);
  }
  // A scene level with n items and two params, the current level.
  CTestLevel* AddScene(u32 items) {
    auto level = std::make_unique<CTestLevel>(shared.get(), static_cast<u16>(tw.levels.size()),
                                              static_cast<CElementHost*>(&tw));
    EXPECT_EQ(level->Create(), eOK);
    level->SetItems(items);
    level->SetParams(2);
    CTestLevel* raw = level.get();
    tw.levels.push_back(std::move(level));
    // The index of the level just added, the same number its constructor received.
    tw.state.m_CurrentLevel = static_cast<i32>(tw.levels.size()) - 1;
    return raw;
  }
  // Sets only where the button went down; the release position goes to OnClick, and the two can
  // differ.
  void Press(f32 x, f32 y) {
    shared->m_MouseDownPos[0] = x;
    shared->m_MouseDownPos[1] = y;
  }
  // Frames until the tooltip stops moving (at most 100).
  void Settle(CTooltipBase* t) {
    // The frames run in the loop condition, and the limit keeps a tooltip that never reports 0
    // from hanging the test.
    for (int i = 0; i < 100 && t->UpdateFrame() != 0; ++i) {
    }
  }
  std::vector<i32> Texts(CLevelBase* level) {
    std::vector<i32> texts;
    // Empties the queue while reading it, so the next call returns only the texts pushed since. An
    // id of -1 would end the list early.
    for (; level->PeekText() != -1; level->PopText()) texts.push_back(level->PeekText());
    return texts;
  }

  CTooltipWorld tw;
};

// --- The file ----------------------------------------------------------------------------------

TEST_F(TooltipTest, ObjectListFileIsRead) {
  ListTooltip* t = nullptr;
  const std::string file =
      ListFile({1, 1, kButton}, {{0, 0, 5}, {1, 0, 6}, {0xFFFF, 1, 2}}, {10, -1, 12}, 20, {0x0100}, {0x8002}, 3);
  ASSERT_EQ(Read(file, &t), eOK);
  EXPECT_EQ(t->GetKind(), kTooltipKindObjectList);
  EXPECT_EQ(t->GetEntryCount(), 3u);
  EXPECT_EQ(t->GetState(), u32{eTooltipClosed});
  EXPECT_EQ(t->IsLocked(), 0);
  // The sound Base writes by default.
  EXPECT_EQ(t->GetData()->m_Sound, 2);
  const ObjectListEntry* e = t->ListEntry(1);
  EXPECT_EQ(e->m_Item, 1);
  EXPECT_EQ(e->m_Object, 6);
  EXPECT_EQ(e->m_FoundText, -1);
  EXPECT_EQ(t->ListData()->m_CompletionText, 20);
  EXPECT_EQ(t->ListData()->m_CompletionSound, 3);
  ASSERT_EQ(t->ListData()->m_Actions.m_p[eTooltipShowItems]->GetElementCount(), 1u);
  // The top bit marks an item of the tooltip itself: 0x8002 is item 2.
  EXPECT_EQ(t->ListData()->m_Actions.m_p[eTooltipShowItems]->GetElement(0), 0x8002u);
  // No subset number was given, so the mesh has one square for each of the three items.
  EXPECT_EQ(t->GetVisibleMesh()->GetSubsetCount(), 3u);
  EXPECT_EQ(t->FindItem(0, 6), 1);
  EXPECT_EQ(t->FindItem(1, 2), -1);  // linked to no item
}

// Every prefix of a good file is a short read somewhere; then the indexes
// the file gives that the element or the meshes do not have.
TEST_F(TooltipTest, BrokenFilesAreRefused) {
  const std::string list = ListFile({1, 1}, {{0, 0, 5}, {1, 0, 6}}, {10, 11}, 20, {0x0100}, {0x8001}, 3);
  const std::string zones = ZoneFile({kZone, kZone}, {{0, 0, 1}, {1, 0, 2}}, {{{Key(0, 7), Key(0, 8)}, 2}, {{}, 1}},
                                     {{{0, 1}, 30, {0x8000}, 4}});
  // Stops one byte short of the whole file. The refused tooltips stay in the world's list, so
  // later ones get higher numbers.
  for (size_t n = 0; n < list.size(); ++n) {
    ListTooltip* t = nullptr;
    ASSERT_NE(Read(list.substr(0, n), &t), eOK) << "list cut at " << n;
  }
  for (size_t n = 0; n < zones.size(); ++n) {
    ZoneTooltip* t = nullptr;
    ASSERT_NE(Read(zones.substr(0, n), &t), eOK) << "zones cut at " << n;
  }
  // Complete and well formed apart from the state 4. There are no links, so no found texts come
  // before the completion text.
  Bytes unknownState = Base({1}, {}, 0, 4);
  unknownState.Put<i32>(-1);
  Actions(unknownState, {}, {}).Put<u16>(0xFFFF);
  // Each row breaks one thing. Item 2 is named in an element of two items, zone index 1 where
  // there is one zone, and in the last row one square is built although an entry links item 1.
  struct Case {
    const char* what;
    std::string bytes;
    bool zone;
    i32 subsets;
    bool missing;
  } const cases[] = {
      {"item past the element", ListFile({1, 1}, {{2, 0, 5}}, {10}, -1, {}, {}, 3), false, -1, false},
      {"unknown state", unknownState.b, false, -1, false},
      {"zone index past the entries", ZoneFile({kZone}, {{0, 0, 1}}, {{{1}, 1}}, {{{1}}}), true, -1, false},
      {"missing mesh", list, false, -1, true},
      {"linked item without a subset", list, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListTooltip* l = nullptr;
    ZoneTooltip* z = nullptr;
    // The type of the pointer passed selects the tooltip class. Unlike the loops above, these rows
    // ask for eFailed exactly.
    EXPECT_EQ(c.zone ? Read(c.bytes, &z, c.subsets, c.missing) : Read(c.bytes, &l, c.subsets, c.missing), eFailed);
  }
  ListTooltip* good = nullptr;
  ZoneTooltip* goodZones = nullptr;
  // The same bytes are accepted whole, which shows that the cuts, the missing mesh and the missing
  // subset caused the refusals.
  EXPECT_EQ(Read(list, &good), eOK);
  EXPECT_EQ(Read(zones, &goodZones), eOK);
  EXPECT_EQ(goodZones->Zone(0)->m_Keys, (std::vector<u32>{Key(0, 7), Key(0, 8)}));
  EXPECT_EQ(goodZones->Group(0)->m_Zones, (std::vector<u16>{0, 1}));
  EXPECT_EQ(goodZones->Group(0)->m_bPending, 1);
}

// --- The slide and the fades -------------------------------------------------------------------

TEST_F(TooltipTest, SlideOpensAndClosesAlongASine) {
  ListTooltip* t = nullptr;
  ListTooltip* other = nullptr;
  ASSERT_EQ(Read(ListFile({1}, {}, {}, -1, {}, {}, 3), &t), eOK);
  ASSERT_EQ(Read(ListFile({1}, {}, {}, -1, {}, {}, 3), &other), eOK);
  tw.menubar = 60;
  // The whole slide takes 10 units of frame factor, so 2.5 makes four equal steps.
  shared->m_FrameFactor = 2.5;  // a quarter of the slide a frame
  auto x = [t] { return t->GetVisibleMesh()->GetMatrix()->m[12]; };

  // Opens the second tooltip fully first, so that opening t has something to close.
  other->Open(-1);
  Settle(other);
  EXPECT_EQ(other->GetState(), u32{eTooltipOpen});
  EXPECT_TRUE(t->Open(-1));
  EXPECT_EQ(t->GetState(), u32{eTooltipOpening});
  EXPECT_EQ(other->GetState(), u32{eTooltipClosing}) << "opening one closes the others";
  // With a menubar of 60 the steps give about 22.96, 42.43, 55.43 and 60. The fourth frame reaches
  // the end but is still opening; the fifth switches to open and still reports 3, and only the
  // sixth reports 0.
  struct Step {
    u32 busy, state;
    f32 x;
  } const steps[] = {
      {3, eTooltipOpening, 60 * std::sin(0.25f * 1.5707963f)},
      {3, eTooltipOpening, 60 * std::sin(0.5f * 1.5707963f)},
      {3, eTooltipOpening, 60 * std::sin(0.75f * 1.5707963f)},
      {3, eTooltipOpening, 60},
      {3, eTooltipOpen, 60},
      {0, eTooltipOpen, 60},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(t->UpdateFrame(), s.busy);
    EXPECT_EQ(t->GetState(), s.state);
    EXPECT_NEAR(x(), s.x, 1e-3f);
  }
  t->Close();
  // Closing walks back along the same curve, so its first frame stands at three quarters again.
  EXPECT_EQ(t->UpdateFrame(), 3u);
  EXPECT_NEAR(x(), 60 * std::sin(0.75f * 1.5707963f), 1e-3f);
  Settle(t);
  EXPECT_EQ(t->GetState(), u32{eTooltipClosed});
  EXPECT_EQ(x(), 0.0f);
  t->Close();
  EXPECT_EQ(t->GetState(), u32{eTooltipClosed}) << "a closed tooltip stays closed";
}

// The meshes take the larger screen-to-reference ratio, and the slide
// distance is counted in mesh units.
TEST_F(TooltipTest, ScaleAndSlideDistance) {
  shared->m_VirtualWidth = 2048;
  shared->m_VirtualHeight = 1152;  // ratios 2 and 1.5
  ListTooltip* t = nullptr;
  // The file itself says open, so the first frame already shows the panel at its end position and
  // reports 0.
  Bytes b = Base({1}, {}, 0, eTooltipOpen, 10);
  b.Put<i32>(-1);
  Actions(b, {}, {}).Put<u16>(0xFFFF);
  ASSERT_EQ(Read(b.b, &t), eOK);
  tw.menubar = 60;
  EXPECT_EQ(t->UpdateFrame(), 0u);
  const CMatrix* m = t->GetVisibleMesh()->GetMatrix();
  EXPECT_FLOAT_EQ(m->m[0], 2.0f);
  // The distance of 10 grows with the scale of 2, but the menubar width does not: 60 + 20 = 80.
  EXPECT_FLOAT_EQ(m->m[12], 60 + 2 * 10);
  EXPECT_FLOAT_EQ(t->GetCollisionMesh()->GetMatrix()->m[0], 2.0f);
}

TEST_F(TooltipTest, ItemsFadeOutAndInThenSettle) {
  ListTooltip* t = nullptr;
  ASSERT_EQ(Read(ListFile({1, 1}, {{0, 0, 5}, {1, 0, 6}}, {-1, -1}, -1, {}, {}, 3), &t), eOK);
  t->GetItem(1)->m_Flags = eItemActive;  // hidden
  // The direction of the fade follows the visible flag: visible item 0 fades out and hidden item 1
  // fades in.
  EXPECT_EQ(t->OnObjectFound(0, 5, true), 0);
  EXPECT_EQ(t->OnObjectFound(0, 6, true), 1);
  // Skips the slide, so the frames below measure the fades alone.
  t->SetState(eTooltipOpen);
  const ElementItem& out = *t->GetItem(0);
  const ElementItem& in = *t->GetItem(1);
  EXPECT_EQ(t->UpdateFrame(), 3u);
  EXPECT_FLOAT_EQ(out.m_Alpha, 0.75f);
  EXPECT_FLOAT_EQ(in.m_Alpha, 0.25f);
  Settle(t);
  EXPECT_EQ(out.m_Alpha, 0.0f);
  // The visible flag is gone once the fade is over, while the pending flag stays on both found
  // items.
  EXPECT_EQ(out.m_Flags, eItemActive | eItemPending);
  EXPECT_EQ(in.m_Alpha, 1.0f);
  EXPECT_EQ(in.m_Flags, kShownItem | eItemPending);
  // Without the animation the visible flag toggles at once.
  EXPECT_EQ(t->OnObjectFound(0, 6, false), 1);
  EXPECT_EQ(in.m_Flags, eItemActive | eItemPending);
}

// A locked tooltip slides but draws nothing and takes no click.
TEST_F(TooltipTest, LockedTooltipSlidesUndrawn) {
  ListTooltip* t = nullptr;
  ASSERT_EQ(Read(ListFile({1, kButton}, {}, {}, -1, {}, {}, 3, 1), &t), eOK);
  // The cast holds only while the fixture's engine makes null meshes; their draw counter stands in
  // for a screen.
  auto* mesh = static_cast<C3DObjectNull*>(t->GetVisibleMesh());
  EXPECT_EQ(t->IsLocked(), 1);
  t->Open(-1);
  EXPECT_EQ(t->UpdateFrame(), 3u);
  t->Render();
  EXPECT_EQ(mesh->GetDrawCount(), 0u);
  Settle(t);
  // Presses and releases inside item 1, the button, so only the lock can refuse the click.
  Press(150, 40);
  EXPECT_EQ(t->OnClick(150, 40), eFailed);
  EXPECT_EQ(t->GetState(), u32{eTooltipOpen});
  t->SetLocked(false);
  t->GetItem(0)->m_Flags = eItemActive;  // hidden: not drawn
  t->Render();
  // Of the two items only the button is still visible, hence one draw.
  EXPECT_EQ(mesh->GetDrawCount(), 1u);
}

// --- The object list ---------------------------------------------------------------------------

TEST_F(TooltipTest, FoundObjectsFillTheListThatCompletesOnce) {
  CTestLevel* level = AddScene(2);
  ListTooltip* t = nullptr;
  // Item 3 is shown at completion, level 0 switches to param 1.
  ASSERT_EQ(Read(ListFile({1, 1, 1, 1}, {{0, 0, 5}, {1, 0, 6}, {1, 0, 7}}, {10, 11, 12}, 20, {0x0001}, {0x8003}, 4),
                 &t),
            eOK);
  t->GetItem(3)->m_Flags = eItemActive;
  // Nothing links object 9, so no item is returned, no text is queued and the panel stays shut.
  EXPECT_EQ(t->OnObjectFound(0, 9, true), -1);
  EXPECT_EQ(t->GetState(), u32{eTooltipClosed}) << "an object no entry links changes nothing";
  EXPECT_EQ(t->GetTextCount(), 0u);

  EXPECT_EQ(t->OnObjectFound(0, 5, true), 0);
  EXPECT_EQ(t->GetState(), u32{eTooltipOpening});
  EXPECT_FALSE(t->CheckComplete());
  // Item 1 has two entries, for objects 6 and 7. Finding 7 queues text 11 from the entry for 6,
  // not 12, and the item counts as found although 6 never was.
  EXPECT_EQ(t->OnObjectFound(0, 7, true), 1);  // the found text of the item's first entry
  EXPECT_EQ(t->PeekText(), 10);
  t->PopText();
  EXPECT_EQ(t->PeekText(), 11);
  t->PopText();
  // Drops the calls made so far, so the completion sound stands alone below.
  tw.calls.clear();
  EXPECT_TRUE(t->CheckComplete());
  EXPECT_EQ(t->IsDone(), 1);
  EXPECT_EQ(t->PeekText(), 20);
  EXPECT_EQ(t->GetItem(3)->m_Flags, kShownItem);
  EXPECT_EQ(level->GetCurrentParam(), 1u);
  EXPECT_EQ(tw.calls, (std::vector<std::string>{"play 4"}));
  EXPECT_TRUE(t->CheckComplete());
  // Text 20 was only peeked at, so it is still queued; a second completion would make the count 2.
  EXPECT_EQ(t->GetTextCount(), 1u) << "the completion runs once";
  EXPECT_EQ(tw.calls.size(), 1u);

  ListTooltip* none = nullptr;
  ASSERT_EQ(Read(ListFile({1}, {{0xFFFF, 0, 5}}, {10}, -1, {}, {}, 0xFFFF), &none), eOK);
  EXPECT_TRUE(none->CheckComplete()) << "entries without items are complete at once";
}

TEST_F(TooltipTest, SoundsAreRegistered) {
  ListTooltip* list = nullptr;
  ListTooltip* locked = nullptr;
  ZoneTooltip* zones = nullptr;
  ASSERT_EQ(Read(ListFile({1}, {}, {}, -1, {}, {}, 3), &list), eOK);
  ASSERT_EQ(Read(ListFile({1}, {}, {}, -1, {}, {}, 3, 1), &locked), eOK);
  ASSERT_EQ(Read(ZoneFile({kZone}, {{0, 0, 1}}, {{{1}, 1, -1, 5, -1, 6}}, {{{0}, -1, {}, 7}}), &zones), eOK);
  tw.calls.clear();
  list->LoadSounds();
  locked->LoadSounds();
  zones->LoadSounds();
  // The order is part of the check. The open list adds its own sound 2 and completion sound 3; the
  // locked one adds only the completion sound. The zone tooltip adds 2, then use sound 5, click
  // sound 6 and group sound 7.
  EXPECT_EQ(tw.calls, (std::vector<std::string>{"add sound 2", "add sound 3", "add sound 3", "add sound 2",
                                                "add sound 5", "add sound 6", "add sound 7"}));
}

// --- The zones ---------------------------------------------------------------------------------

// Tooltip 0: zone items 0 and 1, the button 2, the backdrop 3; two entries
// of zone 0 take the same object, zone 1 another. Tooltip 1 takes the
// first object too.
struct ZoneTest : TooltipTest {
  ZoneTest() {
    level = AddScene(10);
    const std::string file = ZoneFile(
        {kZone, kZone, kButton, kBackdrop}, {{0, 0, 1}, {0, 0, 2}, {1, 0, 3}},
        {{{kBread}, 2, 100, 5, 110, 6, 120}, {{kBread}, 2, 101, 5, -1, 0xFFFF, -1}, {{kCoin}, 1, 102, 7, 112, 8, 122}},
        {{{0, 1}, 200, {0x8003}, 9}, {{2}, 201, {}, 0xFFFF}});
    // Read first, so it is tooltip 0. Group 0 waits for entries 0 and 1 and then shows item 3;
    // group 1 waits for entry 2.
    EXPECT_EQ(Read(file, &zones), eOK);
    EXPECT_EQ(Read(ZoneFile({kZone}, {{0, 0, 1}}, {{{kBread}, 2}}, {}), &other), eOK);
  }
  // Carries key into the open panel, then clicks at (x, 40).
  Result Drop(i32 key, f32 x) {
    EXPECT_EQ(zones->Open(key), key != -1);
    Settle(zones);
    Press(x, 40);
    // Cleared after the opening, so the tests see only what the click itself calls.
    tw.calls.clear();
    return zones->OnClick(x, 40);
  }
  static constexpr u32 kBread = Key(0, 4), kCoin = Key(0, 8);
  CTestLevel* level = nullptr;
  ZoneTooltip* zones = nullptr;
  ZoneTooltip* other = nullptr;
};

TEST_F(ZoneTest, ZoneTakesItsKeyAndGroupsFireOnce) {
  zones->GetItem(3)->m_Flags = eItemActive;  // the first group shows it
  // The first use lowers every counter of the object and hides nothing.
  EXPECT_EQ(Drop(kBread, 40), eOK);
  EXPECT_EQ(zones->GetCarriedKey(), -1);
  EXPECT_EQ(zones->GetState(), u32{eTooltipClosing});
  // One drop takes all three counters for kBread from 2 to 1, including the one in the other
  // tooltip.
  EXPECT_EQ(zones->Zone(0)->m_UsesLeft, 1);
  EXPECT_EQ(zones->Zone(1)->m_UsesLeft, 1);
  EXPECT_EQ(other->Zone(0)->m_UsesLeft, 1);
  EXPECT_EQ(zones->GetItem(0)->m_Flags, kShownItem);
  // The texts go to the level's queue, one for each matching entry of the clicked item.
  EXPECT_EQ(Texts(level), (std::vector<i32>{100, 101}));
  EXPECT_EQ(tw.calls, (std::vector<std::string>{"play 5", "play 5"}));
  EXPECT_EQ(zones->Group(0)->m_bPending, 1);

  // The second hides the zone in both tooltips and fills the first group.
  EXPECT_EQ(Drop(kBread, 40), eOK);
  EXPECT_EQ(zones->GetItem(0)->m_Flags, eItemActive);
  EXPECT_EQ(other->GetItem(0)->m_Flags, eItemActive);
  // The counters reach 0. Entry 0 has a last-use text, 120, which replaces 100; entry 1 has none
  // and repeats 101. The group's text 200 follows the texts of its zones.
  EXPECT_EQ(Texts(level), (std::vector<i32>{120, 101, 200}));
  EXPECT_EQ(tw.calls, (std::vector<std::string>{"play 5", "play 5", "play 9"}));
  EXPECT_EQ(zones->Group(0)->m_bPending, 0);
  EXPECT_EQ(zones->GetItem(3)->m_Flags, kShownItem);
  EXPECT_EQ(zones->Group(1)->m_bPending, 1);

  // x 140 lies in item 1. Its counter starts at 1, so the first use is also the last and gives 122
  // instead of 102.
  EXPECT_EQ(Drop(kCoin, 140), eOK);
  EXPECT_EQ(Texts(level), (std::vector<i32>{122, 201}));
  EXPECT_EQ(zones->Group(1)->m_bPending, 0);
  EXPECT_EQ(tw.calls, (std::vector<std::string>{"play 7"})) << "the first group does not fire again";
}

// A zone that does not take the key is only clicked; the key stays.
TEST_F(ZoneTest, OtherKeysAndPlacesAreRefused) {
  // The result alone does not tell the rows apart. A click outside every item closes the panel
  // while the backdrop keeps it open, and the button closes it with eOK; the carried key survives
  // in each row.
  struct Case {
    const char* what;
    i32 key;
    f32 x;
    i32 current;  // level shown
    Result result;
    std::vector<i32> texts;
    u32 state;
  } const cases[] = {
      {"another object", static_cast<i32>(kCoin), 40, 0, eFailed, {110}, eTooltipClosing},
      {"no scene shown", static_cast<i32>(kBread), 40, -1, eFailed, {}, eTooltipClosing},
      {"outside every item", static_cast<i32>(kBread), 500, 0, eFailed, {}, eTooltipClosing},
      {"the backdrop", static_cast<i32>(kBread), 340, 0, eFailed, {}, eTooltipOpen},
      {"the button", static_cast<i32>(kBread), 240, 0, eOK, {}, eTooltipClosing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tw.state.m_CurrentLevel = c.current;
    EXPECT_EQ(Drop(c.key, c.x), c.result);
    EXPECT_EQ(zones->GetCarriedKey(), c.key);
    EXPECT_EQ(zones->GetState(), c.state);
    EXPECT_EQ(Texts(level), c.texts);
    EXPECT_EQ(zones->Zone(0)->m_UsesLeft, 2);
    // Lets a closing panel finish before the next row opens it again.
    Settle(zones);
  }
  tw.state.m_CurrentLevel = 0;
  // The key and position are those that work in the test above, so the lock alone explains the
  // refusal.
  zones->SetLocked(true);
  EXPECT_EQ(Drop(kBread, 40), eFailed);
  EXPECT_EQ(zones->Zone(0)->m_UsesLeft, 2);
}

TEST_F(ZoneTest, HintPointsAtTheZoneOfTheKey) {
  zones->GetItem(1)->m_Centre[0] = 140;
  zones->GetItem(1)->m_Centre[1] = 40;
  // The word holds the bits of a float, which the hint uses as the pointer's z. A plain conversion
  // would store the integer 2 and lose the value.
  zones->GetItem(1)->m_ClassWords[3] = std::bit_cast<u32>(2.0f);
  tw.menubar = 60;
  zones->Open(static_cast<i32>(kCoin));
  Settle(zones);
  zones->ShowHint();
  const CVector3& at = tw.hint->m_PointerPosition;
  // The kCoin entry links item 1, centred at 140: 140 + 60 - 60 = 140.
  EXPECT_EQ(at.x, 140.0f);  // slid in by the menubar width, less the menubar
  EXPECT_EQ(at.y, 40.0f);
  EXPECT_EQ(at.z, 2.0f);
  EXPECT_EQ(tw.hint->m_bPointerOnTop, 1);
}

// --- The close button --------------------------------------------------------------------------

TEST_F(TooltipTest, CloseButtonClosesTheOpenPanel) {
  ListTooltip* t = nullptr;
  ASSERT_EQ(Read(ListFile({1, kButton, kButton}, {}, {}, -1, {}, {}, 3), &t), eOK);
  // The pending flag makes the click pass over this item, although its kind is still button.
  t->GetItem(2)->m_Flags = kShownItem | eItemPending;  // found: not a button any more
  // The button covers x 100 to 180. A press at 140 and a release at 150 both hit it; moving either
  // to 40 must leave the panel alone.
  struct Case {
    const char* what;
    u32 state;
    f32 pressX, x;
    bool particles;
    Result result;
    u32 after;
  } const cases[] = {
      {"the button", eTooltipOpen, 140, 150, false, eOK, eTooltipClosing},
      {"pressed elsewhere", eTooltipOpen, 40, 150, false, eFailed, eTooltipOpen},
      {"released elsewhere", eTooltipOpen, 140, 40, false, eFailed, eTooltipOpen},
      {"a found button", eTooltipOpen, 240, 240, false, eFailed, eTooltipOpen},
      {"stars still flying", eTooltipOpen, 140, 150, true, eFailed, eTooltipOpen},
      {"a closed panel", eTooltipClosed, 140, 150, false, eFailed, eTooltipClosed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t->SetState(c.state);
    // Runs a frame in the new state before the click, so the panel stands where that state puts
    // it.
    t->UpdateFrame();
    tw.particules->m_bEmpty = !c.particles;
    tw.calls.clear();
    Press(c.pressX, 40);
    EXPECT_EQ(t->OnClick(c.x, 40), c.result);
    EXPECT_EQ(t->GetState(), c.after);
    // An accepted click makes exactly one call to the world, a refused one none.
    EXPECT_EQ(tw.calls.size(), c.result == eOK ? 1u : 0u);
  }
  // The same button opens a closed panel.
  tw.particules->m_bEmpty = true;
  t->SetState(eTooltipClosed);
  t->UpdateFrame();
  Press(140, 40);
  EXPECT_EQ(t->OnOpenClick(150, 40), eOK);
  EXPECT_EQ(t->GetState(), u32{eTooltipOpening});
  // The first click has already started the slide, and the opening state is enough to refuse a
  // second.
  EXPECT_EQ(t->OnOpenClick(150, 40), eFailed) << "an opening panel is open";
}

// --- The text queue and the saved progress -----------------------------------------------------

TEST_F(TooltipTest, TextQueueIsOldestFirst) {
  ListTooltip* t = nullptr;
  ASSERT_EQ(Read(ListFile({1}, {}, {}, -1, {}, {}, 3), &t), eOK);
  EXPECT_EQ(t->PeekText(), -1);
  // Popping an empty queue must do nothing; the count of 0 at the end would expose an underflow.
  t->PopText();
  for (i32 id : {7, 8, 9}) t->PushText(id);
  std::vector<i32> seen;
  for (; t->PeekText() != -1; t->PopText()) seen.push_back(t->PeekText());
  EXPECT_EQ(seen, (std::vector<i32>{7, 8, 9}));
  EXPECT_EQ(t->GetTextCount(), 0u);
}

TEST_F(ZoneTest, ProgressIsSavedByteForByte) {
  ListTooltip* list = nullptr;
  ASSERT_EQ(Read(ListFile({1, 1}, {{0, 0, 5}}, {10}, 20, {}, {}, 3), &list), eOK);
  zones->Open(static_cast<i32>(kCoin));
  // Without the animation, item 0 loses its visible flag at once, and its found text 10 is queued.
  list->OnObjectFound(0, 5, false);
  // SetState leaves the other tooltips alone, so the zones stay in the opening state they are
  // saved with.
  list->SetState(eTooltipOpen);
  list->UpdateFrame();
  list->PushText(33);
  zones->Zone(2)->m_UsesLeft = 0;
  zones->Group(1)->m_bPending = 0;
  zones->SetLocked(true);

  Bytes listBytes;
  // The item count comes first, then flags and alpha for each item.
  listBytes.Put<u32>(2).Put<u32>(eItemActive | eItemPending).Put<f32>(0).Put<u32>(kShownItem).Put<f32>(0);
  // Of the two single bytes the second is the lock. After the slide and the state comes the queue:
  // a count of 2, then 10 and 33. The 20 behind them is the completion text, outside the count.
  listBytes.Put<u8>(0).Put<u8>(0).Put<f32>(0).Put<u32>(eTooltipOpen).Put<u32>(2).Put<i32>(10).Put<i32>(33).Put<i32>(20);
  Bytes zoneBytes;
  zoneBytes.Put<u32>(4);
  for (int i = 0; i < 4; ++i) zoneBytes.Put<u32>(kShownItem).Put<f32>(0);
  // The lock byte is 1 here and the queue is empty, so the carried key follows the count of 0
  // directly.
  zoneBytes.Put<u8>(0).Put<u8>(1).Put<f32>(0).Put<u32>(eTooltipOpening).Put<u32>(0).Put<u32>(kCoin);
  zoneBytes.Put<u16>(2).Put<u16>(2).Put<u16>(0).Put<u16>(1).Put<u16>(0);  // uses left, pending groups
  struct Case {
    CTooltipBase* tooltip;
    std::string bytes;
  } const cases[] = {{list, listBytes.b}, {zones, zoneBytes.b}};
  for (const Case& c : cases) {
    CollectStream out;
    ASSERT_EQ(c.tooltip->SaveProgress(&out), eOK);
    EXPECT_EQ(out.m_Bytes, c.bytes);
    // Read back over a fresh state, and refused when cut anywhere.
    c.tooltip->ResetSlide();
    c.tooltip->PopText();
    for (size_t n = 0; n < c.bytes.size(); ++n) {
      ByteStream cut(c.bytes.substr(0, n));
      EXPECT_EQ(c.tooltip->LoadProgress(&cut.stream, 1), eFailed) << n;
    }
    ByteStream in(c.bytes);
    ASSERT_EQ(c.tooltip->LoadProgress(&in.stream, 1), eOK);
    // Saving again after many refused loads also shows that they left nothing behind, such as
    // doubled texts in the queue.
    CollectStream again;
    ASSERT_EQ(c.tooltip->SaveProgress(&again), eOK);
    EXPECT_EQ(again.m_Bytes, c.bytes);
  }
  EXPECT_EQ(list->PeekText(), 10);
  EXPECT_EQ(zones->GetCarriedKey(), static_cast<i32>(kCoin));
  EXPECT_EQ(zones->Zone(2)->m_UsesLeft, 0);
}

// --- The world's side --------------------------------------------------------------------------

// The sample's world unlocks and opens, closes and locks, and tells its
// tooltips of found objects.
TEST(TooltipWorldTest, WorldLocksOpensAndNotifies) {
  // Declared before the game, so it is destroyed after it and covers the game's whole life.
  UserFolderScope user;
  CSampleGame game(SampleFolder());
  ASSERT_EQ(game.Start(), eOK);
  CHiddenObjectsWorld* w = game.World();
  // Fatal on purpose, since the lines below use tooltip 0 without a null check.
  ASSERT_GE(w->GetTooltipCount(), 1u);
  auto* t = static_cast<CTooltipBase*>(w->GetTooltip(0));
  // The kind must contain all bits of the base kind, which is what justifies the cast above.
  EXPECT_EQ(t->GetKind() & kTooltipKindBase, kTooltipKindBase);
  w->EnableTooltip(0);
  EXPECT_EQ(t->IsLocked(), 0);
  EXPECT_TRUE(t->IsOpen());
  w->DisableTooltip(0);
  EXPECT_EQ(t->IsLocked(), 1);
  EXPECT_EQ(t->GetState(), u32{eTooltipClosing});
  // Neither call finds an entry: the first names object 0xFFFF, the second level -1.
  EXPECT_EQ(w->NotifyTooltip(0, 0, 0xFFFF, true), -1);
  EXPECT_EQ(w->NotifyTooltip(0, -1, 0, true), -1);
  w->EnableTooltip(99);  // past the list: nothing
  game.Stop();
}

}  // namespace
}  // namespace world_test
