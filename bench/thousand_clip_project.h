// The editing benchmarks' large project: 1,000 bin clips (videos and sounds by turns) and
// 1,000 track clips on five video and five audio tracks, a hundred a track, 2 s each with
// 1 s between.
#pragma once

#include <string>
#include <vector>

#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"

// The bin clips' handles come back in clips, in the order made.
inline void QMBenchFillThousandClips(QMProject& project, std::vector<uint32_t>& clips) {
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
