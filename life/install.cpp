/*
 * Runs the installers in turn: platform hosts, hooks, command modules, then processes.
 */
#include "life/install.h"

#include "life/hooks.h"
#include "life/modules.h"
#include "life/processes.h"
#include "platform/plat_hosts.h"

void LifeInstall() {
  PlatInstallHosts();
  LifeInstallHooks();
  LifeInstallModules();
  LifeInstallProcesses();
}
