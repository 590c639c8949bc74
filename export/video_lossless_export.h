// The lossless copy export of a sequence: the stretches where the sequence shows a
// qualifying H.264 file unchanged are copied packet by packet instead of re-encoded.
// The calculation decides whether that applies and lists the parts; Process writes them.
// Either answers 2 where the copy does not apply, and the ordinary export runs instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/video_export_settings.h"
#include "llib/gen/process_interface.h"
#include "llib/media/sound_source.h"
#include "llib/media/video_source.h"

class QMEngine;
class QMProject;

// One part of the output: a stretch of the sequence to re-encode (no path) or a
// stretch of a file to copy (ms in the file, counted from its first frame).
struct QMVideoLosslessExportProcessDataItem {
  LVideoSource source;  // a part to encode: the sequence cut to it
  int timelineStart = 0;
  int timelineEnd = 0;
  std::string path;  // a copied part
  int start = 0;
  int end = 0;

  bool IsCopied() const { return !path.empty(); }
};

class QMVideoLosslessExportProcessData {
public:
  void AddVideoSource(const LVideoSource& source, int timelineStart, int timelineEnd);
  void AddVideoFileRegion(const char* path, int start, int end, int timelineStart, int timelineEnd);
  void SetSoundSource(const LSoundSource& sound) { sound_ = sound; }
  void SetProfile(int profile) { profile_ = profile; }
  void SetLevel(int level) { level_ = level; }
  // The copied packets' form: start codes, or NAL units with 4-byte lengths.
  void SetStartCodes(bool startCodes) { startCodes_ = startCodes; }

  const std::vector<QMVideoLosslessExportProcessDataItem>& GetItems() const { return items_; }
  const LSoundSource& GetSoundSource() const { return sound_; }
  int GetProfile() const { return profile_; }
  int GetLevel() const { return level_; }
  bool HasStartCodes() const { return startCodes_; }

  LVideoExportSettings exportSettings;

private:
  std::vector<QMVideoLosslessExportProcessDataItem> items_;
  LSoundSource sound_;
  int profile_ = 0;
  int level_ = 0;
  bool startCodes_ = false;
};

// 0 the sequence can be copied (data filled), 1 stopped, 2 not applicable.
LProcessResult QMCalculateSequenceLosslessExportData(LProcessInterface& process,
                                                     QMVideoLosslessExportProcessData& data,
                                                     const QMProject& project, uint32_t sequence, QMEngine* engine,
                                                     const LVideoExportSettings& settings);
// 0 written, 1 stopped (nothing left behind), 2 failed (the ordinary export then runs).
LProcessResult Process(LProcessInterface& process, QMVideoLosslessExportProcessData& data);

// FFmpeg's H.264 profile and level numbers as the encoder settings name them: the
// profiles 66, 77, 100, 110 and 122 as they are, 144 (High 4:4:4) as 244; the levels
// 9 to 52 that exist as they are; anything else 0.
int LFFmpegProfileToLVideoProfile(int profile);
int LFFmpegLevelToLVideoLevel(int level);
