/*
 * Reads, writes and amends the table that ties presentation times to source packet numbers in a
 * Blu-ray clip information file. Coarse entries hold the high bits of time and packet number, fine
 * entries the low bits, and a coarse entry serves the run of fine ones up to the next.
 * LBDAddStartEntry reads the table, looks in the head of the stream for the first time stamp, puts
 * that point in front and has the rebuilt table spliced in by LBDReplaceEntryMap.
 */
#include "llib/disc/bd_entry_map.h"

#include <cstring>

namespace {

constexpr size_t kSourcePacket = 192;

uint32_t BE16(const uint8_t* b) { return uint32_t(b[0]) << 8 | b[1]; }
uint32_t BE32(const uint8_t* b) { return BE16(b) << 16 | BE16(b + 2); }
void PutBE32(uint8_t* b, uint32_t v) { b[0] = uint8_t(v >> 24), b[1] = uint8_t(v >> 16), b[2] = uint8_t(v >> 8), b[3] = uint8_t(v); }
void Push16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(uint8_t(v >> 8)), b.push_back(uint8_t(v)); }
void Push32(std::vector<uint8_t>& b, uint32_t v) { Push16(b, v >> 16), Push16(b, v); }

// The PES time stamp's 33 bits.
uint64_t TimeStamp(const uint8_t* b) {
  // A marker bit follows each group and is shifted out. The hexadecimal bytes 21 00 07 D8 61 give
  // 0, 3 and 27696: 3 * 32768 + 27696 = 126000, or 1.4 seconds at 90 kHz.
  return uint64_t(b[0] >> 1 & 7) << 30 | uint64_t(BE16(b + 1) >> 1) << 15 | (BE16(b + 3) >> 1);
}

}  // namespace

bool LBDReadEntryMap(const uint8_t* cpi, size_t size, uint16_t& pid, std::vector<LBDEntryPoint>& points) {
  points.clear();
  if (size < 24 || BE32(cpi) + 4 != size || cpi[7] != 1) return false;
  const uint8_t* map = cpi + 6;
  pid = uint16_t(BE16(map + 2));
  // The count of coarse entries has 16 bits across two fields: the low 2 of one and the high 14 of
  // the next, whose other 18 bits count the fine entries.
  const uint32_t nc = (BE16(map + 4) & 0x3) << 14 | BE32(map + 6) >> 18;
  const uint32_t nf = BE32(map + 6) & 0x3FFFF;
  const uint8_t* one = map + BE32(map + 10);
  if (size_t(one - cpi) + 4 + 8 * size_t(nc) + 4 * size_t(nf) > size) return false;
  const uint8_t* fine = one + BE32(one);
  if (size_t(fine - cpi) + 4 * size_t(nf) > size) return false;
  for (uint32_t c = 0; c < nc; ++c) {
    const uint32_t first = BE32(one + 4 + 8 * c) >> 14;
    // A coarse entry ends where the next begins; the last one runs to the end of the fine entries.
    const uint32_t last = c + 1 < nc ? BE32(one + 4 + 8 * (c + 1)) >> 14 : nf;
    const uint32_t ptsCoarse = BE32(one + 4 + 8 * c) & 0x3FFF;
    const uint32_t spn = BE32(one + 4 + 8 * c + 4);
    if (first > last || last > nf) return false;
    for (uint32_t f = first; f < last; ++f) {
      const uint32_t word = BE32(fine + 4 * f);
      // The packet number joins the coarse entry's high 15 bits with the fine entry's low 17:
      // 0x20000 and 0x5 give 0x20005.
      points.push_back({ptsCoarse, word >> 17 & 0x7FF, (spn & ~0x1FFFFu) | (word & 0x1FFFF)});
    }
  }
  return true;
}

