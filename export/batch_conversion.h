// The two jobs of a batch conversion, both run on the main thread under a progress
// interface whose stop test also handles window events. The input check drops the files
// that give no picture; the conversion exports every input, with the batch's transforms
// and effects and its output type's default encoder settings, at the input's own size
// and frame rate.
#pragma once

#include "export/batch_wizard_data.h"
#include "llib/gen/process_interface.h"

struct QMBatchWizardValidateInputFileData {
  explicit QMBatchWizardValidateInputFileData(LList<LStringListable>& list) : files(list) {}
  bool someFilesFailed = false;
  LList<LStringListable>& files;  // the files that fail are removed
};

// 0 when every file was checked, 1 when stopped (the list as checked so far).
LProcessResult Process(LProcessInterface& process, QMBatchWizardValidateInputFileData& data);

// 0 done, 1 stopped, 2 failed; ends at the first file that does not convert, keeping the
// outputs already written (and listed). An output never replaces an input of the run, an
// output written earlier in it, or a file another open holds locked: it takes the next
// free "name (i)".
LProcessResult Process(LProcessInterface& process, QMBatchWizardData& data);

// The path the conversion writes for name and extension in folder: the first candidate
// that is none of taken (paths as realpath gives them) and not a file held locked.
// False when no path fits a path buffer.
bool QMBatchChooseOutputPath(LFilePathBuffer& out, const char* folder, const char* name, const char* extension,
                             const LList<LStringListable>& taken);
