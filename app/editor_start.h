// What every start of the editor does around its application object: before it, the
// once-per-version install, the window settings store, the raw settings dialog, the RTF
// codec, the help-page opener, the alert for addresses nothing could open and the screen
// capture's window answers; after it, the bundled components, looked at with the windows
// up so that a refused one is shown.
// The benchmark of the editor's start takes the same steps as the program.
#pragma once

void QMPrepareEditorStart(int argc, char** argv);
void QMCheckEditorComponents();
