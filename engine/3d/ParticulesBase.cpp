/*
 * Keeps the live particles in one list and takes each from birth to deletion. An Add call builds a
 * particle and passes it to Adopt, Update ages it and deletes it once it reports its end, and
 * RenderKinds draws those whose kind matches. Load prepares the atlas and textures, and
 * ReleaseAtlas undoes that on Unload, on a reload and after a failed Load. The kind mask decides
 * both which textures Load fetches and which Add calls succeed, so set it before Load: a kind
 * allowed later finds its texture slot null. m_Count is kept by hand beside the list, so a change
 * to one needs the same change to the other.
 */
#include "engine/3d/ParticulesBase.h"

#include <new>

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/core/Packer.h"
#include "engine/core/SharedInfos.h"

namespace {

constexpr u32 kAtlasCreation = 0x28010;  // screen-space quads, rewritten colour
constexpr u32 kAtlasRender = 0x20C29;
constexpr u32 kAtlasCullMode = 1;
constexpr u32 kTextureFlags = 1;
constexpr u32 kSamplerFlags = 210;
constexpr f32 kSecondsPerTick = 0.033333335f;

// The four texture coordinates of a quad's corners (upper left, upper
// right, lower left, lower right) for each layout.
struct QuadUV {
  f32 u0, v0, u1, v1;
};
constexpr QuadUV kLayouts[] = {
    {0.0f, 0.0f, 1.0f, 1.0f},  // whole
    {0.0f, 0.0f, 0.5f, 0.5f},  // first quarter
    {0.5f, 0.0f, 1.0f, 0.5f},  // second quarter
    {0.0f, 0.5f, 0.5f, 1.0f},  // third quarter
    {0.5f, 0.5f, 1.0f, 1.0f},  // fourth quarter
};

// The texture of one slot and the kind-mask bits that ask for it.
struct TextureKey {
  u32 m_Mask;
  const char16_t* m_Key;
  const char16_t* m_Default;
};
constexpr TextureKey kTextureKeys[kParticuleTextures] = {
    {eParticuleFirework, u"FIREMORK_TEXTURE_FILE_NAME", u"firework.png"},
    {eParticuleStar | 0x8, u"STAR_TEXTURE_FILE_NAME", u"star.png"},
    {eParticulePulse, u"PULSE_TEXTURE_FILE_NAME", u"pulse.png"},
};

// The star row above carries this bit too, so Load fetches the star texture even when the mask
// allows sparks but no stars.
constexpr u32 kSparkMaskBit = 0x8;

// The list stores particle addresses as integers and its walks end on 0, which is why Adopt turns
// a null particle away before AddTail.
template <typename T>
T* As(uintptr_t v) {
  return reinterpret_cast<T*>(v);
}

}  // namespace

CParticulesBase::CParticulesBase(SharedInfos* shared) : CComponentBase(shared), m_TextureSource(eResPacker) {}

CParticulesBase::~CParticulesBase() { DeleteParticules(); }

void CParticulesBase::DeleteParticules() {
  // RemoveCurrent drops the node the walk stands on and yields the next value, so it also serves
  // as the loop's step.
  for (uintptr_t v = m_listParticules.First(); v; v = m_listParticules.RemoveCurrent()) Destroy(As<CParticule>(v));
  m_Count = 0;
}

void CParticulesBase::Destroy(CParticule* particle) {
  particle->Release();
  delete particle;
}

f32 CParticulesBase::FrameSeconds() const {
  // A frame factor of 2 gives about 0.067 seconds.
  return static_cast<f32>(m_pSharedInfos->m_FrameFactor) * kSecondsPerTick;
}

// Load also calls this on a half-built state: null pointers are skipped, and each pointer is
// nulled once handled, so a second call finds nothing to do.
void CParticulesBase::ReleaseAtlas() {
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  if (m_pAtlas) {
    // The slots only borrow the textures, which are given back below.
    m_pAtlas->SetTexture(nullptr, 0);
    if (engine) engine->ReleaseObject(m_pAtlas);
    m_pAtlas = nullptr;
  }
  for (C3DTexture*& texture : m_pTextures) {
    if (texture && engine) engine->ReleaseTexture(texture);
    texture = nullptr;
  }
}

Result CParticulesBase::Unload() {
  DeleteParticules();
  ReleaseAtlas();
  return eOK;
}

