// QMSubtitlesVideoSource: a sequence's subtitle track as one video layer: transparent
// frames with every subtitle on screen drawn into a subtitle area centred in the picture,
// later subtitles of the track over earlier ones. Frames come only where the picture
// changes (each subtitle's start and end, and 0). Each subtitle is drawn once, when first
// shown, and its inked part kept until the position passes its end or the source is seeked. It works on
// its own copies of the project and of the track, and reads nothing before a seek.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/subtitle_position_list.h"
#include "llib/graphics/image_buffer.h"
#include "llib/media/video_source.h"
#include "project/project.h"
#include "project/subtitle_track.h"

class QMClipSourceServices;
class QMSequence;

// One subtitle on screen over [start, end) of the timeline, with its picture once drawn:
// only the part with ink, whose top left lies at (x, y) of the subtitle area.
struct QMSubtitleTrackRegion {
  int32_t start = 0;
  int32_t end = 0;
  const QMSubtitleClip* clip = nullptr;
  bool drawn = false;
  LImageBuffer image;
  int x = 0;
  int y = 0;
};

class QMSubtitlesVideoSource : public LVideoSourceBase {
public:
  // An area of 0 is the output's width or height; one larger than the output is held to it.
  QMSubtitlesVideoSource(const QMSequence& sequence, const QMProject& project, const LVideoFormat& output,
                         QMClipSourceServices& engine, int areaWidth, int areaHeight);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return end_; }

  // Where the area's top left lies in the output frame.
  int GetAreaX() const { return areaX_; }
  int GetAreaY() const { return areaY_; }
  const QMSubtitlePositionList& GetPositions() const { return positions_; }

private:
  // The regions shown at the position, in track order.
  bool GetRegionsAtPosition(int position, std::vector<QMSubtitleTrackRegion*>& found);
  void DestroyOldBuffers();
  void DestroyAllBuffers();
  // False when the subtitle's source gave no picture this time.
  bool Render(LProcessInterface& process, QMSubtitleTrackRegion& region, unsigned timeout);

  QMProject project_;
  QMSubtitleTrack track_;
  LVideoFormat subtitleFormat_;
  int areaX_ = 0;
  int areaY_ = 0;
  QMClipSourceServices& engine_;
  std::vector<QMSubtitleTrackRegion> regions_;
  QMSubtitlePositionList positions_;
  bool end_ = false;
};
