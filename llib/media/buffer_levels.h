// Level measures of a buffer of interleaved engine samples: the peak, the mean
// square (on a scale where a full-scale sine is 0 dB RMS) and both in whole dB.
// They run over every buffer of playback and export, so they stay in integers.
#pragma once

#include <cstdint>

#include "llib/media/decibel.h"

// The largest magnitude of frames x channels samples; 0 for none.
int GetBufferPeak(const int* buffer, int frames, unsigned char channels);
int GetBufferPeakChan(unsigned char channel, const int* buffer, int frames, unsigned char channels);
// 20 log10(peak / 2^19); -127 for silence.
LdB<signed char> GetBufferPeakDBChan(unsigned char channel, const int* buffer, int frames, unsigned char channels);

// The mean of (s >> 5)^2, at most 2^32 - 1; 0 for no samples.
uint32_t GetBufferMeanSquare(const int* buffer, int frames, unsigned char channels);
uint32_t GetBufferMeanSquareChan(unsigned char channel, const int* buffer, int frames, unsigned char channels);
// 10 log10(mean square / 134214685); -127 for silence.
LdB<signed char> GetBufferRMSDB(const int* buffer, int frames, unsigned char channels);
LdB<signed char> GetBufferRMSDBChan(unsigned char channel, const int* buffer, int frames, unsigned char channels);
