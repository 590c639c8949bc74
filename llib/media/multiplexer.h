// LMultiplexer: the writer of one container (AVI, program stream, transport stream,
// the library's muxers) over an output stream it refers to but does not own. Init
// starts the container; WritePacket puts one packet into a stream numbered by the
// multiplexer itself and is false only when writing must stop.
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
  virtual ~LMultiplexer() = default;

  virtual bool Init() = 0;
  virtual bool WritePacket(const LMediaPacket& packet, int stream) = 0;

protected:
  Stream& output;
};
