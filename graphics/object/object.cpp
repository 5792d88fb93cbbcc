/*
 * Manages the graphic objects, each with two instances that can show an image or an ANM animation
 * out of the shared caches. An instance whose kind is image or ANM owns one counted reference to
 * its slot, so it must be released before it is cleared or overwritten. Setters change only the
 * instance's display record; ObjStepAll copies that into the draw state, ObjComputeAll marks what
 * changed, ObjDrawLayer draws and ObjCommitAll makes the current state the previous one. Those
 * last three need the same selection arguments within a frame. ObjHandOver finally moves instance
 * 1 into instance 0.
 */
#include "graphics/object/object.h"

#include "core/config/graphics.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/pak.h"
#include "core/services/sjis.h"
#include "core/window/pacing.h"
#include "graphics/cgtable.h"
#include "graphics/image.h"
#include "graphics/imgcache.h"
#include "graphics/object/anm.h"
#include "graphics/object/particle.h"
#include "graphics/object/spdt.h"
#include "graphics/texts.h"
#include "graphics/wipe/wipe.h"
#include "platform/plat_box.h"
#include "state/proc.h"

ObjDrawState gObjDrawStates[kObjCount][2];

namespace {

bool ValidObject(int32_t object) { return object >= 0 && object < kObjCount; }

// Null for any number out of range; the setters, getters and animation calls rely on this to
// ignore bad script arguments.
GrpObjInstance* Instance(int32_t object, int32_t instance) {
  if (!ValidObject(object) || instance < 0 || instance > 1) return nullptr;
  return &gGrpObjects[object].instances[instance];
}

// Layer -3 becomes 0 and kObjLayerCount becomes kObjLayerCount - 1.
int32_t ClampLayer(int32_t layer) {
  return layer < 0 ? 0 : layer >= kObjLayerCount ? kObjLayerCount - 1 : layer;
}

void ChangeCounterUp(DispObj* d) {
  // Counts in unsigned arithmetic so that the step past the largest int32 wraps instead of being
  // undefined.
  d->changeCounter = static_cast<int32_t>(static_cast<uint32_t>(d->changeCounter) + 1);
}

bool HoldsPicture(const GrpObjInstance& in) { return in.kind != kObjKindNone && in.slot != -1; }

// Decides whether an instance takes part in a pass. Instance 1 needs only a layer of at least
// lowest. Instance 0 with keepMode 1 takes part only if nothing is to replace it, whatever top is;
// otherwise it needs a layer up to top, a prepared instance 1 or the hand-over flag. With lowest 0
// and top 5, an object on layer 8 with an empty instance 1 and no flag is left out unless keepMode
// is 1.
bool Selected(int32_t object, int32_t instance, int32_t lowest, int32_t top, int32_t keepMode) {
  const GrpObject& o = gGrpObjects[object];
  if (o.layer < lowest) return false;
  if (instance == 1) return true;
  const bool prepared = o.instances[1].kind != kObjKindNone;
  if (keepMode == 1) return !prepared && o.handOver == 0;
  return o.layer <= top || prepared || o.handOver != 0;
}

template <class Each>
void ForEachInstance(int32_t instance, Each each) {
  // The callbacks index instances[instance] unchecked, so a bad instance number must stop here.
  if (instance < 0 || instance > 1) return;
  for (int32_t n = 0; n < kObjCount; ++n) each(n);
}

void ResetDrawState(ObjDrawState* s) {
  DispObjInit(&s->current, 0, 0, 0, 0, &s->currentParts.count);
  DispObjInit(&s->previous, 0, 0, 0, 0, &s->previousParts.count);
}

// Whether a loaded game's instance still has its picture or animation: kind 1 a counted image
// slot holding pixels, kind 2 a counted ANM slot holding cuts.
bool StillLoaded(const GrpObjInstance& in) {
  if (in.slot < 0 || in.slot >= kImgCacheSlots) return false;
  if (in.kind == kObjKindImage)
    return gImgCacheNames[in.slot].count > 0 && gImgCache[in.slot].data.handle != nullptr;
  return gAnmNames[in.slot].count > 0 && gAnmFiles[in.slot].cuts.data.handle != nullptr;
}

}  // namespace

