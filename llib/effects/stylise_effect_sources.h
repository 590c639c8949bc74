// The sources of the stylise effects: glow, shadow and diffuse, whose frame logic is their
// own, and the effects that hand each frame to an image filter with their parameters
// taken at the frame's relative position (held to their ranges; a value that is no
// number acts as neutral). A frame without pixels passes unchanged; a work image that
// cannot be had fails the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "llib/effects/colour_effect_records.h"
#include "llib/effects/effect_video_source.h"
#include "llib/effects/geometry_effect_records.h"
#include "llib/effects/key_tone_filters.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "llib/effects/stylise_effect_records.h"
#include "llib/effects/tiles_filter.h"
#include "llib/gen/rand_fast.h"
#include "llib/media/video_frame.h"
#include "llib/unix/work_pool.h"

// The frame step the stylise sources share: the input read into the caller's frame, the
// frame's position kept, Render called at the relative position r on a frame with pixels.
template <class Record>
class LStyliseEffectSource : public LEffectVideoProcessSourceBase {
public:
  LStyliseEffectSource(const LVideoSource& input, const Record& record)
      : LEffectVideoProcessSourceBase(input), record_(record) {}

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override {
    if (Error() || process.IsToStop()) return false;
    if (!input.ReadFrame(process, frame, timeout)) return false;
    position = frame.position;
    if (frame.image.GetWidth() <= 0 || frame.image.GetHeight() <= 0) return true;
    if (!frame.IsValid()) return false;
    // A decoder's picture is not ours to change.
    frame.MakeWritable();
    return Render(process, frame, GetPositionPercents(frame.position));
  }

protected:
  virtual bool Render(LProcessInterface& process, LVideoFrame& frame, double r) = 0;
  // The frame takes over the work image; its old picture becomes the next work image
  // (a decoder's picture goes back to its owner).
  void TakeOver(LVideoFrame& frame) {
    frame.image.Swap(work_);
    const LImageBufferStore* store = work_.GetStore();
    if (store && store->GetStoreID() != kLImageStoreHeap) work_.Destroy();
  }
  // A work image of the frame's format; false when it cannot be had.
  bool NewWork(const LVideoFrame& frame) {
    work_.AllocateNewBuffer(frame.image.GetFormat());
    return work_.IsValid();
  }

  Record record_;
  LImageBuffer work_;
};

#define QM_STYLISE_SOURCE(Name, Record)                                                  \
  class Name : public LStyliseEffectSource<Record> {                                     \
  public:                                                                                \
    using LStyliseEffectSource<Record>::LStyliseEffectSource;                            \
                                                                                         \
  protected:                                                                             \
    bool Render(LProcessInterface& process, LVideoFrame& frame, double r) override;      \
  }

QM_STYLISE_SOURCE(LWavesSource, LEffectWaves);
QM_STYLISE_SOURCE(LRippleSource, LEffectRipple);
QM_STYLISE_SOURCE(LOilPaintingSource, LEffectOilPainting);
QM_STYLISE_SOURCE(LCartoonSource, LEffectCartoon);
QM_STYLISE_SOURCE(LPixelateSource, LEffectPixelate);
QM_STYLISE_SOURCE(LFisheyeSource, LEffectFisheye);
QM_STYLISE_SOURCE(LEdgeDetectionSource, LEffectEdgeDetection);
QM_STYLISE_SOURCE(LVignetteSource, LEffectVignette);
QM_STYLISE_SOURCE(LSmoothnessSource, LEffectSmoothness);
QM_STYLISE_SOURCE(LBorderSource, LEffectBorder);
QM_STYLISE_SOURCE(LNoiseSource, LEffectNoise);

#undef QM_STYLISE_SOURCE

// Keeps its filter, and so its tile, from frame to frame.
class LTilesSource : public LStyliseEffectSource<LEffectTiles> {
public:
  using LStyliseEffectSource<LEffectTiles>::LStyliseEffectSource;

protected:
  bool Render(LProcessInterface& process, LVideoFrame& frame, double r) override;

private:
  LImgProTiles tiles_;
};

// The phase of the waves at a frame position (ms): one turn every 5 seconds.
double LWavesPhase(int position);
// The ripple's horizontal (p) and vertical (q) amplitudes in percent at a position (ms).
void LRippleAmplitudes(int position, double& p, double& q);
// The oil painting's window radius for a value, 3 ... 21.
int LOilPaintingRadius(double value);
// The noise amount for a value in percent, 0 ... 256.
int LNoiseAmount(double value);

