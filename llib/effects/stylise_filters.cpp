/*
 * Works on whole 8-bit pictures: a Sobel edge filter, a cartoon look built on it, an oil painting
 * filter and block averaging. The first three split their rows into bands over a work pool; a band
 * writes only its own rows, so the bytes do not depend on how the rows were split. The cartoon
 * changes its image in place after working in separate colour planes, while the others read a
 * source and write a destination of the same size. The Sobel and the block averaging return
 * without a result when the images do not fit, whereas the cartoon and the oil painting report
 * failure or a stop.
 */
#include "llib/effects/stylise_filters.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include <emmintrin.h>

#include "llib/effects/smooth_sharpen.h"
#include "llib/graphics/colour_quantise.h"
#include "llib/graphics/image_black_and_white.h"
#include "llib/graphics/image_pixel_effect.h"
#include "llib/unix/work_pool.h"

namespace {

// One interior row of the Sobel filter over the bytes of all channels at once: a
// channel's neighbours lie C bytes either side, so the loop is plain bytes in, bytes out,
// and vectorises. Alpha, for C = 4, is put back afterwards.
template <int C>
void SobelRow(const uint8_t* __restrict up, const uint8_t* __restrict mid, const uint8_t* __restrict down,
              uint8_t* __restrict out, int w) {
  // The outer pixels have no neighbour on one side, so only bytes C up to (w - 1) * C are
  // computed: 4 to 379 for 96 pixels of four bytes. The width must be at least 3, or the copies at
  // the end would repeat bytes that were not computed.
  const int end = (w - 1) * C;
  int i = C;
  // Eight bytes at a time in 16-bit lanes: |Gx| + |Gy| stays below 2^11, and the
  // unsigned saturation of the pack is the min with 255.
  const __m128i zero = _mm_setzero_si128();
  auto at = [&](const uint8_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  };
  // SSE2 has no 16-bit absolute value, so the larger of v and -v is taken. A gradient lies within
  // -1020 to 1020, so the negation cannot overflow.
  auto magnitude = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
  // The furthest load starts at i + C and takes eight bytes. With i + 8 <= end it stops at w * C
  // at the latest, so it does not read beyond the row.
  for (; i + 8 <= end; i += 8) {
    const __m128i ul = at(up + i - C), uc = at(up + i), ur = at(up + i + C);
    const __m128i ml = at(mid + i - C), mr = at(mid + i + C);
    const __m128i dl = at(down + i - C), dc = at(down + i), dr = at(down + i + C);
    const __m128i gx = _mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(ur, dr), _mm_add_epi16(mr, mr)),
                                     _mm_add_epi16(_mm_add_epi16(ul, dl), _mm_add_epi16(ml, ml)));
    const __m128i gy = _mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(ul, ur), _mm_add_epi16(uc, uc)),
                                     _mm_add_epi16(_mm_add_epi16(dl, dr), _mm_add_epi16(dc, dc)));
    const __m128i sum = _mm_add_epi16(magnitude(gx), magnitude(gy));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(sum, sum));
  }
  // The bytes left over, fewer than eight, go through the same arithmetic. It must stay equal to
  // the vector form, or the last columns would differ from the rest.
  for (; i < end; ++i) {
    const int gx = (up[i + C] + 2 * mid[i + C] + down[i + C]) - (up[i - C] + 2 * mid[i - C] + down[i - C]);
    const int gy = (up[i - C] + 2 * up[i] + up[i + C]) - (down[i - C] + 2 * down[i] + down[i + C]);
    out[i] = uint8_t(std::min(255, std::abs(gx) + std::abs(gy)));
  }
  if constexpr (C == 4)
    for (int x = 1; x < w - 1; ++x) out[4 * x + 3] = mid[4 * x + 3];
  // The edge pixels repeat their inner neighbours. This comes after alpha is put back, so for four
  // channels they take the neighbour's restored alpha and not a gradient.
  std::memcpy(out, out + C, C);
  std::memcpy(out + (w - 1) * C, out + (w - 2) * C, C);
}

}  // namespace

