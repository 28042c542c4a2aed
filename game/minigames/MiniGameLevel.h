// CMiniGameLevel: what the four mini-game level classes share on top of
// the level protocol. It reads the common part of the level file and hands
// the rest to the game's params reader, starts a param (the board dealt,
// both countdowns at their full periods), runs the frame (countdowns, the
// board's own step, the completion flow, the board's completion step),
// translates pointer points from screen to board units, dispatches clicks
// (stars, arrows, then the game buttons and the board), saves and loads
// the board after the level's own block, and carries out the effects the
// board queued: sounds, rewards, texts and the hint charge. It also holds
// what the drawing shares: the board meshes and param textures, the game-
// button row and the help pages through the menu dialog and the help popup.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/3d/ByteWriter.h"
#include "game/minigames/MiniGameMeshes.h"
#include "game/minigames/MiniGameModel.h"
#include "game/minigames/MiniGameRandom.h"
#include "game/world/LevelBase.h"

// Where the board lies on the screen: the scene translation plus the board
// origin, and the size of one cell.
// The unused last word of the particle launches.
inline constexpr u32 kUnusedParticule = 0xFFFFFFFFu;

class CParticule;

struct BoardPlacement {
  f32 m_Left = 0;
  f32 m_Top = 0;
  f32 m_CellWidth = 0;
  f32 m_CellHeight = 0;
  CVector3 m_BoxMin{};  // the board item's box, scene units
  CVector3 m_BoxMax{};
  CVector2 m_UvMin{};   // its texture rectangle
  CVector2 m_UvMax{};
};

class CMenuDialog;
class CPopupText;

// The object kinds of the items the games draw by kind, and their plain colour.
inline constexpr u32 kItemKindButton = 4, kItemKindArrow = 6, kItemKindBackground = 11, kItemKindForeground = 12,
                     kItemKindIdle = 13;
inline constexpr ColorARGB kMiniGameWhite = 0xFFFFFFFFu;

// What a help page shows: its tutorial entry, and its picture.
enum HelpPicture : u32 {
  eHelpPlain,     // the help popup alone
  eHelpReward,    // the reward text, formatted with the reward and the hint maximum
  eHelpButton,    // one game button, then the help popup
  eHelpOwn,       // drawn by the game (DrawOwnHelpPage)
};

struct HelpPage {
  i32 m_Entry = -1;            // index into the tutorial texts
  u32 m_Picture = eHelpPlain;
  i32 m_Button = 0;            // the button of eHelpButton
  i32 m_Values[2] = {};        // formatting values of the text
  u32 m_ValueCount = 0;
};

class CMiniGameLevel : public CLevelWithParams<LevelParam> {
 public:
  CMiniGameLevel(SharedInfos* shared, u16 index, CElementHost* host, u32 kind);

  // The answers every mini-game gives to the level protocol.
  u32 GetZoomMode() override { return 1; }
  bool IsClickPenaltyDisabled() override { return true; }
  bool IsCameraFixed() override { return true; }
  bool IsToolbarHidden() override { return true; }
  bool IsMenubarHidden() override { return false; }
  bool IsHintRechargePaused() override { return true; }
  bool IsHintDisabled() override { return true; }
  bool AreStarsDisabled() override { return true; }
  bool IsHintEnabled() override { return false; }

  Result ReadRaw(CDataStream* stream) override;
  Result Release() override;
  Result LoadAssets() override;
  Result UnloadAssets() override;
  Result SetMode(u32 mode) override;
  void LoadSounds() override;
  void Update() override;
  i32 StepCompletion() override;
  Result OnClick(f32 x, f32 y) override;
  Result OnPointerDown(f32 x, f32 y) override;
  Result OnPointerMove(f32 x, f32 y, f32 delta) override;
  Result OnPointerUp(f32 x, f32 y) override;
  Result SaveState(CDataStream* stream) override;
  Result LoadState(CDataStream* stream, u32 version) override;

  // The board's place on the screen, as the board building found it; the
  // board gets the cell size too.
  void PlaceBoard(const BoardPlacement& placement);
  // The board follows the scene's translation, which play gives the screen
  // after the board was placed (the menubar's width): a grid moves its
  // place; a board without a grid takes the translation its own way.
  virtual void FollowSceneTranslation();
  // The world-drawn effects of the board: the buttons' bursts and the hint
  // star (which the particles own; the level keeps its handle to remove it).
  void ButtonBurst(i32 button);
  void PlaceHintStar(u32 quad, f32 bx, f32 by);
  void RemoveHintStar();
  const BoardPlacement& Placement() const { return m_Placement; }
  // The game button under a screen point; kNoGameButton when none. The
  // game world's menu dialog answers it; a level without one sees none.
  using ButtonFinder = u32 (*)(void* context, f32 x, f32 y);
  void SetButtonFinder(ButtonFinder finder, void* context);
  // The menu dialog that draws the game buttons and finds the clicked one;
  // by default the game world's (its menu host).
  void SetMenuDialog(CMenuDialog* menu) { m_pMenu = menu; }
  CMenuDialog* Menu() const;
  // The help popup the help pages fill and draw (the world's, set at creation).
  void SetHelpPopup(CPopupText* popup) { m_pHelpPopup = popup; }

