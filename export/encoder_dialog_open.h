// The encoder options of an output type: LVideoEncoderDialogAvailable tells whether this
// build has the options dialog of the settings' type, LVideoEncoderDialogOpen runs it over
// the settings and answers true on OK. No options dialog exists yet, so none is offered.
#pragma once

#include "llib/media/video_output_settings.h"

class LWindow;

bool LVideoEncoderDialogAvailable(int type);
// The dialog edits a copy and writes it back only on OK, so that a cancelled dialog
// leaves the settings whole.
bool LVideoEncoderDialogOpen(LWindow& parent, LVideoOutputSettings& settings);
