/*
 * Loads, updates, draws and releases the parts that menu dialogs share: a slider quad, two frames,
 * the item tree and a separate tree of four navigation buttons. Load builds the slider quad from
 * half sizes that must be set beforehand, and CreateNavButtons builds the sprite mesh its buttons
 * draw from. Update clears the result and places the item tree before Render draws it; the
 * navigation tree has its own update and render calls. Clicks on navigation buttons come from the
 * shared key and mouse state. Unload nulls the pointers it releases, so it can be repeated.
 */
#include "game/interface/DialogBase.h"

#include <algorithm>

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Container.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/NineSliceFrame.h"
#include "engine/3d/Object.h"
#include "engine/3d/ObjectContainer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/DataStream.h"
#include "engine/core/Packer.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "engine/frame/World.h"
#include "engine/services/ServiceAccess.h"
#include "game/interface/DialogPrivate.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiMeshB.h"
#include "game/interface/UiServices.h"
#include "platform/win/Keys.h"

using namespace dialog_detail;

namespace {

// The navigation buttons in the order of their table: close, next-ex,
// next, previous.
constexpr i32 kNavIds[4] = {eNavClose, eNavNextEx, eNavNext, eNavPrevious};

// Gives the index into m_Nav, so its order must stay that of kNavIds: 997 gives 2. An unknown id
// gives -1, which a caller must test before indexing.
i32 NavSlot(i32 id) {
  for (i32 i = 0; i < 4; ++i)
    if (kNavIds[i] == id) return i;
  return -1;
}

// Takes the pointer by reference and nulls it even when there is no engine, so a second call does
// nothing.
void ReleaseTree(SharedInfos* shared, C3DContainer*& root) {
  if (!root) return;
  if (C3DEngine* engine = Get3DEngine(shared)) engine->ReleaseContainer(root);
  root = nullptr;
}

// Release comes before delete, and the nulled pointer makes the destructor's later delete
// harmless.
void ReleaseFrame(CNineSliceFrame*& frame) {
  if (!frame) return;
  frame->Release();
  delete frame;
  frame = nullptr;
}

}  // namespace

CDialogBase::CDialogBase(SharedInfos* shared) : CComponentBase(shared) {}

// The meshes and trees belong to the engine's lists, which give back what
// Unload did not; only the objects of the dialog's own are freed here.
CDialogBase::~CDialogBase() {
  FreeStringIndices();
  delete m_pButtonFrame;
  delete m_pLabelFrame;
}

void CDialogBase::FreeStringIndices() {
  delete[] m_pStringIndices;
  m_pStringIndices = nullptr;
}

// Also answers -1 while no table is allocated, so it can be called before loading and after
// Unload.
i32 CDialogBase::StringIndexOf(i32 itemId) const {
  if (!m_pStringIndices || itemId < 0 || itemId >= static_cast<i32>(kDialogItemIds)) return -1;
  return m_pStringIndices[itemId];
}

// --- Files, loading and the frame protocol ------------------------------------------

Result CDialogBase::ReadRaw(CDataStream* stream) {
  // Both values go into locals first: a stream that ends after the border leaves the two members
  // as they were.
  f32 border = 0;
  i16 sound = -1;
  if (!stream || !stream->Read(&border, 4, 1) || !stream->Read(&sound, 2, 1)) return eFailed;
  m_FrameBorder = border;
  m_ClickSound = sound;
  return eOK;
}

Result CDialogBase::Load() {
  SharedInfos* s = m_pSharedInfos;
  // Releasing the old quad first lets Load run again without leaving a second one behind.
  ReleaseUiMesh(s, m_pSliderQuad);
  // The corners run from -w, -h to w, h, so the quad is centred on its origin; the placing and
  // scaling of the slider cells in Open count on that.
  const f32 w = m_SliderHalfWidth, h = m_SliderHalfHeight;
  m_pSliderQuad = CreateQuadMesh(s, kQuadCreation, kQuadRender, -w, -h, w, h, kWhite, kQuadUVStraight);
  if (!m_pSliderQuad) return eFailed;
  return Failed(AutoLoad3DObjectOneTextureFromParam(eResPacker, m_pSliderQuad, kTextureFlags, kSamplerFlags, 0, 0,
                                                    kMenuDialogSection, u"BUTTONS_SLIDER_TEXTURE_FILE_NAME",
                                                    u"buttons.slider.png", &MainParamOf(s), s))
             ? eFailed
             : eOK;
}

