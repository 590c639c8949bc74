// What every start of the editor does before its application object and main window:
// the bundled components, the once-per-version install, the window settings store, the
// raw settings dialog, the RTF codec and the help-page opener. The benchmark of the
// editor's start takes the same steps as the program.
#pragma once

void QMPrepareEditorStart(int argc, char** argv);
