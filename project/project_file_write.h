// QMProjectFileWrite: saving a project text (the project file, its backup copy or the
// autosave file) as a long operation. The text goes to a temporary file in the target's
// folder in pieces, is made durable and only then takes the target's place, so a failure,
// a stop or a crash at any moment leaves the previous file whole.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/gen/string_long.h"

struct QMProjectFileWrite {
  QMProjectFileWrite(const char* path, const LStringLongTemplate<char>& text) : path(path ? path : ""), text(text) {}

  LStringLongTemplate<char> path;
  const LStringLongTemplate<char>& text;
};

// 0 when the file holds the text, 1 when stopped, 2 with "Could not save the project
// file." given to the interface; in both of the latter the old file is unchanged.
LProcessResult Process(LProcessInterface& process, QMProjectFileWrite& data);