// Gives no cache reference back and leaves the slot number standing; the kind alone tells whether
// the slot is in use. The hand-over flag belongs to the whole object, so clearing either instance
// drops it.
void ObjClearInstance(int32_t object, int32_t instance) {
  if (!ValidObject(object)) return;
  gGrpObjects[object].handOver = 0;
  GrpObjInstance* in = Instance(object, instance);
  if (!in) return;
  DispObjInit(&in->display, 0, 0, 0, 0, nullptr);
  in->kind = kObjKindNone;
  AnmPlayerReset(&in->player, kAnmIdle);
}

void ObjClearInstanceAll(int32_t instance) {
  ForEachInstance(instance, [&](int32_t n) { ObjClearInstance(n, instance); });
}

void ObjClearBoth(int32_t object) {
  ObjClearInstance(object, 0);
  ObjClearInstance(object, 1);
}

void ObjClearAll() {
  for (int32_t n = 0; n < kObjCount; ++n) ObjClearBoth(n);
}

// Setting the kind to none makes a second release harmless to the count. The display record stays,
// but ObjStepAll hides an instance without a kind.
void ObjReleaseInstance(int32_t object, int32_t instance) {
  GrpObjInstance* in = Instance(object, instance);
  if (!in) return;
  if (in->kind == kObjKindImage) ImgCacheRelease(in->slot, 0);
  if (in->kind == kObjKindAnm) AnmRelease(in->slot, 0);
  in->kind = kObjKindNone;
  AnmPlayerReset(&in->player, kAnmIdle);
}

void ObjReleaseInstanceAll(int32_t instance) {
  ForEachInstance(instance, [&](int32_t n) { ObjReleaseInstance(n, instance); });
}

void ObjReleaseBoth(int32_t object) {
  ObjReleaseInstance(object, 0);
  ObjReleaseInstance(object, 1);
}

void ObjReleaseAll() {
  for (int32_t n = 0; n < kObjCount; ++n) ObjReleaseBoth(n);
}

void ObjInitAll() {
  // Clearing drops no references, so objects that still hold some need ObjFreeAll first.
  ObjClearAll();
  for (int32_t n = 0; n < kObjCount; ++n) {
    gGrpObjects[n].layer = ClampLayer(gObjectLayers[n]);
    gGrpObjects[n].handOver = 0;
    ResetDrawState(&gObjDrawStates[n][0]);
    ResetDrawState(&gObjDrawStates[n][1]);
  }
}

void ObjFreeAll() { ObjReleaseAll(); }

// Looks for an ANM first, so a name that exists both as animation and as picture becomes an
// animation. When neither is found it shows a message box and returns 0.
int32_t ObjFileKind(const char* name) {
  if (!name) return 0;
  char anm[kFilePathSize];
  // The extension is changed in a copy because the image lookup below still needs the name as
  // given.
  StrCopyLimit(anm, name, sizeof anm);
  FileSetExt(anm, "anm");
  if (PakFileExists(nullptr, anm, kFileBaseData, kFileKindAnm)) return kObjKindAnm;
  if (gCgAutoMark) CgMarkSeen(name, 1);
  if (ImgFileExists(name)) return kObjKindImage;
  char text[kFilePathSize + 64];
  FmtString(text, sizeof text, kTxtFileMissing, anm);
  PlatBoxShow(text, kTxtFileErrorCaption, PlatBoxButtons::Ok, PlatBoxIcon::None);
  return 0;
}

void ObjCreate(int32_t object, int32_t instance, const char* name) {
  GrpObjInstance* in = Instance(object, instance);
  if (!in) return;
  ObjReleaseInstance(object, instance);
  ObjClearInstance(object, instance);
  if (!name) return;
  in->kind = ObjFileKind(name);
  if (in->kind == kObjKindImage) in->slot = ImgCacheLoad(-1, name, 1);
  if (in->kind == kObjKindAnm) in->slot = AnmLoad(-1, name, 1);
  // A failed load took no reference, so the kind must not stay set or a later release would drop a
  // count it does not own.
  if (in->slot == -1) in->kind = kObjKindNone;
  AnmPlayerReset(&in->player, kAnmIdle);
  if (in->kind != kObjKindNone) in->display.shown = 1;
}

