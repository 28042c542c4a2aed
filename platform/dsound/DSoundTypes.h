// Result codes, identifiers, records and flags of the sound device layer,
// our own declarations of what the audio module uses. Every record keeps the
// size the module writes into its dwSize field.
#pragma once

#include <cstdint>

#include "platform/dsound/WaveFormat.h"
#include "platform/os/ComTypes.h"
#include "platform/os/WinTypes.h"

constexpr HRESULT DsResult(uint32_t code) { return static_cast<HRESULT>(code); }
inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_GENERIC = DsResult(0x80004005u);
inline constexpr HRESULT DSERR_UNSUPPORTED = DsResult(0x80004001u);
inline constexpr HRESULT DSERR_NOINTERFACE = DsResult(0x80004002u);
inline constexpr HRESULT DSERR_OUTOFMEMORY = DsResult(0x8007000Eu);
inline constexpr HRESULT DSERR_INVALIDPARAM = DsResult(0x80070057u);
inline constexpr HRESULT DSERR_NOAGGREGATION = DsResult(0x80040110u);
inline constexpr HRESULT DSERR_ALLOCATED = DsResult(0x8878000Au);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = DsResult(0x8878001Eu);  // the buffer was made without that control
inline constexpr HRESULT DSERR_INVALIDCALL = DsResult(0x88780032u);
inline constexpr HRESULT DSERR_PRIOLEVELNEEDED = DsResult(0x88780046u);
inline constexpr HRESULT DSERR_BADFORMAT = DsResult(0x88780064u);
inline constexpr HRESULT DSERR_NODRIVER = DsResult(0x88780078u);     // no audio device
inline constexpr HRESULT DSERR_BUFFERLOST = DsResult(0x88780096u);   // Restore before use

// Interfaces reached through QueryInterface (the values are our own).
inline constexpr IID IID_IDirectSoundBuffer = {0x7D5A0001u, 0x4454, 0x5331, {0, 0, 0, 0, 0, 0, 0, 1}};
inline constexpr IID IID_IDirectSound3DListener = {0x7D5A0002u, 0x4454, 0x5331, {0, 0, 0, 0, 0, 0, 0, 2}};
inline constexpr IID IID_IDirectSound3DBuffer = {0x7D5A0003u, 0x4454, 0x5331, {0, 0, 0, 0, 0, 0, 0, 3}};
// 3D algorithms a buffer may ask for; the mixer has one and uses it for all.
inline constexpr GUID DS3DALG_DEFAULT = {};
inline constexpr GUID DS3DALG_HRTF_FULL = {0x7D5A0010u, 0x4454, 0x5331, {0, 0, 0, 0, 0, 0, 0, 0x10}};

// SetCooperativeLevel.
enum : DWORD {
  DSSCL_NORMAL = 1,
  DSSCL_PRIORITY = 2,
  DSSCL_EXCLUSIVE = 3,
  DSSCL_WRITEPRIMARY = 4,
};

// DSBUFFERDESC::dwFlags.
enum : DWORD {
  DSBCAPS_PRIMARYBUFFER = 0x1,
  DSBCAPS_STATIC = 0x2,
  DSBCAPS_LOCHARDWARE = 0x4,
  DSBCAPS_LOCSOFTWARE = 0x8,
  DSBCAPS_CTRL3D = 0x10,
  DSBCAPS_CTRLFREQUENCY = 0x20,
  DSBCAPS_CTRLPAN = 0x40,
  DSBCAPS_CTRLVOLUME = 0x80,
  DSBCAPS_STICKYFOCUS = 0x4000,
  DSBCAPS_GLOBALFOCUS = 0x8000,
  DSBCAPS_GETCURRENTPOSITION2 = 0x10000,
};

enum : DWORD { DSBPLAY_LOOPING = 0x1 };