// An image of another format or size, or one below 3 x 3, leaves the destination as it was with no
// sign to the caller. Source and destination must be separate images: the row pointers are
// declared not to overlap, and a row's neighbours are read again for the next row.
template <class PF>
void LImgProSobelEdgeDetector<PF>::ProcessImage(LProcessInterface&, LImageBuffer& destination,
                                                const LImageBuffer& source) const {
  constexpr int C = sizeof(PF);
  if (!source.IsValid() || !destination.IsValid() || source.GetPixelFormat() != PF::kPixelFormat ||
      destination.GetPixelFormat() != PF::kPixelFormat)
    return;
  const int w = source.GetWidth(), h = source.GetHeight();
  if (destination.GetWidth() != w || destination.GetHeight() != h || w < 3 || h < 3) return;
  // The bands count interior rows from 0, hence the shift by one: for a height of 54 the 52 band
  // rows are picture rows 1 to 52. The outer rows are copied only after this call, since they
  // repeat rows the bands write.
  LWorkPool::Bands(pool_, h - 2, LWorkPool::Unit(pool_, 1, size_t(w) * C), [&](int, int from, int to) {
    for (int y = from + 1; y < to + 1; ++y)
      SobelRow<C>(source.GetPictureRow(y - 1), source.GetPictureRow(y), source.GetPictureRow(y + 1),
                  destination.GetPictureRow(y), w);
  });
  std::memcpy(destination.GetPictureRow(0), destination.GetPictureRow(1), size_t(w) * C);
  std::memcpy(destination.GetPictureRow(h - 1), destination.GetPictureRow(h - 2), size_t(w) * C);
}

// The template's body is visible only in this translation unit, so a further pixel format needs
// its own instantiation here to link.
template class LImgProSobelEdgeDetector<LPFB8G8R8A8>;
template class LImgProSobelEdgeDetector<LPFB8G8R8>;

