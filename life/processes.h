// The interpreter's processes, one row each, filled into its table (script/processes.h) as the
// program loads, before main and before any test runs.
#pragma once

// Empties the table and fills every process's row in (again, after a test changed one).
void LifeInstallProcesses();
