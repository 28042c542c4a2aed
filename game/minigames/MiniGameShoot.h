// CMiniGameShoot: the SHOOT level (kind 0x4003). It reads the SHOOT part
// of the level file and plays the current param on a CShootGallery:
// targets appear in their places, a click hits those under it through the
// level's collision mesh, and the score decides the win; help pages 24 to
// 30.
#pragma once

#include "game/minigames/MiniGameLevel.h"
#include "game/minigames/ShootGallery.h"
#include "game/minigames/ShootParams.h"

class CMiniGameShoot : public CMiniGameLevel, private CShootHitTest {
 public:
  CMiniGameShoot(SharedInfos* shared, u16 index, CElementHost* host);

  // The base assets, then each target's centre and click radius from the
  // bounding box of its item.
  Result LoadAssets() override;

  u32 GetTutorialIndex() override { return 5; }
  bool IsTutorialAlwaysShown() override { return true; }
  i32 FirstHelpPage() override { return 24; }
  // Page 30, then one page per target kind of the param that is described.
  i32 LastHelpPage() override;
  bool IsHelpPageSkipped(i32 page) override { return page == 25 || page == 26; }  // a page of no use, the stars
  bool IsPannable() override { return false; }
  Result UnloadAssets() override;
  void Render() override;

  HelpPage DescribeHelpPage(i32 page) override;
  CMiniGameModel& Model() override { return m_Gallery; }
  CShootGallery& Gallery() { return m_Gallery; }
  const ShootLevelPart& Part() const { return m_Part; }
  // Whether a target's item is hit at a screen point; the level's
  // collision mesh by default.
  using HitFinder = bool (*)(void* context, u32 item, f32 x, f32 y);
  void SetHitFinder(HitFinder finder, void* context);

 protected:
  Result ReadPart(CDataStream* stream) override;
  Result StartBoard() override;
  void BoardSize(u32* columns, u32* rows) const override { *columns = *rows = 0; }
  u32 BoardItem() const override { return 0; }
  void StepBoardCompletion(f32 factor, bool) override;
  Result ClickBoard(u32 button, f32 x, f32 y) override;
  Result SaveBoard(CByteWriter* out) const override { return m_Gallery.SaveState(out); }
  Result LoadBoard(CDataStream* stream) override { return m_Gallery.LoadState(stream); }
  void ParamSounds(std::vector<u16>* sounds) const override;
  Result BuildBoard() override;
  i32 HelpTextId(const HelpPage& page) const override;
  void DrawOwnHelpPage(const HelpPage& page) override;

 private:
  bool IsItemHit(u32 item, f32 x, f32 y) override;
  // The gallery given the scene translation of the screen as it is now:
  // the level is started before play places the camera.
  void FollowSceneTranslation() override;
  // The kind a help page from 30 on shows, -1 past the described kinds.
  i32 HelpKind(i32 page) const;

  CShootGallery m_Gallery;
  ShootLevelPart m_Part;
  HitFinder m_pFindHit = nullptr;
  void* m_pHitContext = nullptr;
  i32 m_HelpKind = -1;  // kind shown by the current extra help page
};