// Brings the instances of a loaded game in line with the caches: what no longer has its picture is
// emptied, and layers are forced into range before they are used.
void ObjCheckLoaded() {
  for (int32_t n = 0; n < kObjCount; ++n) {
    GrpObject& o = gGrpObjects[n];
    o.layer = ClampLayer(o.layer);
    for (GrpObjInstance& in : o.instances) {
      in.display.mask = 0;
      if (in.kind == kObjKindNone) continue;
      if ((in.kind == kObjKindImage || in.kind == kObjKindAnm) && StillLoaded(in)) continue;
      // The reference a stale instance holds is dropped while the cache still counts it.
      const bool counted = in.slot >= 0 && in.slot < kImgCacheSlots;
      if (counted && in.kind == kObjKindImage && gImgCacheNames[in.slot].count > 0)
        ImgCacheRelease(in.slot, 0);
      // Each stale instance gives back one count: two sharing a slot with count 2 take it to 1 and
      // then to 0, which frees it. The count test keeps a further one from releasing an emptied
      // slot.
      if (counted && in.kind == kObjKindAnm && gAnmNames[in.slot].count > 0) AnmRelease(in.slot, 0);
      in.kind = kObjKindNone;
      in.slot = -1;
      AnmPlayerReset(&in.player, kAnmIdle);
    }
  }
}

void ObjSetPos(int32_t object, int32_t instance, int32_t x, int32_t y) {
  if (GrpObjInstance* in = Instance(object, instance)) {
    in->display.x = x;
    in->display.y = y;
  }
}

// The outputs are not written for a bad object or instance, so callers set them beforehand.
void ObjGetPos(int32_t object, int32_t instance, int32_t* x, int32_t* y) {
  if (const GrpObjInstance* in = Instance(object, instance)) {
    *x = in->display.x;
    *y = in->display.y;
  }
}

void ObjSetX(int32_t object, int32_t instance, int32_t x) {
  if (GrpObjInstance* in = Instance(object, instance)) in->display.x = x;
}

void ObjGetX(int32_t object, int32_t instance, int32_t* x) {
  if (const GrpObjInstance* in = Instance(object, instance)) *x = in->display.x;
}

void ObjSetY(int32_t object, int32_t instance, int32_t y) {
  if (GrpObjInstance* in = Instance(object, instance)) in->display.y = y;
}

void ObjGetY(int32_t object, int32_t instance, int32_t* y) {
  if (const GrpObjInstance* in = Instance(object, instance)) *y = in->display.y;
}

// Keeps the low 8 bits and does not clamp: 256 gives 0 and -1 gives 255.
void ObjSetAlpha(int32_t object, int32_t instance, int32_t alpha) {
  if (GrpObjInstance* in = Instance(object, instance))
    in->display.opacity = static_cast<uint8_t>(alpha & 0xFF);
}

void ObjGetAlpha(int32_t object, int32_t instance, int32_t* alpha) {
  if (const GrpObjInstance* in = Instance(object, instance)) *alpha = in->display.opacity;
}

void ObjSetLayer(int32_t object, int32_t layer) {
  if (!ValidObject(object) || gGrpObjects[object].layer == ClampLayer(layer)) return;
  gGrpObjects[object].layer = ClampLayer(layer);
  // The compute pass compares no layer: where both instances were drawn is drawn again, so the
  // screen shows the new stacking.
  for (const ObjDrawState& s : gObjDrawStates[object]) DispPartRectsMark(&s.previousParts);
}

// Has to follow the loading of the object, since ObjCreate clears the instance and the flag with
// it.
void ObjSetHandOver(int32_t object, int32_t value) {
  if (ValidObject(object)) gGrpObjects[object].handOver = value;
}

int32_t ObjAnyShown() {
  for (int32_t n = 0; n < kObjCount; ++n)
    if (gGrpObjects[n].instances[0].display.shown) return 1;
  return 0;
}

void ObjAnmShowFrame(int32_t object, int32_t instance, int32_t frame) {
  GrpObjInstance* in = Instance(object, instance);
  if (!in || in->kind != kObjKindAnm) return;
  in->player.stillFrame = frame;
  AnmPlayerReset(&in->player, kAnmStill);
}

