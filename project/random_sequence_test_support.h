// Test fixtures of the whole-sequence passes: a seeded project whose sequence has several
// tracks of overlapping clips (videos with their linked sounds, some out of step, stills,
// clips at other speeds, empty regions), groups across tracks and a selection; its whole
// state as text with handles counted from the case's first, and a digest of such texts.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "llib/effects/object_handle.h"
#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/group.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"

namespace qmtest {

// Handles of a case start here, so that its text is the same in any run and any order.
constexpr uint32_t kRandomSequenceFirstHandle = 5000000;

class RandomSequence {
public:
  explicit RandomSequence(unsigned seed, int clipCount = 40) : random_(seed) {
    QMHandle::SetLast(kRandomSequenceFirstHandle);
    project = std::make_unique<QMProject>(true);
    QMSequence& sequence = Sequence();
    sequence.AddTrack(kQMTrackVideo);
    sequence.AddTrack(kQMTrackAudio);
    std::vector<QMClip*> stills;
    std::vector<QMClipVideo*> videos;
    std::vector<QMClipSound*> sounds;
    for (int i = 0; i < 3; ++i) {
      videos.push_back(&AddMedia<QMClipVideo>(*project, 20000 + 5000 * i, "video"));
      sounds.push_back(&AddMedia<QMClipSound>(*project, 20000 + 5000 * i, "sound"));
    }
    stills.push_back(&AddMedia<QMClipImage>(*project, 3000, "photo"));
    stills.push_back(&AddMedia<QMClipBlank>(*project, 2500, "black"));
    stills.push_back(&AddMedia<QMClipText>(*project, 4000, "title"));
    std::vector<QMTrackClip*> placed;
    for (int i = 0; i < clipCount; ++i) {
      const int offset = Pick(60) * 500 + (Pick(4) == 0 ? Pick(500) : 0);
      const int kind = Pick(10);
      if (kind < 4) {
        // A video with its sound below it, mostly in step.
        const int media = Pick(3);
        const int in = Pick(8) * 500, out = in + 500 + Pick(16) * 500;
        QMTrackClip& video = Place(sequence, *videos[media], Track(kQMTrackVideo), offset, in, out);
        const int shift = Pick(4) == 0 ? 500 * (1 + Pick(3)) : 0;
        QMTrackClip& sound = Place(sequence, *sounds[media], Track(kQMTrackAudio), offset + shift, in, out);
        video.SetLinkedClip(sound.handle);
        sound.SetLinkedClip(video.handle);
        placed.push_back(&video);
        placed.push_back(&sound);
      } else if (kind < 6) {
        QMClip& still = *stills[size_t(Pick(3))];
        QMTrackClip& clip = Place(sequence, still, Track(kQMTrackVideo), offset);
        const int length = 500 + Pick(10) * 500;
        clip.SetDuration(length);
        clip.SetOut(length);
        placed.push_back(&clip);
      } else if (kind < 8) {
        const bool sound = Pick(2) == 0;
        const int media = Pick(3);
        const int in = Pick(10) * 500, out = Pick(8) == 0 ? in : in + 500 + Pick(12) * 500;
        QMTrackClip& clip = sound ? Place(sequence, *sounds[media], Track(kQMTrackAudio), offset, in, out)
                                  : Place(sequence, *videos[media], Track(kQMTrackVideo), offset, in, out);
        placed.push_back(&clip);
      } else {
        // Another speed: timeline values are rounded from the stored ones.
        const int media = Pick(3);
        QMTrackClip& clip = Place(sequence, *videos[media], Track(kQMTrackVideo), offset);
        clip.GetEffectChain().speed = Pick(2) == 0 ? 2.0 : 0.75;
        const int in = Pick(6) * 700, out = in + 900 + Pick(10) * 700;
        clip.SetSourceIn(in);
        clip.SetSourceOut(out);
        placed.push_back(&clip);
      }
    }
    // Groups of clips across tracks (a clip in at most one of them).
    std::vector<bool> grouped(placed.size(), false);
    for (int g = 0; g < 3; ++g) {
      auto* group = new QMGroup;
      for (int m = 0; m < 2 + Pick(3); ++m) {
        const size_t at = size_t(Pick(int(placed.size())));
        if (grouped[at]) continue;
        grouped[at] = true;
        group->AddClip(placed[at]->handle);
      }
      sequence.groups.AddBottom(group);
    }
    for (int s = 0; s < 6; ++s) sequence.SelectClip(placed[size_t(Pick(int(placed.size())))]->handle);
    sequence.UpdateDuration(true);
  }

  QMSequence& Sequence() { return *project->GetSequence(); }
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  uint32_t Track(int type) { return Sequence().GetTrackAtIndex(unsigned(Pick(2)), type, false); }

  // Every track clip's handle in track order.
  std::vector<uint32_t> Handles() {
    std::vector<uint32_t> all;
    for (const QMTrack& track : Sequence().tracks) {
      for (const QMTrackClip& clip : track.clips) all.push_back(clip.handle);
    }
    return all;
  }

  std::unique_ptr<QMProject> project;

private:
  std::mt19937 random_;
};

// The project's state (every record, in list order), the sequence's groups and the track
// layouts; handles above the case's first are written as counted from it.
inline std::string CaseText(QMProject& project) {
  std::string text = Describe(project);
  // The cache name is drawn from the clock.
  for (size_t at = text.find("seqcachename="); at != std::string::npos; at = text.find("seqcachename=", at + 1)) {
    const size_t end = text.find_first_of("&\n", at);
    text.erase(at + 13, end - at - 13);
  }
  const QMSequence& sequence = *project.GetSequence();
  for (const QMGroup& group : sequence.groups) {
    text += "group";
    for (const QMHandle& member : group.members) text += " " + std::to_string(member.handle);
    text += "\n";
  }
  for (const QMTrack& track : sequence.tracks) text += Layout(track) + "\n";
  text += "next=" + std::to_string(QMHandle::New()) + "\n";
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // A run of digits that reads as a handle of the case.
    if (isdigit(static_cast<unsigned char>(text[i]))) {
      size_t end = i;
      while (end < text.size() && isdigit(static_cast<unsigned char>(text[end]))) ++end;
      const std::string digits = text.substr(i, end - i);
      const uint64_t value = digits.size() < 12 ? std::stoull(digits) : 0;
      if (value > kRandomSequenceFirstHandle && value < kRandomSequenceFirstHandle + 1000000) {
        out += "#" + std::to_string(value - kRandomSequenceFirstHandle);
      } else {
        out += digits;
      }
      i = end;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// FNV-1a, 64 bits: the same in every build.
inline uint64_t Digest(const std::string& text, uint64_t hash = 14695981039346656037ull) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace qmtest
