#include "llib/effects/levels_curves.h"

#include <unistd.h>

#include <algorithm>

#include "llib/unix/process_interface_void.h"


namespace {

// The level at which the running count from one end first reaches `clip`.
int LowLevel(const unsigned long* histogram, unsigned long clip) {
  unsigned long sum = 0;
  int i = 0;
  for (; i < 255; ++i) {
    sum += histogram[i];
    if (sum >= clip) break;
  }
  return i;
}

int HighLevel(const unsigned long* histogram, unsigned long clip) {
  unsigned long sum = 0;
  int i = 255;
  for (; i > 0; --i) {
    sum += histogram[i];
    if (sum >= clip) break;
  }
  return i;
}

void StretchTable(int low, int high, uint8_t* table) {
  const int n = high - low + 1;
  for (int v = 0; v < 256; ++v) {
    if (n > 1)
      table[v] = v <= low ? 0 : v >= high ? 255 : uint8_t(((v - low) * 256) / n);
    else
      table[v] = v == low ? 128 : v < low ? 0 : 255;
  }
}

}  // namespace

LProcessResult LImgProAutoLevels::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if (!image.IsValid()) return kLProcessFailed;
  const int width = image.GetWidth(), height = image.GetHeight();
  const double steps = 4.0 * std::max(height, 1);
  process.SetProgress(0);
  unsigned long histogram[3][256] = {};
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = image.GetPictureRow(y);
    for (int x = 0; x < width; ++x, p += 4) {
      int r, g, b;
      GetRGB(p, r, g, b);
      ++histogram[0][r], ++histogram[1][g], ++histogram[2][b];
    }
    process.SetProgress((y + 1) / steps);
    if (process.IsToStop()) return kLProcessStopped;
  }
  const unsigned long clip = (unsigned long)width * (unsigned long)height / 99;
  // Red, green, blue in turn; a stop leaves the later channels as they were.
  for (int channel = 0; channel < 3; ++channel) {
    uint8_t table[256];
    StretchTable(LowLevel(histogram[channel], clip), HighLevel(histogram[channel], clip), table);
    const int byte = 2 - channel;
    for (int y = 0; y < height; ++y) {
      uint8_t* p = image.GetPictureRow(y) + byte;
      for (int x = 0; x < width; ++x, p += 4) *p = table[*p];
      process.SetProgress((height * (channel + 1) + y + 1) / steps);
      if (process.IsToStop()) return kLProcessStopped;
    }
  }
  return kLProcessCompleted;
}

LProcessResult LImageRenderCurves(LProcessInterface& process, uint32_t firstRow, uint32_t count,
                                  LImageBuffer& image, const LCurveSettings& master,
                                  const LCurveSettings& red, const LCurveSettings& green,
                                  const LCurveSettings& blue) {
  if (!image.IsValid()) return kLProcessCompleted;
  const LCurveSettings identity;
  // One composed table per channel: the channel's curve, then the master curve.
  uint8_t table[3][256];
  const LCurveSettings* channels[3] = {&blue, &green, &red};
  const bool useMaster = !(master == identity);
  for (int c = 0; c < 3; ++c) {
    const bool useChannel = !(*channels[c] == identity);
    for (int v = 0; v < 256; ++v) {
      int out = useChannel ? channels[c]->GetTable()[v] : v;
      table[c][v] = useMaster ? master.GetTable()[out] : uint8_t(out);
    }
  }
  const uint32_t height = uint32_t(image.GetHeight());
  const int width = image.GetWidth();
  const uint32_t end = std::min<uint64_t>(uint64_t(firstRow) + count, height);
  for (uint32_t y = firstRow; y < end; ++y) {
    uint8_t* p = image.GetPictureRow(int32_t(y));
    for (int x = 0; x < width; ++x, p += 4) {
      p[0] = table[0][p[0]];
      p[1] = table[1][p[1]];
      p[2] = table[2][p[2]];
    }
    if (process.IsToStop()) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

void LImageCurvesThread::ProcessAsync(uint32_t firstRow, uint32_t count, LImageBuffer& image,
                                      const LCurveSettings& master, const LCurveSettings& red,
                                      const LCurveSettings& green, const LCurveSettings& blue) {
  done_.Reset();
  firstRow_ = firstRow, count_ = count, image_ = &image;
  master_ = &master, red_ = &red, green_ = &green, blue_ = &blue;
  if (IsRunning() || StartSame()) {
    start_.Set();
    return;
  }
  // No thread to be had: the band is done here rather than never.
  LProcessInterfaceVoid here;
  Render(here);
}

void LImageCurvesThread::Render(LProcessInterface& process) {
  LImageRenderCurves(process, firstRow_, count_, *image_, *master_, *red_, *green_, *blue_);
  done_.Set();
}

void LImageCurvesThread::ThreadFunction() {
  while (ProcessWaitSignal(start_, kLWaitForever) == kLWaitSignaled) {
    start_.Reset();
    Render(*this);
  }
}

int LImgProCurves::ConfiguredProcessors() { return int(std::max(1L, sysconf(_SC_NPROCESSORS_CONF))); }

LImgProCurves::LImgProCurves(const LCurveSettings& master, const LCurveSettings& red, const LCurveSettings& green,
                             const LCurveSettings& blue, int workers)
    : master_(master), red_(red), green_(green), blue_(blue) {
  workers_.resize(size_t(std::max(1, workers)));
  for (auto& worker : workers_) worker = std::make_unique<LImageCurvesThread>();
}

LProcessResult LImgProCurves::ProcessImage(LProcessInterface& process, LImageBuffer& image) {
  if (!image.IsValid()) return kLProcessFailed;
  const uint32_t k = uint32_t(workers_.size());
  const uint32_t height = uint32_t(image.GetHeight());
  const uint32_t band = height / k;
  for (uint32_t i = 0; i < k; ++i)
    workers_[i]->ProcessAsync(i * band, i + 1 == k ? band + height % k : band, image, master_, red_, green_, blue_);
  // Every band is waited for, even after a stop: the frame is the caller's again only once
  // no worker draws into it, and the workers stay ready for the next frame.
  bool stopped = false;
  LProcessInterfaceVoid quiet;
  for (auto& worker : workers_) {
    if (!stopped)
      stopped = process.ProcessWaitSignal(worker->GetDoneEvent(), kLWaitForever) == kLWaitStopRequested ||
                process.IsToStop();
    if (stopped) quiet.ProcessWaitSignal(worker->GetDoneEvent(), kLWaitForever);
  }
  return stopped ? kLProcessStopped : kLProcessCompleted;
}

bool LAutoLevelsSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (Error() || process.IsToStop()) return false;
  if (!input.ReadFrame(process, frame, timeout)) return false;
  position = frame.position;
  if (record_.GetValue(GetPositionPercents(frame.position))) {
    frame.MakeWritable();
    LProcessInterfaceVideoEffect quiet(process);
    LImgProAutoLevels().ProcessImage(quiet, frame.image);
  }
  return true;
}

bool LCurvesSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (Error()) return false;
  if (!input.ReadFrame(process, frame, timeout)) return false;
  position = frame.position;
  if (process.IsToStop()) return false;
  frame.MakeWritable();
  LProcessInterfaceVideoEffect quiet(process);
  curves_.ProcessImage(quiet, frame.image);
  return true;
}
