// Installs the desktop front end and the headless sound device into the ground's hooks.
#include "platform/common/sys_backend.h"
#include "platform/common/window/box_backend.h"
#include "platform/desktop/gtk_app.h"
#include "platform/headless/sound_host.h"
#include "platform/plat_hosts.h"

void PlatInstallHosts() {
  gDtFrontEnd = DtFrontEnd{.ready = DtGtkReady,
                           .clockNow = DtClockNow,
                           .clockSleep = DtClockSleep,
                           .joining = DtJoining,
                           .clockLocalTime = DtClockLocalTime,
                           .timeToLocal = DtTimeToLocal,
                           .boxAsk = DtBoxAsk};
  gHlClockFollower = HlSoundCatchUp;
}
