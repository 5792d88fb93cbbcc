/*
 * Runs three modal sound dialogs over the main window and carries the player's choices back to the
 * sound settings. On Init the volume and fade dialogs load the settings into working copies held
 * here, slider and button messages change those copies, and only OK writes the settings. Slider
 * moves are also sent straight to the sound channels, so they are heard before OK. The voices
 * dialog works from a list built before it opens and reads its boxes only at OK. The layout
 * helpers close the gaps that hidden controls leave, and each dialog is centred after that, since
 * shrinking keeps the top left corner in place.
 */
#include "message/optsound.h"

#include <algorithm>

#include "core/config/frame.h"
#include "core/config/settings.h"
#include "core/config/sound.h"
#include "core/window/dialog.h"
#include "core/window/window.h"
#include "message/syscom.h"
#include "resources/dialog.h"
#include "sound/bgm.h"
#include "sound/cd.h"
#include "sound/ds.h"
#include "sound/pcm.h"
#include "sound/request.h"
#include "state/saveblock.h"

namespace {

// First id of a run: volume line i uses kSlider + i, kBox + i and kFrame + i, so the template's
// ids must follow each other in line order. The fade dialog uses kSlider itself for its one
// slider.
constexpr int32_t kSlider = 1107;  // 1107..1110
constexpr int32_t kBox = 1400;     // 1400..1403, the voices dialog 1400..1431
constexpr int32_t kFrame = 1264;   // 1264..1267
constexpr int32_t kUse = 1258;
constexpr int32_t kNoUse = 1259;
constexpr int32_t kDefaults = 1301;
constexpr int32_t kAllOn = 1253;
constexpr int32_t kAllOff = 1254;
constexpr int32_t kVoiceBoxes = 32;
constexpr int32_t kPlayerFactor = 5;
constexpr int32_t kDuckFactor = 2;

void SetSlider(PlatDialog d, int32_t id, int32_t pos) {
  PlatCtlSetRange(d, id, 0, 255);
  PlatCtlSetTickFreq(d, id, 16);
  PlatCtlSetPos(d, id, pos);
}

// Takes a rectangle in client pixels, as OptCtlRect returns it; right and bottom are exclusive, so
// the differences are the size.
void Place(PlatDialog d, int32_t id, const PlatRect& r) {
  PlatCtlMove(d, id, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The dialog's client width in pixels.
int32_t ClientWidth(PlatDialog d) {
  PlatRect c{};
  PlatDialogGetClientRect(d, &c);
  return c.right - c.left;
}

// dw and dh are the pixels to take away. The outer rectangle shrinks by as much as the client area
// must, because the border around it keeps its size.
void ResizeBy(PlatDialog d, int32_t dw, int32_t dh) {
  PlatRect o{};
  PlatDialogGetRect(d, &o);
  PlatDialogSetPos(d, o.left, o.top, o.right - o.left - dw, o.bottom - o.top - dh, PlatZOrder::Keep,
                   false);
}

// ---- Volume dialog.
int32_t gVolCopies[kSndVolumeSlots];  // slider positions (255 - volume)
// On/off state by volume line. Clicks change it at once, but the enable settings follow only in
// VolumeOk.
int32_t gVolChecks[kVolumeLineCount];

void VolumeLayout(PlatDialog d) {
  PlatRect frames[kVolumeLineCount], sliders[kVolumeLineCount], boxes[kVolumeLineCount];
  for (int32_t i = 0; i < kVolumeLineCount; ++i) {
    frames[i] = OptCtlRect(d, kFrame + i);
    sliders[i] = OptCtlRect(d, kSlider + i);
    boxes[i] = OptCtlRect(d, kBox + i);
  }
  int32_t shown = 0;
  for (int32_t i = 0; i < kVolumeLineCount; ++i) {
    if (!gVolumeMenuLines[i]) {
      for (int32_t id : {kFrame + i, kSlider + i, kBox + i}) PlatCtlShow(d, id, false);
      continue;
    }
    Place(d, kFrame + i, frames[shown]);
    Place(d, kSlider + i, sliders[shown]);
    Place(d, kBox + i, boxes[shown]);
    ++shown;
  }
  int32_t width = ClientWidth(d);
  // The space right of the last frame is kept as the margin behind the last shown one. With frames
  // ending at 100, 200, 300 and 400 in a width of 420 and two lines shown, the margin is 20, the
  // new width 220, and the dialog loses 200. With no line shown there is no frames[shown - 1], so
  // the width stays.
  if (shown > 0 && shown < kVolumeLineCount) {
    const int32_t margin = width - frames[kVolumeLineCount - 1].right;
    const int32_t narrowed = frames[shown - 1].right + margin;
    ResizeBy(d, width - narrowed, 0);
    width = narrowed;
  }
  // OK is centred in the width worked out above: a button 80 wide in 220 lands at 70.
  const PlatRect ok = OptCtlRect(d, kOptOk);
  const int32_t w = ok.right - ok.left;
  PlatCtlMove(d, kOptOk, (width - w) / 2, ok.top, w, ok.bottom - ok.top);
}

void VolumeInit(PlatDialog d) {
  for (int32_t i = 0; i < kSndVolumeSlots; ++i)
    gVolCopies[i] = 255 - std::clamp(gSndCategoryVolume[i], 0, 255);
  gVolChecks[kVolumeLineBgm] = gBgmEnabled;
  // Mode 1 is the voice switched off; other modes show as on.
  gVolChecks[kVolumeLineKoe] = gKoeMode != 1;
  gVolChecks[kVolumeLinePcm] = gPcmEnabled;
  gVolChecks[kVolumeLineSe] = gSeEnabled;
  for (int32_t i = 0; i < kVolumeLineCount; ++i) {
    SetSlider(d, kSlider + i, gVolCopies[i]);
    DlgSetCheck(d, kBox + i, gVolChecks[i]);
  }
  VolumeLayout(d);
}

// Starts again, from its stored request, each line that has a file name and a play count of 0.
// Requests with another count are left alone.
void RestartPcmLoops() {
  for (int32_t line = 0; line < kPcmLineCount; ++line) {
    const SndRequest& r = gPcmRequests[line].current;
    if (r.fileName[0] != '\0' && r.playCount == 0) PcmPlay(line, r.fileName, 0, 0, r.extra);
  }
}

// Writes the copies back, then makes the sound follow. The settings come first because the volumes
// applied and the choice between stopping and restarting below are read from them.
void VolumeOk() {
  for (int32_t i = 0; i < kSndVolumeSlots; ++i) gSndCategoryVolume[i] = 255 - gVolCopies[i];
  gBgmEnabled = gVolChecks[kVolumeLineBgm];
  // The mode changes only when the box disagrees with it. A mode such as 2 therefore survives an
  // OK with the box still checked, where a plain 0 or 1 would overwrite it.
  if (gKoeMode == 1) {
    if (gVolChecks[kVolumeLineKoe]) gKoeMode = 0;
  } else if (!gVolChecks[kVolumeLineKoe]) {
    gKoeMode = 1;
  }
  gPcmEnabled = gVolChecks[kVolumeLinePcm];
  gSeEnabled = gVolChecks[kVolumeLineSe];
  for (int32_t i = 0; i < kVolumeLineCount; ++i) OptVolumeApplyLine(i, gSndCategoryVolume[i]);
  if (!gBgmEnabled) {
    BgmStopAll();
  } else {
    const SndRequest& r = gBgmRequests.current;
    if (r.fileName[0] != '\0' && r.playCount == 0) BgmPlay(r.name, 0, 0, -1, 0);
  }
  if (!gPcmEnabled)
    PcmStopAll();
  else
    RestartPcmLoops();
}

// ---- BGM-fade dialog.
int32_t gDuckCopy;  // slider position
// Working copy of the use switch; it reaches gKoeDuckEnabled only on OK.
int32_t gDuckUse;

// Switching off previews 255, the music not lowered, but leaves gDuckCopy alone, so switching on
// again brings back the same level. At position 100 the preview is 155.
void DuckUse(PlatDialog d, int32_t use) {
  gDuckUse = use;
  PlatCtlEnable(d, kSlider, use != 0);
  OptDuckPreview(use ? 255 - gDuckCopy : 255);
}

void DuckInit(PlatDialog d) {
  // Slider positions run opposite to volume: a volume of 200 stands at position 55.
  gDuckCopy = 255 - std::clamp(gKoeDuckVolume, 0, 255);
  gDuckUse = gKoeDuckEnabled;
  DlgSetCheck(d, gDuckUse ? kUse : kNoUse, 1);
  if (gDuckUse)
    OptDuckPreview(255 - gDuckCopy);
  else
    PlatCtlEnable(d, kSlider, false);
  SetSlider(d, kSlider, gDuckCopy);
}

// ---- Voices dialog.
int32_t gVoiceListed[kVoiceBoxes];
// Set by OptVoiceDialog before the dialog runs and at least 1 while it is open; VoiceInit relies
// on that when it asks for the last listed box.
int32_t gVoiceCount;

void VoiceInit(PlatDialog d) {
  for (int32_t i = 0; i < kVoiceBoxes; ++i) {
    if (i < gVoiceCount) {
      PlatCtlSetText(d, kBox + i, gKoeOnOffNames[gVoiceListed[i]]);
      DlgSetCheck(d, kBox + i, gKoeCharEnabled[gVoiceListed[i]] ? 1 : 0);
    } else {
      PlatCtlShow(d, kBox + i, false);
    }
  }
  // The height of the unused box rows: with the last box ending at 400 and the last listed one at
  // 250, the buttons go up and the dialog shrinks by 150. When both end at the same height, dy is
  // 0 and nothing moves.
  const int32_t dy =
      OptCtlRect(d, kBox + kVoiceBoxes - 1).bottom - OptCtlRect(d, kBox + gVoiceCount - 1).bottom;
  static constexpr int32_t kButtons[] = {kOptOk, kAllOn, kAllOff};
  OptShrinkBelow(d, kButtons, 3, dy);
}

}  // namespace

// The caption is put into a copy, so the shared template keeps its own. An unknown resource opens
// nothing.
void OptRunDialog(int32_t resource, PlatDialogProc proc, const char* caption) {
  const PlatDialogTemplate* t = ResDialogTemplate(resource);
  if (!t) return;
  PlatDialogTemplate copy = *t;
  if (caption) copy.caption = caption;
  PlatDialogRun(copy, gMainWnd, proc, 0);
}

PlatRect OptCtlRect(PlatDialog d, int32_t id) {
  PlatRect r{}, c{};
  if (!PlatCtlGetRect(d, id, &r)) return PlatRect{};
  PlatDialogGetClientRect(d, &c);
  return PlatRect{r.left - c.left, r.top - c.top, r.right - c.left, r.bottom - c.top};
}

// A dy of 0 or less changes nothing, so the dialog can only get smaller here. Buttons keep their
// column and size.
void OptShrinkBelow(PlatDialog d, const int32_t* ids, int32_t count, int32_t dy) {
  if (dy <= 0) return;
  for (int32_t i = 0; i < count; ++i) {
    PlatRect r = OptCtlRect(d, ids[i]);
    PlatCtlMove(d, ids[i], r.left, r.top - dy, r.right - r.left, r.bottom - r.top);
  }
  ResizeBy(d, 0, dy);
}

// The volume goes into the player's own factor slot, apart from the ducking slot that
// OptDuckPreview sets on the same BGM channels. The BGM line also covers CD music, and the PCM
// line the general channels. Other line numbers do nothing.
void OptVolumeApplyLine(int32_t line, int32_t v) {
  auto channels = [v](int32_t first, int32_t count) {
    for (int32_t c = first; c < first + count; ++c) DsSetFactor(c, kPlayerFactor, v, 1);
  };
  switch (line) {
    case kVolumeLineBgm:
      VolSetCdFactor(kPlayerFactor, v, 1);
      return channels(kSndChannelBgm0, 2);
    case kVolumeLineKoe:
      return channels(kSndChannelKoe, 1);
    case kVolumeLinePcm:
      channels(kSndChannelPcmFirst, kPcmLineCount);
      return channels(kSndChannelGeneralFirst, kSndGeneralCount);
    case kVolumeLineSe:
      return channels(kSndChannelSeFirst, kSndSeChannelCount);
    default:
      return;
  }
}

void OptDuckPreview(int32_t v) {
  VolSetCdFactor(kDuckFactor, v, 1);
  DsSetFactor(kSndChannelBgm0, kDuckFactor, v, 1);
  DsSetFactor(kSndChannelBgm1, kDuckFactor, v, 1);
}

// Slider moves are applied to the channels at once while gSndCategoryVolume waits for OK. The
// boxes are only noted, so switching a line off is not heard until VolumeOk.
int32_t OptVolumeProc(const PlatDlgMsg& msg) {
  const PlatDialog d = msg.dialog;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      VolumeInit(d);
      WinCenterWindow(d, 0, 0);
      return 1;
    case PlatDlgMsgKind::Scroll:
      if (msg.id >= kSlider && msg.id < kSlider + kVolumeLineCount) {
        const int32_t line = msg.id - kSlider;
        gVolCopies[line] = PlatCtlGetPos(d, msg.id);
        OptVolumeApplyLine(line, 255 - gVolCopies[line]);
      }
      return 1;
    case PlatDlgMsgKind::Command:
      if (msg.id >= kBox && msg.id < kBox + kVolumeLineCount)
        gVolChecks[msg.id - kBox] = PlatCtlGetCheck(d, msg.id);
      if (msg.id == kOptOk) {
        VolumeOk();
        PlatDialogEnd(d, kOptOk);
      }
      return 1;
    default:
      return 0;
  }
}

int32_t OptDuckProc(const PlatDlgMsg& msg) {
  const PlatDialog d = msg.dialog;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      DuckInit(d);
      WinCenterWindow(d, 0, 0);
      return 1;
    case PlatDlgMsgKind::Scroll:
      if (msg.id == kSlider) {
        gDuckCopy = PlatCtlGetPos(d, kSlider);
        // While the fade is switched off, the position is kept but not heard.
        if (gDuckUse) OptDuckPreview(255 - gDuckCopy);
      }
      return 1;
    case PlatDlgMsgKind::Command:
      if (msg.id == kUse) DuckUse(d, 1);
      if (msg.id == kNoUse) DuckUse(d, 0);
      if (msg.id == kDefaults) {
        gDuckCopy = 255 - std::clamp(gIniBgmKoeFadeVol, 0, 255);
        PlatCtlSetPos(d, kSlider, gDuckCopy);
        OptDuckPreview(255 - gDuckCopy);
      }
      if (msg.id == kOptOk) {
        gKoeDuckVolume = 255 - gDuckCopy;
        gKoeDuckEnabled = gDuckUse;
        // The previews may have left the BGM lowered, so this asks for 255, the value DuckUse
        // takes for music that is not lowered.
        BgmSetDucking(255, 5000);
        PlatDialogEnd(d, kOptOk);
      }
      return 1;
    default:
      return 0;
  }
}

