// The Direct3D engine's own behaviour: present parameters, the device
// attempts, lights, device loss and reset, the faults its Parts carry.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/3d/Shader.h"
#include "engine/3d/StencilShadow.h"
#include "engine/3d/View.h"
#include "engine/core/Packer.h"
#include "engine/modules/direct3d8/ObjectDX81.h"
#include "engine/modules/direct3d8/ShaderDX81.h"
#include "engine/modules/direct3d8/TextureDX81.h"
#include "engine/modules/direct3d8/ViewDX81.h"
#include "platform/d3d8/D3D8TestHooks.h"
#include "tests/engine/modules/direct3d8/RendererFixture.h"
#include "tests/fixtures/TempFolder.h"
#include "tools/PackWriter.h"

namespace {

constexpr u32 kBackground = 0x282828;
constexpr u32 kSpriteFlags = eRenderStateBlock | eRenderTexture0 | eRenderAlpha;

// The fixture clears the device and Direct3D refusals on both sides of a test, since the hooks
// take no device and a refusal left set would reach the next world. Tests that need settings or a
// failure in place before the device is made call Prepare; the others call the base's Open.
class EngineDX81 : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    D3D8RefuseDevices(false, false, 0);
    D3D8RefuseCreate(false);
  }
  // The refusals go before the base closes the world, so nothing done in closing meets them.
  void TearDown() override {
    D3D8RefuseDevices(false, false, 0);
    D3D8RefuseCreate(false);
    RendererTest::TearDown();
  }
  // Reads through engine, so it needs a Prepare or Open before it. The tests also use it after a
  // Load that failed, and so rely on the world keeping its engine object then.
  DX81DeviceInfos* Infos() { return DX81()->GetDeviceInfos(); }

  // A world whose engine Load is left to the test: the settings are made first.
  void Prepare(u8 fullscreen, u8 colorDepth, u8 vsync) {
    // The order matters: the renderer must be registered and chosen before Load, which makes the
    // engine and its device. An ASSERT that fails here leaves Prepare but not the calling test.
    m_pParam = new CParamStatic(BuiltinWorldText, BuiltinWorldTextSize);
    world = new CWorld();
    s = world->m_pSharedInfos;
    ASSERT_EQ(world->SetParameters(m_pParam, nullptr, nullptr, nullptr, 0, nullptr, nullptr), eOK);
    ASSERT_EQ(Register3DEngineDX81(world), eOK);
    ASSERT_EQ(ValidPlatform(kRendererDX81, 0, 0, 0, s), eOK);
    window = MakeWindow(320, 240);
    // The window and the virtual screen are both 320 x 240, so one virtual unit is one pixel.
    s->m_ScreenRatio[0] = s->m_ScreenRatio[1] = 1;
    // The result is kept instead of asserted because some tests expect this Load to fail; each
    // caller checks it.
    loaded = world->Load(window, 320, 240, colorDepth, fullscreen, 0, vsync, 1, u"", 0xFFFF, 0xFFFF);
    engine = world->m_p3DEngine;
  }

  Result loaded = eOK;
};

