#include "life/install.h"

#include "life/hooks.h"
#include "life/modules.h"
#include "life/processes.h"

void LifeInstall() {
  LifeInstallHooks();
  LifeInstallModules();
  LifeInstallProcesses();
}
