// Scene A of the sample game, level 0: the attic. Twelve things hide among
// the shelves, boxes and drapes; then four gems are found and fly into the
// case at the side (the object-list tooltip), and the garden follows.
#include "tools/sample/SampleScene.h"
#include "tools/sample/SampleScenePictures.h"

const SceneLevel& SampleSceneA() {
  static const SceneLevel scene = {
      0,
      "textures/level_0_scene.png",
      PaintAttic,
      {
          {"key", kSampleHidden, kTextKey, 332, 286, 60, 0.4f},
          {"teacup", kSampleHidden, kTextTeacup, 150, 436, 50, 0},
          {"apple", kSampleHidden, kTextApple, 596, 530, 54, 0},
          {"bell", kSampleHidden, kTextBell, 988, 350, 56, -0.2f},
          {"watch", kSampleHidden, kTextWatch, 700, 440, 56, 0.3f},
          {"umbrella", kSampleHidden, kTextUmbrella, 470, 560, 92, -0.35f},
          {"fish", kSampleHidden, kTextFish, 840, 612, 60, 0.2f},
          {"mushroom", kSampleHidden, kTextMushroom, 292, 588, 44, 0},
          {"candle", kSampleHidden, kTextCandle, 762, 352, 50, 0},
          {"moon", kSampleHidden, kTextMoon, 640, 250, 50, 0.4f},
          {"heart", kSampleHidden, kTextHeart, 640, 694, 40, -0.3f},
          {"pencil", kSampleHidden, kTextPencil, 140, 690, 64, 0.5f},
          {"ruby", kSampleCollection, kTextRuby, 520, 650, 34, 0},
          {"sapphire", kSampleCollection, kTextSapphire, 320, 508, 34, 0.3f},
          {"emerald", kSampleCollection, kTextEmerald, 880, 490, 34, -0.2f},
          {"topaz", kSampleCollection, kTextTopaz, 400, 540, 34, 0.5f},
      },
      {
          {"textures/clutter_books.png", PaintBooks, 200, 250, 330, 330},
          {"textures/clutter_crate.png", PaintCrate, 560, 520, 690, 640},
          {"textures/clutter_plant.png", PaintPlant, 880, 250, 1010, 380},
          {"textures/clutter_drape.png", PaintDrape, 610, 330, 770, 450},
      },
      kTextAtticTitle,
      kTextAtticStart,
      {{kSampleHidden, -1, -1, kSampleCollection, -1}, {kSampleCollection, kTextGemsIntro, -1, -1, 1}},
      {},
  };
  return scene;
}