TEST_F(EngineDX81, PresentParametersFollowTheMode) {
  Prepare(0, 32, 1);
  ASSERT_EQ(loaded, eOK);
  const D3DPRESENT_PARAMETERS& p = Infos()->m_Present;
  EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_COPY_VSYNC) << "windowed with V_SYNC_ENABLE 1";
  // In a window the back buffer takes the desktop's format; the colour depth picks the format in
  // full screen, as the second half shows with 16.
  EXPECT_EQ(p.BackBufferFormat, Infos()->m_DesktopMode.Format);
  EXPECT_TRUE(p.Windowed);
  // Direct3D 8 takes just the default interval, 0, for a windowed device, so the wait for the
  // retrace is asked for through the swap effect above.
  EXPECT_EQ(p.FullScreen_PresentationInterval, 0u);
  EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D24S8);
  // Without this flag the back buffer could not be locked, and ReadFrame depends on locking it.
  EXPECT_EQ(p.Flags, D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
  EXPECT_EQ(p.BackBufferWidth, 320u);
  // Close deletes the world, so p must not be used past this point; the second half takes a new
  // reference from the new engine.
  Close();

  Prepare(1, 16, 0);
  ASSERT_EQ(loaded, eOK);
  const D3DPRESENT_PARAMETERS& f = Infos()->m_Present;
  EXPECT_EQ(f.BackBufferFormat, D3DFMT_R5G6B5) << "full screen at COLOR_DEPTH 16";
  EXPECT_FALSE(f.Windowed);
  EXPECT_EQ(f.SwapEffect, D3DSWAPEFFECT_DISCARD);
  EXPECT_EQ(f.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
  EXPECT_EQ(Infos()->m_BehaviourFlags, static_cast<u32>(D3DCREATE_HARDWARE_VERTEXPROCESSING));
}

// Each row refuses more than a plain start would and names the attempt that should win. The mask
// in refused holds vertex processing modes: hardware refused gives mixed, hardware and mixed
// refused give software. With the HAL refused altogether the reference device is taken, starting
// again at hardware. With both refused, m_bReference stays 1 from the last attempt and the
// behaviour column is not compared.
TEST_F(EngineDX81, DeviceAttemptsFallBackInOrder) {
  const struct {
    bool refuseHal, refuseRef;
    DWORD refused;
    Result result;
    u32 behaviour;
    u8 reference;
  } cases[] = {
      {false, false, D3DCREATE_HARDWARE_VERTEXPROCESSING, eOK, D3DCREATE_MIXED_VERTEXPROCESSING, 0},
      {false, false, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING, eOK,
       D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0},
      {true, false, 0, eOK, D3DCREATE_HARDWARE_VERTEXPROCESSING, 1},
      {true, true, 0, eWindowFailed, 0, 1},
  };
  for (const auto& c : cases) {
    // Set before Prepare, because the device is created inside the world's Load.
    D3D8RefuseDevices(c.refuseHal, c.refuseRef, c.refused);
    Prepare(0, 32, 0);
    if (c.result == eOK) {
      EXPECT_EQ(loaded, eOK);
      EXPECT_EQ(Infos()->m_BehaviourFlags, c.behaviour);
    } else {
      // Load itself reports a plain eFailed; the cause has to be read from m_LastError.
      EXPECT_EQ(loaded, eFailed) << "the world's Load fails";
      EXPECT_EQ(s->m_LastError, c.result);
    }
    EXPECT_EQ(Infos()->m_bReference, c.reference);
    // Prepare overwrites the world and parameter pointers, so each round must close its own world
    // first.
    Close();
  }
}

TEST_F(EngineDX81, NoDirect3DNamesTheRenderer) {
  D3D8RefuseCreate(true);
  Prepare(0, 32, 0);
  EXPECT_EQ(loaded, eFailed);
  EXPECT_EQ(s->m_LastError, eWindowFailed);
  EXPECT_EQ(std::u16string(s->m_ErrorText), u"No compatible DirectX 8.1 was found");
}

TEST_F(EngineDX81, LightsPointTheirDirectionIntoTheScene) {
  Open(Renderer::eDX81);
  // The settings live in the shared infos; LightInit reads them, writes the direction back there
  // and fills the engine's own D3DLIGHT8 entry.
  LightSettings& l = s->m_Lights[0];
  l.m_bEnabled = 1;
  l.m_Type = 0;
  l.m_Position[0] = l.m_Position[1] = 0;
  l.m_Position[2] = -5000;
  EXPECT_EQ(engine->LightInit(0), eOK);
  // A directional light shines from its position towards the origin: (0, 0, -5000) negated and
  // normalised has z = 1.
  EXPECT_FLOAT_EQ(l.m_Direction[2], 1.0f);
  EXPECT_EQ(Infos()->m_Lights[0].Type, D3DLIGHT_DIRECTIONAL);
  // This is the square root of the largest float, the greatest range Direct3D 8 allows for a
  // light.
  EXPECT_FLOAT_EQ(Infos()->m_Lights[0].Range, 1.8446743e19f);
  l.m_Type = 1;
  engine->LightInit(0);
  // A point light has no direction, so the 1 left by the directional set-up must be cleared when
  // the type changes.
  EXPECT_FLOAT_EQ(l.m_Direction[2], 0.0f);
  EXPECT_EQ(Infos()->m_Lights[0].Type, D3DLIGHT_POINT);
}

TEST_F(EngineDX81, ViewHasNoScissorAndBuildsTheGammaRamp) {
  Open(Renderer::eDX81);
  // Direct3D 8 has no scissor rectangle, so the call reports failure instead of passing for done.
  EXPECT_EQ(engine->GetView()->SetScissor(0, 0, 10, 10), eFailed);
  EXPECT_EQ(engine->CheckStencilCaps(), eOK);
  // The exponent is log2(255 / level), which sends half input to level / 255. Level 64 gives
  // log2(3.984) = 1.99435, so ramp entry 128 is 65535 * 0.50196^1.99435, about 16,600. Level 255
  // gives exponent 0 and a ramp at full brightness there.
  const struct {
    i32 level;
    f64 exponent;
  } cases[] = {{128, 0.99435}, {64, 1.99435}, {192, 0.40939}, {255, 0.0}};
  for (const auto& c : cases) {
    s->m_GammaInitial = c.level;
    // The corrections of the three channels are zeroed so that the level alone shapes the ramp.
    s->m_GammaCorrect[0] = s->m_GammaCorrect[1] = s->m_GammaCorrect[2] = 0;
    engine->GetView()->SetGamma();
    D3DGAMMARAMP ramp;
    Device()->GetGammaRamp(&ramp);
    // One raised to any of these exponents stays one, so the top entry is full at each level.
    EXPECT_EQ(ramp.green[255], 65535);
    EXPECT_NEAR(ramp.red[128], 65535.0 * std::pow(128 / 255.0, c.exponent), 2.0) << "level " << c.level;
  }
  s->m_GammaInitial = -300;  // no number comes of it: the ramp holds at its dark end
  engine->GetView()->SetGamma();
  D3DGAMMARAMP ramp;
  Device()->GetGammaRamp(&ramp);
  EXPECT_EQ(ramp.blue[0], 0);
}

// Draws a textured sprite, presents, and keeps the frame.
std::vector<u32> DrawFrame(RendererTest& t, C3DObject* sprite) {
  // The frame is read before EndScene, because a back buffer's content need not survive being
  // presented. The result is a copy: ReadFrame returns the fixture's own vector, which the next
  // read overwrites.
  EXPECT_EQ(t.engine->BeginScene(), eOK);
  sprite->Render();
  std::vector<u32> f = t.ReadFrame();
  EXPECT_EQ(t.engine->EndScene(), eOK);
  return f;
}

// A world 320 x 240 in a window of 640 x 480: the back buffer has the real size.
TEST_F(EngineDX81, LostDeviceSkipsFramesAndResetRebuildsTheStates) {
  Open(Renderer::eDX81, 320, 240, 640, 480);
  C3DTexture* t = BuildTexture(engine, 2, 2, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFF00});
  C3DObject* sprite = BuildSprite(engine, 100, 60, 164, 124, kSpriteFlags);
  ASSERT_TRUE(t && sprite);
  sprite->SetTexture(t, 0);
  const std::vector<u32> before = DrawFrame(*this, sprite);
  // The handle is taken after a draw, when the sprite has recorded its states.
  const u32 block = static_cast<C3DObjectDX81*>(sprite)->GetStateBlock();
  ASSERT_NE(block, 0u);

  D3D8SetDeviceCondition(Device(), D3D8DeviceCondition::eLost);
  // Two tries show that skipping repeats for as long as the loss lasts, and the count below that
  // no Reset is attempted meanwhile.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(engine->BeginScene(), eFailed) << "the lost frame is skipped";
  EXPECT_EQ(D3D8ResetCount(Device()), 0u);

  // From here the device can be reset, and the next BeginScene does it.
  D3D8SetDeviceCondition(Device(), D3D8DeviceCondition::eNotReset);
  EXPECT_EQ(engine->BeginScene(), eFailed) << "the frame that resets the device draws nothing";
  EXPECT_EQ(D3D8ResetCount(Device()), 1u);
  // A Direct3D 8 state block does not outlive a Reset, so a handle here must come from a new
  // recording. Its value may equal the old one, hence the test against 0 alone.
  EXPECT_NE(static_cast<C3DObjectDX81*>(sprite)->GetStateBlock(), 0u) << "the mesh recorded its states again";
  EXPECT_NE(Infos()->m_StateBlock, 0u);
  IDirect3DSurface8* target = nullptr;
  ASSERT_EQ(Device()->GetRenderTarget(&target), D3D_OK);
  D3DSURFACE_DESC desc;
  target->GetDesc(&desc);
  // GetRenderTarget adds a reference, and a back buffer still referenced would make a later Reset
  // fail.
  target->Release();
  EXPECT_EQ(desc.Width, 640u) << "the back buffer keeps the real size";
  EXPECT_EQ(desc.Height, 480u);

  const std::vector<u32> after = DrawFrame(*this, sprite);
  EXPECT_EQ(after, before) << "the frame after the reset equals the one before";
  // The ratio is 2, so the point is pixel (216, 136), in the sprite's top left quarter. Blue is
  // the third texel given, the first of the second row: rows are stored last first, so it appears
  // at the top.
  EXPECT_TRUE(Near(At(108, 68), 0x0000FF));
}