// Two readings of the picture meet at the end: the edges come from blurred copies of its channels,
// the colours from the unblurred image reduced to a palette. The image is written only in the last
// pass, so a failure or stop before that leaves it unchanged. Alpha is not touched.
LProcessResult LImageProcessCartoon::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if (!image.IsValid() || image.GetPixelFormat() != LPF_B8G8R8A8) return kLProcessFailed;
  const int w = image.GetWidth(), h = image.GetHeight();
  // Blue, green and red apart, each a plane of its own: the blur's one-channel path
  // splits over the pool, and the box filters and the Sobel work on each channel alone,
  // so the bytes are those of the 24-bit picture.
  const size_t plane = size_t(w) * size_t(h);
  std::vector<uint8_t> planes, edges;
  try {
    planes.resize(3 * plane);
    edges.resize(3 * plane);
  } catch (const std::bad_alloc&) {
    return kLProcessFailed;
  }
  const int unit = LWorkPool::Unit(pool_, 1, size_t(w) * 4);
  LWorkPool::Bands(pool_, h, unit, [&](int, int from, int to) {
    for (int y = from; y < to; ++y) {
      const uint8_t* __restrict in = image.GetPictureRow(y);
      // The three planes lie one after the other without row padding, so one row offset serves for
      // each colour. For 96 x 54, green starts 5184 bytes after blue.
      uint8_t* __restrict b = planes.data() + size_t(y) * w;
      uint8_t* __restrict g = b + plane;
      uint8_t* __restrict r = g + plane;
      for (int x = 0; x < w; ++x) {
        b[x] = in[4 * x];
        g[x] = in[4 * x + 1];
        r[x] = in[4 * x + 2];
      }
    }
  });
  // Below 3 x 3 the Sobel leaves its destination, which held the unblurred colours.
  if (w < 3 || h < 3) edges = planes;
  LImgProSS blur;
  blur.SetRadius(-radius_, true);
  blur.SetPool(pool_);
  for (int k = 0; k < 3; ++k) {
    uint8_t* p = planes.data() + k * plane;
    // Blurs in place, since only the edge filter reads the planes from here on and the palette is
    // taken from the image. One channel has to be finished in each plane before its neighbouring
    // rows are compared below.
    if (LProcessResult r = blur.ProcessPlane(process, p, w, p, w, w, h)) return r;
  }
  if (w >= 3 && h >= 3) {
    LWorkPool::Bands(pool_, h - 2, LWorkPool::Unit(pool_, 1, size_t(w) * 3), [&](int, int from, int to) {
      for (int k = 0; k < 3; ++k) {
        const uint8_t* in = planes.data() + k * plane;
        uint8_t* out = edges.data() + k * plane;
        for (int y = from + 1; y < to + 1; ++y)
          SobelRow<1>(in + size_t(y - 1) * w, in + size_t(y) * w, in + size_t(y + 1) * w, out + size_t(y) * w, w);
      }
    });
    // The outer rows repeat their neighbours within each plane, once the bands have written those
    // neighbours.
    for (int k = 0; k < 3; ++k) {
      uint8_t* out = edges.data() + k * plane;
      std::memcpy(out, out + w, size_t(w));
      std::memcpy(out + size_t(h - 1) * w, out + size_t(h - 2) * w, size_t(w));
    }
  }

  // The palette must be made before the last pass starts to replace pixels, as it has to describe
  // the picture's own colours. A negative colour count is passed as 0.
  LMedianCutColor cut(image, (unsigned long)std::max(0, colours_), kMedianCutAutomatic, true);
  LPalette<LPFB8G8R8> palette;
  if (LProcessResult r = cut.GetOptimizedPalette(process, palette)) return r;
  // Each band keeps its own nearest-colour cache: the answers are the palette's alone,
  // so they are the same whichever band asks first.
  LWorkPool::Bands(pool_, h, unit, [&](int, int from, int to) {
    LColorMapCacheTable<LPFB8G8R8> nearest(palette);
    // The key has only 24 bits, so this value matches no colour and the first pixel of a band does
    // a real lookup.
    uint32_t last = 0xffffffffu;
    int index = -1;
    for (int y = from; y < to; ++y) {
      LPFB8G8R8A8* p = image.GetPictureRowAs<LPFB8G8R8A8>(y);
      const uint8_t* eb = edges.data() + size_t(y) * w;
      const uint8_t* eg = eb + plane;
      const uint8_t* er = eg + plane;
      for (int x = 0; x < w; ++x) {
        const uint32_t key = uint32_t(p[x].b) | uint32_t(p[x].g) << 8 | uint32_t(p[x].r) << 16;
        // Runs of one colour ask once.
        if (key != last) {
          LPFB8G8R8 colour;
          colour.b = p[x].b;
          colour.g = p[x].g;
          colour.r = p[x].r;
          index = nearest.GetClosestMatchedIndex(colour);
          last = key;
        }
        // Without a matching entry the pixel keeps its colour and gets no edge either.
        if (index < 0) continue;
        // The edge strength is the grey of the Sobel colours; below the threshold it is no edge.
        const int grey = LImageProcessBlackAndWhite::Grey(er[x], eg[x], eb[x]);
        const int edge = grey < threshold_ ? 0 : grey;
        const LPFB8G8R8& entry = palette[size_t(index)];
        // The edge darkens the palette colour and stops at black. With a threshold of 50, a
        // strength of 60 turns an entry's 200 into 140, while a strength of 40 counts as 0 and
        // leaves 200.
        p[x].b = uint8_t(std::max(0, entry.b - edge));
        p[x].g = uint8_t(std::max(0, entry.g - edge));
        p[x].r = uint8_t(std::max(0, entry.r - edge));
      }
    }
  });
  return kLProcessCompleted;
}

