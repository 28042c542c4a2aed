/*
 * Drives a mini-game level around a board model that only queues its effects. Loading measures the
 * board item and builds its meshes, and SetMode then starts the current param on that board. Each
 * frame, Update steps the countdowns and the board, while StepCompletion carries out what the
 * model's completion flow decides. Pointer calls are turned into board units first. The entry
 * points that run the board end in CarryOutEffects, which empties the queue, so effects are
 * carried out once and in order. Once the mode is eModeArrows, the board gets no more steps from
 * Update and no more input.
 */
#include "game/minigames/MiniGameLevel.h"

#include "engine/3d/ElementHost.h"
#include "engine/3d/Object.h"
#include "engine/core/DataStream.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuHost.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"

namespace {

// The most hints one charge-up adds, so a host that never reports a full
// count cannot hold the frame.
constexpr u32 kMaxChargedHints = 100;

}  // namespace

CMiniGameLevel::CMiniGameLevel(SharedInfos* shared, u16 index, CElementHost* host, u32 kind)
    : CLevelWithParams<LevelParam>(shared, index, host), m_Random(shared) {
  m_Kind = kind;
}

// The common part comes first in the stream, and the game's reader continues from where it ends.
Result CMiniGameLevel::ReadRaw(CDataStream* stream) {
  if (Failed(CLevelBase::ReadRaw(stream))) return eFailed;
  return ReadPart(stream);
}

// A box from x 10 to 410 with 8 columns, zoom 2 and sceneX 5 gives cells 2 x 400 / 8 = 100 wide
// and a left edge at 5 + 2 x 10 = 25. out is written only after every lookup has succeeded.
Result FindBoardPlacement(C3DObject* mesh, u32 item, u32 columns, u32 rows, f32 zoom, f32 sceneX, f32 sceneY,
                          BoardPlacement* out) {
  if (!mesh || item >= mesh->GetSubsetCount() || columns == 0 || rows == 0) return eFailed;
  CVector3 min{}, max{};
  if (Failed(mesh->GetSubsetBoundingBox(item, &min, &max, 0))) return eFailed;
  BoardPlacement p;
  p.m_CellWidth = zoom * (max.x - min.x) / static_cast<f32>(columns);
  p.m_CellHeight = zoom * (max.y - min.y) / static_cast<f32>(rows);
  // The negated tests refuse NaN as well as flat or reversed boxes.
  if (!(p.m_CellWidth > 0) || !(p.m_CellHeight > 0)) return eFailed;
  p.m_Left = sceneX + zoom * min.x;
  p.m_Top = sceneY + zoom * min.y;
  p.m_BoxMin = min;
  p.m_BoxMax = max;
  if (Failed(mesh->GetSubsetUV0Bounds(item, &p.m_UvMin, &p.m_UvMax))) return eFailed;
  *out = p;
  return eOK;
}

Result CMiniGameLevel::Release() {
  ReleaseBoardMeshes(m_pSharedInfos, &m_Meshes);
  for (C3DTexture*& texture : m_pTextures) ReleaseParamTexture(m_pSharedInfos, &texture);
  return CLevelBase::Release();
}

Result CMiniGameLevel::LoadAssets() {
  if (Failed(CLevelBase::LoadAssets())) return eFailed;
  if (Failed(PrepareBoard())) return eFailed;
  // Set only after a successful build. Until then SetMode and LoadState start the board without
  // building its pictures.
  m_bBoardBuilt = true;
  CMenuDialog* menu = Menu();
  return menu ? menu->LoadGamesButtonsTexture() : eOK;
}

// Placement comes before BuildBoard because the meshes are cut from m_Placement. A model without
// columns keeps its placement untouched.
Result CMiniGameLevel::PrepareBoard() {
  u32 columns = 0, rows = 0;
  BoardSize(&columns, &rows);
  if (columns != 0) {  // a grid to place
    const CMatrix* scene = m_pHost ? m_pHost->GetSceneMatrix() : nullptr;
    BoardPlacement p;
    // Elements 12 and 13 of the scene matrix are its x and y translation.
    if (Failed(FindBoardPlacement(m_pVisible, BoardItem(), columns, rows, Host().GetFillZoom(),
                                  scene ? scene->m[12] : 0, scene ? scene->m[13] : 0, &p))) {
      return eFailed;
    }
    PlaceBoard(p);
  }
  // The previous param's meshes and textures go before BuildBoard stores new pointers over them,
  // otherwise they would leak. A failed placement returns earlier and leaves them in place.
  ReleaseBoardMeshes(m_pSharedInfos, &m_Meshes);
  for (C3DTexture*& texture : m_pTextures) ReleaseParamTexture(m_pSharedInfos, &texture);
  return BuildBoard();
}

Result CMiniGameLevel::UnloadAssets() {
  // The base result is kept until the end so that the board's own assets are freed even when the
  // base class fails.
  const Result r = CLevelBase::UnloadAssets();
  m_bBoardBuilt = false;
  ReleaseBoardMeshes(m_pSharedInfos, &m_Meshes);
  for (C3DTexture*& texture : m_pTextures) ReleaseParamTexture(m_pSharedInfos, &texture);
  if (CMenuDialog* menu = Menu()) menu->UnloadGamesButtonsTexture();
  return r;
}

