// The settings file: the environment record (player settings, output format, font, clocks)
// gathered from the live values and given back to them, and the file written at shut-down and
// read at start-up.
#pragma once
#include <cstdint>

#include "core/config/settings.h"

// Gathers the live values into a record.
void SysEnvStore(EnvSettings* record);
// Sets the live values from a record; a field outside its range keeps the live value.
void SysEnvApply(const EnvSettings* record);
// Writes the record to the settings file; 1 written, 0 failed (the old file is then intact).
// After a Gameexe.ini that could not be read the file is left as it was, said once in a line,
// and the result is 1: nothing failed.
int32_t SysSaveSystemFile();
// Reads the settings file when it is whole and tagged; fields out of range keep their start-up
// values.
void SysLoadSystemFile();
// The settings file's name, "<base>.sav".
void SysSystemFileName(char* out, int32_t size);
