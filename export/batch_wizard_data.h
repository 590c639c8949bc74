// QMBatchWizardData: what the pages of one batch conversion share: the files to convert,
// the simple transforms and effect chain every file gets, the output type and folder, and
// what the run wrote. Its reusable part (transforms, effects, output extension and
// folder) is the one-line ".qmb" batch file, a URL query string.
#pragma once

#include <cstdint>

#include "llib/effects/effect_chain.h"
#include "llib/gen/aspect_ratio.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/process_interface.h"
#include "llib/gen/string_listable.h"
#include "llib/gen/string_long.h"
#include "llib/unix/file.h"

class QMBatchWizardData {
public:
  QMBatchWizardData() = default;
  QMBatchWizardData(const QMBatchWizardData&) = delete;
  QMBatchWizardData& operator=(const QMBatchWizardData&) = delete;

  // False, with nothing changed, when the file cannot be read whole, is empty or 4 GiB or
  // more, holds no named pair, or holds a folder or extension too long to keep. Replaces
  // only the transforms, effects, output extension and folder.
  bool LoadFromFile(const char* path);
  // Written whole or not at all; false when it could not be.
  bool SaveToFile(const char* path) const;
  // The file's one line, without a line end.
  void FormatBatchText(LStringLongTemplate<char>& text) const;

  LList<LStringListable> inputFiles;  // in list order
  LFilePathBuffer loadedBatchFile = {};
  bool flipHorizontal = false;
  bool flipVertical = false;
  int32_t rotation = 0;  // degrees
  LAspectRatio crop;     // 0/0 no crop
  LAspectRatio stretch;  // 0/0 unchanged
  LEffectChain effects;
  char outputExtension[260] = {};  // with its dot; empty keeps each input's own
  LFilePathBuffer outputFolder = {};  // empty writes beside each input
  LFilePathBuffer batchFileSavePath = {};  // empty saves no batch file
  LList<LStringListable> outputFiles;  // in the order written
  LProcessResult result = kLProcessFailed;  // until the conversion has run
  bool importOutputs = false;
  bool revealOutputFolder = false;
};
