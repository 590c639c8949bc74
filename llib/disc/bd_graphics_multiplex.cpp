/*
 * Splices one graphics stream into finished source packets and corrects the tables that describe
 * them. LBDAddGraphicsStream finds the first packet on kPidSIT, inserts behind it what
 * GraphicsPackets makes of the segments, and pads the end with null packets. AddToProgramTable
 * then patches the program table packets of the joined stream. RebuildClipInfo needs two different
 * counts: the inserted packets alone move the entry points, while the packet total includes the
 * padding. A failure at any step leaves both outputs empty.
 */
#include "llib/disc/bd_graphics_multiplex.h"

#include <algorithm>
#include <cstring>

#include "llib/disc/bd_entry_map.h"
#include "llib/media/multiplexer_ts.h"

namespace {

constexpr size_t kSourcePacket = 192;
constexpr uint32_t kAlignedUnit = 32;
constexpr uint16_t kPidPMT = 0x0100;
constexpr uint16_t kPidSIT = 0x001F;
constexpr uint16_t kPidNull = 0x1FFF;
// PID, length byte and the 21 bytes it counts: the coding type, three letters of language and 17
// zeros, as RebuildClipInfo appends them.
constexpr size_t kStreamEntry = 2 + 1 + 21;

uint32_t BE16(const uint8_t* b) { return uint32_t(b[0]) << 8 | b[1]; }
uint32_t BE32(const uint8_t* b) { return BE16(b) << 16 | BE16(b + 2); }
void PutBE16(uint8_t* b, uint32_t v) { b[0] = uint8_t(v >> 8), b[1] = uint8_t(v); }
void PutBE32(uint8_t* b, uint32_t v) { PutBE16(b, v >> 16), PutBE16(b + 2, v); }
void Push16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(uint8_t(v >> 8)), b.push_back(uint8_t(v)); }
void Push32(std::vector<uint8_t>& b, uint32_t v) { Push16(b, v >> 16), Push16(b, v); }

uint16_t Pid(const uint8_t* packet) { return uint16_t((packet[5] & 0x1F) << 8 | packet[6]); }

// Splits the low 33 bits into 3, 15 and 15, each group closed by a marker bit of 1; a negative
// value wraps round. With prefix 3, 90000 gives 31 00 05 BF 21.
void TimeStamp(std::vector<uint8_t>& b, uint32_t prefix, int64_t value) {
  const uint64_t v = uint64_t(value) & ((uint64_t(1) << 33) - 1);
  b.push_back(uint8_t(prefix << 4 | uint32_t((v >> 30) & 7) << 1 | 1));
  Push16(b, uint32_t((v >> 15) & 0x7FFF) << 1 | 1);
  Push16(b, uint32_t(v & 0x7FFF) << 1 | 1);
}

// The source packets of every segment, each segment its own PES packet.
std::vector<uint8_t> GraphicsPackets(const std::vector<std::vector<uint8_t>>& segments,
                                     int64_t decodeTime, int64_t showTime, const uint8_t* arrival) {
  std::vector<uint8_t> out;
  // The counter runs on across segments, since they share one PID; restarting it would look like
  // lost packets.
  uint8_t counter = 0;
  for (const std::vector<uint8_t>& segment : segments) {
    std::vector<uint8_t> pes = {0, 0, 1, 0xBD};
    Push16(pes, uint32_t(3 + 10 + segment.size()));
    pes.push_back(0x81);  // aligned, original
    pes.push_back(0xC0);  // both time stamps
    pes.push_back(10);
    TimeStamp(pes, 3, showTime);
    TimeStamp(pes, 1, decodeTime);
    pes.insert(pes.end(), segment.begin(), segment.end());
    for (size_t at = 0; at < pes.size();) {
      const size_t take = std::min<size_t>(pes.size() - at, 184);
      // A short last piece gets an adaptation field in front, so that the payload ends with the
      // packet. A 200-byte PES packet leaves 16 bytes for its second packet: gap 168, a length
      // byte of 167, one flag byte and 166 bytes of 0xFF. A gap of 1 has room for just a length
      // byte of 0.
      const size_t gap = 184 - take;
      out.insert(out.end(), arrival, arrival + 4);
      out.push_back(0x47);
      out.push_back(uint8_t((at == 0 ? 0x40 : 0) | kLBDGraphicsPid >> 8));
      out.push_back(uint8_t(kLBDGraphicsPid & 0xFF));
      out.push_back(uint8_t((gap ? 0x30 : 0x10) | counter));
      counter = (counter + 1) & 0x0F;
      if (gap == 1) out.push_back(0);
      if (gap > 1) {
        out.push_back(uint8_t(gap - 1));
        out.push_back(0);
        out.insert(out.end(), gap - 2, 0xFF);
      }
      out.insert(out.end(), pes.begin() + long(at), pes.begin() + long(at + take));
      at += take;
    }
  }
  return out;
}