Result CParticulesBase::Load(const ParticuleQuad specs[kParticuleQuads]) {
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  if (!engine || !specs) return eFailed;
  // From here on a failure leaves no atlas and no textures, not the former ones; only a null
  // engine or null specs keeps the earlier state.
  ReleaseAtlas();
  m_pAtlas = engine->CreateObject(kAtlasCreation, kAtlasRender);
  if (!m_pAtlas) return eFailed;
  // A strip draws a quad's two triangles from four indices, so 20 quads need 80 vertices and 80
  // indices, where a triangle list would take 120 indices.
  if (Failed(m_pAtlas->Create(kParticuleQuads, 4 * kParticuleQuads, 4 * kParticuleQuads))) {
    ReleaseAtlas();
    return eFailed;
  }
  m_pAtlas->Lock();
  for (u32 i = 0; i < kParticuleQuads; ++i) {
    // The corners lie around the origin: a size of 8 puts them at -4 and 4.
    const f32 h = specs[i].m_Size / 2;
    // An unknown layout skips only the vertices. The subset and its indices are still set below,
    // so quad i stays subset i.
    if (specs[i].m_Layout < sizeof kLayouts / sizeof kLayouts[0]) {
      const QuadUV& uv = kLayouts[specs[i].m_Layout];
      m_pAtlas->SetVertex(4 * i + 0, -h, -h, 0, 0xFFFFFFFFu, uv.u0, uv.v0, 0, 0, 0, 0);
      m_pAtlas->SetVertex(4 * i + 1, h, -h, 0, 0xFFFFFFFFu, uv.u1, uv.v0, 0, 0, 0, 0);
      m_pAtlas->SetVertex(4 * i + 2, -h, h, 0, 0xFFFFFFFFu, uv.u0, uv.v1, 0, 0, 0, 0);
      m_pAtlas->SetVertex(4 * i + 3, h, h, 0, 0xFFFFFFFFu, uv.u1, uv.v1, 0, 0, 0, 0);
    }
    // Quad 3, for instance, owns vertices 12 to 15 and indices 12 to 15. Its strip triangles share
    // the edge from upper right to lower left.
    m_pAtlas->SetSubset(i, 4 * i, 4, 4 * i, 4, 2, ePrimTriangleStrip, kAtlasCullMode, kNoSubset);
    m_pAtlas->SetIndexRun(4 * i, 4);
  }
  m_pAtlas->Unlock(1);
  for (u32 t = 0; t < kParticuleTextures; ++t) {
    // A kind the mask leaves out keeps a null slot, which does not count as a failure.
    if (!(m_KindMask & kTextureKeys[t].m_Mask)) continue;
    m_pTextures[t] = AutoLoadTextureFromParamEx(m_TextureSource, kTextureFlags, kSamplerFlags, u"PARTICULES",
                                                kTextureKeys[t].m_Key, kTextureKeys[t].m_Default,
                                                m_pSharedInfos->m_pMainParam, m_pSharedInfos);
    if (!m_pTextures[t]) {
      // Loading is all or nothing: one missing texture also gives back the atlas and the textures
      // already loaded.
      ReleaseAtlas();
      return eFailed;
    }
  }
  return eOK;
}

void CParticulesBase::Update() {
  const f32 dt = FrameSeconds();
  // The list itself holds the position of a walk, so nothing called from inside the loop may start
  // another walk on it, as MoveParticule does.
  uintptr_t v = m_listParticules.First();
  while (v) {
    CParticule* particle = As<CParticule>(v);
    if (particle->Update(dt)) {
      // Both RemoveCurrent and Next move the walk forward, so each turn calls just one of them;
      // calling both would leave a particle without its update.
      Destroy(particle);
      --m_Count;
      v = m_listParticules.RemoveCurrent();
    } else {
      v = m_listParticules.Next();
    }
  }
}

void CParticulesBase::Render() { RenderKinds(0xFFFFFFFFu); }

void CParticulesBase::RenderKinds(u32 mask) {
  for (uintptr_t v = m_listParticules.First(); v; v = m_listParticules.Next()) {
    CParticule* particle = As<CParticule>(v);
    if (particle->GetKind() & mask) particle->Render();
  }
}

void CParticulesBase::SetKindMask(u32 mask) { m_KindMask = mask; }

void CParticulesBase::SetTextCallback(ParticuleTextCallback callback) { pfTextCallback = callback; }

