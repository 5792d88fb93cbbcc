// The variable editor: the integer banks A to G and Z in every view (32-bit, 1-, 2-, 4- and 8-bit),
// the S strings, the 702 names and the flag groups of flag.ini with their comments. It works on
// private copies taken when it opens; OK writes every copy back into the game, Undo reloads the
// copies from the game. The game stands still while the modal dialog runs.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

constexpr int32_t kDbgVarKindName = -99;  // the names' kind code
constexpr int32_t kDbgVarCategoryCount = 59;
constexpr int32_t kDbgVarLabelSize = 64;

void DbgFlagDialog();
int32_t DbgVarDialogProc(const PlatDlgMsg& msg);
// The row label of a variable ("A[0012]", "Ab[00012]", "A8b[0012]", "S[0003]", a name
// "027：【＊ＡＢ 】"); nothing written for a kind that has none (out then holds "").
void DbgFormatVarLabel(int32_t kind, int32_t index, char* out);
// One variable of the private copies through the view of its kind; a kind whose letter has no
// integer bank reads 0 and stores nothing. Set masks the value to the view's width and returns
// what it stored. Only while the editor is open.
int32_t DbgVarGet(int32_t kind, int32_t index);
int32_t DbgVarSet(int32_t kind, int32_t index, int32_t value);
