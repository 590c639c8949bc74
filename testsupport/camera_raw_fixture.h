// A small linear DNG (TIFF with the DNG tags) written by python for tests and fuzz seeds:
// 48 x 32, the size the independent developer needs at least; red on the left, blue on
// the right, a green band below. Input: "path orientation", or "path orientation width
// height" for a file that claims that size while it carries only the small picture.
#pragma once

namespace qmtest {

inline const char* kLinearDNG = R"PY(
import struct, sys
args = sys.stdin.read().split()
path, orientation = args[0], args[1]
W, H = 48, 32
CW, CH = (int(args[2]), int(args[3])) if len(args) > 3 else (W, H)
pix = b''.join(struct.pack('<3H', *((8000, 40000, 8000) if y >= 24 else (50000, 6000, 6000) if x < 24 else
                                      (6000, 6000, 50000))) for y in range(H) for x in range(W))
BYTE, ASCII, SHORT, LONG, RATIONAL, SRATIONAL = 1, 2, 3, 4, 5, 10
def enc(typ, v):
    if typ == ASCII: return v.encode() + b'\0', len(v) + 1
    fmt = {BYTE: 'B', SHORT: 'H', LONG: 'I'}.get(typ)
    if fmt: return struct.pack('<%d%s' % (len(v), fmt), *v), len(v)
    return b''.join(struct.pack('<ii' if typ == SRATIONAL else '<II', *r) for r in v), len(v)
one = [(1, 1), (0, 1), (0, 1), (0, 1), (1, 1), (0, 1), (0, 1), (0, 1), (1, 1)]
tags = [(254, LONG, [0]), (256, LONG, [CW]), (257, LONG, [CH]), (258, SHORT, [16] * 3), (259, SHORT, [1]),
        (262, SHORT, [34892]), (271, ASCII, 'Qumara'), (272, ASCII, 'Test'), (273, LONG, [0]),
        (274, SHORT, [int(orientation)]), (277, SHORT, [3]), (278, LONG, [CH]), (279, LONG, [len(pix)]),
        (284, SHORT, [1]), (50706, BYTE, [1, 4, 0, 0]), (50707, BYTE, [1, 1, 0, 0]), (50708, ASCII, 'Qumara Test'),
        (50717, LONG, [65535] * 3), (50721, SRATIONAL, one), (50728, RATIONAL, [(1, 1)] * 3), (50778, SHORT, [21])]
data_at = 8 + 2 + 12 * len(tags) + 4
ifd, blobs, strip = struct.pack('<H', len(tags)), b'', 0
for tag, typ, v in tags:
    b, count = enc(typ, v)
    if len(b) <= 4:
        ifd += struct.pack('<HHI', tag, typ, count) + b.ljust(4, b'\0')
    else:
        ifd += struct.pack('<HHII', tag, typ, count, data_at + len(blobs))
        blobs += b + b'\0' * (len(b) % 2)
    if tag == 273: strip = len(ifd) - 4
ifd += struct.pack('<I', 0)
ifd = ifd[:strip] + struct.pack('<I', data_at + len(blobs)) + ifd[strip + 4:]
open(path, 'wb').write(b'II*\0' + struct.pack('<I', 8) + ifd + blobs + pix)
)PY";

}  // namespace qmtest
