// What a track view keeps of the sequence between rebuilds: one entry per shown track
// with its ghosts and the bars of its last paint, one element per track clip pointing at
// the render states and sound the view's caches own, and the small records that painting
// leaves for the hit test (bars, transition buttons).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "llib/effects/clip_state.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/rectangle.h"
#include "llib/media/sound_source.h"
#include "project/ghost_clip.h"

class QMTrack;
class QMTrackClip;
class QMTransitionBase;

// The hit zones of a track view.
enum QMTrackViewHandle : int32_t {
  kQMTrackViewHandleNone = 0,
  kQMTrackViewHandleEffects = 1,
  kQMTrackViewHandleFadeIn = 2,
  kQMTrackViewHandleTransition = 3,
  kQMTrackViewHandleVolume = 4,
  kQMTrackViewHandleStart = 5,
  kQMTrackViewHandleEnd = 6,
  kQMTrackViewHandleCursor = 7,
  kQMTrackViewHandleSelectionStart = 8,
  kQMTrackViewHandleSelectionEnd = 9,
  kQMTrackViewHandleTransitionLeft = 10,
  kQMTrackViewHandleFadeRight = 11,
};

class QMHandleKey {
public:
  explicit QMHandleKey(unsigned int value) : handle(value) {}
  QMHandleKey(const QMHandleKey& other) = default;

  int CompareOrdered(const QMHandleKey& other) const {
    return handle == other.handle ? 0 : handle < other.handle ? -1 : 1;
  }
  bool operator<(const QMHandleKey& other) const { return CompareOrdered(other) < 0; }

  unsigned int handle;
};

struct QMWaveformCache {
  LSoundSource source;
  char path[260] = {};
  // The cached sound the source reads: the clips of one file share one opened source.
  std::string dataPath;
};

struct QMClipTransitionFadeBar : LListable {
  bool bTransition = false;
  bool bTransitionRight = false;
  LRectangle rect;
  uint32_t hTransition = 0;
  uint32_t hClip = 0;
  uint32_t hTrack = 0;
  int qmCenter = 0;
  int qmOffset = 0;
  int qmOffsetEnd = 0;

  // Both bars of one transition, or both fade-in bars of one clip.
  bool IsSameBar(const QMClipTransitionFadeBar& other) const {
    if (bTransition != other.bTransition) return false;
    return bTransition ? hTransition == other.hTransition : hClip == other.hClip;
  }
};

struct QMClipTransitionButton : LListable {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  uint32_t hClip = 0;
};

// Every pointer is unowned: the clip belongs to the project, the states and the sound to
// the view's caches.
struct QMTrackClipViewData {
  const QMTrackClip* clip = nullptr;
  const QMClipState* thumbnailState = nullptr;
  const QMClipState* plainState = nullptr;
  const QMTransitionBase* incoming = nullptr;
  const QMClipState* incomingState = nullptr;
  const QMTransitionBase* outgoing = nullptr;
  const QMClipState* outgoingState = nullptr;
  const LSoundSource* waveformSource = nullptr;
  const char* peakFilePath = nullptr;
};

struct QMTrackViewData {
  const QMTrack* track = nullptr;
  LList<QMGhostClip> ghosts;
  LList<QMClipTransitionFadeBar> bars;
  // Sized to the largest clip count so far; count says how many are in use.
  std::vector<QMTrackClipViewData> clips;
  int clipCount = 0;
};
