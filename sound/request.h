// Sound requests: the sound lines of the script (BGM, the 16 numbered PCM lines, sound effects,
// the voice) play through request sets that remember the request playing now, the one last
// started (replay) and the one paused (resume), with the line's volume. The operations play a
// request on its channel (WAV and NWA on the sound channels, MP3 on the media channels), report
// missing or bad files, wait for ends and fades as process bodies, pause, resume, replay and set
// the volume. The request sets are saved with the game, which is how looping music comes back
// after a load. Main thread only.
//
// Channel map: 0 and 1 BGM (the one in use is gBgmChannel), 2 voice, 3 to 18 sound effects, 32 to
// 47 PCM lines 0 to 15, 48 to 55 general PCM. A stop stops both kinds of channel of a number.
#pragma once
#include <cstdint>
#include "sound/wave.h"
#include "state/saveblock.h"
#include "state/saved/sound.h"

constexpr int32_t kSndChannelBgm0 = 0;
constexpr int32_t kSndChannelBgm1 = 1;
constexpr int32_t kSndChannelKoe = 2;
constexpr int32_t kSndChannelSeFirst = 3;
constexpr int32_t kSndSeChannelCount = 16;
constexpr int32_t kSndChannelPcmFirst = 32;
constexpr int32_t kSndChannelGeneralFirst = 48;
constexpr int32_t kSndGroupGeneral = -4;  // the first free channel of 48 to 55
constexpr int32_t kSndGeneralCount = 8;

// Indexes of the player's category volumes (gSndCategoryVolume).
constexpr int32_t kSndVolumeBgm = 0;
constexpr int32_t kSndVolumeKoe = 1;
constexpr int32_t kSndVolumePcm = 2;
constexpr int32_t kSndVolumeSe = 3;

// The entry of the system-command menu whose mode enables ducking.
constexpr int32_t kSndSysComDucking = 10;

// The request sets, inside the saved game.
inline SndRequestSet& gBgmRequests = gSaveBlock.bgmRequests;
inline SndRequestSet* const gPcmRequests = gSaveBlock.pcmRequests;
inline SndRequestSet& gSeRequests = gSaveBlock.seRequests;
inline SndRequestSet& gKoeRequests = gSaveBlock.koeRequests;

// Empties the names of the three requests; request volume 255.
void SndInitRequestSet(SndRequestSet* set);
// Fills the current request (names cut to their fields on a character boundary, null as empty),
// kind WAV/NWA, and copies it to the last request.
void SndSetRequest(SndRequestSet* set, const char* name, const char* archive, const char* fileName,
                   int32_t base, int32_t kind, int32_t playCount, int32_t start, int32_t loop,
                   int32_t end, int32_t category, int32_t extra);
// The same with seconds, kind MP3.
void SndSetMp3Request(SndRequestSet* set, const char* name, const char* archive,
                      const char* fileName, int32_t base, int32_t kind, int32_t playCount,
                      double start, double loop, double end, int32_t category, int32_t extra);
void SndClearRequest(SndRequestSet* set);
void SndStorePaused(SndRequestSet* set, int32_t positionBytes);
void SndStorePausedMp3(SndRequestSet* set, double positionSeconds);
void SndSetOnce(SndRequestSet* set, int32_t playCount);
// Sets factors 3, 5 (and 2 for the BGM) of a play on the channel without applying them.
void SndApplyChannelVolume(const SndRequestSet* set, int32_t channel);
// Records the request (with a set) and plays a WAV or NWA file (the file name with "nwa", else
// "wav", streamed) or, without a file name, the memory source. Missing and bad files are
// reported in a box; with no channel free nothing plays. The channel played, or -1.
int32_t SndPlayWave(SndRequestSet* set, int32_t channel, const char* name, const char* archive,
                    const char* fileName, int32_t base, int32_t kind, const WaveSource* memory,
                    int32_t playCount, int32_t fadeMs, int32_t start, int32_t loop, int32_t end,
                    int32_t category, int32_t extra);
// Records the request and plays the file name with "mp3" on the media channel.
void SndPlayMp3(SndRequestSet* set, int32_t channel, const char* name, const char* archive,
                const char* fileName, int32_t base, int32_t kind, int32_t playCount, int32_t fadeMs,
                double start, double loop, double end, int32_t category, int32_t extra);
void SndSetLoop(SndRequestSet* set, int32_t channel, int32_t playCount);
// Process body: pops the process once the line's channel is no longer active; while a looping
// request plays, its current pass becomes the last.
void SndWaitEnd(SndRequestSet* set, int32_t channel);
int32_t SndIsPlaying(const SndRequestSet* set, int32_t channel);
void SndStop(SndRequestSet* set, int32_t channel, int32_t fadeMs);
// Process body: pops the process once the channel no longer fades out.
void SndWaitFade(int32_t channel, int32_t mp3);
int32_t SndIsFadingOut(int32_t channel, int32_t mp3);
void SndReplay(SndRequestSet* set, int32_t channel);
void SndPause(SndRequestSet* set, int32_t channel);
void SndResume(SndRequestSet* set, int32_t channel);
int32_t SndGetPositionMs(const SndRequestSet* set, int32_t channel);
int32_t SndGetVolume(const SndRequestSet* set);
// A factor of both kinds of channel of a number (sound and MP3): faded over fadeMs, or with 0 or
// less set at once and applied.
void SndFadeBothFactors(int32_t channel, int32_t factor, int32_t value, int32_t fadeMs);
// Clamps to 0..255; fades or sets factor 3 on both kinds of channel; stores it in the set.
void SndSetVolume(SndRequestSet* set, int32_t channel, int32_t volume, int32_t fadeMs);
// System initialisation's sound bookkeeping: no ducking, no voice active and no page of voice
// only, the debugger's now-playing and previous names emptied and numbers -1, the effects'
// channel rotation at 0.
void SndResetNowPlaying();
// System initialisation's requests: the BGM's, each PCM line's and the voice's request sets
// empty, the file music on channel 0 and not on CD with no paused CD track, no movie to resume.
// The effects' requests are set once, at start-up.
void SndInitRequests();
// The frame runner's step in debug mode: the names of sounds that have stopped move from their
// now-playing slots to their previous slots.
void SndRetireStoppedNames();
// Stops the movie (closed), the BGM, all PCM, the sound effects and the voice, and frees the
// voice source.
void SndStopAll();

// Terminates the request's names inside their fields (a request read from a saved game may
// hold none).
void SndTerminateRequest(SndRequest* request);

// 1 when a file name given by a script or the configuration names a file inside its folder: no
// drive, no leading separator and no ".." component. Other names are treated as missing files.
int32_t SndNameIsConfined(const char* name);

// A sound a script names whose file is missing: one English line on the error stream, "WHAT is
// missing: neither A nor B is there", naming the files looked for (the file name with each
// extension, up to three, in the folder of base and kind) by their places on the host.
void SndMissingLine(const char* what, const char* fileName, int32_t base, int32_t kind,
                    const char* ext, const char* ext2 = nullptr, const char* ext3 = nullptr);
