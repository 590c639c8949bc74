// Gives the screen capture the window layer's answers: the window a capture device's
// number names, its backing scale factor and the primary monitor's rectangle.
#pragma once

void LInstallScreenCaptureWindows();
