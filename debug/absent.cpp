/*
 * Opens no dialog and gives every player a zeroed view.
 */
#include "debug/absent.h"

void DbgSerialPdtDialog() {}
void DbgSpdtGetView(int32_t, DbgSpdtView* out) { *out = DbgSpdtView{}; }