Result CDialogBase::Unload() {
  SharedInfos* s = m_pSharedInfos;
  ReleaseFrame(m_pButtonFrame);
  ReleaseFrame(m_pLabelFrame);
  ReleaseUiMesh(s, m_pButtonQuads);
  ReleaseUiMesh(s, m_pSliderQuad);
  ReleaseTree(s, m_pItems);
  // The entry label is a node of the item tree just released, so the pointer must go with it; the
  // button pointers below follow the navigation tree for the same reason.
  m_pEntryText = nullptr;
  ReleaseTree(s, m_pNavContainer);
  for (NavButton& b : m_Nav) b.m_pButton = nullptr;
  FreeStringIndices();
  return eOK;
}

void CDialogBase::Update() {
  // A result set after this call lasts only until the next Update, so the owner has to read it
  // before then.
  m_nResult = -1;
  if (m_pItems) m_pItems->UpdateWorldMatrix();
}

void CDialogBase::Render() {
  if (m_pItems) m_pItems->Render(0);
}

void CDialogBase::SetTextDrawFunction(TextDrawFunction draw, void* userData) {
  m_pfTextDraw = draw;
  m_pTextUserData = userData;
}

// --- Sound ----------------------------------------------------------------------------

void CDialogBase::PlaySound() {
  if (!GetAudioEngine(m_pSharedInfos) || m_ClickSound == -1 || ServiceGetSoundVolume(m_pSharedInfos) == 0.0f) return;
  ServicePlaySound(m_pSharedInfos, m_ClickSound);
}

Result CDialogBase::LoadSounds() {
  if (m_ClickSound == -1) return eOK;
  // A sound that cannot be added becomes "no sound": PlaySound then stays silent, and loading goes
  // on with eOK.
  if (Failed(ServiceAddSound(m_pSharedInfos, m_ClickSound, false))) m_ClickSound = -1;
  return eOK;
}

// --- Item measures the derived class may change --------------------------------------

i32 CDialogBase::GetItemMaxWidth(const DialogItem&) {
  // A virtual width of 1024 and a border of 64 give 960. A border wider than the screen gives a
  // negative number, which Open raises to 0.
  const CManagedWorld* world = ManagedWorldOf(m_pSharedInfos);
  return static_cast<i32>(m_pSharedInfos->m_VirtualWidth) - (world ? world->m_PopupTextBorder : 0);
}

i32 CDialogBase::GetItemLineCount(const DialogItem&) { return 1; }

void CDialogBase::BreakLines(char16_t* text) const {
  // Compares with the strings manager's symbol for the bar, since the text holds symbols and not
  // necessarily plain characters. One unit replaces one unit, so the text keeps its length and
  // needs no extra room.
  const char16_t bar = ServiceGetSymbol(m_pSharedInfos, u'|');
  for (char16_t* p = text; *p; ++p)
    if (*p == bar) *p = u'\n';
}

// --- Navigation buttons ---------------------------------------------------------------

