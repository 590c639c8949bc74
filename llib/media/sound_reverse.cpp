/*
 * Each read fetches a block of input forwards, from just below what was already played, and then
 * swaps its frames end for end. The output position is kept here, apart from the input's own.
 */
#include "llib/media/sound_reverse.h"

#include <algorithm>
#include <cstring>

LSoundSource LSPReverse::OpenSource(LSoundSource& input) { return LSoundSource(new LSRCReverse(input)); }

LSRCReverse::LSRCReverse(const LSoundSource& source)
    : LSoundProcessBase(source), end(std::max<int64_t>(source.GetPositionSample(), 0)) {}

void LSRCReverse::Read(int* buffer, int frames) {
  if (frames <= 0) return;
  const int channels = GetChannels();
  const int64_t m = std::min<int64_t>(frames, end - position);
  if (m > 0) {
    // With end 18000, position 0 and 10000 frames asked, this seeks to 8000; input frame 17999 is
    // read last and swapped to the front.
    input.SeekSample(end - position - m);
    for (int64_t done = 0; done < m;) {
      int piece = static_cast<int>(std::min<int64_t>(m - done, 8192));
      input.Get()->Read(buffer + done * channels, piece);
      done += piece;
    }
    for (int64_t a = 0, b = m - 1; a < b; ++a, --b)
      for (int c = 0; c < channels; ++c) std::swap(buffer[a * channels + c], buffer[b * channels + c]);
    // Silence written past the end is not counted, so position never exceeds end.
    position += m;
  }
  const int64_t rest = frames - std::max<int64_t>(m, 0);
  if (rest > 0) std::memset(buffer + (frames - rest) * channels, 0, size_t(rest) * channels * sizeof(int));
}

void LSRCReverse::Seek(int64_t frame) { position = std::min(std::max<int64_t>(frame, 0), end); }

bool LSRCReverse::ControlMessage(int id, void* data) {
  // Negated in place before forwarding, so the input converts an offset already in its own
  // direction.
  if (id == kLSoundMsgConvertOffset && data) *static_cast<int32_t*>(data) = -*static_cast<int32_t*>(data);
  return input.ControlMessage(id, data);
}