  void ShowHelpPage() override;
  void DrawHelpPage() override;
  // What help page shows: its entry, picture and values (the page is one
  // of the game's).
  virtual HelpPage DescribeHelpPage(i32 page) = 0;
  const BoardMeshes& Meshes() const { return m_Meshes; }

  virtual CMiniGameModel& Model() = 0;

 protected:
  // The game's part of the level file after the common part.
  virtual Result ReadPart(CDataStream* stream) = 0;
  // The current param's rules given to the board and the board dealt with
  // its charges reset.
  virtual Result StartBoard() = 0;
  // The board's cells and rows, for the board building (0 for SHOOT).
  virtual void BoardSize(u32* columns, u32* rows) const = 0;
  // The item of the visible mesh that stands for the board.
  virtual u32 BoardItem() const = 0;
  // The board's own step after the countdowns.
  virtual void StepBoard(f32) {}
  // The board's completion step after the completion flow; flowRan when
  // the flow answered this frame.
  virtual void StepBoardCompletion(f32, bool) {}
  virtual Result ClickBoard(u32 button, f32 x, f32 y) = 0;  // board units
  virtual Result PressBoard(f32, f32) { return eFailed; }
  virtual Result MoveBoard(f32, f32) { return eFailed; }
  virtual Result ReleaseBoard() { return eFailed; }
  // The board's saved state (its own fields and the common tail).
  virtual Result SaveBoard(CByteWriter* out) const = 0;
  virtual Result LoadBoard(CDataStream* stream) = 0;
  // The sound fields of every param, for LoadSounds.
  virtual void ParamSounds(std::vector<u16>* sounds) const = 0;
  // The game's meshes and textures, once the board is placed (eFailed
  // with "Missing file: %s" for a texture that cannot be loaded).
  virtual Result BuildBoard() { return eOK; }
  virtual void DrawOwnHelpPage(const HelpPage&) {}
  // The text id of a page: its tutorial entry's (-1 for an entry outside
  // the table).
  virtual i32 HelpTextId(const HelpPage& page) const;
  // The reward, SOLVE and SKIP pages of every game: entry, picture, values.
  HelpPage RewardPage(i32 entry, u16 reward) const;
  HelpPage ButtonPage(i32 entry, i32 button) const;
  HelpPage PeriodPage(i32 entry, i32 button, bool solve) const;

  // The meshes of a grid board: the atlas of atlasColumns x atlasRows
  // frames over the board item's texture rectangle (mask as the atlas
  // grid's), the board quad and, with frame, the frame, both wearing the
  // texture of the picture item; the atlas wears the texture loaded from
  // atlasName.
  Result BuildGridBoard(u32 atlasColumns, u32 atlasRows, const u16* mask, bool frame, u32 pictureItem,
                        const char* atlasName);

  // Drawing shared by the games.
  // Every item of the visible mesh with the scene matrix, white, whose
  // object kind is (or with except, is not) one of kinds.
  void DrawSceneItems(std::initializer_list<u32> kinds, bool except);
  void DrawSceneItem(u32 item);
  // The board meshes with the scene matrix.
  void DrawSceneMesh(C3DObject* mesh);
  // The centre of cell (column, row) on the screen.
  void CellCentre(f32 column, f32 row, f32* x, f32* y) const;
  // Atlas frame at a screen point, scaled, turned by angle radians.
  void DrawPiece(u32 frame, f32 x, f32 y, C3DTexture* texture, ColorARGB color, f32 scale = 1.0f, f32 angle = 0.0f);
  // The shown game buttons, or the arrows once the level is finished.
  void RenderButtonRow();
  // "%d/%d" of score and target at a scene point.
  void DrawProgress(f32 x, f32 y, i32 score, i32 target);
  // A floating score item at a screen point.
  void DrawScoreItem(f32 x, f32 y, i32 value, f32 life);

  // The board placed from the visible mesh and the game's meshes and
  // textures built for the current param.
  Result PrepareBoard();
  // The board's countdowns pointed at the game data's.
  void PointCharges();
  // The effects the board queued, carried out and cleared.
  void CarryOutEffects();
  f32 FrameFactor() const;
  // A screen point in board units.
  void ToBoard(f32 x, f32 y, f32* bx, f32* by) const;

  CSharedRandom m_Random;
  BoardPlacement m_Placement;
  CParticule* m_pHintStar = nullptr;  // the hint star shown, null none
  ButtonFinder m_pFindButton = nullptr;
  void* m_pFinderContext = nullptr;
  CMenuDialog* m_pMenu = nullptr;       // null: the world's
  CPopupText* m_pHelpPopup = nullptr;   // not owned
  BoardMeshes m_Meshes;
  bool m_bBoardBuilt = false;           // the assets are loaded: a new param builds its board again
  C3DTexture* m_pTextures[2] = {};      // the param's pictures (front and back); owned
};

// The param current of a level's params, or an empty one past them (the
// help describes the current param whether or not it was started).
template <typename Params>
const Params& CurrentOf(const std::vector<Params>& params, u32 current) {
  static const Params kNone;
  return current < params.size() ? params[current] : kNone;
}

// The board geometry of a level whose visible mesh holds the board item:
// the item's box at the filling zoom, moved by the scene translation, cut
// into columns x rows cells. eFailed without such an item or with an
// empty board.
Result FindBoardPlacement(C3DObject* mesh, u32 item, u32 columns, u32 rows, f32 zoom, f32 sceneX, f32 sceneY,
                          BoardPlacement* out);