std::vector<uint8_t> LBDEntryMapBytes(uint16_t pid, const std::vector<LBDEntryPoint>& points) {
  std::vector<uint32_t> coarse;  // the fine entry each coarse one starts at
  for (size_t i = 0; i < points.size(); ++i) {
    const LBDEntryPoint& p = points[i];
    // A new coarse entry is needed when the high bits of time or packet number change, or when the
    // fine time falls; otherwise the reader would join the low bits to the wrong high ones.
    if (i == 0 || p.ptsCoarse != points[i - 1].ptsCoarse || p.ptsFine < points[i - 1].ptsFine ||
        p.spn >> 17 != points[i - 1].spn >> 17)
      coarse.push_back(uint32_t(i));
  }
  const uint32_t nc = uint32_t(coarse.size()), nf = uint32_t(points.size());
  std::vector<uint8_t> out;
  // The length leaves out its own 4 bytes: 2 coarse and 3 fine entries give 20 + 16 + 12 = 48, in
  // a table of 52 bytes.
  Push32(out, 20 + 8 * nc + 4 * nf);
  Push16(out, 1);  // EP map
  out.push_back(0);
  out.push_back(1);  // one stream
  Push16(out, pid);
  Push16(out, 1u << 2 | nc >> 14);  // video
  Push32(out, (nc & 0x3FFF) << 18 | nf);
  Push32(out, 14);
  Push32(out, 4 + 8 * nc);
  for (uint32_t c : coarse) {
    Push32(out, c << 14 | points[c].ptsCoarse);
    Push32(out, points[c].spn);
  }
  for (const LBDEntryPoint& p : points) Push32(out, p.ptsFine << 17 | (p.spn & 0x1FFFF));
  return out;
}

bool LBDReplaceEntryMap(std::vector<uint8_t>& clip, const std::vector<uint8_t>& cpi) {
  if (clip.size() < 40 || std::memcmp(clip.data(), "HDMV", 4) != 0) return false;
  const size_t at = BE32(&clip[16]), mark = BE32(&clip[20]);
  // The old table must fill the space up to the mark section exactly. The offset at 24 must be
  // zero because only the one at 20 is adjusted after the splice.
  if (BE32(&clip[24]) != 0 || at < 40 || mark < at || mark > clip.size() ||
      at + 4 + BE32(&clip[at]) != mark)
    return false;
  std::vector<uint8_t> out(clip.begin(), clip.begin() + long(at));
  out.insert(out.end(), cpi.begin(), cpi.end());
  // The mark section now starts where the new table ends: with the table at 200, growing from 52
  // to 56 bytes moves it from 252 to 256.
  PutBE32(&out[20], uint32_t(out.size()));
  out.insert(out.end(), clip.begin() + long(mark), clip.end());
  clip.swap(out);
  return true;
}

// The head must begin at the stream's first packet, since the index within it becomes the packet
// number. The clip changes only when the new table goes in.
bool LBDAddStartEntry(const std::vector<uint8_t>& head, std::vector<uint8_t>& clip) {
  if (clip.size() < 40 || std::memcmp(clip.data(), "HDMV", 4) != 0) return false;
  const size_t at = BE32(&clip[16]), mark = BE32(&clip[20]);
  uint16_t pid = 0;
  std::vector<LBDEntryPoint> points;
  if (mark < at || mark > clip.size() || !LBDReadEntryMap(&clip[at], mark - at, pid, points))
    return false;
  for (size_t i = 0; i + kSourcePacket <= head.size(); i += kSourcePacket) {
    // Each source packet has 4 bytes in front of its 188-byte transport packet.
    const uint8_t* ts = &head[i + 4];
    if (ts[0] != 0x47 || (ts[1] & 0x40) == 0 || uint16_t((ts[1] & 0x1F) << 8 | ts[2]) != pid)
      continue;
    // An adaptation field, when present, is skipped by its length byte plus that many bytes. The
    // 14 bytes required next reach to the end of the 5-byte time stamp at offset 9.
    const uint8_t* pes = ts + 4 + ((ts[3] & 0x20) ? 1 + ts[4] : 0);
    if (pes + 14 > ts + 188 || BE32(pes) >> 8 != 1 || (pes[7] & 0x80) == 0) return false;
    const uint64_t pts = TimeStamp(pes + 9);
    // For a time of 1000000 the coarse part is 1 and the fine part 1953, in steps of 512 ticks.
    const LBDEntryPoint start{uint32_t(pts >> 19) & 0x3FFF, uint32_t(pts >> 9) & 0x7FF,
                              uint32_t(i / kSourcePacket)};
    // A table that already starts at or before this packet is left alone, so a second call adds no
    // duplicate.
    if (!points.empty() && points.front().spn <= start.spn) return true;
    points.insert(points.begin(), start);
    return LBDReplaceEntryMap(clip, LBDEntryMapBytes(pid, points));
  }
  return false;
}
