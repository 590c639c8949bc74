// LVideoExportFormatDetector: what finds the output format that suits the sequence being
// exported (its largest picture and highest frame rate); the main window answers it over
// its sequence. The preset panels offer "Detect..." only when they have one, fall back on
// the sequence's format where a file type does not offer the choice made before, and
// propose it at a project's first export of each type.
#pragma once

class LWindow;

class LVideoExportFormatDetector {
public:
  virtual ~LVideoExportFormatDetector() = default;
  // True, with the format, when one was found.
  virtual bool DetectFormat(LWindow& parent, int& width, int& height, double& frameRate) = 0;
  // The sequence's own size and rate (its highest, not raised to any least one), found
  // once per export; false when none is known.
  virtual bool GetSequenceFormat(LWindow& parent, int& width, int& height, double& frameRate) {
    (void)parent, (void)width, (void)height, (void)frameRate;
    return false;
  }
  // Whether the panels start from the sequence's format rather than the stored choices:
  // the project's first export of the type shown.
  virtual bool ProposesSequenceFormat() { return false; }
};
