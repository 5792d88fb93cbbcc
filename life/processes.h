// The interpreter's processes, one row each, filled into its table (script/processes.h) by
// LifeInstall (life/install.h) where a program starts.
#pragma once

// Empties the table and fills every process's row in.
void LifeInstallProcesses();
