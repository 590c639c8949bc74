/*
 * Constructs all seven pages over the same data object, adds them in the order the user meets them
 * and runs the wizard modally. The pages are locals declared before the wizard, so they are
 * destroyed after it and stay valid for as long as it exists.
 */
#include "export/batch_wizard.h"

#include "export/batch_wizard_effects_page.h"
#include "export/batch_wizard_pages.h"

bool QMBatchWizardRun(platform::ui::Window* parent, QMBatchWizardData& data) {
  QMBatchWizardPageMediaFiles mediaFiles(data);
  QMBatchWizardPageLoadBatchFile loadBatchFile(data);
  QMBatchWizardPageTransforms transforms(data);
  QMBatchWizardPageEffects effects(data);
  QMBatchWizardPageOutputSettings outputSettings(data);
  QMBatchWizardPageOutputProcess outputProcess(data);
  QMBatchWizardPageDone done(data);
  // The processing page gets a blank layout sized by its own constants, where the other pages pass
  // 390 by 215 to AddPage.
  const LDialog::OpenGenData processLayout = LWizard::CreateBlankDialog(
      QMBatchWizardPageOutputProcess::kPageWidth, QMBatchWizardPageOutputProcess::kPageHeight);

  LWizard wizard;
  wizard.AddPage(mediaFiles, "Select media files for the batch edit", "", 390, 215);
  wizard.AddPage(loadBatchFile, "Load an existing batch edit file (optional)", "", 390, 215);
  wizard.AddPage(transforms, "Add simple transforms", "", 390, 215);
  wizard.AddPage(effects, "Add video effects", "", 390, 215);
  wizard.AddPage(outputSettings, "Choose output settings", "", 390, 215);
  wizard.AddPage(outputProcess, processLayout, "", "");
  wizard.AddPage(done, "Processsing files", "", 390, 215);
  // A run that converted its files is done, whichever way its last page was closed.
  return wizard.Open(parent, "Batch Video Editor") || data.result == kLProcessCompleted;
}
