// Message window drawing: characters into a window's text buffer and the page's character log,
// the speaker name in the name window, the eight face pictures of each window, the frame and name
// geometry, and the per-frame drawing of a whole window (faces, back, frame or drag outline, name
// window, key-wait cursor, text, choice highlight) into the composition surface.
#pragma once
#include <cstdint>

// Characters and the log.
void MwPutChar(int32_t n, int32_t code, int32_t half, int32_t full);
void MwPutEmoji(int32_t n, int32_t number, int32_t full, int32_t tinted);
void MwLogChar(int32_t n, int32_t x, int32_t y, int32_t code, int32_t size, int32_t colour,
               int32_t shadow, int32_t kind, int32_t number, int32_t lineAdvance);
void MwSetLiveName(int32_t n, int32_t x, int32_t y, const char* name, int32_t size, int32_t colour,
                   int32_t shadow);

// The name window.
void MwAllocNameWin(int32_t n, const char* name);
void MwDrawName(int32_t n, const char* name, int32_t full);
void MwInitNameWin(int32_t n);
void MwCalcNameWin(int32_t n);

// Frame geometry and the frame number in effect.
void MwCalcFrame(int32_t n);
int32_t MwCurWakuNo(int32_t n);

// Faces.
void MwSetFace(int32_t n, int32_t slot, const char* name, int32_t force, int32_t refresh);
void MwInitFace(int32_t n, int32_t slot);
void MwFreeFace(int32_t n, int32_t slot);
void MwApplyPendingFaces(int32_t n, int32_t all);
void MwReloadFaces();
void MwCopyFacesToLive(int32_t n);
void MwDrawFaces(int32_t n, int32_t layer);

// The composition's three passes.
void MwPrepareDraw(int32_t n);
void MwDraw(int32_t n);
void MwCommitDraw(int32_t n);
// The three passes over every window and the backlog panel, as the frame composes them: the
// windows are drawn in their stacking order, under the panel.
void MwPrepareDrawAll();
void MwDrawAll();
void MwCommitDrawAll();
