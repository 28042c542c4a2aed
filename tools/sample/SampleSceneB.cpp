// Scene B of the sample game, level 1: the garden at dusk. Twelve things
// hide behind the bushes, the rock and the flowers; then a quiz asks the
// colour of the kite, and the right answer leads to the next level (the
// end of the game when the construction has no more).
#include "tools/sample/SampleScene.h"
#include "tools/sample/SampleScenePictures.h"

const SceneLevel& SampleSceneB() {
  static const SceneLevel scene = {
      1,
      "textures/level_1_scene.png",
      PaintGarden,
      {
          {"kite", kSampleHidden, kTextKite, 880, 110, 70, 0.3f},
          {"butterfly", kSampleHidden, kTextButterfly, 792, 418, 50, 0.2f},
          {"snail", kSampleHidden, kTextSnail, 276, 590, 50, 0},
          {"shell", kSampleHidden, kTextShell, 320, 672, 40, 0.4f},
          {"lantern", kSampleHidden, kTextLantern, 905, 420, 50, 0},
          {"hat", kSampleHidden, kTextHat, 300, 468, 56, -0.2f},
          {"bottle", kSampleHidden, kTextBottle, 450, 640, 50, 0.6f},
          {"feather", kSampleHidden, kTextFeather, 560, 548, 50, 0},
          {"ring", kSampleHidden, kTextRing, 650, 700, 30, 0},
          {"anchor", kSampleHidden, kTextAnchor, 110, 430, 56, 0.2f},
          {"leaf", kSampleHidden, kTextLeaf, 770, 610, 44, 1.0f},
          {"can", kSampleHidden, kTextCan, 960, 630, 60, 0},
      },
      {
          {"textures/clutter_bush.png", PaintBush, 640, 380, 800, 540},
          {"textures/clutter_rock.png", PaintRock, 130, 520, 270, 630},
          {"textures/clutter_flowers.png", PaintFlowers, 380, 580, 520, 710},
          {"textures/clutter_flowers.png", PaintFlowers, 880, 560, 1010, 690},
      },
      kTextGardenTitle,
      kTextGardenStart,
      {{kSampleHidden, -1, kTextQuizIntro, 7, -1}},
      {kTextQuizQuestion,
       {{kTextAnswerRed, true, kTextQuizRight, 2},
        {kTextAnswerBlue, false, kTextQuizWrong, -1},
        {kTextAnswerGreen, false, kTextQuizWrong, -1},
        {kTextAnswerYellow, false, kTextQuizWrong, -1}}},
  };
  return scene;
}
