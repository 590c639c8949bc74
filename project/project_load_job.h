// QMProjectLoadProcessData: the load step of opening a project, run as a long operation: a
// fresh project is filled from the file's text, every media file imported again through the
// engine's media import; the opener copies the result into the open project only when the
// whole load went through. It also carries back what the text held that this program could
// not take: transitions and effects of a newer program, and media files that are missing.
#pragma once

#include "llib/gen/map_string_key.h"
#include "llib/gen/process_interface.h"
#include "llib/gen/small_map.h"
#include "llib/gen/string_list.h"
#include "llib/gen/string_long.h"

class LEffectItem;
class QMMediaImportServices;
class QMProject;

// Stored file path to the path of the file that replaces it.
using QMRelocatedPaths = LMap<LMapStringKeyTemplate<char>, LMapStringKeyTemplate<char>>;

// Whether an effect's preset name still names a stored preset of its type whose settings
// are the effect's own; a loaded effect whose name does not is renamed "Custom".
class QMEffectPresetStore {
public:
  virtual ~QMEffectPresetStore() = default;
  virtual bool IsStoredPreset(const LEffectItem& effect) const = 0;
};

struct QMProjectLoadProcessData {
  QMProjectLoadProcessData(QMProject& project, QMMediaImportServices& engine, const char* text, int version,
                           const QMRelocatedPaths* relocated = nullptr)
      : project(project), engine(engine), text(text ? text : ""), version(version), relocated(relocated) {}

  QMProject& project;
  QMMediaImportServices& engine;
  const char* text;
  int version;
  // May be null: no file was replaced.
  const QMRelocatedPaths* relocated;
  // Null: names stay as stored. The program gives QMEffectPresetStoreSettings.
  const QMEffectPresetStore* presets = nullptr;

  bool unsupportedTransitions = false;
  bool unsupportedEffects = false;
  // Media files the text names that do not exist (their clips are left out); the project
  // itself loaded.
  LStringListTemplate<char> missingFiles;
  // Titles whose RTF could not be read whole; each shows what was read.
  int partlyReadTitles = 0;
};

// LoadFromString on the job's project.
LProcessResult Process(LProcessInterface& process, QMProjectLoadProcessData& data);
