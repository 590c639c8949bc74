// A warning for the user with one button, asked for by library code that may not reach
// the window layer. The window layer installs its alert as the presenter; until it does
// (and in tests without windows) the warning is written to standard error.
#pragma once

using LUserWarningPresenter = void (*)(const char* title, const char* text, const char* button);

// null puts the standard-error presenter back.
void LUserWarningSetPresenter(LUserWarningPresenter presenter);
void LUserWarningShow(const char* title, const char* text, const char* button);
