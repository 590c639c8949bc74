// A holiday project of 2,000 project clips in 12 bins (videos with their sound clips,
// sounds, images, blanks, titles; some with effects and fades), the load that the
// project benchmarks measure on.
#pragma once

#include "llib/effects/effect_catalogue.h"
#include "llib/gen/formatter.h"
#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/project.h"

namespace bench_project {

// Fills a project with the same bins and clips on every call, all derived from a running clip
// number. FillProject makes the bins first, because clips refer to them by handle, then picks each
// clip's kind from the last digit of its number, while Add and Decorate create, dress and append
// it.
constexpr int kClips = 2000;
constexpr int kBins = 12;

inline void Decorate(QMClip& clip, int i, uint32_t bin) {
  char name[64];
  tplsnprintf(name, sizeof name, "Holiday clip %04d", i);
  clip.SetName(name);
  clip.SetFolder(bin);
  clip.SetDuration(60000 + i);
  clip.SetIn(1000);
  clip.SetOut(50000);
  // In FillProject these numbers always fall on the sound of a linked pair, so 200 of the 2000
  // clips get effects and fades.
  if (i % 10 == 0) {
    clip.GetEffectChain().AddEffectItem(LEffectCreate(28));
    clip.GetEffectChain().AddEffectItem(LEffectCreate(1001));
    clip.GetFadeList().AddOrdered(new LSoundClipFadePoint(LSoundTime(0), -1.0, 1));
    clip.GetFadeList().AddOrdered(new LSoundClipFadePoint(LSoundTime(2000), 0.0, 1));
  }
}

template <class Kind>
Kind* Add(QMProject& project, int i, uint32_t bin) {
  auto* clip = new Kind;
  Decorate(*clip, i, bin);
  project.GetCurrentData()->clips.AddBottom(clip);
  return clip;
}

inline void FillProject(QMProject& project) {
  uint32_t bins[kBins];
  for (int b = 0; b < kBins; ++b) {
    char name[32];
    tplsnprintf(name, sizeof name, "Bin %d", b);
    auto* bin = new QMFolder(name, 0);
    bins[b] = bin->handle;
    project.GetCurrentData()->bins.AddBottom(bin);
  }
  char path[128];
  for (int i = 0; i < kClips; ++i) {
    // Bin and path are worked out before the switch advances i, so a video shares both with its
    // sound.
    uint32_t bin = bins[i % kBins];
    tplsnprintf(path, sizeof path, "/home/user/Videos/Holiday 2024/Day %d/clip_%04d.mov", i % 7, i);
    switch (i % 10) {
      case 0: case 1: case 2: {
        QMClipSound* sound = Add<QMClipSound>(project, i, bin);
        sound->SetFilePath(path);
        // A pair uses up two numbers. From 0 the sounds are 0 and 2, the videos 1 and 3, and the
        // loop goes on at 4, so each ten numbers give exactly ten clips; kClips should stay a
        // multiple of ten.
        QMClipVideo* video = Add<QMClipVideo>(project, ++i, bin);
        video->SetFilePath(path);
        video->LinkClip(sound);
        sound->LinkClip(video);
        break;
      }
      case 3: case 4: Add<QMClipSound>(project, i, bin)->SetFilePath(path); break;
      case 5: case 6: Add<QMClipImage>(project, i, bin)->SetFilePath(path); break;
      case 7: case 8: Add<QMClipBlank>(project, i, bin)->gradient = true; break;
      default: Add<QMClipText>(project, i, bin)->SetText("Day one: the beach"); break;
    }
  }
}

}  // namespace bench_project
