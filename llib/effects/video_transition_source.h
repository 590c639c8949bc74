// LVideoTransitionSourceBase: the picture of one transition region. It lays the
// transition's time over both clips (clip A runs on past its out point into the media
// behind it, clip B starts before its in point), reads both in step at one frame rate
// and has the type's renderer blend each pair. A frame the renderer declines cuts hard
// at durationa (A before, B after) and is marked as a stand-in.
#pragma once

#include "llib/effects/video_transition.h"
#include "llib/media/video_source.h"

class LVideoTransitionSourceBase : public LVideoSourceBase {
public:
  // Without clip B, b is an error source and its values are 0. A frame rate that is not
  // finite, not above 0 or above 1000 makes the source fail with error 2.
  LVideoTransitionSourceBase(const LVideoSource& a, const LVideoSource& b, int type, const char* settings,
                             int durationa, int durationb, double frameRate, int aIn, int aOut, int aLength,
                             int bIn, int bOut, int bLength);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return ended_ || Error(); }
  bool ControlMessage(int id, void* data) override { return a_.ControlMessage(id, data); }

  void AllocateImageBuffer(LImageBuffer& picture) const;
  int GetFrameIndex() const { return frameIndex_; }

private:
  bool HasClipB() const { return !b_.Error(); }
  // ms of the frame, held below the range of int.
  int FrameTime(int index) const;
  void DropPictures();
  // Step by step as the transition's time map lays the two clips.
  bool ReadBeforeSwitch(LProcessInterface& process, unsigned timeout, bool& skip);
  bool ReadAfterSwitch(LProcessInterface& process, unsigned timeout);
  // Clip A has no more material: its last picture, once read from A out - 1.
  bool ReadLastOfA(LProcessInterface& process, unsigned timeout);
  bool ReadInto(const LVideoSource& source, LVideoFrame& into, LProcessInterface& process, unsigned timeout);
  void CutHard(LVideoFrame& frame);

  int total_ = 0;
  LVideoSource a_, b_;
  int aTarget_ = 0, bTarget_ = 0;
  int aIn_, aOut_, aLength_, bIn_, bOut_, bLength_;
  int durationa_, durationb_;
  LVideoTransition renderer_;
  int switchPoint_ = 0;
  LVideoFrame pictureA_, pictureB_;
  double frameDuration_ = 0;
  int frameIndex_ = 0;
  bool started_ = false;
  bool ended_ = false;
};
