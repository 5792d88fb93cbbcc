// The graphic objects' records saved with the game: the 256 objects, each with the instance the
// screen shows and the one prepared for the next transition, and inside every instance the play
// state and cursor of its animation. They lie in the SaveBlock byte for byte, so every field is
// a fixed-width int32 at a checked offset; a saved file may hold anything in them, so the object
// table is checked after a load (ObjCheckLoaded) and the player bounds every index it uses.
#pragma once
#include <cstddef>
#include <cstdint>

#include "state/saved/graphics.h"

constexpr int32_t kObjCount = 256;
constexpr int32_t kObjLayerCount = 6;  // layers 0..5
constexpr int32_t kObjKindNone = 0;
constexpr int32_t kObjKindImage = 1;  // a still picture of the named image cache
constexpr int32_t kObjKindAnm = 2;    // an ANM animation

// The play state of one animation instance.
struct AnmPlayer {
  int32_t noChange;  // 1: the last step kept the picture (no change-counter increment, once)
  int32_t paused;
  int32_t wait;              // ms the current frame group stays
  int32_t lastStep;          // game clock at the last advance
  int32_t stepState;         // 1 start pending, 2 wait computed, 0 running
  int32_t mode;              // play mode 0..10 (11 and above as 2)
  int32_t passCount;         // + 1 at every end of the animation
  int32_t atEnd;             // 1 after the step that reached the end
  int32_t waitOverride;      // ms for the next hold instead of the frame wait; -1 none
  int32_t previousOverride;  // the last override applied; -1 none
  int32_t releaseRequest;    // 1: release the instance after this step
  int32_t stillFrame;        // frame-table index shown in mode 3
  int32_t lipRest;           // 1 once the voice's end moved the cursor to the rest group
};
static_assert(sizeof(AnmPlayer) == 52);
static_assert(offsetof(AnmPlayer, mode) == 20);
static_assert(offsetof(AnmPlayer, waitOverride) == 32);
static_assert(offsetof(AnmPlayer, stillFrame) == 44);
static_assert(offsetof(AnmPlayer, lipRest) == 48);

// Where an animation stands: the animation, the position in its set list and the position in
// that set's frame list.
struct AnmCursor {
  int32_t animation;
  int32_t set;
  int32_t frame;
};
static_assert(sizeof(AnmCursor) == 12);

struct GrpObjInstance {
  int32_t kind;  // kObjKind*
  int32_t slot;  // image-cache slot (kind 1) or ANM slot (kind 2); -1 after a failed load
  AnmPlayer player;
  DispObj display;  // the model the script edits
  AnmCursor cursor;
};
static_assert(sizeof(GrpObjInstance) == 172);
static_assert(offsetof(GrpObjInstance, player) == 8);
static_assert(offsetof(GrpObjInstance, display) == 60);
static_assert(offsetof(GrpObjInstance, cursor) == 160);

struct GrpObject {
  GrpObjInstance instances[2];  // 0 shown now, 1 prepared for the next transition
  int32_t layer;                // 0..5
  int32_t handOver;             // nonzero: takes part in the next hand-over whatever its layer
};
static_assert(sizeof(GrpObject) == 352);
static_assert(offsetof(GrpObject, instances) == 0);
static_assert(offsetof(GrpObject, layer) == 344);
static_assert(offsetof(GrpObject, handOver) == 348);