void ObjAnmStart(int32_t object, int32_t instance, int32_t animation, int32_t mode) {
  GrpObjInstance* in = Instance(object, instance);
  if (in && in->kind == kObjKindAnm) AnmStart(object, instance, animation, mode);
}

// Changes only the mode, so the cursor stays where it is and a wait for the animation ends. Idle
// and invalid players are left alone.
void ObjAnmStop(int32_t object, int32_t instance) {
  GrpObjInstance* in = Instance(object, instance);
  if (in && in->player.mode != kAnmIdle && in->player.mode != kAnmInvalid)
    in->player.mode = kAnmStopped;
}

void ObjAnmPause(int32_t object, int32_t instance) {
  GrpObjInstance* in = Instance(object, instance);
  // A second pause returns here, so the seek to the rest picture and the counter step happen once
  // per pause.
  if (!in || in->player.paused) return;
  if (in->kind == kObjKindAnm) AnmSeekRest(object, instance, in->player.mode);
  in->player.paused = 1;
  ChangeCounterUp(&in->display);
}

void ObjAnmResume(int32_t object, int32_t instance) {
  if (GrpObjInstance* in = Instance(object, instance)) in->player.paused = 0;
}

void ObjAnmStopAll(int32_t instance) {
  ForEachInstance(instance, [&](int32_t n) { ObjAnmStop(n, instance); });
}

void ObjAnmPauseAll(int32_t instance) {
  ForEachInstance(instance, [&](int32_t n) { ObjAnmPause(n, instance); });
}

void ObjAnmResumeAll(int32_t instance) {
  ForEachInstance(instance, [&](int32_t n) { ObjAnmResume(n, instance); });
}

// Only the two modes that play once count; waiting for a loop would not end. The paused flag is
// not looked at, so a paused one-time animation still holds a wait until it is resumed and ends,
// or is stopped.
int32_t ObjAnmIsPlaying(int32_t object, int32_t instance) {
  const GrpObjInstance* in = Instance(object, instance);
  return in && (in->player.mode == kAnmOnce || in->player.mode == kAnmOnceRemove) ? 1 : 0;
}

int32_t ObjAnmAnyPlaying(int32_t instance) {
  for (int32_t n = 0; n < kObjCount; ++n)
    if (ObjAnmIsPlaying(n, instance)) return 1;
  return 0;
}

// Runs as a process and pops itself once nothing it waits for is playing. Object -1 means any
// object and instance -1 means either instance.
void ObjAnmWaitProc(int32_t object, int32_t instance) {
  const auto playing = [object](int32_t i) {
    return object == -1 ? ObjAnmAnyPlaying(i) : ObjAnmIsPlaying(object, i);
  };
  const bool waiting = instance == -1 ? playing(0) || playing(1) : playing(instance) != 0;
  if (!waiting) ProcPop();
}

void ObjStepAll(int32_t instance) {
  ForEachInstance(instance, [&](int32_t n) {
    GrpObjInstance& in = gGrpObjects[n].instances[instance];
    ObjDrawState& s = gObjDrawStates[n][instance];
    // The player steps before the copy, so the draw state takes whatever the step did to the
    // display record.
    if (in.kind == kObjKindAnm) AnmPlayerStep(n, instance);
    if (in.kind == kObjKindImage || in.kind == kObjKindAnm)
      s.current = in.display;
    else
      s.current.shown = 0;
    // The flag is reset before the release, so one request gives back one reference.
    if (in.player.releaseRequest) {
      in.player.releaseRequest = 0;
      ObjReleaseInstance(n, instance);
    }
  });
}

// Returns 0 as long as particles, an unpaused serial player or a pending release need the next
// frame at once. Otherwise the ANM players' rests are combined, starting from kRestUntilInput,
// which is also the result when no instance holds an ANM.
int32_t ObjRestMs() {
  if (PartAnyActive()) return 0;
  for (int32_t i = 0; i < kSpdtPlayerCount; ++i)
    if (gSpdtPlayers[i].mode != 0 && !gSpdtPlayers[i].paused) return 0;
  int32_t rest = kRestUntilInput;
  for (int32_t n = 0; n < kObjCount; ++n)
    for (const GrpObjInstance& in : gGrpObjects[n].instances) {
      if (in.player.releaseRequest) return 0;
      if (in.kind == kObjKindAnm) rest = SysRestSooner(rest, AnmPlayerRestMs(in.player));
    }
  return rest;
}

