// QMProjectFileOpen: opening a project file as the main window's opener does it, without
// the dialogs around it: the file is read and its version checked, its checksum tested, and
// its text loaded into a fresh project that replaces the open project's content only when
// the whole load went through. A damaged file loads only when the user chose to try.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/gen/string_list.h"
#include "llib/gen/string_long.h"
#include "project/project_load_job.h"

class QMMediaImportServices;
class QMProject;

enum class QMProjectOpenOutcome {
  kOpened,
  kStopped,
  kNotRead,    // the read job's message
  kDamaged,    // the checksum failed: ask, and open again with loadDamaged
  kNotLoaded,  // "Failed to load project %s."
};

struct QMProjectFileOpen {
  QMProjectFileOpen(QMProject& target, QMMediaImportServices& engine, const char* path)
      : target(target), engine(engine), path(path ? path : "") {}

  QMProject& target;
  QMMediaImportServices& engine;
  LStringLongTemplate<char> path;
  // The user answered "Try Load" to the damaged-file question.
  bool loadDamaged = false;
  const QMRelocatedPaths* relocated = nullptr;
  const QMEffectPresetStore* presets = nullptr;

  QMProjectOpenOutcome outcome = QMProjectOpenOutcome::kNotRead;
  int version = -1;
  bool unsupportedTransitions = false;
  bool unsupportedEffects = false;
  // Media files the project names that are not there; their clips were left out.
  LStringListTemplate<char> missingFiles;
  // Titles whose RTF could not be read whole; each shows what was read.
  int partlyReadTitles = 0;
};

// The question the opener asks about a file whose checksum failed.
inline constexpr char kQMProjectDamagedQuestion[] =
    "The provided file may be damaged. Do you want to try to load it anyway?";

// 0 when the target holds the file's project (with its folder and name, not dirty); 1 when
// stopped and 2 otherwise, the target untouched and the reason given to the interface.
LProcessResult Process(LProcessInterface& process, QMProjectFileOpen& data);
