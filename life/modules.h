// The interpreter's command modules, one row each, filled into its table (script/modules.h) by
// LifeInstall (life/install.h) where a program starts.
#pragma once

// Empties the table and fills every module's row in.
void LifeInstallModules();