// A menu set by SetMenuDialog wins over the world's. The result is null when the world is no menu
// host, so callers test it.
CMenuDialog* CMiniGameLevel::Menu() const {
  if (m_pMenu) return m_pMenu;
  CMenuHost* host = m_pSharedInfos ? dynamic_cast<CMenuHost*>(m_pSharedInfos->m_pWorld) : nullptr;
  return host ? host->GetMenuDialog() : nullptr;
}

void CMiniGameLevel::PlaceBoard(const BoardPlacement& placement) {
  m_Placement = placement;
  // A model that is not a CBoardModel has no cells to size, and the cast then gives null.
  if (CBoardModel* board = dynamic_cast<CBoardModel*>(&Model()))
    board->SetCellSize(placement.m_CellWidth, placement.m_CellHeight);
}

void CMiniGameLevel::SetButtonFinder(ButtonFinder finder, void* context) {
  m_pFindButton = finder;
  m_pFinderContext = context;
}

// The level enters eModeStart whichever mode is passed. The board's pictures are rebuilt before
// the param is started, and the countdowns are filled last.
Result CMiniGameLevel::SetMode(u32 mode) {
  if (Failed(CLevelBase::SetMode(mode))) return eFailed;
  m_bFinished = 0;
  m_Mode = eModeStart;
  CMiniGameModel& model = Model();
  // Each param has its own pictures and board size.
  if (m_bBoardBuilt && Failed(PrepareBoard())) return eFailed;
  // The model gets its countdown pointers before StartBoard, which resets the charges through
  // them.
  PointCharges();
  model.SetLevelOver(false);
  // Effects left from the previous param are dropped here, while those queued by the new deal are
  // carried out at the end.
  model.Events().Clear();
  if (Failed(StartBoard())) return eFailed;
  if (GameData* data = Data()) {
    data->m_SolveCharge = data->m_SolveChargeTicks;
    data->m_SkipCharge = data->m_SkipChargeTicks;
  }
  CarryOutEffects();
  CMenuDialog* menu = Menu();
  return menu ? menu->LoadGamesButtonsTexture() : eOK;
}

void CMiniGameLevel::PointCharges() {
  if (GameData* data = Data()) {
    Model().SetCharges({&data->m_SolveCharge, &data->m_SkipCharge, data->m_SolveChargeTicks, data->m_SkipChargeTicks});
  }
}

void CMiniGameLevel::LoadSounds() {
  CLevelBase::LoadSounds();
  std::vector<u16> sounds;
  ParamSounds(&sounds);
  for (u16 s : sounds)
    if (s != kNoSound) Host().AddSound(s, false);
}

f32 CMiniGameLevel::FrameFactor() const {
  return m_pSharedInfos ? static_cast<f32>(m_pSharedInfos->m_FrameFactor) : 1.0f;
}

// Recovers the zoom from the placed cells, reversing FindBoardPlacement: 100 x 8 / 400 = 2. Only
// the origin moves, and the cell size stays. Before a board is placed the span is 0 and nothing
// happens.
void CMiniGameLevel::FollowSceneTranslation() {
  const CMatrix* scene = m_pHost ? m_pHost->GetSceneMatrix() : nullptr;
  u32 columns = 0, rows = 0;
  BoardSize(&columns, &rows);
  const f32 span = m_Placement.m_BoxMax.x - m_Placement.m_BoxMin.x;
  if (!scene || columns == 0 || !(span > 0)) return;
  const f32 zoom = m_Placement.m_CellWidth * static_cast<f32>(columns) / span;
  m_Placement.m_Left = scene->m[12] + zoom * m_Placement.m_BoxMin.x;
  m_Placement.m_Top = scene->m[13] + zoom * m_Placement.m_BoxMin.y;
}

void CMiniGameLevel::Update() {
  if (m_Mode == eModeArrows) return;
  FollowSceneTranslation();
  const f32 f = FrameFactor();
  Model().StepCharges(f);
  StepBoard(f);
  // Effects of both the countdowns and the board's step are carried out within the same frame.
  CarryOutEffects();
}

// Asks the model for one action per call and turns it into a request to the host or a change of
// this level. target matters only for the level and param requests.
i32 CMiniGameLevel::StepCompletion() {
  CMiniGameModel& model = Model();
  CompletionInputs in;
  in.m_bHeld = m_bHeld != 0;
  const GameData* data = Data();
  in.m_bBonusMode = data && data->m_GameMode == eGameBonus;
  in.m_LevelCount = Host().GetLevelCount();
  i32 target = -1;
  const CompletionAction action = model.StepCompletionFlow(in, &target);
  switch (action) {
    case eCompletionNone:
      break;
    case eCompletionBonusMenu:
      // The game world leaves for the bonus menu when it sees the level
      // finished in the bonus mode.
      m_bFinished = 1;
      break;
    case eCompletionGameCompleted:
      OnGameCompleted();
      break;
    case eCompletionRequestLevel:
      Host().RequestLevel(target);
      break;
    case eCompletionRequestParam:
      // The new param is started only when the index was accepted; otherwise the current one stays
      // as it is.
      if (Succeeded(SetCurrentParam(static_cast<u32>(target)))) SetMode(eModeStart);
      break;
    case eCompletionFinish:
      // This mode stops Update and board input, and RenderButtonRow draws the arrows in place of
      // the game buttons.
      m_Mode = eModeArrows;
      model.SetLevelOver(true);
      break;
  }
  // The board's completion step runs even when the flow had nothing to do, and the flag tells it
  // which case applies.
  StepBoardCompletion(FrameFactor(), action != eCompletionNone);
  CarryOutEffects();
  return 0;
}

