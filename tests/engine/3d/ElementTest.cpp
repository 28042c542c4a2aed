/*
 * Checks clickable elements: hit tests under parallax and matrices, the reading of item records,
 * fades driven by flag changes, saved progress, and texture names in the player's language. The
 * element asks its host for the engine, matrices, parallax and language, so TestHost keeps these
 * as plain fields that a test sets before the call. ElementTest joins host and element, and
 * TestElement opens the item table. Input streams are put together with Bytes, then cut or altered
 * to show that bad data is refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/3d/ClickableElement.h"
#include "engine/3d/ElementHost.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/core/DataStream.h"
#include "tests/engine/3d/NullEngineFixture.h"

namespace engine3d_test {
namespace {

// The translation stands in m[12] to m[14], which is where the tests write to move something.
constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// The matrices are handed out as pointers to the fields, so a change to a field is seen by the
// next hit test without telling the element.
struct TestHost : CElementHost {
  C3DEngine* GetEngine() override { return engine; }
  void GetReferenceSize(f32* w, f32* h) override {
    *w = 1024;
    *h = 768;
  }
  void AddElementItems(u32 count) override { itemTotal += count; }
  void GetParallax(f32* x, f32* y) override {
    *x = parallax[0];
    *y = parallax[1];
  }
  const CMatrix* GetSceneMatrix() override { return &scene; }
  const CMatrix* GetOverlayMatrix() override { return &overlay; }
  const char16_t* GetLanguageCode() override { return language; }

  C3DEngine* engine = nullptr;
  u32 itemTotal = 0;
  f32 parallax[2] = {0, 0};
  CMatrix scene = kIdentity;
  CMatrix overlay = kIdentity;
  const char16_t* language = u"en";
};

// An element whose item table can be set from the test.
struct TestElement : CClickableElement {
  using CClickableElement::CClickableElement;
  void SetKind(u32 kind) { m_Kind = kind; }
  // Replaces the whole table with default items, so flags and offsets set before are lost.
  void SetItems(u32 n) { m_Items.assign(n, ElementItem{}); }
};

// Writes the little-endian bytes the element streams read.
struct Bytes {
  std::string b;
  template <typename T>
  Bytes& Put(T v) {
    // The type of the argument decides how many bytes are written, which is why callers spell out
    // u32{7} or u16(9). Values go in one by one, so no padding gets between them, and in the byte
    // order of the machine.
    char c[sizeof(T)];
    std::memcpy(c, &v, sizeof(T));
    b.append(c, sizeof(T));
    return *this;
  }
};

struct ElementTest : NullEngineFixture {
  ElementTest() {
    // Set before the element is built and created, so that GetEngine has an engine to give from
    // the first call on.
    host.engine = engine.get();
    element = std::make_unique<TestElement>(shared.get(), 3, &host);
    EXPECT_EQ(element->Create(), eOK);
  }
  ~ElementTest() override { element->Release(); }

  // Collision fixture: subset 0 a square from (0, 0) to (100, 100), subset 1
  // a square from (50, 50) to (150, 150) overlapping it; u and v run from 0
  // to 1 across each square.
  void BuildCollision() {
    C3DObject* c = element->GetCollisionMesh();
    ASSERT_EQ(c->Create(2, 8, 12), eOK);
    c->Lock();
    for (u32 s = 0; s < 2; ++s) {
      const f32 o = 50.0f * s;
      const f32 corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
      for (u32 k = 0; k < 4; ++k) {
        c->SetVertex(4 * s + k, o + corners[k][0], o + corners[k][1], 0, 0, corners[k][0] / 100,
                     corners[k][1] / 100, 0, 0, 1, 0);
      }
      // Both squares use the indexes 0 to 3, because SetSubset gives each its own first vertex, 0
      // or 4. The two triangles share the diagonal from corner 0 to corner 2.
      const u32 quad[6] = {0, 1, 2, 0, 2, 3};
      for (u32 k = 0; k < 6; ++k) c->SetIndex(6 * s + k, quad[k]);
      c->SetSubset(s, 4 * s, 4, 6 * s, 6, 2, ePrimTriangleList, 0, kNoSubset);
    }
    c->Unlock(1);
  }

  // The host is declared before the element, so it outlives the element that points to it.
  TestHost host;
  std::unique_ptr<TestElement> element;
};

TEST_F(ElementTest, PickingTable) {
  BuildCollision();
  element->SetItems(2);
  // An offset of 10 times the host's parallax of 2 shifts item 1 by 20, so its square covers x
  // from 70 to 170. The point (95, 75) then gives u = (95 - 20 - 50) / 100 = 0.25.
  element->GetItem(1)->m_ParallaxOffset[0] = 10.0f;
  host.parallax[0] = 2.0f;
  host.parallax[1] = 1.0f;
  // Moves only items with the overlay flag: such an item is hit at x = 1050 where the others are
  // hit at 50.
  host.overlay.m[12] = 1000.0f;
  struct Case {
    const char* what;
    u32 item;
    f32 x, y;
    u32 flags;  // item flags to set
    bool hit;
    f32 u, v;
  } cases[] = {
      {"inside the first square", 0, 25, 75, 0, true, 0.25f, 0.75f},
      {"overlap belongs to both (first)", 0, 75, 75, 0, true, 0.75f, 0.75f},
      {"overlap, second item shifted by parallax", 1, 95, 75, 0, true, 0.25f, 0.25f},
      {"outside the first square", 0, 120, 120, 0, false, 0, 0},
      {"on the corner edge", 0, 100, 100, 0, true, 1.0f, 1.0f},
      {"just past the edge", 0, 100.5f, 50, 0, false, 0, 0},
      {"second item without parallax is missed", 1, 55, 55, 0, false, 0, 0},
      {"overlay matrix moves the item", 0, 1050, 50, eItemOverlay, true, 0.5f, 0.5f},
      {"overlay matrix leaves the old place", 0, 50, 50, eItemOverlay, false, 0, 0},
      {"item past the table", 2, 50, 50, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flags are written again for each case, so an overlay flag does not carry over to the
    // next one. An item past the table is null and has none to set.
    if (ElementItem* it = element->GetItem(c.item)) it->m_Flags = c.flags;
    // Starting from -1 shows up a hit that reports success without writing the coordinates.
    f32 u = -1, v = -1;
    const Result r = element->HitTestObject(c.item, c.x, c.y, &u, &v);
    EXPECT_EQ(r, c.hit ? eOK : eFailed);
    if (c.hit) {
      EXPECT_NEAR(u, c.u, 1e-4f);
      EXPECT_NEAR(v, c.v, 1e-4f);
    }
    // The collision mesh has to be unlocked again after a miss and after an item past the table,
    // not just after a hit.
    EXPECT_FALSE(static_cast<C3DObjectNull*>(element->GetCollisionMesh())->IsLocked());
  }
}

// The scene matrix turns the parallax offset as a direction; a tooltip
// uses the collision mesh's own matrix instead.
TEST_F(ElementTest, PickingMatrices) {
  BuildCollision();
  element->SetItems(2);
  element->GetItem(0)->m_ParallaxOffset[0] = 10.0f;
  host.parallax[0] = 1.0f;
  host.scene = kIdentity;
  host.scene.m[0] = 0.0f;  // x axis turned onto y
  host.scene.m[1] = 1.0f;
  host.scene.m[4] = -1.0f;
  host.scene.m[5] = 0.0f;
  host.scene.m[12] = 500.0f;
  // Square 0 now covers x -100..0 + 500, y 0..100; the offset (10, 0) turns
  // into (0, 10).
  EXPECT_EQ(element->HitTestObject(0, 450, 15, nullptr, nullptr), eOK);
  // Without the turned offset this point would lie inside, as the square starts at y = 0; the
  // offset moves its start to 10. An offset left unturned would have moved x instead.
  EXPECT_EQ(element->HitTestObject(0, 450, 5, nullptr, nullptr), eFailed);

  // The scene matrix is still the turned one, so a hit at (50, 50) shows that this kind does not
  // use it.
  element->SetKind(0x2001);
  element->GetItem(0)->m_ParallaxOffset[0] = 0.0f;
  EXPECT_EQ(element->HitTestObject(0, 50, 50, nullptr, nullptr), eOK);
  const CVector3 move = {300, 0, 0};
  // Moved by 300, the square covers x from 300 to 400 and no longer holds its old place.
  element->GetCollisionMesh()->SetPosition(&move);
  EXPECT_EQ(element->HitTestObject(0, 350, 50, nullptr, nullptr), eOK);
  EXPECT_EQ(element->HitTestObject(0, 50, 50, nullptr, nullptr), eFailed);
}

TEST_F(ElementTest, ReadRawReadsItemsAndRefusesShortDescriptions) {
  Bytes d;
  // The header takes 16 bytes: two floats, a count word that is only stored, and the number of
  // items. The item records follow, then one 16-bit index for each item.
  d.Put(800.0f).Put(600.0f).Put(u32{7}).Put(u32{2});
  for (u32 i = 0; i < 2; ++i) {
    // Values differ between the two items where the checks below read them, so a record read from
    // the wrong place is noticed. The fields of one record come to 13 + 28 + 12 = 53 bytes.
    d.Put(u8(i + 1)).Put(u32{10 + i}).Put(u32{0x21}).Put(u32{500 + i});
    d.Put(1.0f).Put(2.0f).Put(3.0f).Put(u32{1}).Put(u32{2}).Put(u32{3}).Put(u32{4});
    d.Put(u16(9)).Put(0.5f).Put(-0.5f).Put(u8(7)).Put(u8(8));
  }
  d.Put(u16(40)).Put(u16(41));
  // Guards the test's own data: if the record size changes and the fields above do not, the test
  // stops here and not in a puzzling read.
  ASSERT_EQ(d.b.size(), 16 + 2 * kItemRecordSize + 4);
  CMemoryStream in(eStreamRead, d.b.data(), static_cast<u32>(d.b.size()));
  ASSERT_EQ(in.Open(), eOK);
  ASSERT_EQ(element->ReadRaw(&in), eOK);
  EXPECT_EQ(element->GetItemCount(), 2u);
  // Reading also reports the number of items to the host, which adds them up.
  EXPECT_EQ(host.itemTotal, 2u);
  EXPECT_EQ(element->GetCountWord(), 7u);
  const ElementItem* it = element->GetItem(1);
  EXPECT_EQ(it->m_Type, 2);
  EXPECT_EQ(it->m_ObjectKind, 11u);
  EXPECT_EQ(it->m_Flags, 0x21u);
  EXPECT_EQ(it->m_ObjectId, 501u);
  EXPECT_EQ(it->m_Link, 9);
  EXPECT_EQ(it->m_ParallaxOffset[1], -0.5f);
  EXPECT_EQ(it->m_ClassBytes[1], 8);
  EXPECT_EQ(element->GetItemIndexes()[1], 41);

  // A count the bytes do not back, and every truncation, fail.
  std::string huge = d.b;
  // Bytes 12 to 15 hold the item count, which now claims 4294967295 records with data for two.
  huge[12] = huge[13] = huge[14] = huge[15] = '\xFF';
  // The second text lacks the last byte of the index table and the third ends inside the header,
  // so both late and early ends are tried.
  for (const std::string& bad : {huge, d.b.substr(0, d.b.size() - 1), d.b.substr(0, 10)}) {
    // A new element for each bad text, so that nothing read before can stand in for a failed read.
    TestElement other(shared.get(), 0, &host);
    CMemoryStream s(eStreamRead, bad.data(), static_cast<u32>(bad.size()));
    ASSERT_EQ(s.Open(), eOK);
    EXPECT_EQ(other.ReadRaw(&s), eFailed);
  }
}

// Items and subsets of the visible mesh are reconciled: the snapshot only
// covers items that exist.
TEST_F(ElementTest, ItemFlagsFadeWhenTheKeyMatches) {
  ASSERT_EQ(element->GetVisibleMesh()->Create(4, 4, 4), eOK);
  element->SetItems(3);
  // With unequal counts no snapshot is taken at all, and the update that follows has nothing to
  // compare and changes nothing.
  EXPECT_EQ(element->SnapshotItemFlags(), 0u);  // four subsets, three items
  EXPECT_FALSE(element->UpdateItemFlags(1, 99));

  element->SetItems(4);
  // The items are fresh and their flags are 0, so the snapshot holds four zeros. The flags set
  // below count as changes because they differ from it.
  ASSERT_EQ(element->SnapshotItemFlags(), 4u);
  struct Setup {
    u32 kind, flags;
  } setup[4] = {{1, eItemVisible | eItemPending}, {8, eItemPending}, {2, eItemPending},
                {1, eItemPending}};
  for (u32 i = 0; i < 4; ++i) {
    element->GetItem(i)->m_ObjectKind = setup[i].kind;
    element->GetItem(i)->m_Flags = setup[i].flags;
  }
  element->GetItem(3)->m_Flags = 0;  // equal to the snapshot: ignored
  element->GetItem(3)->m_ObjectKind = 1;
  // Snapshot was all zero; items 0..2 differ from it now. Item 2 is skipped.
  EXPECT_TRUE(element->UpdateItemFlags(1, 2));
  // Kind 1 matches the key. The item was visible, so it starts to fade out from alpha 1, and its
  // pending flag is traded for the active one.
  EXPECT_EQ(element->GetItem(0)->m_Flags, eItemVisible | eItemActive | eItemFadingOut);
  EXPECT_EQ(element->GetItem(0)->m_Alpha, 1.0f);
  // An item that was not visible fades in instead, starting from alpha 0.
  EXPECT_EQ(element->GetItem(1)->m_Flags, eItemActive | eItemFadingIn);  // kind 8 matches any key
  EXPECT_EQ(element->GetItem(1)->m_Alpha, 0.0f);
  EXPECT_EQ(element->GetItem(2)->m_Flags, eItemPending);
  EXPECT_EQ(element->GetItem(3)->m_Flags, 0u);

  // An unfinished fade is finished first.
  EXPECT_FALSE(element->UpdateItemFlags(5, 99));
  // Ending a fade drops its flag and settles visibility: the item fading in becomes visible, the
  // one fading out stays hidden. Both remain active. Key 5 starts no new fade, hence the false
  // result.
  EXPECT_EQ(element->GetItem(1)->m_Flags, eItemActive | eItemVisible);
  EXPECT_EQ(element->GetItem(0)->m_Flags, eItemActive);
}

TEST_F(ElementTest, ProgressAndStateBlocksAreCheckedAgainstTheItems) {
  element->SetItems(2);
  element->GetItem(1)->m_Flags = 5;
  element->GetItem(1)->m_Alpha = 0.5f;
  Bytes good;
  // The block is a count followed by flags and alpha for each item.
  good.Put(u32{2}).Put(u32{1}).Put(0.25f).Put(u32{3}).Put(0.75f);
  Bytes wrongCount;
  // Complete in itself, with data for all three items it announces, so the only ground for refusal
  // is that the element has two.
  wrongCount.Put(u32{3}).Put(u32{1}).Put(0.25f).Put(u32{3}).Put(0.75f).Put(u32{0}).Put(0.0f);
  CMemoryStream bad(eStreamRead, wrongCount.b.data(), static_cast<u32>(wrongCount.b.size()));
  ASSERT_EQ(bad.Open(), eOK);
  EXPECT_EQ(element->LoadProgress(&bad, 1), eFailed);
  EXPECT_EQ(element->GetItem(1)->m_Flags, 5u);
  // The cut falls inside the last alpha. The flags of item 1 could still be read as 3, but must
  // stay 5: a block is applied whole or not at all.
  CMemoryStream cut(eStreamRead, good.b.data(), static_cast<u32>(good.b.size() - 2));
  ASSERT_EQ(cut.Open(), eOK);
  EXPECT_EQ(element->LoadProgress(&cut, 1), eFailed);
  EXPECT_EQ(element->GetItem(1)->m_Flags, 5u);
  CMemoryStream ok(eStreamRead, good.b.data(), static_cast<u32>(good.b.size()));
  ASSERT_EQ(ok.Open(), eOK);
  EXPECT_EQ(element->LoadProgress(&ok, 1), eOK);
  EXPECT_EQ(element->GetItem(1)->m_Flags, 3u);
  EXPECT_EQ(element->GetItem(0)->m_Alpha, 0.25f);

  Bytes tooMany;
  // A state block holds one word per item after its count. Three words for two items are refused,
  // and the snapshot stays empty instead of being partly filled.
  tooMany.Put(u32{3}).Put(u32{1}).Put(u32{1}).Put(u32{1});
  CMemoryStream state(eStreamRead, tooMany.b.data(), static_cast<u32>(tooMany.b.size()));
  ASSERT_EQ(state.Open(), eOK);
  EXPECT_EQ(element->LoadState(&state, 1), eFailed);
  EXPECT_TRUE(element->GetSnapshot().empty());
}

// An archive that holds only "door.de.png"; counts the lookups.
int g_Lookups = 0;
// The lookup gets no user pointer, so the count has to be a global. The entry is not filled in, as
// the test needs only the answer whether the name exists.
Result FakeArchive(const char16_t* name, PackerEntry*) {
  ++g_Lookups;
  return std::u16string(name) == u"door.de.png" ? eOK : eFailed;
}

TEST_F(ElementTest, TextureNamesAreLocalisedWhenTheArchiveHasThem) {
  shared->pfGetResPacker = FakeArchive;
  host.language = u"de";
  C3DObjectRaw raw(shared.get());
  ASSERT_EQ(raw.AddGroups(4, ePrimTriangleList, 0, nullptr), eOK);
  raw.SetGroupTexture(0, "door.png", 1, 82);
  raw.SetGroupTexture(1, "door.png", 1, 82);
  raw.SetGroupTexture(2, "wall.png", 1, 82);
  raw.SetGroupTexture(3, "noext", 1, 82);
  // Reset just before the call, so that lookups made while the model was set up do not count.
  g_Lookups = 0;
  element->LocaliseTextureNames(&raw);
  const Model3dx& m = *raw.GetModel();
  EXPECT_STREQ(m.m_TextureNames[0].data(), "door.de.png");
  EXPECT_STREQ(m.m_TextureNames[1].data(), "door.de.png");
  EXPECT_STREQ(m.m_TextureNames[2].data(), "wall.png");
  EXPECT_STREQ(m.m_TextureNames[3].data(), "noext");
  // One lookup is for the door and one for the wall, which has no German picture and keeps its
  // name. A name without an extension has no place for the language and is never looked up.
  EXPECT_EQ(g_Lookups, 2);  // the repeated name uses the remembered answer
  raw.Release();
}

TEST(LocalisedNames, InsertTheLanguageBeforeTheExtension) {
  char16_t out[kMaxPath];
  EXPECT_EQ(MakeLocalisedFileName(u"title.png", u"fr", out, kMaxPath), eOK);
  EXPECT_EQ(std::u16string(out), u"title.fr.png");
  // The dot in the folder name is not taken for the start of the extension; the language goes
  // before the last one.
  EXPECT_EQ(MakeLocalisedFileName(u"a.b\\door.png", u"de", out, kMaxPath), eOK);
  EXPECT_EQ(std::u16string(out), u"a.b\\door.de.png");
  EXPECT_EQ(MakeLocalisedFileName(u"noextension", u"fr", out, kMaxPath), eFailed);
  // The extension has 34 characters and is refused for its length, although the name in front of
  // it is a single letter.
  EXPECT_EQ(MakeLocalisedFileName(u"x.0123456789012345678901234567890123", u"fr", out, kMaxPath),
            eFailed);
  char16_t small[8];
  // The result "title.fr.png" needs 13 characters with its closing zero, so a buffer of 8 is
  // refused.
  EXPECT_EQ(MakeLocalisedFileName(u"title.png", u"fr", small, 8), eFailed);
}

}  // namespace
}  // namespace engine3d_test
