// The editing commands' benchmark project: 1,000 bin clips (videos and sounds in turn, 60 s
// each) and 1,000 track clips of 2 s with 1 s between, a hundred on each of five video and
// five audio tracks, over the quiet host.
#pragma once

#include <string>
#include <vector>

#include "bench/quiet_edit_host.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/sequence.h"

class QMLargeEditProjectViews : public QMSequenceViewsPanel {
public:
  int GetPositionFromPixel(int x) const override { return x * 10; }
  int GetTrackAreaWidth() const override { return 1600; }
};

class QMLargeEditProjectHost : public QMQuietEditHost<QMLargeEditProjectViews> {
public:
  QMLargeEditProjectHost() {
    QMSequence& sequence = *project.GetSequence();
    sequence.tracks.Clear();
    for (int i = 0; i < 5; ++i) {
      sequence.AddTrack(kQMTrackVideo);
      sequence.AddTrack(kQMTrackAudio);
    }
    for (int i = 0; i < 1000; ++i) {
      QMClip* clip = i % 2 ? static_cast<QMClip*>(new QMClipSound) : new QMClipVideo;
      clip->SetName(("clip " + std::to_string(i) + ".mov").c_str());
      clip->SetDuration(60000);
      clip->SetOut(60000);
      project.AddClip(clip);
      clips.push_back(clip->handle);
    }
    // A hundred clips a track, 2 s each with 1 s between.
    int index = 0;
    for (QMTrack& track : sequence.tracks) {
      for (int i = 0; i < 100; ++i) {
        const QMClip& shown = *project.GetProjectClip(clips[size_t(index++)]);
        uint32_t placed = sequence.AddClipToTrack(shown, track.handle, i * 3000);
        sequence.GetTrackClip(placed)->SetOut(2000);
      }
    }
    sequence.UpdateDuration(true);
  }
  // The ten clips of the first track from the 45th on.
  void SelectTen() {
    QMSequence& sequence = *project.GetSequence();
    sequence.selection.Clear();
    int i = 0;
    for (const QMTrackClip& clip : sequence.tracks.GetFirst()->clips) {
      if (i >= 45 && i < 55) sequence.SelectClip(clip.handle);
      ++i;
    }
  }
  std::vector<uint32_t> clips;
};