void CMiniGameLevel::ToBoard(f32 x, f32 y, f32* bx, f32* by) const {
  *bx = x - m_Placement.m_Left;
  *by = y - m_Placement.m_Top;
}

Result CMiniGameLevel::OnClick(f32 x, f32 y) {
  // Stars and arrows are tried before the mode test, so the arrows still answer once the level is
  // finished.
  if (OnStarClick(x, y) >= 0 || OnArrowClick(x, y) >= 0) return eOK;
  if (m_Mode == eModeArrows) return eFailed;
  u32 button = kNoGameButton;
  // A finder set on the level replaces the menu's answer. With neither, the click reaches the
  // board as kNoGameButton.
  if (m_pFindButton) {
    button = m_pFindButton(m_pFinderContext, x, y);
  } else if (CMenuDialog* menu = Menu()) {
    button = static_cast<u32>(menu->GetClickedGameButton());
  }
  FollowSceneTranslation();
  f32 bx = 0, by = 0;
  ToBoard(x, y, &bx, &by);
  const Result r = ClickBoard(button, bx, by);
  CarryOutEffects();
  return r;
}

Result CMiniGameLevel::OnPointerDown(f32 x, f32 y) {
  if (m_Mode == eModeArrows) return eFailed;
  FollowSceneTranslation();
  f32 bx = 0, by = 0;
  ToBoard(x, y, &bx, &by);
  const Result r = PressBoard(bx, by);
  CarryOutEffects();
  return r;
}

// The origin is not refreshed here, so a drag is measured from the place set by the last press or
// Update.
Result CMiniGameLevel::OnPointerMove(f32 x, f32 y, f32) {
  if (m_Mode == eModeArrows) return eFailed;
  f32 bx = 0, by = 0;
  ToBoard(x, y, &bx, &by);
  const Result r = MoveBoard(bx, by);
  CarryOutEffects();
  return r;
}

Result CMiniGameLevel::OnPointerUp(f32, f32) {
  if (m_Mode == eModeArrows) return eFailed;
  const Result r = ReleaseBoard();
  CarryOutEffects();
  return r;
}

// Handles the queued events in order and then clears the queue, so calling it again without new
// events does nothing.
void CMiniGameLevel::CarryOutEffects() {
  CMiniGameEvents& events = Model().Events();
  CGameHost& host = Host();
  for (u32 i = 0; i < events.Count(); ++i) {
    const MiniGameEvent& e = events.At(i);
    switch (e.m_Kind) {
      case eEventSound:
        if (host.HasAudio()) host.PlaySound(static_cast<u32>(e.m_Value));
        break;
      case eEventReward:
        // The test keeps a zero or negative reward from being cast to a huge unsigned count.
        if (e.m_Value > 0) host.AddHints(static_cast<u32>(e.m_Value));
        break;
      case eEventText:
        PushText(e.m_Value);
        break;
      case eEventChargeHints:
        // Hints are added one at a time until the host reports a full count, since the room left
        // is not known here.
        for (u32 n = 0; n < kMaxChargedHints && !host.IsHintCountFull(); ++n) host.AddHints(1);
        break;
      default:
        break;  // the bursts, the hint star and the goal picture are drawn by the world
    }
  }
  events.Clear();
}

// The board writes to memory first, so if SaveBoard fails, none of its bytes follow the base
// block. LoadState must read in the same order.
Result CMiniGameLevel::SaveState(CDataStream* stream) {
  if (Failed(CLevelBase::SaveState(stream))) return eFailed;
  CByteWriter out(false);
  if (Failed(SaveBoard(&out))) return eFailed;
  const std::vector<u8>& bytes = out.GetBytes();
  if (bytes.empty()) return eOK;
  return stream->Write(bytes.data(), 1, static_cast<u32>(bytes.size())) ? eOK : eFailed;
}

Result CMiniGameLevel::LoadState(CDataStream* stream, u32 version) {
  if (Failed(CLevelBase::LoadState(stream, version))) return eFailed;
  // The board reads its rules from the current param first (whose
  // pictures it then wears).
  PointCharges();
  if (Failed(StartBoard()) || (m_bBoardBuilt && Failed(PrepareBoard()))) return eFailed;
  // Events from the deal above are dropped so that restoring a game does not replay its starting
  // sounds or rewards. LoadBoard then puts the saved state over the fresh deal.
  Model().Events().Clear();
  return LoadBoard(stream);
}