void ObjComputeAll(int32_t instance, int32_t lowest, int32_t top, int32_t keepMode) {
  ForEachInstance(instance, [&](int32_t n) {
    if (!Selected(n, instance, lowest, top, keepMode)) return;
    GrpObjInstance& in = gGrpObjects[n].instances[instance];
    ObjDrawState& s = gObjDrawStates[n][instance];
    if (s.current.shown && s.current.opacity != 0) {
      if (in.kind == kObjKindImage) ImgCacheCalcRect(in.slot, &s.current, &s.currentParts);
      if (in.kind == kObjKindAnm)
        AnmCalcRects(in.slot, &s.current, &s.currentParts, &in.cursor, &in.player);
    }
    // Also runs for hidden and fully transparent instances, whose rectangles were not computed, so
    // that the change from shown to hidden is handled too.
    DispObjMarkChanged(&s.current, &s.previous, &s.currentParts, &s.previousParts);
  });
}

// Draws one layer per call. Within a layer the objects go in rising number, so a higher number
// covers a lower one.
void ObjDrawLayer(int32_t instance, int32_t layer, int32_t lowest, int32_t top, int32_t keepMode) {
  ForEachInstance(instance, [&](int32_t n) {
    if (gGrpObjects[n].layer != layer || !Selected(n, instance, lowest, top, keepMode)) return;
    GrpObjInstance& in = gGrpObjects[n].instances[instance];
    const DispObj& current = gObjDrawStates[n][instance].current;
    if (in.kind == kObjKindImage) ImgCacheDraw(in.slot, &current);
    if (in.kind == kObjKindAnm) AnmDraw(in.slot, &current, &in.cursor, &in.player);
  });
}

// Returns one bit per layer that has something visible: objects on layers 0 and 3 give 1 + 8 = 9.
// The range test on the layer also keeps the shift valid.
int32_t ObjLayersDrawn(int32_t instance, int32_t lowest, int32_t top, int32_t keepMode) {
  int32_t layers = 0;
  ForEachInstance(instance, [&](int32_t n) {
    const GrpObjInstance& in = gGrpObjects[n].instances[instance];
    const DispObj& d = gObjDrawStates[n][instance].current;
    const int32_t layer = gGrpObjects[n].layer;
    if ((in.kind == kObjKindImage || in.kind == kObjKindAnm) && d.shown && d.opacity != 0 &&
        layer >= 0 && layer < kObjLayerCount && Selected(n, instance, lowest, top, keepMode))
      layers |= 1 << layer;
  });
  return layers;
}

// Belongs after the compute pass, which compares against the previous state that this overwrites.
// Instances not selected keep their previous state.
void ObjCommitAll(int32_t instance, int32_t lowest, int32_t top, int32_t keepMode) {
  ForEachInstance(instance, [&](int32_t n) {
    if (!Selected(n, instance, lowest, top, keepMode)) return;
    ObjDrawState& s = gObjDrawStates[n][instance];
    DispObjCommit(&s.previous, &s.current, &s.previousParts, &s.currentParts);
  });
}

void ObjHandOver() {
  const int32_t limit = gWipeParams.layerLimit;
  for (int32_t n = 0; n < kObjCount; ++n) {
    GrpObject& o = gGrpObjects[n];
    // An object stays only if it lies above the limit, has nothing prepared and no flag. With
    // limit 10, such an object on layer 11 keeps its picture, while on layer 10 it takes over the
    // empty instance 1 and so disappears.
    if (o.layer > limit && o.instances[1].kind == kObjKindNone && o.handOver == 0) continue;
    if (!HoldsPicture(o.instances[0]) && !HoldsPicture(o.instances[1])) continue;
    // Instance 0's own reference must go before the copy overwrites its slot number.
    ObjReleaseInstance(n, 0);
    o.instances[0] = o.instances[1];  // instance 1's reference moves with the copy
    gObjDrawStates[n][0] = gObjDrawStates[n][1];
    // Cleared and not released, because the reference now belongs to instance 0. This also resets
    // the hand-over flag.
    ObjClearInstance(n, 1);
  }
}
