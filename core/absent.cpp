/*
 * Maps menu command ids to window size modes or a posted close message, and hands every other id
 * to the debug handler; refreshing the menu checks does nothing.
 */
#include "core/absent.h"

#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "debug/absent.h"

void WinOnCommand(int32_t id) {
  switch (id) {
    case kCmdFullScreen:
      WinSetSizeMode(0);
      break;
    case kCmdWindow640:
      WinSetSizeMode(1);
      break;
    case kCmdWindow320:
      WinSetSizeMode(2);
      break;
    case kCmdToolSize:
      WinSetSizeMode(5);
      break;
    case kCmdWindow480:
      WinSetSizeMode(6);
      break;
    case kCmdClose:
      PlatPostMessage(gMainWnd, PlatMsgKind::Close, 0);
      break;
    default:
      DbgMenuCommand(id);
      break;
  }
}

void WinUpdateMenuChecks() {}
