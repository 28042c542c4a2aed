// CParticulesBase: the particle system. It owns a list of short-lived
// particles (sparkles, rotating stars, pulses, sparks and rising texts),
// updates and draws them in creation order, and holds what they draw with:
// one atlas mesh of 20 quads and up to three textures. The atlas's texture
// slots only borrow the manager's textures (each draw sets its own) and
// are cleared before the atlas goes back to the engine. The game derives
// its effects from it.
#pragma once

#include "engine/3d/Particule.h"
#include "engine/core/List.h"
#include "engine/core/ComponentBase.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

class C3DObject;
class C3DTexture;

inline constexpr u32 kParticuleQuads = 20;    // atlas subsets
inline constexpr u32 kParticuleTextures = 3;  // firework, star, pulse

// One quad of the atlas: its side length and which part of the texture it
// shows (0 whole, 1 to 4 a quarter: upper left, upper right, lower left,
// lower right; another value leaves the quad unwritten).
struct ParticuleQuad {
  f32 m_Size;
  u32 m_Layout;
};

// Draws a text particle: (drawn position, colour, size x and y, font flags,
// text, the data given to SetTextCallbackData).
using ParticuleTextCallback = i32 (*)(const CVector3* position, ColorARGB color, const f32* size, u16 fontFlags,
                                      const char16_t* text, void* data);

class CParticulesBase : public CComponentBase {
 public:
  explicit CParticulesBase(SharedInfos* shared);
  ~CParticulesBase() override;  // deletes the particles left and the list

  using CComponentBase::Load;
  // Releases and deletes every particle, gives back the atlas and the
  // textures; 0.
  Result Unload() override;
  // Every particle ages by one frame; the dead are deleted.
  void Update() override;
  void Render() override;
  // Builds the atlas from 20 quad specs and loads the textures the kind
  // mask asks for; eFailed when the atlas cannot be made or a texture
  // cannot be loaded.
  virtual Result Load(const ParticuleQuad specs[kParticuleQuads]);
  // Draws only the particles whose kind has a bit in mask.
  virtual void RenderKinds(u32 mask);
  virtual void SetKindMask(u32 mask);
  virtual void SetTextCallback(ParticuleTextCallback callback);
  virtual void SetTextCallbackData(void* data);
  // The Add operations: null when the kind mask refuses the kind, the
  // arguments are refused, or the particle dies in its first update.
  // Positions and velocities are three floats, life and period seconds; a
  // matrix is borrowed and must outlive the particle.
  virtual CParticule* AddFirework(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life,
                                  ColorARGB color, const CMatrix* matrix);
  virtual CParticule* AddStar(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life,
                              ColorARGB color, const CMatrix* matrix);
  virtual CParticule* AddPulse(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 period,
                               bool randomPhase, ColorARGB color, const CMatrix* matrix);
  virtual CParticule* AddSpark(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode,
                               const CVector3* velocity, f32 gravity, f32 life, ColorARGB color,
                               const CMatrix* matrix);
  virtual CParticule* AddText(const CVector3* position, const char16_t* text, bool copyText, f32 sizeX, f32 sizeY,
                              u16 fontFlags, f32 life, ColorARGB color);
  // Moves a particle of this manager; any other pointer (one that has died
  // since) is left alone.
  virtual void MoveParticule(CParticule* particle, const CVector3* position);
  virtual void Clear();
  // eFailed when the particle is not in the list.
  virtual Result RemoveParticule(CParticule* particle);
  virtual Result Reserved0(u32) { return eOK; }

  // Where Load takes its textures from (EResourceSource); the archive
  // until the owner says otherwise.
  void SetTextureSource(u32 source) { m_TextureSource = source; }

  C3DObject* GetAtlas() const { return m_pAtlas; }
  C3DTexture* GetTexture(u32 index) const { return index < kParticuleTextures ? m_pTextures[index] : nullptr; }
  u32 GetKindMask() const { return m_KindMask; }
  u32 GetCount() const { return m_Count; }  // particles alive
  // The text callback with its data; 0 when none is set.
  i32 DrawText(const CVector3* position, ColorARGB color, const f32* size, u16 fontFlags,
               const char16_t* text) const;

 protected:
  // Seconds of one frame: the frame factor in thirtieths.
  f32 FrameSeconds() const;
  // Updates a new particle once and keeps it, or deletes it (null) when
  // its Init failed, it died at once or no list node could be had.
  CParticule* Adopt(CParticule* particle, Result init);
  // Release and delete of one particle, and of every particle.
  static void Destroy(CParticule* particle);
  void DeleteParticules();
  void ReleaseAtlas();

  CList m_listParticules;                                // owned particles, in creation order
  u32 m_KindMask = 0xFFFFFFFFu;                          // bit k allows kind bit k; sparks are 0x8
  C3DObject* m_pAtlas = nullptr;                         // 20 subsets; null until Load
  C3DTexture* m_pTextures[kParticuleTextures] = {};     // firework, star, pulse; null until Load
  ParticuleTextCallback pfTextCallback = nullptr;
  void* m_pTextCallbackData = nullptr;
  u32 m_TextureSource;                                   // EResourceSource of Load's textures
  u32 m_Count = 0;                                       // particles in the list
};