void CParticulesBase::SetTextCallbackData(void* data) { m_pTextCallbackData = data; }

i32 CParticulesBase::DrawText(const CVector3* position, ColorARGB color, const f32* size, u16 fontFlags,
                              const char16_t* text) const {
  return pfTextCallback ? pfTextCallback(position, color, size, fontFlags, text, m_pTextCallbackData) : 0;
}

CParticule* CParticulesBase::Adopt(CParticule* particle, Result init) {
  if (!particle) return nullptr;
  // The tests stop at the first that holds: a particle whose Init failed is not updated, and one
  // that dies at once does not enter the list. The failure path can therefore destroy it without
  // unlinking it or lowering m_Count.
  if (Failed(init) || particle->Update(FrameSeconds()) || Failed(m_listParticules.AddTail(
                                                              reinterpret_cast<uintptr_t>(particle)))) {
    Destroy(particle);
    return nullptr;
  }
  ++m_Count;
  return particle;
}

CParticule* CParticulesBase::AddFirework(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode,
                                         f32 life, ColorARGB color, const CMatrix* matrix) {
  // The mask is tested before anything is allocated, so a refused kind costs nothing.
  if (!(m_KindMask & eParticuleFirework)) return nullptr;
  auto* p = new (std::nothrow) CParticuleFirework(m_pSharedInfos, this);
  // Init runs while the arguments are evaluated, so before Adopt's first update. If the allocation
  // gave null, Init is skipped and Adopt returns null.
  return Adopt(p, p ? p->Init(position, textureIndex, quad, fadeMode, life, color, matrix) : eOutOfMemory);
}

CParticule* CParticulesBase::AddStar(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life,
                                     ColorARGB color, const CMatrix* matrix) {
  if (!(m_KindMask & eParticuleStar)) return nullptr;
  auto* p = new (std::nothrow) CParticuleStar(m_pSharedInfos, this);
  return Adopt(p, p ? p->Init(position, textureIndex, quad, fadeMode, life, color, matrix) : eOutOfMemory);
}

CParticule* CParticulesBase::AddPulse(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode,
                                      f32 period, bool randomPhase, ColorARGB color, const CMatrix* matrix) {
  if (!(m_KindMask & eParticulePulse)) return nullptr;
  auto* p = new (std::nothrow) CParticulePulse(m_pSharedInfos, this);
  return Adopt(p, p ? p->Init(position, textureIndex, quad, fadeMode, period, randomPhase, color, matrix)
                    : eOutOfMemory);
}

CParticule* CParticulesBase::AddSpark(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode,
                                      const CVector3* velocity, f32 gravity, f32 life, ColorARGB color,
                                      const CMatrix* matrix) {
  if (!(m_KindMask & kSparkMaskBit)) return nullptr;
  auto* p = new (std::nothrow) CParticuleSpark(m_pSharedInfos, this);
  return Adopt(p, p ? p->Init(position, textureIndex, quad, fadeMode, velocity, gravity, life, color, matrix)
                    : eOutOfMemory);
}

CParticule* CParticulesBase::AddText(const CVector3* position, const char16_t* text, bool copyText, f32 sizeX,
                                     f32 sizeY, u16 fontFlags, f32 life, ColorARGB color) {
  if (!(m_KindMask & eParticuleText)) return nullptr;
  auto* p = new (std::nothrow) CParticuleText(m_pSharedInfos, this);
  return Adopt(p, p ? p->Init(position, text, copyText, sizeX, sizeY, fontFlags, life, color) : eOutOfMemory);
}

void CParticulesBase::MoveParticule(CParticule* particle, const CVector3* position) {
  if (!particle) return;
  for (uintptr_t v = m_listParticules.First(); v; v = m_listParticules.Next()) {
    // Only addresses are compared until a match is found, because the caller may still hold a
    // particle that Update has deleted.
    if (As<CParticule>(v) == particle) {
      particle->SetPosition(position);
      return;
    }
  }
}

void CParticulesBase::Clear() { DeleteParticules(); }

Result CParticulesBase::RemoveParticule(CParticule* particle) {
  // Removal from the list comes first, since its success proves that the particle belongs to this
  // manager; only then may it be deleted.
  if (!particle || Failed(m_listParticules.Remove(reinterpret_cast<uintptr_t>(particle)))) return eFailed;
  Destroy(particle);
  --m_Count;
  return eOK;
}