TEST_F(EngineDX81, ResetThatKeepsFailingEndsTheDisplay) {
  Open(Renderer::eDX81);
  // Two resets in a row fail, and a single BeginScene then ends in the window error.
  D3D8FailResets(Device(), 2);
  D3D8SetDeviceCondition(Device(), D3D8DeviceCondition::eNotReset);
  EXPECT_EQ(engine->BeginScene(), eFailed);
  EXPECT_EQ(s->m_LastError, eWindowFailed);
  EXPECT_EQ(DX81()->OnDeviceError(D3DERR_INVALIDCALL), eFailed);
  // A lost device can come back, so it is no error to stop for, unlike the invalid call above.
  EXPECT_EQ(DX81()->OnDeviceError(D3DERR_DEVICELOST), eOK);
}

// Two subsets of one additive mesh: each shows the fade of the mesh's colour.
TEST_F(EngineDX81, EveryAdditiveSubsetKeepsItsFade) {
  Open(Renderer::eDX81);
  C3DTexture* tex = BuildTexture(engine, 1, 1, {0xC86400FF}, 210);
  C3DObject* o = engine->CreateObject(0x8010, kSpriteFlags | eRenderConstantColor);
  ASSERT_TRUE(tex && o);
  ASSERT_EQ(o->Create(2, 8, 8), eOK);
  o->Lock();
  // Each half is a strip of four vertices and two triangles, 160 units wide: vertices 0 to 3 cover
  // x 0 to 160, vertices 4 to 7 cover 160 to 320.
  for (u32 half = 0; half < 2; ++half) {
    const f32 x0 = half * 160.0f, x1 = x0 + 160;
    o->SetVertex(half * 4 + 0, x0, 0, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0);
    o->SetVertex(half * 4 + 1, x1, 0, 0, 0xFFFFFFFF, 1, 0, 0, 0, 0, 0);
    o->SetVertex(half * 4 + 2, x0, 240, 0, 0xFFFFFFFF, 0, 1, 0, 0, 0, 0);
    o->SetVertex(half * 4 + 3, x1, 240, 0, 0xFFFFFFFF, 1, 1, 0, 0, 0, 0);
    o->SetSubset(half, half * 4, 4, 0, 4, 2, ePrimTriangleStrip, 0, kNoSubset);
  }
  o->FillIndicesIdentity();
  o->Unlock(1);
  engine->AddTextureReference(tex);
  o->SetTexture(tex, 0);
  o->SetAlpha(0x80);
  engine->BeginScene();
  o->Render();
  ReadFrame();
  // The texel (200, 100, 0) times 128 / 255 is about (100, 50, 0); added to the background (40,
  // 40, 40) it gives (140, 90, 40), or 0x8C5A28.
  EXPECT_TRUE(Near(At(80, 120), 0x8C5A28));
  // Applying an additive texture turns a factor of alpha 0x80 into 0xFF808080. Were that result
  // fed to the second subset, its alpha of 0xFF would give white and no fade, so the mesh's colour
  // must be set anew for each subset.
  EXPECT_TRUE(Near(At(240, 120), 0x8C5A28)) << "the second subset faded as the first";
}

