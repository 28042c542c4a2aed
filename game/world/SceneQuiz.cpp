// The quiz of a scene: the question and answers prepared and arranged, the
// fade, the drawing and input, and the applying of the chosen answer.
#include "game/world/HiddenObjectsScene.h"

void CHiddenObjectsScene::QuizPrepare() {}

i32 CHiddenObjectsScene::QuizFadeIn() { return 0; }

Result CHiddenObjectsScene::QuizRender() { return eFailed; }

Result CHiddenObjectsScene::QuizOnAnswer() { return eFailed; }

f32 CHiddenObjectsScene::GetQuizFade() const { return 0.0f; }
