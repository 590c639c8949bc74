/*
 * Reads a title's VOB files pack by pack and builds one LDVDVobu for each NAV pack, pairing it by
 * order with the writer's record. Look gathers what a pack carries, and LDVDScanVobus applies that
 * to the unit opened last. Sector numbers run on from file to file, so the paths must be in
 * playing order. End times are worked out after the reading, because a unit ends where its
 * successor starts.
 */
#include "llib/disc/dvd_vobu_scan.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// A stop request is answered between chunks, so this also bounds how much is read after one.
constexpr size_t kChunkPacks = 512;
constexpr int kPack = kLVOBPackSize;

// Joins the 3, 8, 7, 8 and 7 bits of a 33-bit time and drops the marker bits between them. The
// bytes 21 00 05 BF 21 (hex) give 65536 + 24448 + 16 = 90000, one second.
int64_t TimeStamp(const uint8_t* p) {
  return int64_t((p[0] >> 1) & 7) << 30 | int64_t(p[1]) << 22 | int64_t(p[2] >> 1) << 15 |
         int64_t(p[3]) << 7 | int64_t(p[4] >> 1);
}

// The clock base is split by marker bits as well; its low 32 bits are kept, the width of
// LDVDVobu::scr.
uint32_t ClockBase(const uint8_t* pack) {
  const uint8_t* b = pack + 4;
  const uint64_t base = uint64_t((b[0] >> 3) & 7) << 30 | uint64_t(b[0] & 3) << 28 |
                        uint64_t(b[1]) << 20 | uint64_t((b[2] >> 3) & 0x1F) << 15 |
                        uint64_t(b[2] & 3) << 13 | uint64_t(b[3]) << 5 | uint64_t(b[4] >> 3);
  return uint32_t(base);
}

// Six bytes must remain, because Look reads the two length bytes after the start code. A negative
// id accepts any packet.
bool StartCode(const uint8_t* p, int at, int id) {
  return at + 6 <= kPack && p[at] == 0 && p[at + 1] == 0 && p[at + 2] == 1 &&
         (id < 0 || p[at + 3] == id);
}

// The NAV pack's PCI and DSI packets where players read them.
bool NavPacketsInPlace(const uint8_t* p) {
  // The data offset lies after a six-byte packet header and the sub-stream byte, so the packet
  // itself starts seven bytes earlier.
  return StartCode(p, kLDVDPCIData - 7, 0xBF) && p[kLDVDPCIData - 1] == 0x00 &&
         StartCode(p, kLDVDDSIData - 7, 0xBF) && p[kLDVDDSIData - 1] == 0x01;
}

// pts means something only when stamped is true.
struct PackFacts {
  bool nav = false;
  bool sound = false;
  bool stamped = false;
  int64_t pts = 0;
};

// What the pack carries: a NAV pack, AC-3 or PCM sound, the first presentation time of a
// video packet in it.
PackFacts Look(const uint8_t* p) {
  PackFacts f;
  if (!StartCode(p, 0, 0xBA)) return f;
  // An MPEG-2 pack header is 14 bytes plus the stuffing counted in byte 13; an MPEG-1 one is 12
  // bytes.
  int at = (p[4] & 0xC0) == 0x40 ? 14 + (p[13] & 7) : 12;
  bool first = true;
  while (StartCode(p, at, -1)) {
    const int id = p[at + 3];
    const int length = p[at + 4] << 8 | p[at + 5];
    // A system header leaves first set, so the packet behind it can still mark a NAV pack.
    if (id == 0xBB) {
      at += 6 + length;
      continue;
    }
    if (first && id == 0xBF) f.nav = true;
    first = false;
    if (id == 0xE0 && at + 14 <= kPack && (p[at + 7] & 0x80) && !f.stamped) {
      f.stamped = true;
      f.pts = TimeStamp(p + at + 9);
    } else if (id == 0xBD && at + 9 < kPack) {
      const int sub = at + 9 + p[at + 8];
      // The sound sync names a pack with a stamp: one whose stamp was dropped is passed over.
      if (sub < kPack && (p[sub] & 0xE0) == 0x80 && (p[at + 7] & 0x80)) f.sound = true;
    }
    at += 6 + length;
  }
  return f;
}

}  // namespace