TEST_F(EngineDX81, TextureCreateLeavesNothingBehindWhenItFails) {
  Open(Renderer::eDX81);
  C3DTexture* t = engine->CreateTexture(0, 2);
  // Large enough for the widest request below, 20000 pixels of four bytes, so the refusal cannot
  // come from short data.
  std::vector<u8> pixels(20000 * 4, 0x7F);
  EXPECT_EQ(t->Create(4, 4, 12, pixels.data(), u"odd"), eFailed);
  EXPECT_FALSE(t->IsCreated()) << "a depth other than 8, 16, 24 and 32";
  EXPECT_EQ(t->Create(20000, 1, 32, pixels.data(), u"wide"), eFailed) << "wider than the device's largest";
  EXPECT_FALSE(t->IsCreated());
  EXPECT_EQ(static_cast<C3DTextureDX81*>(t)->GetTexture(), nullptr);
  EXPECT_EQ(t->GetName(), nullptr);

  // A 3 x 2 grey picture: two rows of 6 bytes at the lock's pitch, its second row first.
  const u8 grey[6] = {1, 2, 3, 4, 5, 6};
  // The object that failed twice is used again. Each grey byte becomes a luminance byte followed
  // by an alpha of 255, so three pixels fill six bytes.
  ASSERT_EQ(t->Create(3, 2, 8, grey, nullptr), eOK);
  IDirect3DTexture8* d3d = static_cast<C3DTextureDX81*>(t)->GetTexture();
  D3DLOCKED_RECT locked;
  ASSERT_EQ(d3d->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const u8* bits = static_cast<const u8*>(locked.pBits);
  const u8 row0[6] = {4, 255, 5, 255, 6, 255}, row1[6] = {1, 255, 2, 255, 3, 255};
  EXPECT_EQ(std::memcmp(bits, row0, 6), 0);
  EXPECT_EQ(std::memcmp(bits + locked.Pitch, row1, 6), 0);
  d3d->UnlockRect(0);
  engine->ReleaseTexture(t);
}

TEST_F(EngineDX81, TextureApplySetsWhatItsFlagsAskFor) {
  Open(Renderer::eDX81);
  // The bit 0x80 makes a texture additive: 210 is 82 with that bit added, and its blend is ONE,
  // ONE. A constant colour moves the second colour argument from the diffuse colour to the texture
  // factor.
  const struct {
    u32 textureFlags, samplerFlags, renderFlags;
    DWORD minFilter, magFilter, address, source, dest, colorOp, colorArg2;
  } cases[] = {
      {0, 82, 0, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
       D3DTOP_MODULATE, D3DTA_DIFFUSE},
      {6, 210, 0, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, D3DBLEND_ONE, D3DBLEND_ONE, D3DTOP_MODULATE,
       D3DTA_DIFFUSE},
      {1, 0x209, 0, D3DTEXF_POINT, D3DTEXF_POINT, D3DTADDRESS_CLAMP, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
       D3DTOP_MULTIPLYADD, D3DTA_DIFFUSE | D3DTA_COMPLEMENT},
      {0, 0x20, eRenderConstantColor, D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC, D3DTADDRESS_CLAMP, D3DBLEND_SRCALPHA,
       D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE, D3DTA_TFACTOR},
  };
  for (const auto& c : cases) {
    C3DTexture* t = BuildTexture(engine, 1, 1, {0xFFFFFFFF}, c.samplerFlags, c.textureFlags);
    ASSERT_NE(t, nullptr);
    // Applied to stage 1 and read back there, so states sent to stage 0 regardless of the argument
    // would show.
    t->Apply(c.renderFlags, 1);
    DWORD v = 0;
    auto stage = [&](D3DTEXTURESTAGESTATETYPE type) {
      Device()->GetTextureStageState(1, type, &v);
      return v;
    };
    auto render = [&](D3DRENDERSTATETYPE state) {
      Device()->GetRenderState(state, &v);
      return v;
    };
    SCOPED_TRACE(c.samplerFlags);
    EXPECT_EQ(stage(D3DTSS_MINFILTER), c.minFilter);
    EXPECT_EQ(stage(D3DTSS_MAGFILTER), c.magFilter);
    // The mip filter follows the magnifying one, even where that is anisotropic, so both use one
    // column.
    EXPECT_EQ(stage(D3DTSS_MIPFILTER), c.magFilter);
    EXPECT_EQ(stage(D3DTSS_ADDRESSU), c.address);
    EXPECT_EQ(stage(D3DTSS_ADDRESSV), c.address);
    EXPECT_EQ(render(D3DRS_SRCBLEND), c.source);
    EXPECT_EQ(render(D3DRS_DESTBLEND), c.dest);
    EXPECT_EQ(stage(D3DTSS_COLOROP), c.colorOp);
    EXPECT_EQ(stage(D3DTSS_COLORARG2), c.colorArg2);
    engine->ReleaseTexture(t);
  }
  // An additive texture under a constant colour turns the factor into its alpha's grey.
  C3DTexture* additive = BuildTexture(engine, 1, 1, {0xFFFFFFFF}, 0x80);
  Device()->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80123456u);
  // Additive blending ignores alpha, so the fade has to sit in the colour: alpha 0x80 becomes grey
  // 0x808080, and the old colour 0x123456 is dropped.
  additive->Apply(eRenderConstantColor, 0);
  DWORD factor = 0;
  Device()->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
  EXPECT_EQ(factor, 0xFF808080u);
}

