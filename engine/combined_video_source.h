// QMCombinedVideoSourceBase: layers of video stacked into one BGRA picture, the first
// added at the bottom. The layers advance on one common timeline: each read moves on
// the layers whose next frame is the earliest, and a layer that ran out keeps its last
// picture until the timeline passes its length. Large pictures blend on two workers.
// Asked to pass 4:2:0 pictures (kLVideoMsgPassPlanar420), it hands on a layer's 4:2:0
// picture as it is when that layer alone has content, and blends such pictures converted.
#pragma once

#include <cstdint>

#include "engine/alpha_blend.h"
#include "llib/gen/owning_list.h"
#include "llib/media/video_source.h"

class QMCombinedVideoSourceBaseHolder : public LListable {
public:
  explicit QMCombinedVideoSourceBaseHolder(const LVideoSource& layer) : source(layer) {}
  // False when the layer had nothing new: it then shows what it showed before.
  bool ReadFrame(LProcessInterface& process, unsigned timeout);
  bool Seek(int target);

  LVideoSource source;
  LVideoFrame nextFrame;
  bool nextValid = false;
  LVideoFrame currentFrame;
  bool currentValid = false;
  // The current picture in B8G8R8A8, for a layer that gave a 4:2:0 one to blend.
  LVideoFrame converted;
  const LImageBuffer* composite = nullptr;
  int32_t sourcePosition = 0;
  bool ended = false;
  bool active = true;
  int32_t readCount = 0;
};

class QMCombinedVideoSourceBase : public LVideoSourceBase {
public:
  // The format's pixel format should be B8G8R8A8: layers of another pixel format or
  // size are left out of the blend.
  explicit QMCombinedVideoSourceBase(const LVideoFormat& output);

  // On top of the layers added before.
  void AddSource(const LVideoSource& source);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return end_; }
  bool ControlMessage(int id, void* data) override;

  // The processor count that decides on the workers; 0 asks the system again.
  static void SetConfiguredProcessors(int count);
  // Whether the last blended frame used the two workers.
  bool BlendedOnWorkers() const { return blendedOnWorkers_; }

private:
  bool RenderFrames(LVideoFrame& frame);
  // A layer's 4:2:0 picture in B8G8R8A8 for the blend; false when it cannot be made.
  bool ConvertPlanarLayer(QMCombinedVideoSourceBaseHolder& layer);

  LList<QMCombinedVideoSourceBaseHolder> layers_;  // the top layer first
  bool end_ = false;
  bool initialReadPending_ = true;
  bool endInTwoReads_ = false;
  bool endOnNextRead_ = false;
  bool deliveredOnce_ = false;
  bool blendedOnWorkers_ = false;
  bool passPlanar_ = false;
  QMAlphaBlendB8G8R8A8Thread workers_[2];
};
