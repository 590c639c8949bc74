/*
 * Answers false for every type and leaves the settings untouched.
 */
#include "export/encoder_dialog_open.h"

bool LVideoEncoderDialogAvailable(int type) {
  (void)type;
  return false;
}

bool LVideoEncoderDialogOpen(LWindow& parent, LVideoOutputSettings& settings) {
  (void)parent;
  (void)settings;
  return false;
}