// The program table of the packet with the graphics stream added; false for a table in
// more than one packet or one without room.
bool AddToProgramTable(uint8_t* packet) {
  uint8_t* ts = packet + 4;
  // The table must start in this packet with no adaptation field and a pointer of 0, which puts
  // the section at ts + 5 and leaves it 183 bytes.
  if ((ts[1] & 0x40) == 0 || (ts[3] & 0x30) != 0x10 || ts[4] != 0) return false;
  uint8_t* section = ts + 5;
  const size_t length = (section[1] & 0x0F) << 8 | section[2];
  if (section[0] != 0x02 || length < 13 || 3 + length + 5 > 183) return false;
  // The new entry starts over the old CRC, which is computed afresh behind it once the length
  // bytes it covers are set. With length 28 the CRC moves from offset 27 to 32.
  uint8_t* at = section + 3 + length - 4;
  const uint8_t entry[5] = {kLBDGraphicsCodingType, uint8_t(0xE0 | kLBDGraphicsPid >> 8),
                            uint8_t(kLBDGraphicsPid & 0xFF), 0xF0, 0x00};
  std::memcpy(at, entry, sizeof entry);
  const size_t newLength = length + 5;
  section[1] = uint8_t((section[1] & 0xF0) | newLength >> 8);
  section[2] = uint8_t(newLength);
  PutBE32(section + 3 + newLength - 4, LMultiplexerTS::SectionCRC(section, 3 + newLength - 4));
  std::memset(section + 3 + newLength, 0xFF, size_t(183 - 3 - newLength));
  return true;
}

bool RebuildClipInfo(const std::vector<uint8_t>& clip, uint32_t shift, uint32_t packets,
                     std::vector<uint8_t>& out) {
  if (clip.size() < 60 || std::memcmp(clip.data(), "HDMV", 4) != 0) return false;
  const size_t sequence = BE32(&clip[8]), program = BE32(&clip[12]), cpi = BE32(&clip[16]),
               mark = BE32(&clip[20]);
  // The blocks must follow in this order with no extension data, since just the offsets of the CPI
  // and mark blocks are rewritten below.
  if (BE32(&clip[24]) != 0 || !(60 <= sequence && sequence < program && program < cpi &&
                                cpi < mark && mark <= clip.size()))
    return false;
  const size_t programLength = BE32(&clip[program]);
  // The program block must end where the CPI block starts and hold one program, so that the new
  // stream entry can be appended at the end of its stream list.
  if (program + 4 + programLength != cpi || programLength < 10 || clip[program + 5] != 1)
    return false;
  uint16_t pid = 0;
  std::vector<LBDEntryPoint> points;
  if (!LBDReadEntryMap(&clip[cpi], mark - cpi, pid, points)) return false;
  // Every entry moves by the same count, which is right for pictures behind the insertion point.
  for (LBDEntryPoint& p : points) p.spn += shift;
  const std::vector<uint8_t> map = LBDEntryMapBytes(pid, points);

  out.assign(clip.begin(), clip.begin() + long(cpi));
  PutBE32(&out[56], packets);
  PutBE32(&out[program], uint32_t(programLength + kStreamEntry));
  out[program + 12] = uint8_t(out[program + 12] + 1);
  Push16(out, kLBDGraphicsPid);
  out.push_back(21);
  out.push_back(kLBDGraphicsCodingType);
  out.insert(out.end(), {'e', 'n', 'g'});
  out.insert(out.end(), 17, 0);
  const size_t newCpi = out.size();
  out.insert(out.end(), map.begin(), map.end());
  const size_t newMark = out.size();
  out.insert(out.end(), clip.begin() + long(mark), clip.end());
  PutBE32(&out[16], uint32_t(newCpi));
  PutBE32(&out[20], uint32_t(newMark));
  return true;
}

}  // namespace

