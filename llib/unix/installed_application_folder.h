// Where the installed program keeps what it ships: the resources folder of the install
// tree (<prefix>/share/qumara beside <prefix>/bin/qumara).
#pragma once

#include <cstddef>

#include "llib/unix/file.h"

// The folder that holds the running program (<prefix>/bin); empty (and false) when the
// system does not say.
bool LGetInstalledApplicationFolder(LFilePathBuffer& out);
// The resources folder; empty (and false) when the program's own folder has none.
bool LGetInstalledApplicationResourcesFolder(char* out, size_t size);
// Its sub-folder "resources".
bool LGetInstalledApplicationLXAResourcesFolder(LFilePathBuffer& out);
