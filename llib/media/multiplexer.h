// LMultiplexer: the writer of one container (AVI, program stream, transport stream,
// the library's muxers) over an output stream it refers to but does not own. Init
// starts the container; WritePacket puts one packet into a stream numbered by the
// multiplexer itself and is false only when writing must stop; Finish completes the
// container and says whether all of it reached the file.
#pragma once

#include "llib/media/media_packet.h"

// The fixed stream numbers of the program-stream and transport-stream writers.
enum : int {
  kLMultiplexStreamVideo = 1,
  kLMultiplexStreamSound = 2,
  kLMultiplexStreamSubpicture = 3,
};

template <class Stream>
class LMultiplexer {
public:
  explicit LMultiplexer(Stream& stream) : output(stream) {}
  LMultiplexer(const LMultiplexer&) = delete;
  LMultiplexer& operator=(const LMultiplexer&) = delete;
  // A writer destroyed unfinished finishes itself, and nobody hears how that went.
  virtual ~LMultiplexer() = default;

  virtual bool Init() = 0;
  virtual bool WritePacket(const LMediaPacket& packet, int stream) = 0;
  // Writes what the container still needs (tails, indexes, headers) and closes the
  // output; false when any write of the file failed, now or earlier. Later calls give
  // the same answer, and packets after it are refused.
  virtual bool Finish() = 0;

protected:
  Stream& output;
};
