// The engine services the hints, stars and effects call: one free function
// per operation of the strings and sounds managers, each taking the shared
// block first. The components reach the managers only through these, so
// they build and run before the managers are connected.
#pragma once

#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;

// CSoundsManager::PlaySound: plays sound number index (0xFFFF: none).
void ServicePlaySound(SharedInfos* shared, i32 index);
// CSoundsManager::AddSound: registers sound number index for the next
// level or screen, loading it when needed. eFailed without a manager.
Result ServiceAddSound(SharedInfos* shared, i32 index, bool loop);
// CStringsManager::Remap: turns a text into the charset font's symbols, in place.
void ServiceRemap(SharedInfos* shared, char16_t* text);
