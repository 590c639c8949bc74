#include "app/main_dialog_handlers.h"

#include "project/sequence.h"

void QMMainDialogHandlers::CmNewSequence(QMProject& project) {
  if (QMSequence* sequence = project.AddSequence())
    project.SetSelectedSequence(sequence->handle);
}