// The range draw maps its own cull numbers; Render hands the subset's over as they stand.
TEST_F(EngineDX81, CullModesOfRenderAndRenderRange) {
  Open(Renderer::eDX81);
  C3DObject* sprite = BuildSprite(engine, 0, 0, 10, 10, eRenderStateBlock);
  ASSERT_NE(sprite, nullptr);
  DWORD cull = 0;
  // Direct3D numbers NONE, CW and CCW as 1, 2 and 3. Render passes 2 and 1 through as CW and NONE,
  // and 0 as a bare 0. RenderRange maps 0 to NONE, 1 and -1 to CCW, and 2 to CW, so the same 1
  // means different things on the two paths.
  const struct {
    u32 subsetMode;
    i32 rangeMode;
    DWORD render, range;
  } cases[] = {{2, 2, D3DCULL_CW, D3DCULL_CW}, {1, 1, D3DCULL_NONE, D3DCULL_CCW}, {0, -1, 0, D3DCULL_CCW},
               {0, 0, 0, D3DCULL_NONE}};
  engine->BeginScene();
  for (const auto& c : cases) {
    sprite->SetCullMode(c.subsetMode);
    sprite->Render();
    Device()->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, c.render) << "subset cull mode " << c.subsetMode;
    sprite->BeginSubset(0);
    sprite->RenderRange(0, 0, 2, ePrimTriangleStrip, c.rangeMode);
    sprite->EndSubset(0);
    Device()->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, c.range) << "range cull mode " << c.rangeMode;
  }
}