LProcessResult LDVDScanVobus(LProcessInterface& process, const std::vector<std::string>& paths,
                             const NAVPackData* records, size_t count, int64_t frameTicks,
                             std::vector<LDVDVobu>& vobus, std::string& error) {
  vobus.clear();
  vobus.reserve(count);
  std::vector<uint8_t> chunk(kChunkPacks * kPack);
  int64_t sector = 0;
  int64_t lastShown = -1;  // the latest picture time of the current unit
  bool firstStamp = true;
  for (const std::string& path : paths) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = "The VOB file \"" + path + "\" could not be read.";
      return kLProcessFailed;
    }
    for (;;) {
      if (process.IsToStop()) {
        close(fd);
        return kLProcessStopped;
      }
      size_t got = 0;
      // read may return less than was asked for, so the chunk is filled up before its size is
      // judged.
      while (got < chunk.size()) {
        const ssize_t n = read(fd, chunk.data() + got, chunk.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
      }
      if (got % kPack != 0) {
        close(fd);
        error = "The VOB file \"" + path + "\" does not hold whole packs.";
        return kLProcessFailed;
      }
      for (size_t at = 0; at < got; at += kPack, ++sector) {
        const uint8_t* p = chunk.data() + at;
        const PackFacts f = Look(p);
        if (f.nav) {
          const size_t index = vobus.size();
          // The index is tested first, so records is not touched when count is 0.
          if (index >= count || records[index].packNumber != sector || !NavPacketsInPlace(p)) {
            close(fd);
            error = "The VOB files of the title do not match the navigation packs written.";
            return kLProcessFailed;
          }
          if (!vobus.empty()) vobus.back().lastSector = sector - 1;
          LDVDVobu v;
          v.sector = sector;
          v.scr = ClockBase(p);
          std::copy(std::begin(records[index].referenceEnd), std::end(records[index].referenceEnd),
                    v.referenceEnd);
          // Marks a unit in which no picture time has been seen yet.
          v.start = -1;
          vobus.push_back(v);
          firstStamp = true;
          continue;
        }
        if (vobus.empty()) continue;
        LDVDVobu& v = vobus.back();
        // The NAV pack itself is at distance 0, which leaves 0 free to mean no sound.
        if (f.sound && v.firstSound == 0) v.firstSound = int32_t(sector - v.sector);
        if (f.stamped) {
          // Pictures are stored in decoding order, so the first stamp need not be the earliest:
          // 10800, 3600, 7200 give a start of 3600.
          if (firstStamp || f.pts < v.start) v.start = f.pts;
          firstStamp = false;
          lastShown = std::max(lastShown, f.pts);
        }
      }
      if (got < chunk.size()) break;
    }
    close(fd);
  }
  if (vobus.size() != count || vobus.empty()) {
    error = "The VOB files of the title do not match the navigation packs written.";
    return kLProcessFailed;
  }
  vobus.back().lastSector = sector - 1;
  // A unit without a time of its own starts where the one before it ends.
  for (size_t i = 0; i < vobus.size(); ++i)
    if (vobus[i].start < 0) vobus[i].start = i == 0 ? 0 : vobus[i - 1].start;
  for (size_t i = 0; i + 1 < vobus.size(); ++i)
    vobus[i].end = std::max(vobus[i].start, vobus[i + 1].start);
  // No unit follows the last one, so its latest picture is given one frame's time: 896400 + 3600 =
  // 900000.
  vobus.back().end = std::max(lastShown + frameTicks, vobus.back().start);
  return kLProcessCompleted;
}
