// The error-term walk that the interpolating scalers share (the
// line-drawing technique): along one axis it places whole source samples at
// the destination positions the walk reaches and hands the positions between
// them to a mixing step. Rows and pixels of every sample type go through it.
#pragma once

#include <cstdint>

// Enlarging or same size (D >= S; D + 1 destination and S + 1 source
// samples). fillRun(x, r, s) fills the r samples before destination x, which
// lie between source samples s - 1 and s. Samples still waiting at the end
// take the last source sample. Weights are looked up by the run length in
// 8 bits; the run itself is counted in full, so that even an enlargement
// beyond the weights' range writes every sample.
template <class T, class FillRun>
void LScaleBiWalkUp(T* dst, const T* src, int D, int S, FillRun fillRun) {
  dst[0] = src[0];
  int e = 2 * S - D, s = 0, r = 0;
  for (int x = 1; x <= D; ++x) {
    if (e < 0) {
      e += 2 * S;
      ++r;
      continue;
    }
    e += 2 * (S - D);
    ++s;
    dst[x] = src[s];
    if (r > 0) fillRun(x, r, s);
    r = 0;
  }
  for (int x = D - r + 1; x <= D; ++x) dst[x] = src[S];
}

// The plain run fill: sample k of the run is mix(a, b, k x T[r + 1]),
// the weights adding up in 8 bits.
template <class Lerp>
void LScaleBiFillRun(const unsigned char* table, int r, Lerp lerp) {
  const uint8_t w = table[uint8_t(r + 1)];
  uint8_t weight = 0;
  for (int k = 1; k <= r; ++k) {
    weight = uint8_t(weight + w);
    lerp(k, weight);
  }
}

// Reducing (D < S): each placed sample mixes the two source samples around
// the point the walk reached, weighted by the run it passed.
template <class T, class Lerp>
void LScaleBiWalkDown(T* dst, const T* src, int D, int S, const unsigned char* table, Lerp lerp) {
  dst[0] = src[0];
  int e = 2 * D - S, x = 0, r = 0;
  for (int s = 1; s <= S; ++s) {
    if (e < 0) {
      e += 2 * D;
      ++r;
      continue;
    }
    e += 2 * (D - S);
    ++x;
    if (r > 0)
      lerp(src[s - 1], src[s], table[uint8_t(r + 1)], dst[x]);
    else
      dst[x] = src[s];
    r = 0;
  }
  if (e < 0) {
    if (r > 0)
      lerp(src[S - 1], src[S], table[uint8_t(r + 1)], dst[D]);
    else
      dst[D] = src[S];
  }
}

// The same walk over rows. scale(dy, sy) scales source row sy into
// destination row dy; mix(out, a, b, weight) mixes two destination rows.
// Reducing between two source rows, scaleMix(dy, sa, sb, weight) sets
// destination row dy to the mix of source rows sa and sb, each scaled.
template <class Scale, class Mix, class ScaleMix>
void LScaleBiWalkRows(const unsigned char* table, int DH, int SH, Scale scale, Mix mix,
                      ScaleMix scaleMix) {
  if (DH >= SH) {
    scale(0, 0);
    int e = 2 * SH - DH, s = 0, r = 0;
    for (int y = 1; y <= DH; ++y) {
      if (e < 0) {
        e += 2 * SH;
        ++r;
        continue;
      }
      e += 2 * (SH - DH);
      ++s;
      scale(y, s);
      const int before = y - r - 1;
      LScaleBiFillRun(table, r, [&](int k, int weight) { mix(before + k, before, y, weight); });
      r = 0;
    }
    for (int y = DH - r + 1; y <= DH; ++y) scale(y, SH);
    return;
  }
  int e = 2 * DH - SH, y = 0, r = 0;
  for (int s = 1; s <= SH; ++s) {
    if (e < 0) {
      e += 2 * DH;
      ++r;
      continue;
    }
    e += 2 * (DH - SH);
    ++y;
    if (r > 0) {
      scaleMix(y, s - 1, s, table[uint8_t(r + 1)]);
    } else {
      scale(y, s);
    }
    r = 0;
  }
  scale(0, 0);
  scale(DH, SH);
}

// Reducing borrows the first and last destination rows as scratch rows, which
// the walk writes last.
template <class Scale, class Mix>
void LScaleBiWalkRows(const unsigned char* table, int DH, int SH, Scale scale, Mix mix) {
  LScaleBiWalkRows(table, DH, SH, scale, mix, [&](int dy, int sa, int sb, int weight) {
    scale(0, sa);
    scale(DH, sb);
    mix(dy, 0, DH, weight);
  });
}
