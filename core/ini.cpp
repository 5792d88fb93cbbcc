/*
 * Resets all configuration groups for a 640 by 480 screen and matches key names; the loading and
 * parsing calls read no text, so the defaults stay in force.
 */
#include "core/ini.h"

#include "core/ini_scan.h"
#include "core/sjis.h"

void IniSetDefaults(const char* commandLine) {
  (void)commandLine;
  IniSystemDefaults();
  IniWindowDefaults(640, 480);
  IniFrameDefaults();
  IniGraphicsDefaults(640, 480);
  IniSoundDefaults();
  IniVarsDefaults();
}

int32_t IniLoad(PlatWindow owner, const char* fileName) {
  (void)owner;
  (void)fileName;
  return 0;
}

int32_t IniLoadText(MemHandle* handle, char** data, int32_t* size, PlatWindow owner, const char* fileName) {
  (void)owner;
  (void)fileName;
  *handle = nullptr;
  *data = nullptr;
  *size = 0;
  return 0;
}

int32_t IniParseKeys(const char* text, PlatWindow owner, const char* fileName) {
  (void)text;
  (void)owner;
  (void)fileName;
  return 0;
}

// Returns 1 without moving next; error is written unconditionally and must not be null.
int32_t IniParseVarInit(const char* text, const char** next, int32_t* error) {
  (void)text;
  (void)next;
  *error = 0;
  return 1;
}

int32_t IniMatchKey(const char* text, const char** next, const char* key) {
  // Leaves out the terminator, so the key matches as a prefix and next lands just after it.
  int32_t n = StrSize(key) - 1;
  if (StrCompareN(text, key, n) != 0) return 1;
  if (next) *next = text + n;
  return 0;
}

void IniFreeStrings() {}
