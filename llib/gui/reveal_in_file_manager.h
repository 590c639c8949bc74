// LRevealInFinder: the one way the program shows a file or folder to the user in the
// desktop's file manager. A folder that holds files is shown by its first file (by name),
// so the window opens inside it; other paths are shown themselves.
#pragma once

void LRevealInFinder(const char* path);
