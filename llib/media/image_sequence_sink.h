// LImageSequenceSink: a video sink that writes every frame as the next numbered picture
// file, 000000.jpg, 000001.jpg, ..., in a folder named after the output path (the path's
// folder joined with its file name without the extension), created when missing. JPEG
// files take frames as BGRA, PNG files as BGR, so neither carries transparency.
#pragma once

#include "llib/media/image_sequence_settings.h"
#include "llib/media/video_sink.h"
#include "llib/unix/file.h"

class LImageSequenceSink : public LVideoSinkBase {
public:
  // A folder that cannot be made or written, or a path too long for the file names,
  // fails the sink (code 2).
  LImageSequenceSink(const LVideoFormat& format, const char* outputPath, const LImageSequenceSettings& settings);

  // The counter moves on also when the save fails, so a later frame keeps its number.
  bool WriteFrame(const LVideoFrame& frame) override;

  const char* GetFolder() const { return folder_; }

private:
  LFilePathBuffer folder_ = {};
  const char* extension_ = ".jpg";
  int counter_ = 0;
  int quality_ = 100;
  int kind_ = LImageSequenceSettings::kJPEG;
};
