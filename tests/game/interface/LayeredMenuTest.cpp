/*
 * Feeds small menu files built in memory to a layered menu and checks, from the draws its mesh
 * records, where and how large the layers land. A fake host supplies the engine, the scene matrix,
 * the parallax and the data prefix, while the byte builder writes the parts in the order the
 * reader takes them. In the fixture the menu is created first, its mesh then gets three subsets,
 * and after that a file can be read and a render call made. The draw record grows until a test
 * clears it. One test instead loads its picture model from an archive in a temporary folder.
 */
#include "game/interface/LayeredMenu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/3d/ObjectRaw.h"
#include "engine/core/DataStream.h"
#include "engine/core/Packer.h"
#include "tests/engine/3d/FontTestEngine.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/game/interface/InterfaceFixture.h"

namespace {

using namespace ui_test;

class FakeMenuHost : public CLayeredMenuHost {
 public:
  explicit FakeMenuHost(UiWorld& w) : m_World(w) {
    m_Scene = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 50, 0, 1}};
  }
  C3DEngine* GetEngine() override { return m_World.engine; }
  void GetReferenceSize(f32* width, f32* height) override { *width = *height = 0; }
  void AddElementItems(u32) override {}
  void GetParallax(f32* x, f32* y) override {
    *x = m_Parallax[0];
    *y = m_Parallax[1];
  }
  // Both matrices are the same object, so a test sees the offset (100, 50) whichever of them the
  // menu draws with.
  const CMatrix* GetSceneMatrix() override { return &m_Scene; }
  const CMatrix* GetOverlayMatrix() override { return &m_Scene; }
  const char16_t* GetLanguageCode() override { return u"en"; }
  const char16_t* GetDataPrefix() override { return u"_raw.full.Win32/"; }

  UiWorld& m_World;
  CMatrix m_Scene;  // identity moved by (100, 50)
  f32 m_Parallax[2] = {0, 0};
};

// Little-endian bytes of a menu file after its construction header.
struct MenuFile {
  std::string b;
  MenuFile& U32(u32 v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    return *this;
  }
  // The float's bits go through U32, so they come out in little-endian order like the integers.
  MenuFile& F32(f32 v) {
    u32 bits;
    std::memcpy(&bits, &v, 4);
    return U32(bits);
  }
  // A clickable description without items, then the part count.
  MenuFile& Head(u32 count) { return F32(1024).F32(768).U32(0).U32(0).U32(count); }
  // A part takes 20 bytes: the subset, two flag bytes, two bytes of padding that bring the floats
  // back to a multiple of four, then three floats. A subset of -1 is written as 0xFFFFFFFF.
  MenuFile& Part(i32 subset, u8 skipA, u8 skipB, f32 scale, f32 x, f32 y) {
    U32(static_cast<u32>(subset));
    b.push_back(static_cast<char>(skipA));
    b.push_back(static_cast<char>(skipB));
    b.append(2, '\0');
    return F32(scale).F32(x).F32(y);
  }
  // No test reads the closing 77 back, but a file cut inside it must still be refused.
  MenuFile& Tail(f32 ax, f32 ay) { return F32(ax).F32(ay).U32(77); }
};

struct MenuFixture : ::testing::Test {
  // The order of these members matters: the menu holds on to the world's shared data and the host,
  // so both are built before it and destroyed after it.
  UiWorld w;
  FakeMenuHost host{w};
  CScreenLayeredMenu menu{w.shared, 0, &host};

  // EXPECT is used because the ASSERT macros return from the function, which a constructor does
  // not allow.
  MenuFixture() {
    EXPECT_EQ(menu.Create(), eOK);
    // The picture as its model would give it: three subsets.
    EXPECT_EQ(menu.GetVisibleMesh()->Create(3, 12, 12), eOK);
  }
  // The menu lets go of its mesh here, while the world and its engine still exist; the members are
  // destroyed after this body.
  ~MenuFixture() override { menu.Release(); }

  Result Read(const std::string& bytes) {
    CMemoryStream s(eStreamRead, bytes.data(), static_cast<u32>(bytes.size()));
    s.Open();
    return menu.ReadRaw(&s);
  }
  // The cast holds because UiEngine makes its objects as UiMesh.
  std::vector<MeshDraw>& Draws() { return static_cast<UiMesh*>(menu.GetVisibleMesh())->m_Draws; }
  // Empties the record after reading it, so the next call reports just the draws made since.
  std::vector<i32> DrawnSubsets() {
    std::vector<i32> out;
    for (const MeshDraw& d : Draws()) out.push_back(d.subset);
    Draws().clear();
    return out;
  }
};

