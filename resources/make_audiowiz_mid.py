#!/usr/bin/env python3
"""Makes the audio set-up wizard's test tune: a Standard MIDI File of exactly 128 bytes.

Format 0, one track, 96 ticks a beat at 120 beats a minute: a grand piano plays a rising
C major phrase in eighths and holds the top note. The program keeps these bytes in
app/audio_wizard_tune.cpp; change both together (a test compares them).

Run from anywhere: python3 resources/make_audiowiz_mid.py [out.mid]; without a path the
bytes go to standard output, and with --cpp as a C++ initialiser.
"""
import struct
import sys

TICKS_PER_BEAT = 96
MICROSECONDS_PER_BEAT = 500000  # 120 beats a minute
PHRASE = [60, 62, 64, 65, 67, 69, 71, 72, 76, 79]  # C4 up to G5
EIGHTH = TICKS_PER_BEAT // 2
SIZE = 128


def track_events(name):
    events = bytearray()
    events += b"\x00\xff\x03" + bytes([len(name)]) + name  # track name
    events += b"\x00\xff\x51\x03" + MICROSECONDS_PER_BEAT.to_bytes(3, "big")
    events += b"\x00\xc0\x00"  # program 0: acoustic grand piano
    for i, note in enumerate(PHRASE):
        length = EIGHTH if i + 1 < len(PHRASE) else 127  # the top note held
        # One-byte delta times: every length stays under 128 ticks.
        assert length < 128
        events += bytes([0x00, 0x90, note, 0x64 - 2 * i])
        events += bytes([length, 0x80, note, 0x40])
    events += b"\x00\xff\x2f\x00"  # end of track
    return events


def tune():
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_BEAT)
    # The name is as long as the notes leave room for.
    events = track_events(b"Audiowiz")
    data = header + b"MTrk" + struct.pack(">I", len(events)) + events
    assert len(data) == SIZE, len(data)
    return data


def main(argv):
    data = tune()
    if argv[1:] == ["--cpp"]:
        rows = [", ".join("0x%02x" % b for b in data[i : i + 12]) for i in range(0, len(data), 12)]
        sys.stdout.write("".join("    " + row + ",\n" for row in rows))
    elif len(argv) > 1:
        with open(argv[1], "wb") as out:
            out.write(data)
    else:
        sys.stdout.buffer.write(data)


if __name__ == "__main__":
    main(sys.argv)
