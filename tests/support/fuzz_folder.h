// For fuzz targets (and benchmarks) that read files through the game's file layer: a host folder
// of the process's own, made under TMPDIR on the first call and removed when the process ends,
// mounted as the game folder "C:\GAME" with every base folder there and a "SAVEDATA" folder
// inside; and ways to put the input there as a file. Two programs, or two copies of one, never
// see each other's files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Makes and mounts the folder on the first call (and starts a new memory table); later calls do
// nothing.
void FuzzFolderSetUp();
// The host path of a file or folder inside the folder ("" is the folder itself).
std::string FuzzFolderHost(const char* rel);
// Writes the bytes as SAVEDATA\<name> (replacing what was there).
void FuzzFolderPutSave(const char* name, const uint8_t* data, size_t size);
// Writes the bytes as <folder>\<name> in the game folder (replacing what was there).
void FuzzFolderPut(const char* folder, const char* name, const uint8_t* data, size_t size);
