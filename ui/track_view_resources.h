// QMTrackViewResources: the pictures every track view shares (clip buttons, the linked
// mark, the placeholders of an empty view), loaded once while any view lives. A picture
// that cannot be loaded stays empty and is drawn as nothing.
#pragma once

#include "llib/graphics/image_buffer.h"

struct QMTrackViewResources {
  static constexpr int kVolume = 514;
  static constexpr int kVolumeMuted = 515;
  static constexpr int kEffects = 516;
  static constexpr int kFadeIn = 517;
  static constexpr int kTransition = 518;
  static constexpr int kVideoPlaceholder = 611;
  static constexpr int kAudioPlaceholder = 612;
  static constexpr int kLinked = 717;

  // Without the flag every picture stays empty.
  explicit QMTrackViewResources(bool load = true);

  LImageBuffer volume;
  LImageBuffer volumeMuted;
  LImageBuffer effects;
  LImageBuffer fadeIn;
  LImageBuffer transition;
  LImageBuffer linked;
  LImageBuffer videoPlaceholder;
  LImageBuffer audioPlaceholder;

  // Counted by the live views: the first acquire loads, the last release frees.
  static void Acquire();
  static void Release();
  // Empty pictures while no view lives.
  static const QMTrackViewResources& Get();
  static bool IsLoaded();
};
