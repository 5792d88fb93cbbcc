// The external editor: opening a scene's source file in the author's text editor at a line, and
// the debug settings dialog that names the source folder and the editor (both kept in the
// settings file, gDbgOrgFolder and gDbgEditorPath).
//
// The editor is started as a program with an argument vector, never through a command line or a
// shell: the program, the file and the line reach the editor as separate arguments, so nothing
// in a path is ever quoted, split or interpreted.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

// The editors known by their program file (compared without regard to case): the arguments they
// take for a file and a line.
enum class DbgEditorKind : int32_t { None = -1, Miw = 0, WzEditor, WzEdit32, Hidemaru };

// The known editor a setting names by its program file after the last separator; None else.
DbgEditorKind DbgEditorKnown(const char* setting);
// Starts or addresses the editor the setting names (the path of any program, or VC++ / MIFES in
// any case) with the file (given as the host's absolute path) and the line, and returns at once.
// Nothing happens outside debug mode or for an empty setting; a setting that names no program
// path, or a program that cannot be started, is said in the debug messages and on the error
// stream.
void EditerProc(const char* setting, const char* file, int32_t line);
// Starts folder\program (program alone without a folder) with the arguments in the working
// folder; not waiting for it. False, with one line on the error stream, when it cannot be
// started.
bool DbgLaunchProgram(const char* folder, const char* workFolder, const char* program,
                      const char* const* args, int32_t count);
// Another program's top-level window whose title contains (contains 1) or equals the pattern.
// This system reaches no window of another program: always 0.
int32_t DbgFindWindow(const char* pattern, int32_t contains);
// Hands a file to another program's window as a drop: refused with the box the NT family shows.
void DbgDropFileOnWindow(int32_t window, const char* file);

// The modal debug settings dialog (OK is its only way out); files dropped on its fields name the
// folder and the editor.
void DbgSettingsDialog();
int32_t DbgSettingsDlgProc(const PlatDlgMsg& msg);
