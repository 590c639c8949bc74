/*
 * Auto Levels counts the levels of each channel, finds where the clipped share ends on both sides
 * and maps the pixels through the stretched tables. Color Curves composes each channel curve with
 * the master curve into one table and maps bands of rows on worker threads. Both end in
 * ChannelTables, which rewrites 32-bit pixels in place. A worker is driven by two events:
 * ProcessAsync clears done and sets start, and Render sets done when the band is over. The two
 * sources at the end apply the effects to frames read from their input.
 */
#include "llib/effects/levels_curves.h"

#include <unistd.h>

#include <algorithm>

#include "llib/unix/process_interface_void.h"


namespace {

// The level at which the running count from one end first reaches `clip`.
int LowLevel(const unsigned long* histogram, unsigned long clip) {
  // Level 255 is not tested but is the answer when no lower level reaches the clip. A clip of 0,
  // as for pictures under 99 pixels, is met at once and gives level 0; HighLevel then gives 255,
  // and the stretch changes nothing.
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

// With low 10 and high 200, n is 191 and level 100 becomes 90 * 256 / 191 = 120. Below high the
// quotient stays under 256, so it fits a byte. When low equals high, that one level goes to 128,
// whatever it was.
void StretchTable(int low, int high, uint8_t* table) {
  const int n = high - low + 1;
  for (int v = 0; v < 256; ++v) {
    if (n > 1)
      table[v] = v <= low ? 0 : v >= high ? 255 : uint8_t(((v - low) * 256) / n);
    else
      table[v] = v == low ? 128 : v < low ? 0 : 255;
  }
}

// Three channel tables over 32-bit pixels in one pass, each entry already in its byte's
// place; alpha is kept.
struct ChannelTables {
  // Indexed by the byte's place in the pixel: 0 blue, 1 green, 2 red.
  uint32_t shifted[3][256];
  ChannelTables(const uint8_t* blue, const uint8_t* green, const uint8_t* red) {
    for (int v = 0; v < 256; ++v) {
      shifted[0][v] = blue[v];
      shifted[1][v] = uint32_t(green[v]) << 8;
      shifted[2][v] = uint32_t(red[v]) << 16;
    }
  }
  void Apply(uint8_t* row, int width) const {
    uint32_t* p = reinterpret_cast<uint32_t*>(row);
    for (int x = 0; x < width; ++x) {
      const uint32_t v = p[x];
      p[x] = (v & 0xFF000000u) | shifted[0][v & 255] | shifted[1][(v >> 8) & 255] | shifted[2][(v >> 16) & 255];
    }
  }
};

}  // namespace

LProcessResult LImgProAutoLevels::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if (!image.IsValid()) return kLProcessFailed;
  const int width = image.GetWidth(), height = image.GetHeight();
  // Progress in four passes' rows: the three channels' passes are done as one.
  const double steps = 4.0 * std::max(height, 1);
  process.SetProgress(0);
  // Four sets of counts taken in turn, so that a run of equal pixels does not wait on
  // its own last increment.
  uint32_t counts[4][3][256] = {};
  for (int y = 0; y < height; ++y) {
    const uint32_t* p = image.GetPictureRowAs<uint32_t>(y);
    int x = 0;
    for (; x + 4 <= width; x += 4)
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) {
        const uint32_t v = p[x + k];
        // Channel 0 is red here and 2 is blue, the reverse of ChannelTables; the tables are
        // swapped back when it is built.
        ++counts[k][0][(v >> 16) & 255], ++counts[k][1][(v >> 8) & 255], ++counts[k][2][v & 255];
      }
    for (; x < width; ++x) {
      const uint32_t v = p[x];
      ++counts[0][0][(v >> 16) & 255], ++counts[0][1][(v >> 8) & 255], ++counts[0][2][v & 255];
    }
    process.SetProgress((y + 1) / steps);
    // Nothing has been written yet, so a stop during counting leaves the whole picture as it was.
    if (process.IsToStop()) return kLProcessStopped;
  }
  unsigned long histogram[3][256] = {};
  for (const auto& set : counts)
    for (int channel = 0; channel < 3; ++channel)
      for (int v = 0; v < 256; ++v) histogram[channel][v] += set[channel][v];
  // Widened before multiplying; 320 x 180 gives 57600 / 99 = 581. As the clip is at most a 99th of
  // the pixels, low cannot end up above high.
  const unsigned long clip = (unsigned long)width * (unsigned long)height / 99;
  uint8_t table[3][256];
  for (int channel = 0; channel < 3; ++channel)
    StretchTable(LowLevel(histogram[channel], clip), HighLevel(histogram[channel], clip), table[channel]);
  const ChannelTables tables(table[2], table[1], table[0]);
  // A stop leaves the rows not yet reached as they were.
  for (int y = 0; y < height; ++y) {
    tables.Apply(image.GetPictureRow(y), width);
    // Counting ended at a quarter, and each row here adds three steps, so the last one reaches
    // exactly 1.
    process.SetProgress((height + 3.0 * (y + 1)) / steps);
    if (process.IsToStop()) return kLProcessStopped;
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
  // In the order ChannelTables wants its tables.
  const LCurveSettings* channels[3] = {&blue, &green, &red};
  const bool useMaster = !(master == identity);
  for (int c = 0; c < 3; ++c) {
    const bool useChannel = !(*channels[c] == identity);
    const uint8_t* curve = channels[c]->GetTable();
    for (int v = 0; v < 256; ++v) {
      const int out = useChannel ? curve[v] : v;
      table[c][v] = useMaster ? master.GetTable()[out] : uint8_t(out);
    }
  }
  const ChannelTables tables(table[0], table[1], table[2]);
  const uint32_t height = uint32_t(image.GetHeight());
  const int width = image.GetWidth();
  // Added in 64 bits so that a large count cannot wrap round. A band that is empty or starts below
  // the picture draws nothing.
  const uint32_t end = std::min<uint64_t>(uint64_t(firstRow) + count, height);
  for (uint32_t y = firstRow; y < end; ++y) {
    tables.Apply(image.GetPictureRow(int32_t(y)), width);
    if (process.IsToStop()) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

void LImageCurvesThread::ProcessAsync(uint32_t firstRow, uint32_t count, LImageBuffer& image,
                                      const LCurveSettings& master, const LCurveSettings& red,
                                      const LCurveSettings& green, const LCurveSettings& blue) {
  // Must come before the start signal: a done event left from the previous frame would let the
  // caller go on while this band is being drawn.
  done_.Reset();
  firstRow_ = firstRow, count_ = count, image_ = &image;
  // Only addresses are kept, so the image and the curves must outlive the band. They are stored
  // before start is set, because the worker reads them as soon as it wakes.
  master_ = &master, red_ = &red, green_ = &green, blue_ = &blue;
  // The thread is started by the first band and reused by later ones.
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
  // Set even if a stop cut the band short, since the caller waits for this event without a time
  // limit.
  done_.Set();
}

void LImageCurvesThread::ThreadFunction() {
  while (ProcessWaitSignal(start_, kLWaitForever) == kLWaitSignaled) {
    // Reset before rendering. Once Render sets done, the next frame may set start at once, and a
    // later reset would wipe out that signal.
    start_.Reset();
    Render(*this);
  }
}

// sysconf returns -1 on failure, which becomes one worker.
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
  // 180 rows on 8 workers make bands of 22, and the last takes 22 + 4 = 26.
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
    // Waits through an interface of its own, because the caller's would report the stop again
    // before the band is done.
    if (stopped) quiet.ProcessWaitSignal(worker->GetDoneEvent(), kLWaitForever);
  }
  return stopped ? kLProcessStopped : kLProcessCompleted;
}

bool LAutoLevelsSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (Error() || process.IsToStop()) return false;
  if (!input.ReadFrame(process, frame, timeout)) return false;
  position = frame.position;
  if (record_.GetValue(GetPositionPercents(frame.position))) {
    // The effect draws into the frame itself, so the frame is made writable first; while the
    // effect is off this is skipped.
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
  // A stop seen here gives up the frame before the workers are started, although position has
  // already moved on.
  if (process.IsToStop()) return false;
  frame.MakeWritable();
  LProcessInterfaceVideoEffect quiet(process);
  curves_.ProcessImage(quiet, frame.image);
  return true;
}
