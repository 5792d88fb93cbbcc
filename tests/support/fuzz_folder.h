// For fuzz targets that read files through the game's file layer: a temporary host folder,
// mounted once as the game folder "C:\GAME" with every base folder there and a "SAVEDATA"
// folder inside, and a way to put the input there as a file.
#pragma once
#include <cstddef>
#include <cstdint>

// Mounts the folder on the first call; later calls do nothing.
void FuzzFolderSetUp();
// Writes the bytes as SAVEDATA\<name> (replacing what was there).
void FuzzFolderPutSave(const char* name, const uint8_t* data, size_t size);
// Writes the bytes as <folder>\<name> in the game folder (replacing what was there).
void FuzzFolderPut(const char* folder, const char* name, const uint8_t* data, size_t size);