int32_t OptVoiceProc(const PlatDlgMsg& msg) {
  const PlatDialog d = msg.dialog;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      VoiceInit(d);
      WinCenterWindow(d, 0, 0);
      return 1;
    case PlatDlgMsgKind::Command:
      // This runs over the hidden boxes too, which has no effect on the result because OK reads
      // only the first gVoiceCount.
      if (msg.id == kAllOn || msg.id == kAllOff)
        for (int32_t i = 0; i < kVoiceBoxes; ++i) DlgSetCheck(d, kBox + i, msg.id == kAllOn);
      if (msg.id == kOptOk) {
        for (int32_t i = 0; i < gVoiceCount; ++i)
          gKoeCharEnabled[gVoiceListed[i]] = PlatCtlGetCheck(d, kBox + i) ? 1 : 0;
        PlatDialogEnd(d, kOptOk);
      }
      return 1;
    default:
      return 0;
  }
}

void OptVolumeDialog() {
  OptRunDialog(kResDlgVolume, OptVolumeProc, gSysComConfigs[kSysComVolume].text);
}

void OptDuckDialog() {
  OptRunDialog(kResDlgBgmFade, OptDuckProc, gSysComConfigs[kSysComDuck].text);
}

// Packs the characters that have a name into the first boxes. With names at 0, 3 and 5 the list is
// 0, 3, 5, and box 1 switches character 3. Names beyond 32 are left out, and without any name no
// dialog opens.
void OptVoiceDialog() {
  gVoiceCount = 0;
  for (int32_t i = 0; i < kKoeOnOffCount && gVoiceCount < kVoiceBoxes; ++i)
    if (gKoeOnOffNames[i][0] != '\0') gVoiceListed[gVoiceCount++] = i;
  if (gVoiceCount == 0) return;
  OptRunDialog(kResDlgVoices, OptVoiceProc, gSysComConfigs[kSysComVoices].text);
}
