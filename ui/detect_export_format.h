// The export format that suits a sequence's material: the largest picture and the highest
// frame rate among the still images and videos on its visible picture tracks (only the
// solo ones when a track is solo). The export panels' "Detect..." shows it, and the
// first export of a project proposes it.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/gui/window.h"

class QMProject;
class QMSequence;

struct QMGetLargestFormatInSequenceData {
  int width = 0;  // 0 x 0 until a picture is found
  int height = 0;
  double frameRate = 25.0;  // the scan starts here: it only ever goes up
  const QMProject* project = nullptr;
  const QMSequence* sequence = nullptr;
};

// 0, 1 when stopped, 2 when no track but sound tracks holds a clip. Clips whose file
// cannot be read are passed over; each file is opened once. Without a picture the
// preview size is taken, and a rate of exactly 0 becomes 30.
LProcessResult Process(LProcessInterface& process, QMGetLargestFormatInSequenceData& data);

// The scan under "Detecting most common format...", its rate from lowestRate up ("Detect..."
// starts at 25 fps); false, the outputs untouched, when it was stopped or found nothing
// (stopped, when given, tells the two apart).
bool QMDetectExportFormat(WindowRef parent, const QMProject& project, const QMSequence& sequence, int& width,
                          int& height, double& frameRate, double lowestRate = 25.0, bool* stopped = nullptr);
