// System, folder, save and start-up settings from Gameexe.ini: debug mode, the game's identity,
// the start scene, the data folders and packs, saving, automatic save points, the first values of
// the play settings and the player settings' initial values. Filled by IniSetDefaults and the
// Gameexe.ini scan at start-up; read-only afterwards.
#pragma once
#include <cstdint>

// Data kinds of the FOLDNAME records, in the order the records and the key's kind names use.
enum FoldKind : int32_t {
  kFoldTxt = 0,
  kFoldDat,
  kFoldAnm,
  kFoldArd,
  kFoldPdt,
  kFoldG00,
  kFoldM00,
  kFoldWav,
  kFoldBgm,
  kFoldKoe,
  kFoldMov,
  kFoldCount
};

constexpr int32_t kFoldNameSize = 20;

// One data kind's sub-folder and pack (FOLDNAME.<kind>="folder"=mode:"pack").
struct FoldNameConfig {
  char folder[kFoldNameSize];
  char pack[kFoldNameSize];  // read only for TXT (the scene pack)
  int32_t mode;              // read only for TXT and KOE
};
static_assert(sizeof(FoldNameConfig) == 44);

constexpr int32_t kIniVersionStrSize = 255;
constexpr int32_t kIniCaptionSize = 128;
constexpr int32_t kIniRegNameSize = 260;
constexpr int32_t kIniDiskMarkSize = 260;
constexpr int32_t kIniSaveTextSize = 128;
constexpr int32_t kIniConfirmTextSize = 255;
constexpr int32_t kIniSaveCountMax = 100;

// Debug, identity and start.
extern int32_t gDebugMode;                       // #MEMORY=
extern int32_t gDebugLogCount;                   // #DEBUG_MESSAGE_LOG=
extern int32_t gIniDebugGameEndWarning;          // #DEBUG_GAMEEND_WARNING=
extern char gIniVersionStr[kIniVersionStrSize];  // #VERSION_STR=
extern int32_t gSeenStart;                       // #SEEN_START= or "/SEEN" on the command line
extern int32_t gSeenStartFromCommandLine;        // 1 while "/SEEN" gave the start scene
extern int32_t gSeenMenu;                        // #SEEN_MENU=
extern char gCaption[kIniCaptionSize];           // #CAPTION=
extern int32_t gSubtitleOn;                      // #SUBTITLE=
extern char gRegName[kIniRegNameSize];           // #REGNAME=
extern char gDiskMark[kIniDiskMarkSize];         // #DISKMARK=
extern int32_t gSeenInProgramFolder;             // no key: always 1

// Data folders and packs.
extern FoldNameConfig gFoldNames[kFoldCount];

// CD-DA set-up (#CDDA_DAT_SETUP_NEED= and its three siblings).
extern int32_t gIniCddaDatSetupNeed;
extern int32_t gIniCddaBgmSetupNeed;
extern int32_t gIniCddaKoeSetupNeed;
extern int32_t gIniCddaMovSetupNeed;

// Saving (#SAVE_).
extern int32_t gIniSaveUse;                    // USE=
extern int32_t gIniSaveFormat;                 // FORMAT=, 0..3
extern int32_t gSaveCount;                     // CNT=, 0..100
extern char gIniSaveTitle[kIniSaveTextSize];   // TITLE=
extern char gIniSaveNoData[kIniSaveTextSize];  // NODATA=

// Automatic save points.
extern int32_t gIniSavePointMessage;  // #SAVEPOINT_MESSAGE=
extern int32_t gIniSavePointSelCom;   // #SAVEPOINT_SELCOM=
extern int32_t gIniSavePointSeenTop;  // #SAVEPOINT_SEENTOP=

// First values of the play settings (copied into the saved game state by the system
// initialisation).
extern int32_t gIniMouseMove;           // #MOUSE_MOVE=
extern int32_t gIniMouseDisp;           // #MOUSE_DISP=
extern int32_t gIniMouseCursor;         // #MOUSE_CURSOR=
extern int32_t gIniWaipWindowClose;     // #WAIP_WINDOWCLOSE=
extern int32_t gIniGrpComWindowClose;   // #GRPCOM_WINDOWCLOSE=
extern int32_t gIniCtrlUse;             // #CTRL_USE=
extern int32_t gIniMessageKeyWaitUse;   // #MESSAGE_KEY_WAIT_USE=
extern int32_t gIniMessageKeyWaitTime;  // #MESSAGE_KEY_WAIT_TIME=, at least 0
extern int32_t gIniReturnCursorDisp;    // #RETURN_CURSOR_DISP=
extern int32_t gIniSelMouseSet;         // #SEL_MOUSESET=
extern int32_t gIniSelWindowClose;      // #SEL_WINDOWCLOSE=
extern int32_t gIniSelWindowClear;      // #SEL_WINDOWCLEAR=
extern int32_t gIniSelFlushUse;         // #SEL_FLUSH_USE=
extern int32_t gIniSelWaitUse;          // #SEL_WAIT_USE=
extern int32_t gIniSelCursor;           // #SEL_CURSOR=, 0..31 or -1
extern int32_t gIniKeyWaitRCursor;      // #KEYWAIT_R_CURSOR=, 0..31
extern int32_t gIniKeyWaitPCursor;      // #KEYWAIT_P_CURSOR=, 0..31
extern int32_t gIniGraphicDispMode;     // #GRAPHIC_DISP_MODE=
extern int32_t gIniInitSelPointUse;     // #INIT_SELPOINT_USE=

// Settings read directly.
extern int32_t gIniSelFlushCnt;       // #SEL_FLUSH_CNT=
extern int32_t gIniSelWait;           // #SEL_WAIT=, 0..3000
extern int32_t gIniDefaultSelWindow;  // #DEFAULT_SEL_WINDOW=, 0..63
extern int32_t gIniAltEnterUse;       // #ALT_ENTER_USE=
extern int32_t gIniDemonstration;     // #DEMONSTRATION=

// Player settings' initial values (the settings file overrides them).
extern int32_t gIniInitFontType;      // #INIT_FONT_TYPE=
extern int32_t gIniInitFontQuality;   // #INIT_FONT_QUALITY=
extern int32_t gIniInitFontWeight;    // #INIT_FONT_WEIGHT=
extern int32_t gIniInitMessageSpeed;  // #INIT_MESSAGE_SPEED=, 0..6
extern int32_t gIniInitScreenMode;    // #INIT_SCREENMODE=, 0..1
extern int32_t gIniInitKoeMode;       // #INIT_KOEMODE=, 0..2

// Confirmation texts.
extern char gIniSystemSaveLoadMessageStr[kIniConfirmTextSize];  // #SYSTEM_SAVELOADMESSAGE_STR=
extern char gIniSaveMessageTitleStr[kIniConfirmTextSize];       // #SAVEMESSAGE_TITLE_STR=
extern char gIniSaveMessageMessStr[kIniConfirmTextSize];        // #SAVEMESSAGE_MESS_STR=
extern char gIniLoadMessageTitleStr[kIniConfirmTextSize];       // #LOADMESSAGE_TITLE_STR=
extern char gIniLoadMessageMessStr[kIniConfirmTextSize];        // #LOADMESSAGE_MESS_STR=

// The kind's own name ("TXT" .. "MOV"), "" outside the 11 kinds.
const char* IniFoldKindName(int32_t kind);

// Gives every field above its default.
void IniSystemDefaults();
