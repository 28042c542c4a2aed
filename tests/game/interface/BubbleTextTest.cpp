/*
 * Checks a speech bubble made of a nine-part frame and a separate arrow mesh. Load brings in the
 * sizes and pictures, Layout shapes both meshes round the middle of the bubble from the text size,
 * SetPosition moves them together and RenderAlpha draws them with a common alpha. The texture and
 * object counts of the engine show whether Unload gives everything back, after a failed load as
 * well.
 */
#include "game/interface/BubbleText.h"

#include "engine/3d/NineSliceFrame.h"
#include "engine/3d/Object.h"
#include "tests/game/interface/UiFixture.h"

namespace {

using ui_test::UiFixture;

// Each test starts with a loaded bubble. Some unload it themselves before the destructor does, so
// Unload has to bear a second call.
struct BubbleTextTest : UiFixture {
  CBubbleText bubble{s};
  BubbleTextTest() { EXPECT_EQ(bubble.Load(), eOK); }
  ~BubbleTextTest() override { bubble.Unload(); }
};

TEST_F(BubbleTextTest, LoadTakesTheBuiltInSizesAndNinePictures) {
  EXPECT_FLOAT_EQ(bubble.m_Border, 32.0f);
  EXPECT_FLOAT_EQ(bubble.m_ArrowWidth, 64.0f);
  EXPECT_FLOAT_EQ(bubble.m_ArrowHeight, 64.0f);
  EXPECT_FLOAT_EQ(bubble.m_MinWidth, 256.0f);
  EXPECT_FLOAT_EQ(bubble.m_MinHeight, 64.0f);
  C3DObject* frame = bubble.m_pFrame->GetMesh();
  ASSERT_NE(frame, nullptr);
  // The body picture fills five slots; the mesh holds one reference per slot.
  C3DTexture* body = frame->GetSubsetTexture(4, 0);
  ASSERT_NE(body, nullptr);
  for (u32 slot : {1u, 3u, 5u, 7u}) EXPECT_EQ(frame->GetSubsetTexture(slot, 0), body);
  // Exactly five also means that the load keeps no extra reference for itself.
  EXPECT_EQ(engine->GetTextureRefCount(body), 5);
  EXPECT_NE(frame->GetSubsetTexture(0, 0), body);
  EXPECT_EQ(engine->GetTextureRefCount(frame->GetSubsetTexture(0, 0)), 1);
  EXPECT_EQ(bubble.m_pArrowMesh->GetRenderFlags(), 0x20C09u);
  EXPECT_NE(bubble.m_pArrowMesh->GetSubsetTexture(0, 0), nullptr);

  bubble.Unload();
  EXPECT_EQ(engine->GetObjectCount(), 0u);
  EXPECT_EQ(engine->GetTextureCount(), 0u);
}

TEST_F(BubbleTextTest, EmptyTextGivesTheMinimumBubbleWithTheArrowBelowItsMiddle) {
  const struct {
    f32 width, height;
    bool left;
    f32 rect[4];   // left, top, right, bottom
    f32 arrowX0;   // the arrow's outer side; its inner side is the middle
  } cases[] = {
      {0, 0, true, {-128, -32, 128, 32}, -64},
      {0, 0, false, {-128, -32, 128, 32}, 64},
      {400, 100, true, {-224, -74, 224, 74}, -64},
  };
  for (const auto& c : cases) {
    bubble.Layout(c.width, c.height, c.left);
    // The frame is the text plus one and a half borders, but not below the minimum: a width of 400
    // gives 48 + 400 = 448, so 224 on each side of the middle, while 0 gives 48 and is raised to
    // 256.
    EXPECT_FLOAT_EQ(bubble.m_pFrame->GetWidth(), c.width ? 1.5f * 32 + c.width : 256.0f);
    EXPECT_FLOAT_EQ(bubble.m_pFrame->GetHeight(), c.height ? 1.5f * 32 + c.height : 64.0f);
    C3DObject* arrow = bubble.m_pArrowMesh;
    const f32 bottom = c.rect[3], middle = (c.rect[0] + c.rect[2]) / 2;
    // The outer side has u = 0 whether it lies left or right, so one picture serves both ways and
    // the right-hand arrow is its mirror image.
    const f32 expected[4][4] = {{c.arrowX0, bottom, 0, 0},
                                {middle, bottom, 1, 0},
                                {c.arrowX0, bottom + 64, 0, 1},
                                {middle, bottom + 64, 1, 1}};
    for (u32 i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(PositionOf(arrow, i).x, expected[i][0]) << c.width << " " << i;
      EXPECT_FLOAT_EQ(PositionOf(arrow, i).y, expected[i][1]) << c.width << " " << i;
      EXPECT_FLOAT_EQ(UVOf(arrow, i).x, expected[i][2]);
      EXPECT_FLOAT_EQ(UVOf(arrow, i).y, expected[i][3]);
    }
  }
}

TEST_F(BubbleTextTest, PositionIsFromTheScreenCentreAndTheArrowDrawsFirst) {
  bubble.Layout(0, 0, true);
  bubble.SetPosition(10, -20);
  bubble.RenderAlpha(128);
  ASSERT_EQ(engine->m_Draws.size(), 2u);
  EXPECT_EQ(engine->m_Draws[0].mesh, bubble.m_pArrowMesh);
  EXPECT_EQ(engine->m_Draws[1].mesh, bubble.m_pFrame->GetMesh());
  for (const auto& d : engine->m_Draws) {
    EXPECT_EQ(d.color >> 24, 128u);
    // The offset is added to the middle of a 1024 x 768 screen: 512 + 10 = 522 and 384 - 20 = 364.
    EXPECT_FLOAT_EQ(d.matrix.m[12], 522.0f);
    EXPECT_FLOAT_EQ(d.matrix.m[13], 364.0f);
  }
}

TEST_F(BubbleTextTest, AnyMissingPictureFailsTheLoad) {
  for (const char* missing : {"textures/bubble_up_left.png", "textures/bubble_body.png", "textures/bubble_arrow.png"}) {
    OpenArchive(missing);
    CBubbleText other(s);
    EXPECT_EQ(other.Load(), eFailed) << missing;
    // A load that fails half way may already own meshes or pictures. Unload has to free these too,
    // or the counts at the end stay above zero.
    other.Unload();
  }
  OpenArchive();
  world.m_AppFlags = 0x2000;  // the frame's pictures from no source at all
  CBubbleText other(s);
  EXPECT_EQ(other.Load(), eFailed);
  other.Unload();
  // The fixture's bubble still holds its own objects, so the counts can reach zero only once it is
  // unloaded too.
  bubble.Unload();
  EXPECT_EQ(engine->GetObjectCount(), 0u);
  EXPECT_EQ(engine->GetTextureCount(), 0u);
}

}  // namespace
