// LVideoExportFormatDetector: what finds the output format that suits the sequence being
// exported (its largest picture and highest frame rate); the main window answers it over
// its sequence. The preset panels offer "Detect..." only when they have one.
#pragma once

class LWindow;

class LVideoExportFormatDetector {
public:
  virtual ~LVideoExportFormatDetector() = default;
  // True, with the format, when one was found.
  virtual bool DetectFormat(LWindow& parent, int& width, int& height, double& frameRate) = 0;
};
