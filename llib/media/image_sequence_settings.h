// LImageSequenceSettings: what an image-sequence export asks of its files, the kind of
// picture file and the JPEG quality. The export settings carry one; the sink reads it.
#pragma once

struct LImageSequenceSettings {
  static constexpr int kJPEG = 0;
  static constexpr int kPNG = 1;

  int type = kJPEG;  // anything but kJPEG writes PNG files
  int quality = 100;  // JPEG, 0 to 100; values outside are held to that range
};
