// For tests only: the waveform profile Python reads from a WAVE, to hold the views' own
// profiles against.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace trackviewtest {

// The profile Python reads from the WAVE: from its samples ("sound") or from peak
// records of 256 frames that it computes itself ("peaks"); "p n" per column.
inline std::vector<std::string> PythonWaveProfile(const std::string& decoded, const char* mode, int64_t start,
                                                  int64_t end, int columns) {
  std::ostringstream args;
  args << decoded << "\n" << mode << "\n" << start << "\n" << end << "\n" << columns << "\n";
  return qmtest::PythonLines(R"(
import struct, sys, wave
path, mode, start, end, columns = sys.stdin.read().split("\n")[:5]
start, end, columns = int(start), int(end), int(columns)
w = wave.open(path, "rb")
ch = w.getnchannels()
raw = w.readframes(w.getnframes())
values = [s * 16 for s in struct.unpack("<%dh" % (len(raw) // 2), raw)]
frames = len(values) // ch
def byte(m):
    return 255 if m >= (255 << 11) else (0 if m < 0 else m >> 11)
out = []
if mode == "sound":
    step = (end - start) / columns
    carry = 0.0
    pos = start
    for i in range(columns):
        d = carry + step
        n = int(d)
        carry = d - n
        piece = values[pos * ch:(pos + n) * ch]
        out.append((byte(max([0] + piece)), byte(-min([0] + piece))))
        pos += n
else:
    records = bytearray()
    for b in range(0, frames, 256):
        for c in range(ch):
            piece = values[b * ch + c:min(b + 256, frames) * ch:ch]
            records += bytes((byte(max([0] + piece)), byte(-min([0] + piece))))
    remaining = end - start
    consumed = 0
    step = remaining / columns
    piece_frames = (512 // ch) * 256 - 256
    offset0 = start // 256 * ch * 2
    for i in range(columns):
        mx = mn = 0
        want = int(float(i) * step + step - float(consumed))
        while want > 0 and remaining > 0:
            blocks = (min(remaining, want, piece_frames) + 255) // 256
            at = offset0 + consumed // 256 * ch * 2
            got = records[at:at + blocks * ch * 2]
            for b in range(0, len(got) - 1, 2):
                mx = max(mx, got[b])
                mn = max(mn, got[b + 1])
            consumed += blocks * 256
            remaining -= blocks * 256
            want -= blocks * 256
        out.append((mx, mn))
for p, n in out:
    print(p, n)
)",
                             args.str());
}

}  // namespace trackviewtest