// Adds a rectangle of pixels, bounds inclusive and already held to the picture, to the counts and
// colour sums. The bin is the top byte of the packed pixel. The 32-bit sums suffice for the
// largest window: 511 * 511 pixels at 255 come to 66,585,855.
void LImgProOilPainting::ModifyHistogramsAdd(int x0, int y0, int x1, int y1, Histograms& hist) const {
  for (int x = x0; x <= x1; ++x) {
    const uint32_t* p = columns_.data() + size_t(x) * height_;
    for (int y = y0; y <= y1; ++y) {
      const uint32_t v = p[y];
      const uint32_t b = v >> 24;
      ++hist.count[b];
      Sums& bin = hist.sums[b];
      bin.blue += v & 255;
      bin.green += (v >> 8) & 255;
      bin.red += (v >> 16) & 255;
    }
  }
}

void LImgProOilPainting::ModifyHistogramsRemove(int x0, int y0, int x1, int y1, Histograms& hist) const {
  // Subtraction stops at 0 instead of wrapping to a huge count. As long as only pixels that were
  // added are removed, the limit is not reached.
  auto less = [](uint32_t& v, uint32_t by) { v -= std::min(v, by); };
  for (int x = x0; x <= x1; ++x) {
    const uint32_t* p = columns_.data() + size_t(x) * height_;
    for (int y = y0; y <= y1; ++y) {
      const uint32_t v = p[y];
      const uint32_t b = v >> 24;
      less(hist.count[b], 1);
      Sums& bin = hist.sums[b];
      less(bin.blue, v & 255);
      less(bin.green, (v >> 8) & 255);
      less(bin.red, (v >> 16) & 255);
    }
  }
}

namespace {
// The fullest bin, the lowest among equals; 0 when all are empty.
// Counts stay below 2^31, so signed comparisons serve.
int Fullest(const LImgProOilPainting::Histograms& hist) {
  // The aligned loads need the counts on a 16-byte boundary; 64 loads of four cover the 256 bins.
  const __m128i* counts = reinterpret_cast<const __m128i*>(hist.count);
  __m128i most = _mm_setzero_si128();
  // The first pass keeps the largest count of each lane, by compare and blend as SSE2 has no
  // 32-bit maximum. The bin number is not known until the second pass.
  for (int i = 0; i < 64; ++i) {
    const __m128i c = _mm_load_si128(counts + i);
    const __m128i more = _mm_cmpgt_epi32(c, most);
    most = _mm_or_si128(_mm_and_si128(more, c), _mm_andnot_si128(more, most));
  }
  alignas(16) uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), most);
  const __m128i top = _mm_set1_epi32(int(std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]))));
  // Going upwards and taking the lowest set bit gives the lowest bin among equals: a hit in lanes
  // 2 and 3 of load 10 is bin 42. With empty bins throughout the top is 0 and load 0 matches at
  // once.
  for (int i = 0; i < 64; ++i) {
    const int hits = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_load_si128(counts + i), top)));
    if (hits) return 4 * i + __builtin_ctz(unsigned(hits));
  }
  return 0;
}
}  // namespace

