/*
 * Turns packed image rows into a mipmapped GL texture, sets up a texture unit to draw with it, and
 * refills it from the screen. Sampler flags steer nearly everything: Create reads them for format
 * and filters, Apply for blending and the way the texture combines with the colour, so they must
 * be set before Create. Binding and most switches go through the device's state cache, which has
 * to learn of every change, deletion included.
 */
#include "engine/modules/opengl/TextureGL.h"


#include "engine/core/SharedInfos.h"
#include "engine/modules/opengl/EngineGL.h"

// Flag 0x40 makes an 8-bit image alpha instead of luminance and has no effect on the other depths.
// The plain numbers are GL's old form of internal format, the count of components. For an unlisted
// depth the outputs stay unset.
bool TextureFormatOf(u8 bpp, u32 sf, GLenum* format, GLint* internalFormat) {
  switch (bpp) {
    case 8:
      *format = (sf & 0x40) ? GL_ALPHA : GL_LUMINANCE;
      *internalFormat = (sf & 0x40) ? GL_ALPHA8 : 1;
      return true;
    case 16: *format = GL_LUMINANCE_ALPHA, *internalFormat = 2; return true;
    case 24: *format = GL_RGB, *internalFormat = 3; return true;
    case 32: *format = GL_RGBA, *internalFormat = 4; return true;
    default: return false;
  }
}

// Mipmaps are used only when 0x4 is set and 0x1, 0x2 and 0x400 are all clear: 0x4 gives trilinear
// minifying, 0x6 plain linear, 0x5 nearest. Magnifying depends on 0x8 alone.
void TextureFiltersOf(u32 sf, GLint* minFilter, GLint* magFilter) {
  if (sf & 0x1) {
    *minFilter = GL_NEAREST;
  } else if ((sf & 0x2) || !(sf & 0x4) || (sf & 0x400)) {
    *minFilter = GL_LINEAR;
  } else {
    *minFilter = GL_LINEAR_MIPMAP_LINEAR;
  }
  *magFilter = (sf & 0x8) ? GL_NEAREST : GL_LINEAR;
}

// Rounds up to a power of two: 480 becomes 512, 512 stays, 0 gives 1. The loop stops at
// 0x80000000, since one more shift would give 0 and it would never end.
u32 CopySide(u32 side) {
  u32 p = 1;
  while (p < side && p < 0x80000000u) p <<= 1;
  return p;
}

bool TextureStageAvailable(const GLDeviceInfos* d, u32 stage) {
  return stage == 0 || (d && d->m_Context.m_bMultitexture && stage < d->m_Context.m_TextureUnits);
}

C3DTextureGL::~C3DTextureGL() { DeleteName(); }

void C3DTextureGL::DeleteName() {
  // The cache forgets the name before GL frees it: glGenTextures may hand out the same number
  // again, and a cache still holding it could take the new texture for one already bound.
  if (!m_Name) return;
  // The units it is bound to fall back to texture 0.
  if (CGLStateCache* states = GLStates(m_pSharedInfos)) states->ForgetTexture(m_Name);
  glDeleteTextures(1, &m_Name);
  m_Name = 0;
}

Result C3DTextureGL::Release() {
  const Result r = C3DTexture::Release();
  DeleteName();
  return Failed(r) ? eFailed : eOK;
}

