// QMSequenceVideoSource: a whole sequence as one picture: every video track with its
// output on (the solo track alone when there is one) becomes a track source, the layer
// compositor stacks them (the first track at the bottom, the subtitles on top), and the
// sequence's own speed and, when asked, its in..out region apply last. It works on a copy of the sequence.
#pragma once

#include "llib/media/video_source.h"
#include "project/sequence.h"
#include "project/sequence_open_source_flags.h"

class QMEngineSourceServices;
class QMProject;

class QMSequenceVideoSource : public LVideoSourceBase {
public:
  QMSequenceVideoSource(const QMSequence& sequence, const QMProject& project, const LVideoFormat& output,
                        QMEngineSourceServices& services, const QMSequenceOpenSourceFlags& flags);

  // A failed inner read still gives a transparent frame, just past the inner length;
  // the read after it ends.
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return end_; }
  bool ControlMessage(int id, void* data) override;

  // How many tracks were opened.
  int GetTrackCount() const { return tracks_; }

private:
  QMSequence sequence_;
  LVideoFormat output_;
  LVideoSource inner_;
  bool end_ = false;
  int tracks_ = 0;
};
