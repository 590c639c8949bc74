// The shell's members that later work fills: until then each tells the user that what they
// chose is not available yet, and changes nothing.
#include "app/main_dialog.h"

void MainDialog::CmAddOrvaneLib() { ReportNotAvailable(qmcall::Text("CmAddOrvaneLib")); }
