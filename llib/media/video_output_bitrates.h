// Default video bit rates (kbit/s): by frame size for the codecs whose bit rate the
// encoder dialogs offer, and the average that fills a DVD with a movie of a given length.
#pragma once

// For the codec numbers 5 (H.263), 7 (RealVideo 2.0), 13 (MPEG-4 part 2), 22 (Flash
// video) and 28 (H.264) the average and maximum of the frame area's row; any other codec
// leaves both untouched.
void LCalculateCodecBitrate(int codec, int width, int height, unsigned int& average,
                            unsigned int& maximum);

// The average video bit rate that fills capacity bytes with a movie of durationMs and its
// audio, keeping 117 MiB free, at most 9000; maximum is brought to at most 9000 and at
// least the average. 9000 (maximum 9000) for a movie without length; 0 when the disc
// cannot hold the movie, which callers must refuse.
unsigned int LCalculateDVDBitrate(long long durationMs, unsigned int audioBitrate,
                                  unsigned int& maximum, long long capacity);
