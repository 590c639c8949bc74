#include "llib/graphics/image_scale_bgra.h"

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/graphics/scale_walk.h"

namespace {

// A destination pixel as the walk makes it: source pixel a, or the mix of a and b.
struct Tap {
  int32_t a = 0, b = 0;
  int weight = 0;
};

// The row walk of the pixel scaler, run on positions. Every placed pixel is a copy or a
// mix of two neighbours, so each tap becomes (index, weight) over index and index + 1.
bool ColumnTaps(int D, int S, const unsigned char* table, LArray<int32_t>& index,
                LArray<uint16_t>& weight) {
  LArray<Tap> taps, positions;
  taps.SetArrayCapacityLarge(size_t(D) + 1);
  positions.SetArrayCapacityLarge(size_t(S) + 1);
  index.SetArrayCapacityLarge(size_t(D) + 1);
  weight.SetArrayCapacityLarge(size_t(D) + 1);
  if (!taps.GetData() || !positions.GetData() || !index.GetData() || !weight.GetData())
    return false;
  for (int s = 0; s <= S; ++s) positions[size_t(s)] = Tap{s, s, 0};
  Tap* dst = taps.GetData();
  const Tap* src = positions.GetData();
  if (D < S) {
    LScaleBiWalkDown(dst, src, D, S, table, [](const Tap& a, const Tap& b, int w, Tap& out) {
      out = Tap{a.a, b.a, w};
    });
  } else {
    LScaleBiWalkUp(dst, src, D, S, [&](int x, int r, int s) {
      LScaleBiFillRun(table, r, [&](int k, int w) { dst[x - r - 1 + k] = Tap{s - 1, s, w}; });
    });
  }
  for (int x = 0; x <= D; ++x) {
    const Tap& t = dst[x];
    if (t.a != t.b) {
      index[size_t(x)] = t.a;  // b is a + 1
      weight[size_t(x)] = uint16_t(t.weight);
    } else if (t.a < S) {
      index[size_t(x)] = t.a;
      weight[size_t(x)] = 0;
    } else {
      // The last pixel has no right neighbour: all of it, from its left one.
      index[size_t(x)] = t.a - 1;
      weight[size_t(x)] = 256;
    }
  }
  return true;
}

}  // namespace

bool LScaleBiBGRA(LImageBuffer& destination, const LImageBuffer& source,
                  const unsigned char* weights, const LBgraRowKernels& rows) {
  const int D = destination.GetWidth() - 1, S = source.GetWidth() - 1;
  LArray<int32_t> index;
  LArray<uint16_t> weight;
  if (!ColumnTaps(D, S, weights, index, weight)) return false;
  const size_t count = size_t(D) + 1;
  LScaleBiWalkRows(
      weights, destination.GetHeight() - 1, source.GetHeight() - 1,
      [&](int dy, int sy) {
        rows.scaleRow(destination.GetPictureRowAs<uint32_t>(dy),
                      source.GetPictureRowAs<uint32_t>(sy), index.GetData(), weight.GetData(),
                      count);
      },
      [&](int out, int a, int b, int w) {
        rows.mixRows(destination.GetPictureRow(out), destination.GetPictureRow(a),
                     destination.GetPictureRow(b), w, 4 * count);
      },
      // Both source rows in one pass, straight into the row they make: the scratch
      // rows the pixel walk would use are written at the end anyway.
      [&](int dy, int sa, int sb, int w) {
        rows.scaleMixRows(
            destination.GetPictureRowAs<uint32_t>(dy), source.GetPictureRowAs<uint32_t>(sa),
            source.GetPictureRowAs<uint32_t>(sb), w, index.GetData(), weight.GetData(), count);
      });
  return true;
}