Result CDialogBase::CreateNavButtons(u32 quadCount) {
  SharedInfos* s = m_pSharedInfos;
  C3DEngine* engine = Get3DEngine(s);
  if (!engine || quadCount == 0) return eFailed;
  // The old mesh and tree go first, so the buttons can be made again with another quad count.
  ReleaseUiMesh(s, m_pButtonQuads);
  ReleaseTree(s, m_pNavContainer);
  m_pButtonQuads = engine->CreateObject(kQuadCreation, kQuadRender);
  if (!m_pButtonQuads || Failed(m_pButtonQuads->Create(quadCount, 4 * quadCount, 4 * quadCount))) {
    ReleaseUiMesh(s, m_pButtonQuads);
    return eFailed;
  }
  m_pButtonQuads->Lock();
  // Quad q takes four entries from 4 * q, so quad 3 starts at 12. The navigation buttons and the
  // item icons share this one mesh.
  for (u32 q = 0; q < quadCount; ++q) PutStripSubset(m_pButtonQuads, q, 4 * q, 4);
  m_pButtonQuads->Unlock(1);

  m_pNavContainer = engine->CreateContainer(0xFFFFFF, 0);
  if (!m_pNavContainer) return eFailed;
  // Three quarters of a full button width, used for all four margins.
  const f32 m = 1.5f * m_NormalHalfWidth;
  const f32 margins[4] = {m, m, m, m};
  for (i32 i = 0; i < 4; ++i) {
    C3DObjectContainer* button = engine->CreateObjectContainer(static_cast<u32>(kNavIds[i]), 0);
    if (!button || Failed(m_pNavContainer->AddChild(button, 1))) return eFailed;
    button->SetObject(m_pButtonQuads);
    // The icon is chosen after the mesh is set, so the derived class gets a container that already
    // has its object.
    SetNavButtonIcon(kNavIds[i], button);
    const CVector3 at = {m_Nav[i].m_X, m_Nav[i].m_Y, 0};
    button->SetPosition(&at);
    button->SetMargins(margins);
    m_Nav[i].m_pButton = button;
  }
  m_pNavContainer->SetVisible(0);
  m_pNavContainer->UpdateWorldMatrix();
  return eOK;
}

C3DContainer* CDialogBase::GetNavButton(i32 id) const {
  // Null for an id outside the four and for a button not yet made.
  const i32 slot = NavSlot(id);
  return slot < 0 ? nullptr : m_Nav[slot].m_pButton;
}

void CDialogBase::HideNavButtons() {
  for (NavButton& b : m_Nav)
    if (b.m_pButton) b.m_pButton->SetVisible(0);
}

void CDialogBase::ShowNavButtons(bool previous, bool next, bool close) {
  // In the order of kNavIds. Next has two forms: with close it is next-ex, without close plain
  // next, so true, true, true shows previous, next-ex and close. Buttons are only switched on
  // here; call HideNavButtons first to drop those of an earlier screen.
  const bool shown[4] = {close, next && close, next && !close, previous};
  for (i32 i = 0; i < 4; ++i)
    if (m_Nav[i].m_pButton && shown[i]) m_Nav[i].m_pButton->SetVisible(1);
}

void CDialogBase::UpdateNavButtons() {
  if (m_pNavContainer) m_pNavContainer->UpdateWorldMatrix();
}

void CDialogBase::RenderNavButtons() {
  if (m_pNavContainer) m_pNavContainer->Render(0);
}

i32 CDialogBase::GetClickedNavButton() {
  const SharedInfos* s = m_pSharedInfos;
  // Keys are tested before the buttons, and Backspace before Space and Return. They answer even
  // when the matching button is hidden or was never made.
  if (s->m_KeyPressed[KeyIndexFromVirtualKey(VK_BACK)]) return eNavPrevious;
  if (s->m_KeyPressed[KeyIndexFromVirtualKey(VK_SPACE)] || s->m_KeyPressed[KeyIndexFromVirtualKey(VK_RETURN)])
    return eNavNext;
  if (!m_pNavContainer || !s->m_MouseReleased[0]) return eNavNone;
  // The press and the release must hit the same button, so dragging off it before letting go
  // cancels the click. A hit on the root itself counts as none.
  C3DContainer* pressed = m_pNavContainer->HitTestChildren(s->m_MouseDownPos);
  C3DContainer* released = m_pNavContainer->HitTestChildren(s->m_MousePos);
  if (!pressed || pressed != released || pressed == m_pNavContainer) return eNavNone;
  return static_cast<i32>(pressed->GetId());
}
