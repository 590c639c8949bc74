#!/usr/bin/env python3
"""Writes the Blu-ray navigation templates of install/: index.bdmv and MovieObject.bdmv.

One movie object plays playlist 0; first playback, the top menu and the one title all run
it. The authoring job fills the video format and frame rate of index.bdmv and the playlist
number of the object's play command.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "install")

# PlayPL with an immediate playlist number: 1 operand, branch group, play sub-group.
PLAY_PLAYLIST = 0x22800000


def hdmv_object(object_type_bits, movie_object):
    # object type 1 (HDMV) in the top two bits, then playback type 0 (movie) and the
    # movie object's number.
    return struct.pack(">IHHI", object_type_bits, 0, movie_object, 0)


def index_bdmv():
    app_info = bytes([0, 0x60 | 0x03]) + bytes(32)  # 1080p, 25 Hz until filled
    first_play = hdmv_object(0x40000000, 0)
    top_menu = hdmv_object(0x40000000, 0)
    title = hdmv_object(0x40000000, 0)  # HDMV, access type 0
    indexes = first_play + top_menu + struct.pack(">H", 1) + title
    start = 40 + 4 + len(app_info)
    header = b"INDX0200" + struct.pack(">II", start, 0) + bytes(24)
    return (header + struct.pack(">I", len(app_info)) + app_info +
            struct.pack(">I", len(indexes)) + indexes)


def movie_object_bdmv():
    command = struct.pack(">III", PLAY_PLAYLIST, 0, 0)
    # resume intention 1, menu call and title search allowed
    mobj = struct.pack(">HH", 0x8000, 1) + command
    objects = struct.pack(">IH", 0, 1) + mobj
    header = b"MOBJ0200" + struct.pack(">I", 0) + bytes(28)
    return header + struct.pack(">I", len(objects)) + objects


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in (("index.bdmv", index_bdmv()), ("MovieObject.bdmv", movie_object_bdmv())):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