// The bright parts lit up by a blurred halo of themselves.
class LGlowSource : public LStyliseEffectSource<LEffectGlow> {
public:
  using LStyliseEffectSource<LEffectGlow>::LStyliseEffectSource;

protected:
  bool Render(LProcessInterface& process, LVideoFrame& frame, double r) override;

private:
  std::vector<uint8_t> map_;
  LImageBuffer copy_;
};

// A blurred, coloured copy of the picture's shape behind it, at an angle and distance.
class LShadowSource : public LStyliseEffectSource<LEffectShadow> {
public:
  using LStyliseEffectSource<LEffectShadow>::LStyliseEffectSource;
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

protected:
  bool Render(LProcessInterface&, LVideoFrame&, double) override { return true; }

private:
  LVideoFrame read_;
};

// Pixels swapped with others up to amount - 1 pixels away, by offsets that stay the same
// from frame to frame until the amount or the frame's size changes.
class LDiffuseSource : public LStyliseEffectSource<LEffectDiffuse> {
public:
  using LStyliseEffectSource<LEffectDiffuse>::LStyliseEffectSource;

  // The table for a w x h picture: two generator steps per pixel, row by row. False when
  // it cannot be had.
  bool GeneratePixelOffsets(int width, int height, int amount);
  // Where pixel i (in picture order) swaps to, as a picture index difference.
  int GetOffset(int i) const;
  // The generator each table starts from; one seeded from std::random_device unless set.
  void SetRandom(const LRandFast& random) { random_ = random; }
  // Where a frame's rows are split (none: the caller alone); the process's shared pool
  // unless set.
  void SetPool(LWorkPool* pool) { pool_ = pool; }

protected:
  bool Render(LProcessInterface& process, LVideoFrame& frame, double r) override;

private:
  int amount_ = -1, width_ = 0, height_ = 0;
  // Per pixel the column and row steps, 16 bits each.
  std::vector<uint32_t> offsets_;
  LRandFast random_;
  // The table as word differences between a pixel and its partner, for rows deltaWords_
  // words apart (0: not made).
  std::vector<int32_t> deltas_;
  ptrdiff_t deltaWords_ = 0;
  // Which pixel of the read picture each pixel of the result is once all swaps are done,
  // as words from its first picture row: made on the second frame of one table and row
  // spacing (an amount that changes each frame never pays for it), empty until then.
  std::vector<int32_t> sources_;
  bool swappedOnce_ = false;
  LWorkPool* pool_ = &LWorkPool::Shared();
};

// The threshold follows the mean luma of the last 50 frames and restarts after a jump
// of more than 25.
class LTwoToneSource : public LStyliseEffectSource<LEffectTwoTone> {
public:
  using LStyliseEffectSource<LEffectTwoTone>::LStyliseEffectSource;
  int GetLastThreshold() const { return threshold_; }

protected:
  bool Render(LProcessInterface& process, LVideoFrame& frame, double r) override;

private:
  uint8_t lastMean_ = 0;
  uint8_t history_[50] = {};
  int next_ = 0;
  int threshold_ = 0;
};

// Grey, dimmed and shaken by up to a hundredth of the short side, from a generator of
// its own.
class LOldFilmSource : public LStyliseEffectSource<LEffectOldFilm> {
public:
  using LStyliseEffectSource<LEffectOldFilm>::LStyliseEffectSource;
  // The shift of the last frame drawn.
  int GetLastDx() const { return dx_; }
  int GetLastDy() const { return dy_; }
  // The generators of the shake and of the brightness, for frames that can be told again.
  void SetRandom(const LRandFast& shake, const LRandFast& brightness) {
    random_ = shake;
    film_.SetRandom(brightness);
  }

protected:
  bool Render(LProcessInterface& process, LVideoFrame& frame, double r) override;

private:
  LRandFast random_;
  LImgProOldFilm film_;
  int dx_ = 0, dy_ = 0;
};

// The key of the record's constants (each clamped to its range, the neutral when it is not a
// number); the green-screen panel's preview keys with the same.
LImgProChromaKey LChromaKeyFromRecord(const LEffectChromaKey& record);

// The key is built once from the record's constants.
class LChromaKeySource : public LStyliseEffectSource<LEffectChromaKey> {
public:
  LChromaKeySource(const LVideoSource& input, const LEffectChromaKey& record);

protected:
  bool Render(LProcessInterface& process, LVideoFrame& frame, double r) override;

private:
  LImgProChromaKey key_;
};