// GetStatus.
enum : DWORD {
  DSBSTATUS_PLAYING = 0x1,
  DSBSTATUS_BUFFERLOST = 0x2,
  DSBSTATUS_LOOPING = 0x4,
};

// Lock.
enum : DWORD {
  DSBLOCK_FROMWRITECURSOR = 0x1,
  DSBLOCK_ENTIREBUFFER = 0x2,
};

// Ranges of the buffer controls: volume and pan in hundredths of a decibel.
inline constexpr LONG DSBVOLUME_MIN = -10000;  // silence
inline constexpr LONG DSBVOLUME_MAX = 0;
inline constexpr LONG DSBPAN_LEFT = -10000;    // right channel silent
inline constexpr LONG DSBPAN_CENTER = 0;
inline constexpr LONG DSBPAN_RIGHT = 10000;    // left channel silent
inline constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
inline constexpr DWORD DSBFREQUENCY_MIN = 100;
inline constexpr DWORD DSBFREQUENCY_MAX = 200000;
inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

// 3D parameters: apply mode, processing mode and defaults.
enum : DWORD { DS3D_IMMEDIATE = 0 };
enum : DWORD {
  DS3DMODE_NORMAL = 0,
  DS3DMODE_HEADRELATIVE = 1,  // position relative to the listener
  DS3DMODE_DISABLE = 2,       // no 3D processing
};
inline constexpr float DS3D_DEFAULTMINDISTANCE = 1.0f;
inline constexpr float DS3D_DEFAULTMAXDISTANCE = 1000000000.0f;
inline constexpr DWORD DS3D_DEFAULTCONEANGLE = 360;
inline constexpr float DS3D_DEFAULTDISTANCEFACTOR = 1.0f;  // meters per unit
inline constexpr float DS3D_DEFAULTROLLOFFFACTOR = 1.0f;
inline constexpr float DS3D_DEFAULTDOPPLERFACTOR = 1.0f;
inline constexpr float DS3D_MAXROLLOFFFACTOR = 10.0f;
inline constexpr float DS3D_MAXDOPPLERFACTOR = 10.0f;

// What CreateSoundBuffer is given. dwSize is kDSBufferDescSize, the size
// of this record in the 32-bit program the module is written as.
struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;  // 0 for the primary buffer
  DWORD dwReserved;
  LPWAVEFORMATEX lpwfxFormat;  // null for the primary buffer
  GUID guid3DAlgorithm;
};
using LPDSBUFFERDESC = DSBUFFERDESC*;
using LPCDSBUFFERDESC = const DSBUFFERDESC*;
inline constexpr DWORD kDSBufferDescSize = 36;

// The listener: one per device. Vectors are left-handed (+z ahead).
struct DS3DLISTENER {
  DWORD dwSize;  // 64
  D3DVECTOR vPosition;
  D3DVECTOR vVelocity;
  D3DVECTOR vOrientFront;
  D3DVECTOR vOrientTop;
  float flDistanceFactor;
  float flRolloffFactor;  // applies to every 3D buffer of the device
  float flDopplerFactor;
};
using LPDS3DLISTENER = DS3DLISTENER*;
using LPCDS3DLISTENER = const DS3DLISTENER*;

// One 3D buffer's parameters.
struct DS3DBUFFER {
  DWORD dwSize;  // 64
  D3DVECTOR vPosition;
  D3DVECTOR vVelocity;
  DWORD dwInsideConeAngle;   // degrees
  DWORD dwOutsideConeAngle;  // degrees
  D3DVECTOR vConeOrientation;
  LONG lConeOutsideVolume;   // hundredths of a decibel
  float flMinDistance;
  float flMaxDistance;
  DWORD dwMode;
};
using LPDS3DBUFFER = DS3DBUFFER*;
using LPCDS3DBUFFER = const DS3DBUFFER*;

static_assert(sizeof(DS3DLISTENER) == 64 && sizeof(DS3DBUFFER) == 64, "the 3D records are 64 bytes");