TEST_F(EngineDX81, ScreenCopyScalesTheFrameIntoTheTexture) {
  Open(Renderer::eDX81);
  C3DObject* left = BuildSprite(engine, 0, 0, 160, 240, eRenderStateBlock, 0xFFFF0000u);
  C3DTexture* copy = BuildTexture(engine, 64, 64, std::vector<u32>(64 * 64, 0));
  ASSERT_TRUE(left && copy);
  engine->BeginScene();
  left->Render();
  // Copied while the frame is still in the back buffer, before any EndScene.
  ASSERT_EQ(copy->CopyFromScreen(0, 1, 0, 0), eOK);
  IDirect3DTexture8* d3d = static_cast<C3DTextureDX81*>(copy)->GetTexture();
  D3DLOCKED_RECT locked;
  ASSERT_EQ(d3d->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const u8* bits = static_cast<const u8*>(locked.pBits);
  // The copy shrinks 320 columns to 64, five to one: texel 10 comes from about x = 50, inside the
  // red half, and texel 54 from about x = 270, outside it. Offset 2 is red, as the bytes run blue,
  // green, red, alpha.
  EXPECT_EQ(bits[32 * locked.Pitch + 10 * 4 + 2], 0xFF) << "red on the left";
  EXPECT_EQ(bits[32 * locked.Pitch + 54 * 4 + 2], 0x28) << "the background on the right";
  d3d->UnlockRect(0);
}

// The plus sign pairs the alpha instruction with the colour one before it, so both halves of r0
// are written in one step.
const char kInvert[] = "ps.1.1\n; the colour turned to its complement, the alpha kept\ntex t0\nmov r0.rgb, 1 - t0\n+mov r0.a, t0\n";

TEST_F(EngineDX81, PixelShaderReplacesTheStages) {
  Open(Renderer::eDX81);
  C3DShader* shader = engine->CreateShader(0, 0);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->MakeShaderFromAddress(reinterpret_cast<const u8*>("ps.1.1\nmul r0, t5, v0\n"), 20, u"bad"),
            eFailed);
  // ps.1.1 has the texture registers t0 to t3, so a text naming t5 is no valid shader. The failure
  // leaves the handle at 0 and the object fit for another load.
  EXPECT_EQ(static_cast<C3DShaderDX81*>(shader)->GetHandle(), 0u);
  ASSERT_EQ(shader->MakeShaderFromAddress(reinterpret_cast<const u8*>(kInvert), sizeof(kInvert) - 1, u"inv"), eOK);
  C3DTexture* t = BuildTexture(engine, 1, 1, {0xFF8000FF});
  C3DObject* sprite = BuildSprite(engine, 0, 0, 320, 240, kSpriteFlags);
  ASSERT_TRUE(t && sprite);
  sprite->SetTexture(t, 0);
  // A mesh's draw set-up returns to the stages: the shader goes between it and the draw.
  engine->BeginScene();
  sprite->BeginSubset(0);
  shader->Begin(nullptr, nullptr, nullptr);
  sprite->RenderRange(0, 0, 2, ePrimTriangleStrip, -1);
  shader->End();
  sprite->EndSubset(0);
  ReadFrame();
  // The complement of 0xFF8000 is 0x007FFF; had the stages still been in force, the texture's
  // orange would show.
  EXPECT_TRUE(Near(At(160, 120), 0x007FFF));
}

