// Graphic objects: up to 256 pictures over the screen that stay in place while the banks below
// them change. Each shows a still picture of the named image cache or an ANM animation, at a
// position, with an opacity, on one of six layers. Instance 0 is what the screen shows now;
// instance 1 is prepared by the script and replaces instance 0 when the next transition ends
// (the hand-over). The object table is saved with the game; the per-frame drawing state beside
// it is not. Object numbers outside 0..255 and instances outside 0..1 make every call do nothing
// (getters leave their outputs, tests answer 0). Main thread.
//
// Each frame the composition steps both instances, then per pass computes, draws layer by layer
// and commits the objects its selection takes:
//   instance 1: layer >= lowest;
//   instance 0, keep mode 0: layer >= lowest and (layer <= top, or instance 1 is prepared, or the
//   hand-over flag is set);
//   instance 0, keep mode 1: layer >= lowest, instance 1 empty and the hand-over flag 0.
#pragma once
#include <cstdint>

#include "graphics/dispobj.h"
#include "state/saveblock.h"
#include "state/saved/object.h"

inline GrpObject* const gGrpObjects = gSaveBlock.grpObjects;

// What an instance drew this frame and the last one.
struct ObjDrawState {
  DispObj current;
  DispObj previous;
  DispPartRects currentParts;
  DispPartRects previousParts;
};
extern ObjDrawState gObjDrawStates[kObjCount][2];

void ObjInitAll();
void ObjFreeAll();
void ObjClearInstance(int32_t object, int32_t instance);
void ObjClearInstanceAll(int32_t instance);
void ObjClearBoth(int32_t object);
void ObjClearAll();
void ObjReleaseInstance(int32_t object, int32_t instance);
void ObjReleaseInstanceAll(int32_t instance);
void ObjReleaseBoth(int32_t object);
void ObjReleaseAll();
// 2 for an ANM file, 1 for a still picture (g00 or pdt), else 0 after the box naming the ANM file.
int32_t ObjFileKind(const char* name);
// Releases and clears the instance, then loads the named file into it (none: it stays empty).
void ObjCreate(int32_t object, int32_t instance, const char* name);
// After a saved game's caches were reloaded: the object table is brought within its ranges, and
// an instance whose picture or animation could not be loaded again becomes empty (kind 0, slot -1;
// its reference, if the cache still counts one, is dropped), so nothing draws from or later frees
// a slot another load may reuse.
void ObjCheckLoaded();

void ObjSetPos(int32_t object, int32_t instance, int32_t x, int32_t y);
void ObjGetPos(int32_t object, int32_t instance, int32_t* x, int32_t* y);
void ObjSetX(int32_t object, int32_t instance, int32_t x);
void ObjGetX(int32_t object, int32_t instance, int32_t* x);
void ObjSetY(int32_t object, int32_t instance, int32_t y);
void ObjGetY(int32_t object, int32_t instance, int32_t* y);
// The low byte of the value: 0 hides the object, 255 opaque.
void ObjSetAlpha(int32_t object, int32_t instance, int32_t alpha);
void ObjGetAlpha(int32_t object, int32_t instance, int32_t* alpha);
// Held to 0..5.
void ObjSetLayer(int32_t object, int32_t layer);
void ObjSetHandOver(int32_t object, int32_t value);
int32_t ObjAnyShown();

void ObjAnmShowFrame(int32_t object, int32_t instance, int32_t frame);
void ObjAnmStart(int32_t object, int32_t instance, int32_t animation, int32_t mode);
void ObjAnmStop(int32_t object, int32_t instance);
void ObjAnmPause(int32_t object, int32_t instance);
void ObjAnmResume(int32_t object, int32_t instance);
void ObjAnmStopAll(int32_t instance);
void ObjAnmPauseAll(int32_t instance);
void ObjAnmResumeAll(int32_t instance);
// 1 while the player plays a mode that ends by itself (4 once, 8 once then remove).
int32_t ObjAnmIsPlaying(int32_t object, int32_t instance);
int32_t ObjAnmAnyPlaying(int32_t instance);
// Process 3000: waits while the object (-1 any) of the instance (-1 either) plays.
constexpr int32_t ProcObjAnmWait = 3000;
void ObjAnmWaitProc(int32_t object, int32_t instance);

void ObjStepAll(int32_t instance);
// How long the objects, their animations, the particles and the serial-picture players stay as
// they are (a frame-loop rest, core/window/pacing.h).
int32_t ObjRestMs();
void ObjComputeAll(int32_t instance, int32_t lowest, int32_t top, int32_t keepMode);
void ObjDrawLayer(int32_t instance, int32_t layer, int32_t lowest, int32_t top, int32_t keepMode);
// The layers (bit j for layer j) in which ObjDrawLayer would draw some object: the composition
// passes over the others in each of its update rectangles.
int32_t ObjLayersDrawn(int32_t instance, int32_t lowest, int32_t top, int32_t keepMode);
void ObjCommitAll(int32_t instance, int32_t lowest, int32_t top, int32_t keepMode);
// At a transition's end: the prepared instances replace the shown ones.
void ObjHandOver();
