// The sound records saved with the game: the play requests of the BGM, the 16 numbered PCM
// lines, the sound effects and the voice, the paused CD piece and the movie to resume. They lie
// in the SaveBlock byte for byte, so every field is fixed-width and every offset is checked.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kSndNameSize = 20;
constexpr int32_t kSndFileNameSize = 260;
constexpr int32_t kPcmLineCount = 16;

// Categories recorded with a request.
constexpr int32_t kSndCategorySe = 1;
constexpr int32_t kSndCategoryPcm = 2;
constexpr int32_t kSndCategoryBgm = 3;
constexpr int32_t kSndCategoryKoe = 4;

// Request kinds: which family of channels plays it.
constexpr int32_t kSndKindWave = 0;  // WAV or NWA on a sound channel
constexpr int32_t kSndKindMp3 = 1;   // MP3 on a media channel

// One play request.
struct SndRequest {
  char name[kSndNameSize];          // the registered name the script used (BGM), else empty
  char archive[kSndNameSize];       // always empty: sound files are loose files
  char fileName[kSndFileNameSize];  // without extension; empty = no request
  int32_t base;                     // base folder index of the file
  int32_t kind;                     // folder kind index of the file
  int32_t playCount;                // 1 once, 0 loop endlessly
  int32_t startBytes;               // -1 = beginning
  int32_t loopBytes;                // -1 = start
  int32_t endBytes;                 // -1 = end of data
  int32_t pausedBytes;              // paused copy only
  double startSeconds;              // MP3
  double loopSeconds;
  double endSeconds;
  double pausedSeconds;  // MP3, paused copy only
  int32_t category;      // kSndCategory*
  int32_t extra;         // the script's extra value (PCM), carried to replays
  int32_t requestKind;   // kSndKind*
  int32_t unused;
};
static_assert(sizeof(SndRequest) == 376);
static_assert(offsetof(SndRequest, archive) == 20);
static_assert(offsetof(SndRequest, fileName) == 40);
static_assert(offsetof(SndRequest, base) == 300);
static_assert(offsetof(SndRequest, playCount) == 308);
static_assert(offsetof(SndRequest, startBytes) == 312);
static_assert(offsetof(SndRequest, pausedBytes) == 324);
static_assert(offsetof(SndRequest, startSeconds) == 328);
static_assert(offsetof(SndRequest, pausedSeconds) == 352);
static_assert(offsetof(SndRequest, category) == 360);
static_assert(offsetof(SndRequest, requestKind) == 368);

// The requests of one sound line.
struct SndRequestSet {
  SndRequest current;
  SndRequest last;    // copied from the current one at every play (replay)
  SndRequest paused;  // with its paused position (resume)
  int32_t volume;     // request volume 0..255 (factor 3 of the line's channels)
  int32_t unused;
};
static_assert(sizeof(SndRequestSet) == 1136);
static_assert(offsetof(SndRequestSet, last) == 376);
static_assert(offsetof(SndRequestSet, paused) == 752);
static_assert(offsetof(SndRequestSet, volume) == 1128);

// The CD piece paused by the script: registered name, play count, position.
struct CdPausedRequest {
  char name[kSndNameSize];
  int32_t playCount;
  int32_t track, minute, second, frame;
};
static_assert(sizeof(CdPausedRequest) == 40);

// The movie remembered for a loaded game.
struct MovResume {
  char name[kSndNameSize];
  int32_t loop;
  int32_t x1, y1, x2, y2;
};
static_assert(sizeof(MovResume) == 40);