LProcessResult LImgProOilPainting::ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                                const LImageBuffer& source) {
  if (!source.IsValid() || !destination.IsValid() || source.GetPixelFormat() != LPF_B8G8R8A8 ||
      destination.GetPixelFormat() != LPF_B8G8R8A8 || source.GetWidth() != destination.GetWidth() ||
      source.GetHeight() != destination.GetHeight())
    return kLProcessFailed;
  if (process.IsToStop()) return kLProcessStopped;
  width_ = source.GetWidth();
  height_ = source.GetHeight();
  // The upper limit bounds the window at 511 pixels a side, on which the range of the colour sums
  // rests.
  const int r = std::clamp(radius_, 1, 255);
  const int w = width_, h = height_;
  try {
    columns_.resize(size_t(w) * h);
  } catch (const std::bad_alloc&) {
    return kLProcessFailed;
  }
  LWorkPool::Bands(pool_, h, LWorkPool::Unit(pool_, 1, size_t(w) * 4), [&](int, int from, int to) {
    for (int y = from; y < to; ++y) {
      const uint8_t* p = source.GetPictureRow(y);
      for (int x = 0; x < w; ++x) {
        const uint32_t b = p[4 * x], g = p[4 * x + 1], red = p[4 * x + 2];
        // Packs brightness, red, green and blue into one word. The weights add up to 256, so white
        // gives 255 and the brightness fits the top byte. Storing column after column makes a
        // window column one contiguous run, which is what a sideways step reads; bands write
        // different rows and so different elements.
        columns_[size_t(x) * h + y] = ((red * 76 + g * 155 + b * 25) >> 8) << 24 | red << 16 | g << 8 | b;
      }
    }
  });
  // A pixel's output is a function of its window alone, so bands that each start their
  // own histograms give the bytes of one pass. Only the caller's thread talks to the
  // progress interface; the others see its stop through the flag.
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> stopped{false};
  std::atomic<int> rowsDone{0};
  const int tenth = std::max(1, h / 10);
  LWorkPool::Bands(pool_, h, LWorkPool::Unit(pool_, 1, size_t(w) * 4), [&](int, int from, int to) {
    const bool mine = std::this_thread::get_id() == caller;
    auto stop = [&](int y) {
      if (stopped.load(std::memory_order_relaxed)) return true;
      if (!mine) return false;
      if (process.IsToStop()) {
        stopped = true;
        return true;
      }
      const int done = rowsDone.load(std::memory_order_relaxed);
      // Reports at the start of the caller's band and when the finished rows reach a multiple of a
      // tenth: for 54 rows a tenth is 5, so 10 done rows pass and 11 do not. Other bands add to
      // the count too, so the caller can step over a multiple and miss that report. Pictures of up
      // to 10 rows report nothing.
      if (h > 10 && (y == from || done / tenth != (done - 1) / tenth)) process.SetProgress(double(done) / h);
      return false;
    };
    PaintRows(source, destination, r, from, to, stop, rowsDone);
  });
  // After a stop the destination holds painted rows beside rows that were not reached, so its
  // content is not to be used.
  return stopped ? kLProcessStopped : kLProcessCompleted;
}