TEST_F(MenuFixture, NoPartsReadsTheAnchorRightAfterTheCount) {
  ASSERT_EQ(Read(MenuFile().Head(0).Tail(12.5f, -3).b), eOK);
  EXPECT_EQ(menu.GetPartCount(), 0u);
  EXPECT_FLOAT_EQ(menu.GetAnchorX(), 12.5f);
  EXPECT_FLOAT_EQ(menu.GetAnchorY(), -3);
  EXPECT_EQ(menu.RenderGrow(), eOK);
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(menu.GetKind(), 0x8001u);
}

// Every cut of a good file fails, and so does a count the file does not
// hold; a refused file leaves the parts read before.
TEST_F(MenuFixture, ShortFilesAndFalseCountsFail) {
  // The file has 72 bytes: 20 of head, two parts of 20 and a tail of 12. The loop below therefore
  // tries the lengths 0 to 71.
  const std::string good = MenuFile().Head(2).Part(0, 0, 0, 1, 0, 0).Part(1, 0, 0, 1, 0, 0).Tail(1, 2).b;
  ASSERT_EQ(Read(good), eOK);
  for (size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(Read(good.substr(0, cut)), eFailed);
  }
  // Such a count times 20 bytes does not fit in 32 bits, so a size check must not wrap round and
  // let it through. The count of 40 below asks for 800 bytes where 32 are left.
  EXPECT_EQ(Read(MenuFile().Head(0xFFFFFFFFu).Part(0, 0, 0, 1, 0, 0).Tail(0, 0).b), eFailed);
  EXPECT_EQ(Read(MenuFile().Head(40).Part(0, 0, 0, 1, 0, 0).Tail(0, 0).b), eFailed);
  EXPECT_EQ(menu.GetPartCount(), 2u);
  EXPECT_FLOAT_EQ(menu.GetAnchorY(), 2);
}

