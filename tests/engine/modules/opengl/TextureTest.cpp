/*
 * Checks GL textures against what GL itself holds: bytes go in through Create, and size, format,
 * wrap, filters and pixels come back through GL queries. Those queries read whichever texture is
 * bound, so a Bind, or a call that leaves the texture bound, has to come first. Pixel-store
 * alignment is state of the whole context, which is why the code sets it where it matters.
 */
#include <random>
#include <string>

#include "engine/3d/TextureRaw.h"
#include "engine/modules/opengl/TextureGL.h"
#include "tests/engine/modules/opengl/GLEngineFixture.h"

namespace {

using TextureTest = GLEngineTest;

// The standard fixes this generator's sequence, so a seed gives the same bytes on every run. The
// cast keeps the low eight bits of each draw.
std::vector<u8> Noise(size_t n, u32 seed) {
  std::mt19937 rng(seed);
  std::vector<u8> v(n);
  for (u8& b : v) b = static_cast<u8>(rng());
  return v;
}

// Level 0 of the bound texture as bytes of format.
std::vector<u8> ReadLevel0(GLenum format, int components) {
  // The size comes from GL and not from the caller, since GLU may have scaled the image to other
  // sides than those passed to Create.
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  std::vector<u8> out(static_cast<size_t>(w) * h * components);
  // Rows are packed without padding to fit out. With GL's default of 4, a 2 x 2 RGB level would
  // take 8 bytes for its first row and 14 in all, past the 12 reserved.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
  return out;
}

// Rows that are not a multiple of four bytes must neither skew nor read
// past the pixels. A side that is not a power of two is scaled by GLU, so
// those sizes are compared with a bare upload of the same pixels.
TEST_F(TextureTest, UploadsEveryDepthAndSizeByteForByte) {
  const struct {
    u8 bpp;
    GLenum format;
  } depths[] = {{8, GL_LUMINANCE}, {16, GL_LUMINANCE_ALPHA}, {24, GL_RGB}, {32, GL_RGBA}};
  const struct {
    u16 w, h;
  } sizes[] = {{1, 1}, {3, 2}, {5, 3}, {64, 64}, {1, 4}, {2, 2}};
  for (const auto& d : depths) {
    for (const auto& z : sizes) {
      SCOPED_TRACE(testing::Message() << int{d.bpp} << " bits, " << z.w << " x " << z.h);
      const int components = d.bpp / 8;
      const std::vector<u8> pixels = Noise(static_cast<size_t>(z.w) * z.h * components, d.bpp * 100 + z.w);
      // Set again for each size, because the comparison upload below leaves the alignment at 1.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // GL's default, as the engine finds it
      C3DTexture* t = engine->CreateTexture(0, 2);
      ASSERT_NE(t, nullptr);
      ASSERT_EQ(t->Create(z.w, z.h, d.bpp, pixels.data(), nullptr), eOK);
      EXPECT_EQ(t->GetWidth(), z.w);
      EXPECT_EQ(t->GetBitsPerPixel(), d.bpp);
      GLint alignment = 0;
      glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
      EXPECT_EQ(alignment, 4) << "the caller's alignment is given back";
      t->Bind(0);
      const std::vector<u8> uploaded = ReadLevel0(d.format, components);

      std::vector<u8> expected = pixels;
      const bool powerOfTwo = IsPowerOfTwo(z.w) && IsPowerOfTwo(z.h);
      if (!powerOfTwo) {
        GLuint bare = 0;
        glGenTextures(1, &bare);
        glBindTexture(GL_TEXTURE_2D, bare);
        // The vector's rows have no padding: 3 x 2 at 24 bits has rows of 9 bytes, which an
        // alignment of 4 would step over as 12.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gluBuild2DMipmaps(GL_TEXTURE_2D, components, z.w, z.h, d.format, GL_UNSIGNED_BYTE, pixels.data());
        expected = ReadLevel0(d.format, components);
        glDeleteTextures(1, &bare);
      }
      EXPECT_EQ(uploaded, expected);
      EXPECT_EQ(engine->ReleaseTexture(t), eOK);
    }
  }
}

TEST_F(TextureTest, FlagsChooseFormatWrapAndFilters) {
  const u8 grey[4] = {10, 20, 30, 40};
  // An internal format of 1 is legacy GL's way of asking for one component. The trace prints
  // sampler flags in hex, so the first row, written 82, shows as 0x52.
  const struct {
    u32 textureFlags, samplerFlags;
    GLint internalFormat, wrapS, wrapT, minFilter, magFilter;
  } cases[] = {
      {1, 82, GL_ALPHA8, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR},
      {6, 2, 1, GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_LINEAR},
      {2, 0x14, 1, GL_REPEAT, GL_CLAMP_TO_EDGE, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
      {4, 0x414, 1, GL_CLAMP_TO_EDGE, GL_REPEAT, GL_LINEAR, GL_LINEAR},
      {0, 0x9, 1, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sampler flags 0x" << std::hex << c.samplerFlags);
    C3DTexture* t = engine->CreateTexture(c.textureFlags, c.samplerFlags);
    ASSERT_EQ(t->Create(2, 2, 8, grey, u"grey.png"), eOK);
    EXPECT_TRUE(t->GetName() && std::u16string(t->GetName()) == u"grey.png");
    t->Bind(0);
    GLint v = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &v);
    EXPECT_EQ(v, c.internalFormat);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &v);
    EXPECT_EQ(v, c.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &v);
    EXPECT_EQ(v, c.wrapT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
    EXPECT_EQ(v, c.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v);
    EXPECT_EQ(v, c.magFilter);
    engine->ReleaseTexture(t);
  }
}

// One texture object goes through each refused call and then a good one, so a failure must leave
// it usable. The 64 bytes cover the largest read, 2 x 2 at 32 bits, which is 16.
TEST_F(TextureTest, BadInputCreatesNothing) {
  const u8 pixels[64] = {};
  C3DTexture* t = engine->CreateTexture(0, 2);
  const struct {
    u16 w, h;
    u8 bpp;
    const u8* data;
  } cases[] = {{2, 2, 12, pixels}, {2, 2, 0, pixels}, {2, 2, 32, nullptr}, {0, 2, 32, pixels}};
  for (const auto& c : cases) {
    EXPECT_EQ(t->Create(c.w, c.h, c.bpp, c.data, nullptr), eFailed);
    EXPECT_FALSE(t->IsCreated());
    EXPECT_EQ(static_cast<C3DTextureGL*>(t)->GetTextureName(), 0u);
  }
  ASSERT_EQ(t->Create(2, 2, 32, pixels, nullptr), eOK);
  const GLuint name = static_cast<C3DTextureGL*>(t)->GetTextureName();
  EXPECT_TRUE(glIsTexture(name));
  EXPECT_EQ(t->Release(), eOK);
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_FALSE(t->IsCreated());
  engine->ReleaseTexture(t);
}

// The frame's picture lands in the texture at the next power-of-two size.
TEST_F(TextureTest, CopyFromScreenTakesThePowerOfTwoArea) {
  // CopySide rounds a side up to the next power of two and leaves a power of two as it is: 320
  // becomes 512, 1024 stays.
  EXPECT_EQ(CopySide(1024), 1024u);
  EXPECT_EQ(CopySide(768), 1024u);
  EXPECT_EQ(CopySide(1), 1u);
  EXPECT_EQ(CopySide(320), 512u);
  const u8 pixels[4 * 4] = {};
  C3DTexture* t = engine->CreateTexture(0, 2);
  ASSERT_EQ(t->Create(2, 2, 32, pixels, nullptr), eOK);
  engine->BeginScene();
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(t->CopyFromScreen(0, 1, 0, 0), eOK);
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  EXPECT_EQ(w, 512);
  EXPECT_EQ(h, 256);
  const std::vector<u8> copied = ReadLevel0(GL_RGB, 3);
  // The texture was created all zero, so 255 in red can only have come from the cleared frame.
  EXPECT_EQ(copied[0], 255);
  EXPECT_EQ(copied[1], 0);
  EXPECT_EQ(t->GetWidth(), 2) << "the stored size stays";
  engine->ReleaseTexture(t);
}

}  // namespace
