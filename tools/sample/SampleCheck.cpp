// The sample builder's check of what it wrote: every archive entry read
// back with the engine's readers (pictures decoded with the game's
// power-of-two rule, models read with every texture they name present,
// construction headers checked), then the game started on the data. The
// started game writes the virgin profile with its own profile writer: the
// state a new game starts from, with every play time 0. The profile goes
// into the archive and a second start reads it back.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/3d/ObjectRaw.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/DataStream.h"
#include "engine/core/Packer.h"
#include "engine/core/RawHeader.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "game/world/BufferStream.h"
#include "game/world/HiddenObjectsScene.h"
#include "platform/os/Utf.h"
#include "tools/PackWriter.h"
#include "tools/sample/SampleContext.h"
#include "tools/sample/SampleGame.h"
#include "tools/sample/SampleScene.h"

namespace {

bool EndsWith(const std::string& name, const char* end) {
  const std::string tail = end;
  return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

Result Report(const std::string& name, const char* what) {
  std::fprintf(stderr, "tracer-sample-data: %s: %s\n", name.c_str(), what);
  return eFailed;
}

bool Find(PackerEntry* packer, const std::string& name) {
  return Succeeded(FindPackerEntry(Utf8ToUtf16(name.c_str()).c_str(), packer));
}

// One entry read back by the reader its kind has.
Result CheckEntry(SharedInfos* shared, PackerEntry* packer, const std::string& name) {
  if (!Find(packer, name)) return Report(name, "not found in the archive");
  if (EndsWith(name, ".png")) {
    C3DTextureRaw picture(shared);
    const Result r = picture.LoadFromPacker(packer);
    picture.Release();
    return Failed(r) ? Report(name, "not a picture the game reads") : eOK;
  }
  if (EndsWith(name, ".3dx")) {
    C3DObjectRaw model(shared);
    Result r = model.LoadFromPacker(packer);
    if (Failed(r)) Report(name, "not a model the game reads");
    for (size_t i = 0; Succeeded(r) && model.GetModel() && i < model.GetModel()->m_TextureNames.size(); ++i) {
      const std::string texture = model.GetModel()->m_TextureNames[i].data();
      if (!texture.empty() && !Find(packer, texture)) r = Report(name, ("names a missing picture " + texture).c_str());
    }
    model.Release();
    return r;
  }
  if (name.rfind(kSampleRawFolder, 0) == 0 && EndsWith(name, ".raw")) {
    CPackerStream stream(eStreamRead, &packer->m_File);
    if (Failed(stream.Open()) || ReadRawHeader(&stream, kRawFileVersion, "Tracer") != eRawHeaderOK)
      return Report(name, "has no construction header of this game");
  }
  return eOK;
}

Result CheckEntries(SampleContext& ctx, const std::filesystem::path& archive) {
  SharedInfos* shared = ctx.m_pSharedInfos;
  shared->m_PowerOfTwoTextures = 1;
  PackerEntry packer;
  if (Failed(OpenPacker(&packer, Utf8ToUtf16(archive.string().c_str()).c_str(), 0)))
    return Report(archive.string(), "cannot be opened");
  Result r = eOK;
  for (const std::string& name : ctx.m_pPack->GetNames())
    if (Succeeded(r)) r = CheckEntry(shared, &packer, name);
  ClosePacker(&packer);
  return r;
}

Result Start(CSampleGame& game, const char* when) {
  const Result r = game.Start(CreateHiddenObjectsScene);
  if (Failed(r)) {
    const CHiddenObjectsWorld* world = game.World();
    const std::string text = world ? Utf16ToUtf8(world->m_pSharedInfos->m_ErrorText) : std::string();
    std::fprintf(stderr, "tracer-sample-data: the game does not start on the sample %s (%s)\n", when, text.c_str());
  }
  return r;
}

// The profile body of a new game: the world as the start-up leaves it and
// a record whose times are all 0.
Result VirginProfile(CHiddenObjectsWorld* world, std::string* out) {
  std::vector<PlayTime> levelTimes(world->GetLevelCount(), PlayTime{0.0f, 0, 0});
  ProfileEntry record = {};
  record.m_pLevelTimes = levelTimes.data();
  CBufferStream body;
  if (Failed(world->Profiles().SaveProfile(&body, &record))) return eFailed;
  *out = SampleRawHeader();
  out->append(body.Bytes().begin(), body.Bytes().end());
  return eOK;
}

// The virgin profile read back as a new game reads it: every time 0.
Result CheckVirginProfile(CHiddenObjectsWorld* world) {
  if (Failed(world->Profiles().OnLoadVirginProfile(eGameNormal, 0))) return eFailed;
  const ProfileEntry* entry = ProfileEntryOf(world->Data(), eGameNormal, 0);
  if (entry->m_CurrentTime.m_Ticks != 0.0f || entry->m_CurrentTime.m_Minutes || entry->m_CurrentTime.m_Hours)
    return eFailed;
  for (u32 i = 0; i < world->GetLevelCount(); ++i)
    if (entry->m_pLevelTimes[i].m_Ticks != 0.0f || entry->m_pLevelTimes[i].m_Minutes) return eFailed;
  return eOK;
}

}  // namespace

Result CheckSampleGame(SampleContext& ctx) {
  const std::filesystem::path archive = ctx.m_Folder / "Tracer_full_Win32.pak";
  Result r = CheckEntries(ctx, archive);
  std::string profile;
  if (Succeeded(r)) {
    CSampleGame game(ctx.m_Folder);
    r = Start(game, "data");
    if (Succeeded(r)) r = CheckSampleScenes(game.World());
    if (Succeeded(r) && Failed(VirginProfile(game.World(), &profile)))
      r = Report("_profile.full.raw", "cannot be written by the game");
  }
  if (Succeeded(r)) r = ctx.m_pPack->Reopen();
  if (Succeeded(r)) r = AddSampleBytes(ctx, (std::string(kSampleRawFolder) + "_profile.full.raw").c_str(), profile);
  if (const Result closed = ctx.m_pPack->Close(); Succeeded(r)) r = closed;
  if (Succeeded(r)) {
    CSampleGame game(ctx.m_Folder);
    r = Start(game, "data with its virgin profile");
    if (Succeeded(r) && Failed(CheckVirginProfile(game.World())))
      r = Report("_profile.full.raw", "is not read back as a new game's start");
  }
  return r;
}
