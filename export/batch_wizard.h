// The batch conversion wizard "Batch Video Editor": seven pages over one run's data, from
// choosing the files to the conversion and its outcome.
#pragma once

#include "export/batch_wizard_data.h"
#include "platform/ui/window.h"

// Modal over parent; true when it ended with Finish (the data's result tells how the
// conversion went, its flags what the user wants done with the outputs).
bool QMBatchWizardRun(platform::ui::Window* parent, QMBatchWizardData& data);
