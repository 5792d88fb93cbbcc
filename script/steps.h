// The frame steps of the interpreter's own processes that do more than call one handler: the
// script (3), a redraw (4), the key wait after text (10), the load of a slot (60), the return to
// a scene (61) and a movie's start (120). Their rows are in the table of processes
// (script/processes.h) with the waits of wait.h.
#pragma once
#include <cstdint>

void ProcStepScript();
void ProcStepRedraw();
void ProcStepTextWait();
void ProcStepLoadSlot();
void ProcStepReturnScene();
void ProcStepMovieStart();
// The script stays as it is until input once it has halted or while no scene was ever loaded.
int32_t ProcScriptRestMs();