// The archive is read from the entry's first byte, wherever the lookup's
// position went afterwards.
TEST_F(EngineDX81, ShaderFromTheArchiveIsReadAtItsEntry) {
  TempFolder tmp;
  const std::u16string pak = tmp.WideFile("shaders.pak");
  CPackWriter writer;
  ASSERT_EQ(writer.Open(pak.c_str()), eOK);
  // This entry comes first so that the shader does not start the archive: reading on from the
  // position set below would not meet its text.
  ASSERT_EQ(writer.Add("first.txt", "not a shader at all", 19), eOK);
  ASSERT_EQ(writer.Add("invert.psh", kInvert, sizeof(kInvert) - 1), eOK);
  ASSERT_EQ(writer.Close(), eOK);
  Open(Renderer::eDX81);
  PackerEntry entry;
  ASSERT_EQ(OpenPacker(&entry, pak.c_str(), 0), eOK);
  ASSERT_EQ(FindPackerEntry(u"invert.psh", &entry), eOK);
  std::fseek(entry.m_File, 0, SEEK_SET);  // another reader moved the archive
  C3DShader* shader = engine->CreateShader(0, 0);
  EXPECT_EQ(shader->LoadShaderFromPacker(&entry), eOK);
  EXPECT_NE(static_cast<C3DShaderDX81*>(shader)->GetHandle(), 0u);
  ClosePacker(&entry);

  const std::u16string file = tmp.WideFile("invert.psh");
  std::FILE* f = std::fopen(tmp.File("invert.psh").c_str(), "wb");
  std::fwrite(kInvert, 1, sizeof(kInvert) - 1, f);
  std::fclose(f);
  // The same object takes a second shader, now from a loose file holding the same bytes.
  EXPECT_EQ(shader->LoadShaderFromFile(file.c_str()), eOK);
  EXPECT_EQ(shader->LoadShaderFromFile(tmp.WideFile("missing.psh").c_str()), eFailed);
}

}  // namespace
