// QMProjectFileRead: the first step of opening a project, run as a long operation: the
// whole file is read into memory and its kind and version are checked. The checksum test,
// the media listing and the load of the text follow it (project/project_file_open.h).
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/gen/string_long.h"

// The first version this program cannot read.
inline constexpr int kQMProjectFirstNewerVersion = 11;

struct QMProjectFileRead {
  explicit QMProjectFileRead(const char* path) : path(path ? path : "") {}

  LStringLongTemplate<char> path;
  // The whole file, terminated; empty until read.
  LStringLongTemplate<char> text;
  // The number on the first line; -1 until read.
  int version = -1;
};

// 0 with text and version, 1 when stopped, 2 with the error given to the interface: a
// name not ending in ".qmj" (case-sensitive), a file that cannot be opened, one of 4 GiB
// or more (or more than the process may hold), a short read, a first line that is no
// "version=%d", or a version from a newer program.
LProcessResult Process(LProcessInterface& process, QMProjectFileRead& data);
