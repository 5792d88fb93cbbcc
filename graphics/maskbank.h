// The four mask banks: 8-bit level pictures that the copy, fill and filter primitives tile over
// what they draw. A mask comes from a mask file (an M00 file, else a G00 or PDT picture turned
// into levels) or from a graphic bank's alpha bytes. The same loader fills the running
// transition's mask record. Module-33 commands 20 (PDTEXPANDMASK) and 21 (MASKBANKCOPY) and their
// replay call MaskBankLoad and MaskBankCopyAlpha. Main thread only.
#pragma once
#include <cstdint>

#include "graphics/wipe/mask.h"

extern MaskBank gMaskBanks[kMaskBankCount];

// A mask bank made from a picture or a bank is at most six screens wide and high.
constexpr int32_t kMaskScreensMax = 6;

void MaskInitBanks();
void MaskClearBank(int32_t n);
void MaskFreeBanks();
void MaskFreeBank(int32_t n);
// Gives bank n (0..3) width x height zero levels when the size is within the limit; otherwise
// nothing changes.
void MaskAllocBank(int32_t n, int32_t width, int32_t height);
// Frees bank n and loads the mask file into it; n outside 0..3 does nothing.
void MaskBankLoad(int32_t n, const char* name);
// Bank n takes the size and the alpha bytes of a graphic bank (0..31, with a picture); otherwise
// nothing changes.
void MaskBankCopyAlpha(int32_t n, int32_t bank);
// Loads a mask file into any mask record and stores the two parameters (a transition's mask
// origin). Whatever the record held is freed first.
void MaskLoadInto(MaskBank* record, int32_t param1, int32_t param2, const char* name);
// 2 for an empty or null name; 1 when the name exists as "m00", "g00" or "pdt" in that
// extension's folder; otherwise 0, with the name copied to outName when given.
int32_t MaskCheckFile(const char* name, char* outName);

// The levels of a 32-bit picture (B, G, R, A): grey weights, the green byte, or the alpha byte.
// Grey and green convert min(picture, mask) pixels in order; alpha fills the mask with 255 and
// copies the rows and columns both share from the top-left corner.
void MaskFromGrey(MaskBank* mask, const uint8_t* pixels, int32_t width, int32_t height);
void MaskFromGreen(MaskBank* mask, const uint8_t* pixels, int32_t width, int32_t height);
void MaskFromAlpha(MaskBank* mask, int32_t maskWidth, int32_t maskHeight, const uint8_t* pixels,
                   int32_t width, int32_t height);