// With a part of scale factor 0.5 the layer grows from its size to 1.5
// times it and shrinks from twice its size back to 1.5 times it.
TEST_F(MenuFixture, GrowAndShrinkScaleEachLayerByItsFactor) {
  ASSERT_EQ(Read(MenuFile().Head(1).Part(2, 0, 0, 0.5f, 10, 20).Tail(300, 200).b), eOK);
  struct Case {
    bool grow;
    f32 clock, scale;
  };
  // The last case shows that growth is not linear in the clock: at 0.5 the scale is 1 + 0.5 ×
  // 0.7071 = 1.3536, where a straight line would give 1.25.
  const Case cases[] = {{true, 0, 1.0f}, {true, 1, 1.5f}, {false, 0, 2.0f}, {false, 1, 1.5f}, {true, 0.5f, 1.3535534f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    menu.SetClock(c.clock);
    EXPECT_EQ(c.grow ? menu.RenderGrow() : menu.RenderShrink(), eOK);
    ASSERT_EQ(Draws().size(), 1u);
    const MeshDraw d = Draws()[0];
    Draws().clear();
    EXPECT_EQ(d.subset, 2);
    EXPECT_NEAR(d.matrix.m[0], c.scale, 1e-5f);
    EXPECT_NEAR(d.matrix.m[5], c.scale, 1e-5f);
    EXPECT_FLOAT_EQ(d.matrix.m[12], 400);  // anchor plus the scene's offset: no slide
    EXPECT_FLOAT_EQ(d.matrix.m[13], 250);
  }
}

TEST_F(MenuFixture, SlideMovesEachLayerByItsFactors) {
  ASSERT_EQ(Read(MenuFile().Head(1).Part(0, 0, 0, 0, 10, 20).Tail(300, 200).b), eOK);
  // At half the clock the layer has gone half its own factors along the vector: x moves by 1 × 10
  // × 0.5 = 5 and y by -1 × 20 × 0.5 = -10. The scale factor 0 keeps the size at 1.
  menu.SetSlideVector({1, -1, 0});
  menu.SetClock(0.5f);
  ASSERT_EQ(menu.RenderSlide(), eOK);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_FLOAT_EQ(Draws()[0].matrix.m[12], 100 + 300 + 5);
  EXPECT_FLOAT_EQ(Draws()[0].matrix.m[13], 50 + 200 - 10);
  EXPECT_FLOAT_EQ(Draws()[0].matrix.m[0], 1);
}

TEST_F(MenuFixture, SkipFlagsAndMissingSubsetsLeaveLayersOut) {
  // Subsets: 0 plain, 1 skip-A, 2 skip-B, then subsets the picture lacks.
  ASSERT_EQ(Read(MenuFile()
                     .Head(5)
                     .Part(0, 0, 0, 0, 0, 0)
                     .Part(1, 1, 0, 0, 0, 0)
                     .Part(2, 0, 1, 0, 0, 0)
                     .Part(3, 0, 0, 0, 0, 0)
                     .Part(-1, 0, 0, 0, 0, 0)
                     .Tail(0, 0)
                     .b),
            eOK);
  struct Case {
    bool skipA, skipB;
    std::vector<i32> drawn;
  };
  const Case cases[] = {
      {false, false, {0, 1, 2}}, {true, false, {0, 2}}, {false, true, {0, 1}}, {true, true, {0}}};
  for (const Case& c : cases) {
    menu.RenderAtAnchor(c.skipA, c.skipB);
    EXPECT_EQ(DrawnSubsets(), c.drawn);
  }
  // Growing leaves out the skip-A layer and keeps the skip-B one, the same choice as
  // RenderAtAnchor(true, false).
  menu.RenderGrow();
  EXPECT_EQ(DrawnSubsets(), (std::vector<i32>{0, 2}));
}

TEST_F(MenuFixture, AnchoredDrawingShiftsWithTheParallax) {
  ASSERT_EQ(Read(MenuFile().Head(1).Part(0, 0, 0, 0, 10, 20).Tail(0, 0).b), eOK);
  // The parallax is multiplied by the part's factors: x is 100 + 0.5 × 10 = 105 and y is 50 - 1 ×
  // 20 = 30.
  host.m_Parallax[0] = 0.5f;
  host.m_Parallax[1] = -1;
  menu.RenderAtAnchor(false, false);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_FLOAT_EQ(Draws()[0].matrix.m[12], 105);
  EXPECT_FLOAT_EQ(Draws()[0].matrix.m[13], 30);
}

TEST_F(MenuFixture, ClocksWrapAndReport) {
  // Counting starts at 1 so that the tick that reports the wrap is counted too: the third fast
  // tick and the 101st slow one.
  int frames = 1;
  while (!menu.TickFast()) ++frames;
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(menu.GetClock(), 0);
  frames = 1;
  while (!menu.TickSlow() && frames < 1000) ++frames;
  EXPECT_EQ(frames, 101);
  menu.SetClock(0.7f);
  menu.ResetClock();
  EXPECT_EQ(menu.GetClock(), 0);
}

TEST(LayeredMenuNames, PrefixNumberAndExtension) {
  char16_t name[64];
  ASSERT_TRUE(FormatLayeredMenuName(u"_raw.full.Win32/", 1, u".raw", name, 64));
  EXPECT_EQ(U8(name), "_raw.full.Win32/_menu_1.raw");
  // The prefix alone has 16 characters, so a buffer of 8 must be refused.
  char16_t small[8];
  EXPECT_FALSE(FormatLayeredMenuName(u"_raw.full.Win32/", 0, u".obj.3dx", small, 8));
}

// The picture model comes from the archive under the menu's name; without
// it LoadAssets fails.
TEST_F(MenuFixture, AssetsComeFromTheArchive) {
  TempFolder tmp;
  C3DObjectRaw raw(w.shared);
  ASSERT_EQ(raw.AddGroups(2, ePrimTriangleStrip, 0, nullptr), eOK);
  for (u32 g = 0; g < 2; ++g) {
    // The bits of i give the corners (0,0), (1,0), (0,1) and (1,1), the order in which a triangle
    // strip fills a square.
    for (int i = 0; i < 4; ++i) raw.AddVertex(g, static_cast<f32>(i & 1), static_cast<f32>(i >> 1), 0, 0xFFFFFFFFu, 0, 0, 0, 0, 1, 0);
  }
  ASSERT_EQ(raw.Finish(), eOK);
  ASSERT_EQ(raw.SaveToFile(tmp.WideFile("m.3dx").c_str(), e3dxAllContent), eOK);
  raw.Release();
  w.shared->pfGetResPacker = FindPackerEntry;
  // The archive holds a model for menu 1 alone, which is why the fixture's own menu 0 fails below.
  tmp.Write("a.pak", TestArchive({{"_raw.full.Win32/_menu_1.obj.3dx", tmp.Read("m.3dx")}}));
  ASSERT_EQ(OpenPacker(&w.shared->m_Packer, tmp.WideFile("a.pak").c_str(), 0), eOK);

  EXPECT_EQ(menu.LoadAssets(), eFailed);  // menu 0 has no model
  CScreenLayeredMenu outro(w.shared, 1, &host);
  ASSERT_EQ(outro.Create(), eOK);
  ASSERT_EQ(outro.LoadAssets(), eOK);
  EXPECT_EQ(outro.IsLoaded(), 1);
  EXPECT_EQ(outro.GetVisibleMesh()->GetSubsetCount(), 2u);
  EXPECT_EQ(outro.UnloadAssets(), eOK);
  EXPECT_EQ(outro.IsLoaded(), 0);
  EXPECT_EQ(outro.GetVisibleMesh()->GetSubsetCount(), 0u);
  EXPECT_EQ(outro.Release(), eOK);
  // The archive is closed while the temporary folder with its file still exists, since tmp is
  // destroyed at the end of the test.
  ClosePacker(&w.shared->m_Packer);
}

}  // namespace