bool LBDAddGraphicsStream(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& clipInfo,
                          const std::vector<std::vector<uint8_t>>& segments, int64_t decodeTime,
                          int64_t showTime, std::vector<uint8_t>& streamOut,
                          std::vector<uint8_t>& clipInfoOut) {
  // Cleared before the inputs are read, so the outputs must be other vectors than the inputs.
  streamOut.clear();
  clipInfoOut.clear();
  if (stream.empty() || stream.size() % kSourcePacket != 0 || segments.empty()) return false;
  const size_t count = stream.size() / kSourcePacket;
  std::vector<uint8_t> graphics;
  size_t insertAt = 0;
  for (size_t i = 0; i < count && insertAt == 0; ++i) {
    const uint8_t* p = &stream[i * kSourcePacket];
    if (p[4] != 0x47) return false;
    // After the first tables, so that a reader knows the stream before its packets.
    if (Pid(p) == kPidSIT) {
      insertAt = i + 1;
      graphics = GraphicsPackets(segments, decodeTime, showTime, p);
    }
  }
  if (insertAt == 0) return false;
  const size_t added = graphics.size() / kSourcePacket;
  // The outer remainder turns a full 32 into 0. With 320 packets and 10 added, 330 % 32 is 10, so
  // 22 more make 352, or 11 units.
  const size_t padding = (kAlignedUnit - (count + added) % kAlignedUnit) % kAlignedUnit;
  streamOut.reserve(stream.size() + graphics.size() + padding * kSourcePacket);
  streamOut.insert(streamOut.end(), stream.begin(), stream.begin() + long(insertAt * kSourcePacket));
  streamOut.insert(streamOut.end(), graphics.begin(), graphics.end());
  streamOut.insert(streamOut.end(), stream.begin() + long(insertAt * kSourcePacket), stream.end());
  uint8_t null[kSourcePacket];
  std::memcpy(null, &stream[stream.size() - kSourcePacket], 4);
  null[4] = 0x47, null[5] = kPidNull >> 8, null[6] = kPidNull & 0xFF, null[7] = 0x10;
  std::memset(null + 8, 0xFF, sizeof null - 8);
  for (size_t i = 0; i < padding; ++i) streamOut.insert(streamOut.end(), null, null + sizeof null);
  bool ok = true;
  // Each packet on the PID is patched, not just the first, since a transport stream repeats its
  // program table.
  for (size_t i = 0; i < streamOut.size() / kSourcePacket && ok; ++i) {
    uint8_t* p = &streamOut[i * kSourcePacket];
    if (Pid(p) == kPidPMT) ok = AddToProgramTable(p);
  }
  const size_t total = streamOut.size() / kSourcePacket;
  if (!ok || !RebuildClipInfo(clipInfo, uint32_t(added), uint32_t(total), clipInfoOut)) {
    streamOut.clear();
    clipInfoOut.clear();
    return false;
  }
  return true;
}
