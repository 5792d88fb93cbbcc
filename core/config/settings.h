// The settings file "<base>.sav" in the save folder: the player's settings, the environment
// choices of the menus and the debug windows' layouts in one record of 10216 bytes, which is
// also where the rest of the system keeps those settings while it runs. Written at exit and
// after every saved slot, read back at start-up after the start-up configuration.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include "core/services/math.h"

static_assert(std::endian::native == std::endian::little, "saved records are little-endian");

constexpr int32_t kSysSaveSize = 10216;
constexpr int32_t kSysSaveVersion = 10002;
constexpr int32_t kSysSaveTagSize = 128;
constexpr int32_t kFontFaceSize = 32;
constexpr int32_t kDbgLayoutCount = 32;
constexpr int32_t kDbgLayoutSize = 288;
constexpr int32_t kSndVolumeSlots = 9;  // BGM, voice, PCM, SE, then five nobody reads
constexpr int32_t kKoeCharCount = 64;
inline constexpr char kSysSaveTag[] = "QUV_SYSTEM_SAVE";

// The program's environment settings and its clocks, carried from one run to the next.
struct EnvSettings {
  int32_t priority;
  int32_t cpuLoad;
  int32_t scrSaverSpeed;
  int32_t sizeMode;
  int32_t dsFormatCode;
  int32_t msgSpeed;
  char fontUserFace[kFontFaceSize];
  int32_t fontUserShadow;
  int32_t fontUserQuality;  // 0 plain, 1 and 2 smoothed
  int32_t fontBold;
  int32_t gameClock;
  int32_t frameClock;
  int32_t threadClock;
  int32_t gamePrevClock;
  int32_t framePrevClock;
  int32_t clockSkip;
  int32_t clockStarted;
  int32_t clockMaxStep;
  int32_t clockSlowDown;
  int32_t clockSpeedUp;
};
static_assert(sizeof(EnvSettings) == 108);
static_assert(offsetof(EnvSettings, fontUserFace) == 24);
static_assert(offsetof(EnvSettings, gameClock) == 68);
static_assert(offsetof(EnvSettings, clockSpeedUp) == 104);

// The saved place of one debug window: its outer rectangle in screen pixels, its list's column
// widths, first visible row and selected row.
constexpr int32_t kDbgLayoutColumns = 64;
struct DbgWindowLayout {
  int32_t useDefaults;  // 1: nothing stored, the window opens centred with its default columns
  int32_t open;         // 1: reopened at the next start or by F9
  int32_t x, y, width, height;
  int32_t columnWidths[kDbgLayoutColumns];  // 0 for a column the list did not have
  int32_t topRow;
  int32_t selection;  // -1 none
};
static_assert(sizeof(DbgWindowLayout) == kDbgLayoutSize);
static_assert(offsetof(DbgWindowLayout, columnWidths) == 24);
static_assert(offsetof(DbgWindowLayout, topRow) == 280);
static_assert(offsetof(DbgWindowLayout, selection) == 284);