Result C3DTextureGL::Create(u16 width, u16 height, u8 bpp, const u8* pixels, const char16_t* name) {
  GLenum format;
  GLint internalFormat;
  // Arguments are checked before anything changes, so a refused call leaves the previous texture
  // usable.
  if (!TextureFormatOf(bpp, m_SamplerFlags, &format, &internalFormat)) return eFailed;
  if (!pixels || width == 0 || height == 0) return eFailed;
  m_BitsPerPixel = bpp;
  m_Width = width;
  m_Height = height;
  DeleteName();
  glGenTextures(1, &m_Name);
  if (m_Name == 0) {
    Release();
    return eFailed;
  }
  // The parameters and the image below go to whatever texture is bound on the active unit, so the
  // new name is bound first.
  BindName();
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, (m_TextureFlags & eTextureRepeatU) ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, (m_TextureFlags & eTextureRepeatV) ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  GLint minFilter, magFilter;
  TextureFiltersOf(m_SamplerFlags, &minFilter, &magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  // Image rows are packed: a row of 8-bit 3-wide or 24-bit 1-wide pixels is
  // not a multiple of 4 bytes, and GL's default alignment would read past it.
  GLint alignment = 4;
  // The alignment is global GL state, so the value found here is put back after the upload,
  // whether or not that succeeded.
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint built = gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, width, height, format, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  if (built != 0) {
    Release();
    return eFailed;
  }
  return C3DTexture::Create(width, height, bpp, pixels, name);
}

void C3DTextureGL::BindName() {
  if (CGLStateCache* states = GLStates(m_pSharedInfos)) {
    states->BindTexture(m_Name);
  } else {
    glBindTexture(GL_TEXTURE_2D, m_Name);
  }
}

void C3DTextureGL::Bind(u32) { BindName(); }

void C3DTextureGL::Apply(u32 renderFlags, u32 stage) {
  GLDeviceInfos* d = GLDevice(m_pSharedInfos);
  // A stage the driver has no unit for would replace the first stage's texture.
  if (!d || !TextureStageAvailable(d, stage)) return;
  CGLStateCache& states = d->m_States;
  // Blending needs three consents: the program-wide m_bAlpha, bit 0x8 from the caller and 0x40 on
  // the texture. It is not per unit, so with several stages the last Apply decides.
  const bool blend = m_pSharedInfos->m_bAlpha && (renderFlags & 0x8) && (m_SamplerFlags & 0x40);
  states.Enable(GL_BLEND, blend);
  states.Enable(GL_ALPHA_TEST, blend);
  states.BlendFunc(GL_SRC_ALPHA, (m_SamplerFlags & 0x80) ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  // The texture switch, binding, coordinate generation and environment below belong to the active
  // unit, so the stage is selected before them.
  states.ActiveTexture(stage);
  states.Enable(GL_TEXTURE_2D, true);
  states.BindTexture(m_Name);
  // Mirrors the order of the branches below, where 0x100 and 0x200 win over 0x400. Generation is
  // switched off in all other cases, or coordinates left from a projective texture would replace
  // the mesh's own.
  const bool projective = !(m_SamplerFlags & 0x300) && (m_SamplerFlags & 0x400);
  for (GLenum gen : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}) {
    if (!projective) states.Enable(gen, false);
  }
  if (m_SamplerFlags & 0x100) {
    if (states.NeedsTexEnv(EGLTexEnv::eReplace)) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  } else if (m_SamplerFlags & 0x200) {
    // The unit yields previous * primary + texture * (1 - primary) per colour channel: with
    // previous 0.8, texture 0.4 and primary 0.25 that is 0.2 + 0.3 = 0.5. The vertex colour thus
    // acts as the blend weight between the two layers.
    if (!states.NeedsTexEnv(EGLTexEnv::eInterpolate)) return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_COLOR);
  } else if (m_SamplerFlags & 0x400) {
    // Projective texturing from fixed eye-space planes.
    static const GLfloat kPlanes[4][4] = {{-0.97831f, -0.4678372f, -0.7287968f, 1603.122f},
                                          {-0.9234046f, -0.04189157f, 0.9234046f, 1603.122f},
                                          {-0.2495181f, -0.935693f, 0.2495181f, 3205.308f},
                                          {-0.2495131f, -0.9356743f, 0.2495131f, 3206.244f}};
    static const GLenum kCoords[4] = {GL_S, GL_T, GL_R, GL_Q};
    static const GLenum kGens[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    // The eye planes are taken through the model-view of the moment: sent
    // every time.
    states.NeedsTexEnv(EGLTexEnv::eUnknown);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (int i = 0; i < 4; ++i) {
      glTexGeni(kCoords[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
      glTexGenfv(kCoords[i], GL_EYE_PLANE, kPlanes[i]);
      states.Enable(kGens[i], true);
    }
  } else {
    if (!states.NeedsTexEnv(EGLTexEnv::eModulate)) return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  }
}

Result C3DTextureGL::CopyFromScreen(u8 subImage, u8 useScreenSize, u8 grey, u32 level) {
  const SharedInfos* s = m_pSharedInfos;
  if (CGLStateCache* states = GLStates(m_pSharedInfos)) {
    states->Enable(GL_TEXTURE_2D, true);
  } else {
    glEnable(GL_TEXTURE_2D);
  }
  Bind(0);
  u32 w = useScreenSize ? s->m_RealWidth : m_Width;
  u32 h = useScreenSize ? s->m_RealHeight : m_Height;
  const u32 orientation = s->m_Orientation;
  // Orientations 3 and 4 exchange the sides before rounding: 800 by 480 becomes 480 by 800, then
  // 512 by 1024.
  if (orientation == 3 || orientation == 4) {
    const u32 t = w;
    w = h;
    h = t;
  }
  w = CopySide(w);
  h = CopySide(h);
  // The first form writes into existing storage, so the level must already be at least w by h, and
  // grey has no effect. The second defines the level anew at that size. Both read from the lower
  // left corner and touch this one level only; m_Width and m_Height keep their values.
  if (subImage) {
    glCopyTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, 0, 0, static_cast<GLsizei>(w),
                        static_cast<GLsizei>(h));
  } else {
    glCopyTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), grey ? GL_LUMINANCE : GL_RGB, 0, 0,
                     static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0);
  }
  return eOK;
}
