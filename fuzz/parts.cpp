// The pictures the player cuts into parts, from outside data: byte 0 of the input chooses the
// reader (a window frame of one of the six layout types, a mouse cursor, the key-wait cursor,
// an emoji, the backlog's panel), bytes 1 to 4 the counts and sizes its configuration gives
// (signed, so that counts and sizes below 1 come too), the rest is the picture
// (fuzz/picture_input.h: its first byte the format), loaded by name as FUZZ, cut, and freed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/config/frame.h"
#include "core/config/system.h"
#include "core/config/window.h"
#include "fuzz/picture_input.h"
#include "fuzz/screen_common.h"
#include "graphics/mouse.h"
#include "message/cursor.h"
#include "message/emoji.h"
#include "message/panel.h"
#include "message/waku.h"
#include "platform/headless/box_host.h"

namespace {

constexpr size_t kPictureAt = 5;

void Name(char* field) { std::strcpy(field, "FUZZ"); }

// A window frame: both pictures of frame 0 of set 0 are the input's.
void Frame(int32_t type) {
  gWakuType[0] = type;
  gWakuConfigs[0][0] = WakuConfig{};
  Name(gWakuConfigs[0][0].name);
  Name(gWakuConfigs[0][0].back);
  WakuClear(0, 0);
  WakuLoad(0, 0);
  WakuFree(0, 0);
  WakuClear(0, 0);
}

void MouseCursorOf(int32_t cont, int32_t speed) {
  MouseCursorConfig& c = gMouseCursorConfigs[0];
  c = MouseCursorConfig{{}, cont, speed};
  Name(c.name);
  CurLoadMouse(0);
  CurFreeMice();
}

void KeyCursor(int32_t cont, int32_t width, int32_t height, int32_t speed) {
  CursorConfig& c = gCursorConfigs[0];
  c = CursorConfig{};
  Name(c.name);
  c.cont = cont;
  c.width = width;
  c.height = height;
  c.speed = speed;
  CurLoadKey(0);
  CurFreeKey(0);
}

// Emoji 0 is the input's picture, drawn as cell `number` of characters `size` pixels high.
void Emoji(int32_t size, int32_t number) {
  for (char* name : gEmojiNames) name[0] = '\0';
  Name(gEmojiNames[0]);
  MsgInitEmoji();
  MsgLoadEmoji();
  static uint32_t screen[64 * 48];
  const FontColor tint{200, 100, 50}, shadow{0, 0, 0};
  MsgDrawEmoji(screen, 64, 48, size / 4, -size / 8, number, size, size + 4, &tint, &shadow);
  MsgFreeEmoji();
}

void Panel(int32_t width, int32_t height) {
  MsgBkWindowConfig& c = gMsgBkWindowConfig;
  c = MsgBkWindowConfig{};
  Name(c.name);
  c.sizeW = width;
  c.sizeH = height;
  BackLoadPanel();
  BackFreePanel();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kPictureAt || size > (1u << 20)) return 0;
  FuzzScreenSetUp();
  gDebugMode = 0;
  if (!FuzzPutPicture(data + kPictureAt, size - kPictureAt)) return 0;
  const int8_t* p = reinterpret_cast<const int8_t*>(data + 1);
  switch (data[0] % 10) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      Frame(data[0] % 10);
      break;
    case 6:
      MouseCursorOf(p[0], p[1] * 10);
      break;
    case 7:
      KeyCursor(p[0], p[1], p[2], p[3]);
      break;
    case 8:
      Emoji(static_cast<uint8_t>(p[0]) % 80, p[1]);
      break;
    default:
      Panel(p[0] * 4, p[1]);
      break;
  }
  PlatBoxLogClear();
  return 0;
}