struct SysSaveBlock {
  int32_t size;     // 10216
  int32_t version;  // 10002
  SysDateTime written;
  char tag[kSysSaveTagSize];  // "QUV_SYSTEM_SAVE"
  EnvSettings env;
  int32_t dbgRedrawMask;
  int32_t dbgObjectFilter;
  int32_t dbgDebugFlag;
  int32_t dbgStepMode;
  int32_t dbgAllHidden;
  DbgWindowLayout dbgLayouts[kDbgLayoutCount];
  int32_t windowLeft;  // -1: none stored
  int32_t windowTop;
  int32_t volumes[kSndVolumeSlots];  // 0..255
  int32_t mwUserWakuNo;
  int32_t mwUserAttr[5];  // R, G, B, transparency, filter mode
  int32_t backPanelPos[2];
  int32_t koeDuckEnabled;
  int32_t koeDuckVolume;
  int32_t koeMode;  // 0 voice and text, 1 no voice, 2 voice only
  int32_t curMonoCursor;
  int32_t mwNoAnim;
  int32_t saveConfirm;
  int32_t bgmMode;  // 1 CD-DA first, else files first
  int32_t bgmEnabled;
  int32_t pcmEnabled;
  int32_t seEnabled;
  int32_t msgAutoMode;
  int32_t msgAutoMinTime;
  int32_t msgAutoCharTime;
  int32_t dbgRestartScene;  // -1 none
  int32_t dbgRestartEntry;
  char dbgOrgFolder[260];
  char dbgEditorPath[260];
  uint8_t koeCharEnabled[kKoeCharCount];
};
static_assert(offsetof(SysSaveBlock, written) == 8);
static_assert(offsetof(SysSaveBlock, tag) == 24);
static_assert(offsetof(SysSaveBlock, env) == 152);
static_assert(offsetof(SysSaveBlock, dbgRedrawMask) == 260);
static_assert(offsetof(SysSaveBlock, dbgAllHidden) == 276);
static_assert(offsetof(SysSaveBlock, dbgLayouts) == 280);
static_assert(offsetof(SysSaveBlock, windowLeft) == 9496);
static_assert(offsetof(SysSaveBlock, windowTop) == 9500);
static_assert(offsetof(SysSaveBlock, volumes) == 9504);
static_assert(offsetof(SysSaveBlock, mwUserWakuNo) == 9540);
static_assert(offsetof(SysSaveBlock, mwUserAttr) == 9544);
static_assert(offsetof(SysSaveBlock, backPanelPos) == 9564);
static_assert(offsetof(SysSaveBlock, koeDuckEnabled) == 9572);
static_assert(offsetof(SysSaveBlock, koeMode) == 9580);
static_assert(offsetof(SysSaveBlock, saveConfirm) == 9592);
static_assert(offsetof(SysSaveBlock, bgmMode) == 9596);
static_assert(offsetof(SysSaveBlock, bgmEnabled) == 9600);
static_assert(offsetof(SysSaveBlock, msgAutoMode) == 9612);
static_assert(offsetof(SysSaveBlock, dbgRestartScene) == 9624);
static_assert(offsetof(SysSaveBlock, dbgOrgFolder) == 9632);
static_assert(offsetof(SysSaveBlock, dbgEditorPath) == 9892);
static_assert(offsetof(SysSaveBlock, koeCharEnabled) == 10152);
static_assert(sizeof(SysSaveBlock) == kSysSaveSize);

inline SysSaveBlock gSysSave;

// The settings used in place.
inline int32_t* const gSndCategoryVolume = gSysSave.volumes;
inline int32_t& gMwUserWakuNo = gSysSave.mwUserWakuNo;
inline int32_t* const gMwUserAttr = gSysSave.mwUserAttr;
inline int32_t* const gBackPanelPos = gSysSave.backPanelPos;
inline int32_t& gKoeDuckEnabled = gSysSave.koeDuckEnabled;
inline int32_t& gKoeDuckVolume = gSysSave.koeDuckVolume;
inline int32_t& gKoeMode = gSysSave.koeMode;
inline int32_t& gCurMonoCursor = gSysSave.curMonoCursor;
inline int32_t& gMwNoAnim = gSysSave.mwNoAnim;
inline int32_t& gSaveConfirm = gSysSave.saveConfirm;
inline int32_t& gBgmMode = gSysSave.bgmMode;
inline int32_t& gBgmEnabled = gSysSave.bgmEnabled;
inline int32_t& gPcmEnabled = gSysSave.pcmEnabled;
inline int32_t& gSeEnabled = gSysSave.seEnabled;
inline int32_t& gMsgAutoMode = gSysSave.msgAutoMode;
inline int32_t& gMsgAutoMinTime = gSysSave.msgAutoMinTime;
inline int32_t& gMsgAutoCharTime = gSysSave.msgAutoCharTime;
inline int32_t& gDbgRedrawMask = gSysSave.dbgRedrawMask;
inline int32_t& gDbgObjectFilter = gSysSave.dbgObjectFilter;
inline int32_t& gDbgDebugFlag = gSysSave.dbgDebugFlag;
inline int32_t& gDbgStepMode = gSysSave.dbgStepMode;
inline int32_t& gDbgAllHidden = gSysSave.dbgAllHidden;
inline DbgWindowLayout* const gDbgLayouts = gSysSave.dbgLayouts;
inline int32_t& gDbgSelectScene = gSysSave.dbgRestartScene;  // the scene-select dialog's choice
inline int32_t& gDbgSelectEntry = gSysSave.dbgRestartEntry;
inline char* const gDbgOrgFolder = gSysSave.dbgOrgFolder;
inline char* const gDbgEditorPath = gSysSave.dbgEditorPath;
inline uint8_t* const gKoeCharEnabled = gSysSave.koeCharEnabled;
