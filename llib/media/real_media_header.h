// The chunks at the head of a RealMedia file (".RMF", "PROP", "CONT", one "MDPR" per
// stream, then "DATA"), each a four-letter name and a big-endian 32-bit size. The
// library's multiplexer counts no sound frames, so it leaves a sound stream's duration at
// 0 and players show the sound as having no length; the writer sets it from here.
#pragma once

#include <cstddef>
#include <cstdint>

// Where the duration (milliseconds, big-endian 32 bits) of the stream's media properties
// lies in the head of a file; -1 when the head holds no such stream before "DATA" or a
// chunk runs past what was given.
int64_t LRealMediaStreamDurationOffset(const uint8_t* head, size_t size, int stream);
