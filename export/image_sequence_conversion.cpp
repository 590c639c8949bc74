/*
 * Reads the images as a video source, fits it to the output size if needed, and writes its frames
 * to an AVI sink on the target's work path. The steps run in a fixed order: source, letterbox,
 * target, sinks, frames, finish, close, commit. Commit comes last, so any earlier return leaves
 * the output path without the new file.
 */
#include "export/image_sequence_conversion.h"

#include "export/video_export_target.h"
#include "llib/media/image_sequence_source.h"
#include "llib/media/video_convert.h"
#include "llib/media/video_letterbox.h"
#include "llib/media/video_output_settings.h"
#include "llib/media/video_position_text.h"

void LImageSequenceOutputSize(int width, int height, int& outWidth, int& outHeight) {
  outWidth = width;
  outHeight = height;
  if (height <= LImageSequenceSaveData::kMaximumHeight || height <= 0) return;
  outHeight = LImageSequenceSaveData::kMaximumHeight;
  // The width is cut to a whole number and its lowest bit cleared: 1000 x 1501 gives 719.5, then
  // 719, then 718. A picture that needs no fitting returned above with its width unchanged, odd or
  // not.
  outWidth = int(double(width) / double(height) * outHeight) & ~1;
  // A very narrow picture would come out at width 0: 1 x 2000 gives 0.54.
  if (outWidth < 2) outWidth = 2;
}

LProcessResult Process(LProcessInterface& process, LImageSequenceSaveData& data) {
  process.SetStatus("Converting File", 0);
  if (data.images.empty()) return kLProcessFailed;
  if (process.IsToStop()) return kLProcessStopped;

  // The plain pointer is kept because the read loop asks the sequence itself for its end, also
  // when source has become the letterbox around it.
  auto* sequence = new LImageSequenceSource(data.images, data.frameRate);
  LVideoSource source(sequence);
  if (source.Error()) return kLProcessFailed;
  const LImageFormat& picture = source.GetFormat().imageFormat;
  int width = 0, height = 0;
  LImageSequenceOutputSize(picture.width, picture.height, width, height);
  if (width != picture.width || height != picture.height) {
    source = LQMLetterBox::OpenSource(source, width, height, false);
    if (source.Error()) return kLProcessFailed;
  }
  if (process.IsToStop()) return kLProcessStopped;

  LVideoExportTarget target;
  if (!target.PrepareFile(data.outputPath)) return kLProcessFailed;
  const LVideoOutputSettings settings(kLOutputTypeAVI, LImageSequenceSaveData::kSettingsSection);
  LVideoSink video;
  LSoundSink sound;
  // Takes the format after the letterbox, so the sink is opened at the size of the frames it will
  // get.
  if (!LVideoConvert::MatchSinks(process, source.GetFormat(), 0, 0, target.GetWorkPath(), video, sound, settings,
                                 false) ||
      video.Error())
    return kLProcessFailed;
  sound.Close();
  if (process.IsToStop()) return kLProcessStopped;

  // One frame per image: the source also gives a frame at the end position L, which
  // would show the last image twice as long as the others.
  const size_t frames = data.images.size();
  LVideoFrame frame;
  for (size_t written = 0; written < frames; ++written) {
    if (process.IsToStop()) return kLProcessStopped;
    if (!source.ReadFrame(process, frame, LImageSequenceSaveData::kReadTimeout)) {
      // A failed read at the sequence's end just ends the loop; anywhere else it means an image
      // could not be read, and the conversion fails.
      if (!sequence->IsEnd()) return kLProcessFailed;
      break;
    }
    if (!video.WriteFrame(frame)) return kLProcessFailed;
    char time[260];
    LVideoPositionToText(frame.position, time, true);
    // Up to the frame's end, so that the last frame reads 100%.
    const double done = double(written + 1) / double(frames);
    process.SetStatusF(1, "Progress: %s (%i%%)", time, int(done * 100));
    process.SetProgress(done);
  }
  // The result is kept until the sink is closed, and Commit has to wait for that close: before it,
  // the file moved into place would be incomplete.
  const bool finished = video.Finish();
  // The writer completes the file when it is let go.
  video.Close();
  if (!finished) return kLProcessFailed;
  return target.Commit() ? kLProcessCompleted : kLProcessFailed;
}
