// What the menu dialog's source files share: the item ids they name, the
// settings sections beside the dialog's own, the platform key of the
// parameter names, and the few tests on item ids more than one file makes.
#pragma once

#include "engine/core/Types.h"

struct SharedInfos;

namespace menu_detail {

inline constexpr const char16_t* kMoreGamesSection = u"MORE_GAMES";
inline constexpr const char16_t* kMoreBonusSection = u"MORE_BONUS";
inline constexpr const char16_t* kCreditsSection = u"LOGOS_CREDITS";
inline constexpr const char16_t* kMissingString = u"MISSING STRING !!!";

// Item ids the menu's code names.
enum : i32 {
  kItemWebScoring = 1,
  kItemStoryNew = 8,
  kItemStoryContinue = 9,
  kItemTimedNew = 10,
  kItemTimedContinue = 11,
  kItemBonus = 12,
  kItemAccount = 16,
  kItemSendScores = 18,
  kItemEntry = 34,
  kItemMusicSlider = 35,
  kItemSoundSlider = 36,
  kItemBrightnessSlider = 37,
  kItemLanguages = 38,
  kItemFullscreen = 41,
  kItemWindowed = 42,
  kItemSlot0 = 43,
  kItemSlot2 = 45,
  kItemFirstLanguage = 62,
  kItemLastLanguage = 73,
};

// The text lines drawn narrower than the screen, between the navigation
// buttons, with two lines reserved.
inline bool IsNarrowTextLine(i32 itemId) {
  return itemId == 27 || itemId == 28 || itemId == 29 || itemId == 34 || itemId == 47;
}

// The upper-case key of the world's platform ("WIN32"); the first
// platform's while none is set.
const char16_t* PlatformKeyOf(const SharedInfos* shared);

}  // namespace menu_detail
