// The one door through which the interface components reach the engine
// services: the strings manager (texts, the symbol table of charset fonts,
// the word-wrap sets, the languages), the sounds and music managers and
// their volumes, the brightness manager and the screenshot. Each
// operation is a free function that takes the shared block first and finds
// the service through the managed world; with no service behind it, a
// function gives the answer for a missing one (no text, an unchanged
// character, nothing played or drawn).
#pragma once

#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
class CDataStream;

// The string of that index in the current language; null without a strings
// manager.
const char16_t* ServiceGetString(SharedInfos* shared, i32 index);
// The same among the language file's own entries (names of objects to find).
const char16_t* ServiceGetGameString(SharedInfos* shared, i32 index);
// The symbol that stands for character c (0 to 256) in the texts; c itself
// without a strings manager.
char16_t ServiceGetSymbol(SharedInfos* shared, char16_t c);
// Maps a text into the charset font's symbol space, or back, in place.
void ServiceRemap(SharedInfos* shared, char16_t* text);
void ServiceUnmap(SharedInfos* shared, char16_t* text);
// The characters a line may not break after, and before; null when none.
const char16_t* ServiceGetNoBreakAfter(SharedInfos* shared);
const char16_t* ServiceGetNoBreakBefore(SharedInfos* shared);
// Draws the last captured frame at alpha 0 to 255.
void ServiceScreenshotRenderAlpha(SharedInfos* shared, u32 alpha);
// Plays sound number index (0xFFFF: none).
void ServicePlaySound(SharedInfos* shared, i32 index);
// Registers sound number index for the next level or screen, loading it
// when needed; eFailed without a sounds manager.
Result ServiceAddSound(SharedInfos* shared, i32 index, bool loop);
// The fade of the screen-change overlay, 0 (none) to 1; 0 without one.
f32 ServiceScreenshotAlpha(SharedInfos* shared);
// The volumes 0 to 1 of the sounds and of the music; -1 without the manager.
f32 ServiceGetSoundVolume(SharedInfos* shared);
f32 ServiceGetMusicVolume(SharedInfos* shared);
// The brightness level 0 to 255; -1 without a brightness manager.
i32 ServiceGetBrightness(SharedInfos* shared);
// eFailed without a brightness manager or where the level cannot show.
Result ServiceSetBrightness(SharedInfos* shared, u16 level);
// The current language (0 to 11) and whether a language's files exist;
// -1 and false without a strings manager.
i32 ServiceGetLanguage(SharedInfos* shared);
bool ServiceIsLanguageAvailable(SharedInfos* shared, i32 language);
u32 ServiceGetLanguageCount(SharedInfos* shared);  // available languages
// Opens file of the strings folder the way the strings manager opens its
// own (the external archive first); name receives the name it was looked
// up by. Null when it is missing or there is no strings manager.
CDataStream* ServiceOpenStringsFile(SharedInfos* shared, const char16_t* file, char16_t* name, u32 capacity);
// Closes a stream of ServiceOpenStringsFile; null is allowed.
void ServiceCloseStream(CDataStream* stream);
