// Where the program finds what it ships (pictures, icons, interface files, masks): the
// folder "resources" of the installed application, one sub-folder per format
// ("png/321.png", "icns/302.icns", "ui/about.xml"). A program run from the build tree
// without an installed folder takes the source tree's; a test may name its own.
#pragma once

#include "llib/unix/file.h"

// The folder named last by LGuiSetResourcesFolder, else the installed one, else the
// source tree's; false when there is none.
bool LGuiGetResourcesFolder(LFilePathBuffer& out);
// Null or empty goes back to the installed folder. Meant for start-up, before painting.
void LGuiSetResourcesFolder(const char* folder);
// The program's README, "README.md" beside the resources folder, links resolved; false when
// it is not there.
bool LGuiGetReadmeFile(LFilePathBuffer& out);
// The name of a numbered resource: the number printed as "%d".
struct LGuiResourceName {
  explicit LGuiResourceName(int id);
  char text[16];
};

// "<folder>/<subFolder>/<name>.<extension>" in the resources folder; false when it does
// not exist or there is no resources folder.
bool LGuiFindResourceFile(LFilePathBuffer& out, const char* subFolder, const char* name, const char* extension);