// Slides one window over the band, left to right on even rows and right to left on odd ones. The
// window at the end of a row then needs only one step down to start the next, and the histogram is
// filled in full only once per band. Each pixel becomes the mean colour of the fullest brightness
// bin around it.
void LImgProOilPainting::PaintRows(const LImageBuffer& source, LImageBuffer& destination, int r, int from, int to,
                                   const std::function<bool(int)>& stop, std::atomic<int>& rowsDone) const {
  const int w = width_, h = height_;
  Histograms hist = {};
  // The window's rows and columns, inclusive: that of the band's first row at the end
  // its serpentine pass starts from.
  int wy0 = std::max(0, from - r), wy1 = std::min(from + r, h - 1);
  // A band may begin on an odd row and then starts at the right edge: for w = 96 and r = 3 the
  // window opens on columns 92 to 95.
  int wx0 = (from & 1) == 0 ? 0 : std::max(0, w - 1 - r), wx1 = (from & 1) == 0 ? std::min(r, w - 1) : w - 1;
  ModifyHistogramsAdd(wx0, wy0, wx1, wy1, hist);
  int best = Fullest(hist);
  // After a step, the fullest bin stays unless its own count fell (then search again) or
  // a bin that took pixels overtook it.
  auto settle = [&](uint32_t before, int x0, int y0, int x1, int y1) {
    // The caller takes the earlier count before it removes the old row. If the leader has not
    // fallen below it, only bins that gained pixels can have passed it, so looking at the row that
    // entered is enough.
    if (hist.count[best] < before) {
      best = Fullest(hist);
      return;
    }
    for (int x = x0; x <= x1; ++x) {
      const uint32_t* p = columns_.data() + size_t(x) * h;
      for (int y = y0; y <= y1; ++y) {
        const int b = int(p[y] >> 24);
        // Ties go to the lower bin, as in Fullest. The two must agree, or a pixel's colour would
        // depend on the path the window took and on where its band began.
        if (hist.count[b] > hist.count[best] || (hist.count[b] == hist.count[best] && b < best))
          best = b;
      }
    }
  };
  for (int y = from; y < to; ++y) {
    if (stop(y)) return;
    const bool forward = (y & 1) == 0;
    const uint8_t* p = source.GetPictureRow(y);
    uint8_t* out = destination.GetPictureRow(y);
    for (int i = 0; i < w; ++i) {
      const int x = forward ? i : w - 1 - i;
      if (i > 0) {
        const int held = best;
        const uint32_t before = hist.count[best];
        // Going right with r = 3, the step to x = 10 drops column 6 and takes in column 13; going
        // left it drops 14 and takes in 7. Near the edges one of the two, or both, lie outside the
        // picture and are skipped.
        const int leaving = forward ? x - r - 1 : x + r + 1, entering = forward ? x + r : x - r;
        const bool leaves = leaving >= 0 && leaving <= w - 1, enters = entering >= 0 && entering <= w - 1;
        // The column bounds are kept up to date for the step down after the row, which removes and
        // adds exactly this span.
        wx0 = std::max(0, x - r);
        wx1 = std::min(w - 1, x + r);
        bool search = false;
        if (leaves && enters) {
          // Row by row, a pixel leaving and one entering; equal ones cancel, which spares
          // flat areas the histogram's store-to-load chains.
          const uint32_t* leavingColumn = columns_.data() + size_t(leaving) * h;
          const uint32_t* enteringColumn = columns_.data() + size_t(entering) * h;
          auto exchange = [&](uint32_t gone, uint32_t come) {
            const int g = int(gone >> 24);
            hist.count[g] -= std::min(hist.count[g], 1u);
            Sums& less = hist.sums[g];
            less.blue -= std::min(less.blue, gone & 255);
            less.green -= std::min(less.green, (gone >> 8) & 255);
            less.red -= std::min(less.red, (gone >> 16) & 255);
            // A pixel that leaves the leading bin can put a bin in front that gained nothing in
            // this step, which only a full search finds. A leader that changes during the step
            // counts here as well.
            search |= g == best;
            const int b = int(come >> 24);
            const uint32_t n = ++hist.count[b];
            Sums& grown = hist.sums[b];
            grown.blue += come & 255;
            grown.green += (come >> 8) & 255;
            grown.red += (come >> 16) & 255;
            const uint32_t most = hist.count[best];
            if (n > most || (n == most && b < best)) best = b;
          };
          int yy = wy0;
          // Four rows at a time while they cancel.
          for (; yy + 3 <= wy1; yy += 4) {
            const __m128i gone = _mm_loadu_si128(reinterpret_cast<const __m128i*>(leavingColumn + yy));
            const __m128i come = _mm_loadu_si128(reinterpret_cast<const __m128i*>(enteringColumn + yy));
            // Equal words mean equal colour and equal bin, so the counts and sums would end where
            // they began.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(gone, come)) == 0xffff) continue;
            for (int k = 0; k < 4; ++k)
              if (leavingColumn[yy + k] != enteringColumn[yy + k]) exchange(leavingColumn[yy + k], enteringColumn[yy + k]);
          }
          for (; yy <= wy1; ++yy)
            if (leavingColumn[yy] != enteringColumn[yy]) exchange(leavingColumn[yy], enteringColumn[yy]);
        } else if (leaves) {
          // The window shrinks at the far edge: with nothing entering, the leader can only lose
          // its place through a loss, and the new one has to be searched for.
          ModifyHistogramsRemove(leaving, wy0, leaving, wy1, hist);
          search = true;
        } else if (enters) {
          // Only growing: a bin that overtakes the fullest does so as it grows.
          const uint32_t* column = columns_.data() + size_t(entering) * h;
          for (int yy = wy0; yy <= wy1; ++yy) {
            const uint32_t v = column[yy];
            const int b = int(v >> 24);
            const uint32_t n = ++hist.count[b];
            Sums& grown = hist.sums[b];
            grown.blue += v & 255;
            grown.green += (v >> 8) & 255;
            grown.red += (v >> 16) & 255;
            const uint32_t most = hist.count[best];
            if (n > most || (n == most && b < best)) best = b;
          }
        }
        // The fullest candidate lost pixels: another bin may lead unseen. (A bin that only
        // grew is compared as it grows; those that only shrank cannot overtake.)
        if (search || hist.count[held] < before) best = Fullest(hist);
      }
      const Sums& bin = hist.sums[best];
      // The window holds at least the pixel itself, so the fullest bin is not empty; the 1 only
      // rules out a division by zero. The mean is cut, not rounded: blues of 10, 20 and 31 give 61
      // / 3 = 20.
      const uint32_t n = hist.count[best] ? hist.count[best] : 1;
      out[4 * x] = uint8_t(bin.blue / n);
      out[4 * x + 1] = uint8_t(bin.green / n);
      out[4 * x + 2] = uint8_t(bin.red / n);
      // Alpha comes from the pixel itself, so the outline of a transparent picture stays sharp.
      out[4 * x + 3] = p[4 * x + 3];
    }
    rowsDone.fetch_add(1, std::memory_order_relaxed);
    // The step down is left out after the band's last row, since the next row belongs to another
    // band with a histogram of its own.
    if (y + 1 < to) {
      const uint32_t before = hist.count[best];
      // At y = 5 with r = 3, row 2 leaves and row 9 enters, which makes the window rows 3 to 9. At
      // the top no row leaves and at the bottom none enters, so the window is shorter there.
      if (y - r >= 0) {
        ModifyHistogramsRemove(wx0, y - r, wx1, y - r, hist);
        wy0 = y - r + 1;
      }
      if (y + r + 1 <= h - 1) {
        ModifyHistogramsAdd(wx0, y + r + 1, wx1, y + r + 1, hist);
        wy1 = y + r + 1;
        settle(before, wx0, wy1, wx1, wy1);
      } else if (hist.count[best] < before) {
        best = Fullest(hist);
      }
    }
  }
}

