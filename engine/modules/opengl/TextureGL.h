// C3DTextureGL: an OpenGL texture object with its mipmaps, built from an
// image in memory, applied per mesh subset with the blending, filtering and
// texture environment its flag words ask for. Made by
// C3DEngineGL::CreateTexture, owned by the engine's texture list.
#pragma once

#include "engine/modules/opengl/GLLocal.h"

#include "engine/3d/Texture.h"

struct GLDeviceInfos;

class C3DTextureGL : public C3DTexture {
 public:
  using C3DTexture::C3DTexture;
  ~C3DTextureGL() override;

  Result Init() override { return eOK; }
  Result Release() override;
  void Apply(u32 renderFlags, u32 stage) override;
  void Bind(u32 stage) override;
  Result CopyFromScreen(u8 subImage, u8 useScreenSize, u8 grey, u32 level) override;
  u32 GetTexel(f32, f32) override { return 0; }
  Result Create(u16 width, u16 height, u8 bitsPerPixel, const u8* pixels, const char16_t* name) override;

  GLuint GetTextureName() const { return m_Name; }

 private:
  // Gives the GL texture object back; the name becomes 0.
  void DeleteName();
  // Binds it to GL_TEXTURE_2D of the active unit.
  void BindName();

  GLuint m_Name = 0;  // 0 = none
};

// Whether Apply can set up this stage on the device: stage 0 always, the
// others on a unit of their own, which needs multitexture.
bool TextureStageAvailable(const GLDeviceInfos* device, u32 stage);

// The GL pixel format and internal format of an image depth and sampler
// flags; false for a depth other than 8, 16, 24 and 32.
bool TextureFormatOf(u8 bitsPerPixel, u32 samplerFlags, GLenum* format, GLint* internalFormat);
// The minification and magnification filters of a set of sampler flags.
void TextureFiltersOf(u32 samplerFlags, GLint* minFilter, GLint* magFilter);
// The side a screen copy takes: the smallest power of two at or above side.
u32 CopySide(u32 side);
