// CParticule and its five kinds: one short-lived sprite of the particle
// system. A particle ages by the seconds it is given, fades by one of four
// curves and draws one quad of its manager's atlas (or, for the text kind,
// asks the manager's text callback to draw). Particles are made, updated
// and deleted only by their CParticulesBase, which owns them.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
class CParticulesBase;

// What GetKind reports; also the bits of RenderKinds. A spark reports the
// star's kind.
enum : u32 {
  eParticuleFirework = 0x1,
  eParticuleStar = 0x2,
  eParticulePulse = 0x4,
  eParticuleText = 0x10,
};

// The alpha of a fade curve at progress t (0 to 1): modes 0 to 3 rise,
// hold and fall; mode 4 or more keeps current.
f32 ParticuleFade(u32 mode, f32 t, f32 current);
// The byte a drawn alpha becomes: 0 to 1 scaled to 0 to 255, anything
// outside (a twinkle below 0, a NaN) held to the nearest end.
u32 ParticuleAlphaByte(f32 alpha);

class CParticule : public CObjectBase {
 public:
  CParticule(SharedInfos* shared, CParticulesBase* manager);
  ~CParticule() override = default;

  virtual Result Load() { return eOK; }
  virtual Result Release() { return eOK; }
  virtual void Reserved0() {}
  virtual void Render() {}
  // dt in seconds; true when the particle is dead.
  virtual bool Update(f32 dt);
  virtual u32 GetKind() const { return m_Kind; }
  virtual void SetPosition(const CVector3* position);

  SharedInfos* m_pSharedInfos;
  u32 m_Kind = 0;
  CParticulesBase* m_pManager;
  u32 m_TextureIndex = 1;        // into the manager's textures
  u32 m_Quad = 20;               // atlas subset; 20 until Init
  u32 m_FadeMode = 4;            // 0 to 3; 4 or more: no fading
  f32 m_Life = 1.0f;             // seconds left
  f32 m_TotalLife = 1.0f;        // seconds; a pulse's period
  CVector3 m_Position = {};
  ColorARGB m_Color = 0xFFFFFFFFu;
  const CMatrix* m_pMatrix = nullptr;  // borrowed: drawn in this space when set

 protected:
  // The common part of the atlas kinds' Init; a start angle, when asked
  // for, is drawn at random. eFailed for a texture index or quad the
  // manager does not have.
  Result InitSprite(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life, ColorARGB color,
                    const CMatrix* matrix, f32* startAngle);
  // Takes dt off the life; false when the particle is now dead.
  bool Age(f32 dt);
  // (total life - life) / total life, held to 0 to 1; 1 for a total of 0.
  f32 Progress() const;
  // Draws the particle's atlas quad turned by angle and scaled by scale.
  void RenderSprite(f32 angle, f32 scale, f32 alpha) const;
};

class CParticuleFirework : public CParticule {
 public:
  CParticuleFirework(SharedInfos* shared, CParticulesBase* manager);

  void Render() override;
  bool Update(f32 dt) override;
  Result Init(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life, ColorARGB color,
              const CMatrix* matrix);

  f32 m_StartAngle = 0.0f;
  f32 m_Alpha = 0.0f;
  f32 m_Scale = 0.0f;  // grows from 0 to 1 over the life
};

class CParticuleStar : public CParticule {
 public:
  CParticuleStar(SharedInfos* shared, CParticulesBase* manager);

  void Render() override;
  bool Update(f32 dt) override;
  Result Init(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life, ColorARGB color,
              const CMatrix* matrix);

  f32 m_StartAngle = 0.0f;
  f32 m_Angle = 0.0f;  // half a turn per second from the start angle
  f32 m_Alpha = 0.0f;
};

class CParticulePulse : public CParticule {
 public:
  CParticulePulse(SharedInfos* shared, CParticulesBase* manager);

  void Render() override;
  bool Update(f32 dt) override;  // never dead: the life starts over
  Result Init(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 period, bool randomPhase,
              ColorARGB color, const CMatrix* matrix);

  f32 m_Alpha = 0.0f;
};

// A star thrown with a velocity under gravity, twinkling as it goes.
class CParticuleSpark : public CParticuleStar {
 public:
  using CParticuleStar::CParticuleStar;

  bool Update(f32 dt) override;
  Result Init(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, const CVector3* velocity,
              f32 gravity, f32 life, ColorARGB color, const CMatrix* matrix);

  CVector3 m_Velocity = {};  // units per tick of 1/30 s
  f32 m_Gravity = 0.0f;      // added to the y velocity, times 0.75, per tick
};

// A text that rises by its height over its life while it fades.
class CParticuleText : public CParticule {
 public:
  CParticuleText(SharedInfos* shared, CParticulesBase* manager);
  ~CParticuleText() override;  // frees an owned copy Release did not

  Result Release() override;  // frees the owned copy of the text
  void Render() override;
  bool Update(f32 dt) override;
  // copyText: the text is duplicated and owned, else the pointer is kept
  // and must outlive the particle. eFailed for no text or no memory.
  Result Init(const CVector3* position, const char16_t* text, bool copyText, f32 sizeX, f32 sizeY, u16 fontFlags,
              f32 life, ColorARGB color);

  f32 m_Size[2] = {};        // x, y
  u16 m_FontFlags = 0;
  u8 m_bOwnedText = 0;
  const char16_t* m_pText = nullptr;
  CVector3 m_DrawnPosition = {};

 private:
  void FreeText();
};