// Replaces each square block by its mean, alpha included. A row of blocks is summed in full before
// any of its rows is written, and the colour sums are not weighted by alpha. A block size below 1
// acts as 1 and copies the picture.
void LImgProPixelate::ProcessImage(LProcessInterface&, LImageBuffer& destination, const LImageBuffer& source) const {
  if (!source.IsValid() || !destination.IsValid() || source.GetPixelFormat() != LPF_B8G8R8A8 ||
      destination.GetPixelFormat() != LPF_B8G8R8A8 || source.GetWidth() != destination.GetWidth() ||
      source.GetHeight() != destination.GetHeight())
    return;
  const int w = source.GetWidth(), h = source.GetHeight(), s = std::max(1, size_);
  std::vector<uint32_t> sums;
  for (int by = 0; by < h; by += s) {
    const int bh = std::min(s, h - by);
    // Rounds up so that a partial block at the right edge gets its own sums: 96 columns in blocks
    // of 20 make 5 blocks, the last 16 wide.
    const int blocks = (w + s - 1) / s;
    sums.assign(size_t(blocks) * 4, 0);
    for (int y = by; y < by + bh; ++y) {
      const uint8_t* p = source.GetPictureRow(y);
      for (int x = 0; x < w; ++x) {
        uint32_t* sum = &sums[size_t(x / s) * 4];
        // A 32-bit sum has room for a full block of up to 4104 pixels a side at the value 255.
        for (int k = 0; k < 4; ++k) sum[k] += p[4 * x + k];
      }
    }
    uint8_t colour[4];
    for (int y = by; y < by + bh; ++y) {
      uint8_t* out = destination.GetPictureRow(y);
      for (int bx = 0; bx < blocks; ++bx) {
        const int x0 = bx * s, bw = std::min(s, w - x0);
        // Edge blocks are divided by the pixels they really have. For 96 x 54 and a size of 20 the
        // bottom right block is 16 x 14, so its sums are divided by 224 and not by 400, which
        // would darken it.
        const uint32_t n = uint32_t(bw * bh);
        for (int k = 0; k < 4; ++k) colour[k] = uint8_t(sums[size_t(bx) * 4 + k] / n);
        for (int x = x0; x < x0 + bw; ++x) std::memcpy(out + 4 * x, colour, 4);
      }
    }
  }
}
