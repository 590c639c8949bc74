// Auto Levels and Color Curves: the two colour effects that look at the whole picture.
// Curves split each frame into bands of rows, one band per worker thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "llib/effects/curve_settings.h"
#include "llib/effects/curves_effect_record.h"
#include "llib/effects/effect_video_source.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "llib/graphics/image_buffer.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"

// Stretches each colour channel between the levels that clip about 1 % of the pixels at
// either end. In place, 32-bit pixels; alpha is kept.
class LImgProAutoLevels {
public:
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) const;
  static void GetRGB(const uint8_t* pixel, int& red, int& green, int& blue) {
    blue = pixel[0], green = pixel[1], red = pixel[2];
  }
};

// Maps `count` picture rows from `firstRow` through the channel curves, then the master
// curve; identity curves are skipped. 1 when the interface asks to stop after a row.
LProcessResult LImageRenderCurves(LProcessInterface& process, uint32_t firstRow, uint32_t count,
                                  LImageBuffer& image, const LCurveSettings& master,
                                  const LCurveSettings& red, const LCurveSettings& green,
                                  const LCurveSettings& blue);

// One band worker: each start renders the band it was handed and sets the done event.
class LImageCurvesThread : public LThread {
public:
  LImageCurvesThread() = default;
  ~LImageCurvesThread() override { StopThreadNow(); }

  // Returns at once; the caller waits on GetDoneEvent before touching the image again.
  void ProcessAsync(uint32_t firstRow, uint32_t count, LImageBuffer& image, const LCurveSettings& master,
                    const LCurveSettings& red, const LCurveSettings& green, const LCurveSettings& blue);
  LSignalObjectRef GetDoneEvent() const { return done_; }

protected:
  void ThreadFunction() override;

private:
  void Render(LProcessInterface& process);

  LSignalObject start_;
  LSignalObject done_;
  uint32_t firstRow_ = 0;
  uint32_t count_ = 0;
  LImageBuffer* image_ = nullptr;
  const LCurveSettings* master_ = nullptr;
  const LCurveSettings* red_ = nullptr;
  const LCurveSettings* green_ = nullptr;
  const LCurveSettings* blue_ = nullptr;
};

class LImgProCurves {
public:
  // One worker per configured processor unless told how many.
  LImgProCurves(const LCurveSettings& master, const LCurveSettings& red, const LCurveSettings& green,
                const LCurveSettings& blue, int workers = ConfiguredProcessors());
  LImgProCurves(const LImgProCurves&) = delete;
  LImgProCurves& operator=(const LImgProCurves&) = delete;

  // 2 for an invalid image, 1 when stopped (every worker is then stopped), else 0.
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image);
  int GetWorkerCount() const { return int(workers_.size()); }

  static int ConfiguredProcessors();

private:
  LCurveSettings master_, red_, green_, blue_;
  std::vector<std::unique_ptr<LImageCurvesThread>> workers_;
};

class LAutoLevelsSource : public LEffectVideoProcessSourceBase {
public:
  LAutoLevelsSource(const LVideoSource& input, const LEffectAutoLevels& record)
      : LEffectVideoProcessSourceBase(input), record_(record) {}
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  LEffectAutoLevels record_;
};

class LCurvesSource : public LEffectVideoProcessSourceBase {
public:
  LCurvesSource(const LVideoSource& input, const LEffectCurves& record, int workers = LImgProCurves::ConfiguredProcessors())
      : LEffectVideoProcessSourceBase(input), curves_(record.master, record.red, record.green, record.blue, workers) {}
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  LImgProCurves curves_;
};
