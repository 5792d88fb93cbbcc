// The interpreter's command modules, one row each, filled into its table (script/modules.h) as
// the program loads, before main and before any test runs.
#pragma once

// Empties the table and fills every module's row in (again, after a test changed one).
void LifeInstallModules();
