// QMTrackVideoSource: the picture of one video track. The timeline is cut into regions,
// one per track clip and one per transition; the sources of regions near the read
// position are kept open (up to 10 s ahead, 2 s behind a read-ahead thread, closed again
// beyond 20 s or once passed),
// the region under the position is read, and gaps give transparent frames. It plays a
// private copy of the project taken when it is made, so later edits are not seen.
//
// Asked to pass 4:2:0 pictures (kLVideoMsgPassPlanar420), a clip region that shows its
// media untouched gives the decoder's pictures as they are, except those a transition
// after it starts from, which stay in the track's format.
//
// Threads that render one range only (the preview-cache and thumbnail jobs) disable
// preempting for themselves: their track sources then open only the region they read.
#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <vector>

#include "llib/media/video_source.h"
#include "project/project.h"

class LPixelFormatConverterVideoSource;
class QMEngineSourceServices;
class QMTrack;
class QMTrackClip;
class QMTransitionBase;

struct QMTrackVideoSourceOpenFlags {
  bool useClipCache = true;
  bool useTransitionCache = true;
  bool startCaching = true;
  int32_t stereoFormat = 0;
  bool keepAnaglyph = true;
  bool readAhead = false;
};

struct QMTrackVideoSourceRegion {
  enum Type { kClip = 1, kTransition = 2 };
  int type = kClip;
  int32_t start = 0;
  int32_t end = 1;
  LVideoSource source;  // in error while closed
  bool open = false;
  bool mediaTime = false;  // the clip borders a transition: its source runs in its media's time
  // A clip region's source is its whole media as the file gives it, nothing over it: the
  // transition beside it can read on from it instead of opening the file again.
  bool wholeMedia = false;
  // A transition region prepared ahead: its clip B input is open, the transition itself is
  // made once it is read, with clip A's source taken over from the region before.
  bool awaitingA = false;
  // A transition region's clip B input, open while the region is; when it is clip B's
  // whole media (inputBWhole) the clip region after it takes it over and reads on.
  LVideoSource inputB;
  bool inputBWhole = false;
  // Its last pictures as the transition read them, for the clip region to start from.
  std::deque<LVideoFrame> inputBTail;
  // A plain clip B's file opening on its own thread while clip A still plays.
  std::future<LVideoSource> openingB;
  QMTrackVideoSourceRegion* next = nullptr;
  QMTrackVideoSourceRegion* previous = nullptr;
  const QMTrackClip* clip = nullptr;              // a clip region's clip
  const QMTransitionBase* transition = nullptr;  // a transition region's
  const QMTrackClip* clipA = nullptr;
  const QMTrackClip* clipB = nullptr;
};

class QMTrackVideoSource : public LVideoSourceBase {
public:
  QMTrackVideoSource(const QMTrack& track, const QMProject& project, const LVideoFormat& output,
                     QMEngineSourceServices& services, const QMTrackVideoSourceOpenFlags& flags);
  ~QMTrackVideoSource() override;

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return end_; }
  bool ControlMessage(int id, void* data) override;

  static void DisablePreempting();
  static void EnablePreempting();
  static bool IsPreemptingDisabled();

  const std::vector<std::unique_ptr<QMTrackVideoSourceRegion>>& GetRegions() const { return regions_; }
  int GetInitialSeekPosition(const QMTrackVideoSourceRegion& region) const;

private:
  void StartCaching();
  void PreemptSources();
  void UpdateCurrentRegion();
  void OpenSourceForTrackRegion(QMTrackVideoSourceRegion* region, bool current);
  // whole: set when the source is the clip's whole media alone.
  LVideoSource OpenSourceForTrackClip(QMTrackVideoSourceRegion& region, bool useCache, int initialSeek, bool current,
                                      bool* whole = nullptr);
  // Clip A's or clip B's picture as a transition reads it, in the media's time; whole says
  // whether it is the clip's whole media alone.
  LVideoSource OpenTransitionInput(QMTrackVideoSourceRegion& region, bool* whole = nullptr);
  // The file of a clip that shows its whole media, opened at first (position, ms).
  LVideoSource OpenWholeMedia(const QMTrackVideoSourceRegion& region, int position) const;
  // The transition region's clip B input, opened here and now.
  void OpenInputB(QMTrackVideoSourceRegion& region, QMTrackVideoSourceRegion& b);
  // Clip B's input once its own thread has opened it.
  static void TakeOpenedInputB(QMTrackVideoSourceRegion& region);
  // Whether the clip region shows its whole media alone (a plain media clip beside a
  // transition, read without the render cache).
  bool ShowsWholeMedia(const QMTrackVideoSourceRegion& region, bool useCache) const;
  // A video clip shown as its file gives it: no effects, its own speed.
  bool IsPlainMedia(const QMTrackClip& placed) const;
  void OpenTransition(QMTrackVideoSourceRegion& region, bool current);
  // The transition's clip A input: the source of the region before when it shows the
  // whole media (taken over, so that one decoder serves both), else opened anew.
  LVideoSource TakeOrOpenInputA(QMTrackVideoSourceRegion& region);
  // A clip region after a transition takes the transition's clip B input over.
  bool TakeInputB(QMTrackVideoSourceRegion& region);
  // The conversion stage of an untouched clip's region, told read by read to pass the
  // decoder's 4:2:0 pictures on; null where none may pass.
  LPixelFormatConverterVideoSource* PlanarConverter(const QMTrackVideoSourceRegion& region,
                                                    bool keepTail) const;
  void Close(QMTrackVideoSourceRegion& region);
  static int GetModifiedPosition(const LVideoSource& source);

  // Shared with the source that opened this one when that reads one of the services' copies.
  std::shared_ptr<const QMProject> project_;
  const QMTrack* track_ = nullptr;
  const QMSequence* sequence_ = nullptr;
  QMEngineSourceServices& services_;
  QMTrackVideoSourceOpenFlags flags_;
  std::vector<std::unique_ptr<QMTrackVideoSourceRegion>> regions_;
  QMTrackVideoSourceRegion* current_ = nullptr;
  LVideoFrame lastFrame_;
  const QMTrackVideoSourceRegion* shownRegion_ = nullptr;  // the region of the last frame given
  // The last pictures a region showing its whole media read before a transition, and the
  // one past its end: the transition, reading on from the same decoder, starts among them
  // instead of seeking it back.
  std::deque<LVideoFrame> tail_;
  bool trackEnd_ = false;
  bool end_ = false;
  bool readStarted_ = false;
  bool cachingStarted_ = false;
  bool passPlanar_ = false;  // kLVideoMsgPassPlanar420
};

// Held by the jobs that render a single range while they read.
class QMTrackVideoSourceDisablePreemptingScoped {
public:
  QMTrackVideoSourceDisablePreemptingScoped() { QMTrackVideoSource::DisablePreempting(); }
  ~QMTrackVideoSourceDisablePreemptingScoped() { QMTrackVideoSource::EnablePreempting(); }
  QMTrackVideoSourceDisablePreemptingScoped(const QMTrackVideoSourceDisablePreemptingScoped&) = delete;
  QMTrackVideoSourceDisablePreemptingScoped& operator=(const QMTrackVideoSourceDisablePreemptingScoped&) = delete;
};
