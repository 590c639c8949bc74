/*
 * Turns encoder packets into 188-byte transport packets, each behind a 4-byte arrival stamp when
 * bdav_ is set. Init prepares the table payloads; WritePacket then converts the times, emits
 * tables and a clock packet when they are due, wraps the data as PES and splits it. All output
 * passes through WriteSourcePacket, which numbers it in spn_. The members arrival_ and pcr_ count
 * at 27 MHz, nextPCR_ and lastDecode_ at 90 kHz. In the BDAV form sound waits in a queue until
 * later video overtakes it, and Finish drains that queue before it builds the clip information.
 */
#include "llib/media/multiplexer_ts.h"

#include <cstring>

#include "llib/media/bluray_video_format.h"
#include "llib/media/byte_field_writer.h"
#include "llib/media/ffmpeg_codec_numbers.h"

namespace {

constexpr int64_t kTimeOffset = 54000000;  // 600 s at 90 kHz
// 188 bytes are 1504 bits; sent in 846 ticks of 27 MHz they make 48 Mbit/s.
constexpr uint32_t kArrivalStep = 846;     // 27 MHz ticks per source packet
constexpr int64_t kTableInterval = 45000;
// The same span as kPCRStep in the other unit (8100 x 300 = 2430000). InsertPCRPacket advances one
// clock by each, so the two must change together.
constexpr int64_t kPCRInterval = 8100;   // 90 ms at 90 kHz
constexpr uint64_t kPCRStep = 2430000;   // 90 ms at 27 MHz
constexpr uint64_t kPCRLead = 13500000;  // half a second at 27 MHz
constexpr uint32_t kAlignedUnit = 32;    // source packets of 6144 bytes

constexpr uint16_t kPidPAT = 0x0000;
constexpr uint16_t kPidSIT = 0x001F;
constexpr uint16_t kPidPMT = 0x0100;
constexpr uint16_t kPidPCR = 0x1001;
constexpr uint16_t kPidVideo = 0x1011;
constexpr uint16_t kPidSound = 0x1100;
constexpr uint16_t kPidNull = 0x1FFF;

// The partial transport stream descriptor of a Blu-ray clip: peak rate 0x015AAE x 400
// bit/s, service 1.
const uint8_t kSIT[24] = {0x7F, 0xF0, 0x19, 0xFF, 0xFF, 0xC1, 0x00, 0x00, 0xF0, 0x0A, 0x63, 0x08,
                          0xC1, 0x5A, 0xAE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00};

// A section after pointer_field 0, with its CRC, and FF to the end of the payload.
void FillSection(uint8_t (&payload)[184], const uint8_t* section, size_t size) {
  // The size is not checked here: pointer byte, section and 4 CRC bytes share 184 bytes, so a
  // section may have at most 179.
  memset(payload, 0xFF, sizeof payload);
  payload[0] = 0;
  memcpy(payload + 1, section, size);
  uint32_t crc = LMultiplexerTS::SectionCRC(section, size);
  LByteFieldWriter(payload + 1 + size, 4).BE32(crc);
}

// The 4-byte transport header: payload unit start, PID, adaptation and payload flags,
// continuity counter.
void TransportHeader(LByteFieldWriter& w, uint16_t pid, bool start, bool adaptation, bool payload,
                     uint8_t counter) {
  w.U8(0x47);
  w.U8((start ? 0x40u : 0u) | uint32_t(pid >> 8 & 0x1F));
  w.U8(pid & 0xFF);
  w.U8((adaptation ? 0x20u : 0u) | (payload ? 0x10u : 0u) | (counter & 0x0F));
}

}  // namespace

// Each byte enters at the top of the register and leaves bit by bit. There is no final inversion,
// so running the sum over a section together with its stored CRC gives 0.
uint32_t LMultiplexerTS::SectionCRC(const uint8_t* bytes, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= uint32_t(bytes[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

LMultiplexerTS::LMultiplexerTS(LOutputStreamFileNotify& stream,
                               const LVideoOutputSettings& settings)
    : LMultiplexer(stream),
      out_(stream),
      settings_(settings),
      bdav_(settings.M2TS.BDAV),
      lastDecode_(kTimeOffset),
      highest_(kTimeOffset),
      nextPCR_(kTimeOffset) {
  // A path that cannot take the extension leaves the clip without its information, which
  // Finish reports.
  clipInfoWanted_ = bdav_ && settings_.M2TS.Path[0];
  if (clipInfoWanted_) LFile::_ApplyNewFileExtension(clipInfoPath_, settings_.M2TS.Path, ".clpi");
}

// The result is lost here, so a caller who needs it calls Finish first; the second call then
// changes nothing.
LMultiplexerTS::~LMultiplexerTS() { Finish(); }

bool LMultiplexerTS::IsSupported(const LVideoOutputSettings& settings) {
  LVideoOutputSettings::tagCodecData codec;
  if (settings.GetType() != kLOutputTypeM2TS || !settings.GetFFMPEGCodecData(codec)) return false;
  return settings.M2TS.BDAV
             ? codec.VideoCodecId == kLCodecH264 && codec.AudioCodecId == kLCodecPCM_BLURAY
             : codec.VideoCodecId == kLCodecMPEG2Video && codec.AudioCodecId == kLCodecAC3;
}

bool LMultiplexerTS::Init() {
  uint8_t section[180];
  {
    LByteFieldWriter w(section, sizeof section);
    w.U8(0x00);  // table_id
    // The length counts what follows this field: 5 more header bytes, two entries of 4 and the CRC
    // of 4, together 17.
    w.BE16(0xB000 | (9 + 4 * 2));
    w.BE16(0x0001);  // transport_stream_id
    w.U8(0xC1);      // version 0, current
    w.U8(0);
    w.U8(0);
    w.BE16(0);  // program 0: the network information, here the SIT
    w.BE16(0xE000 | kPidSIT);
    w.BE16(1);
    w.BE16(0xE000 | kPidPMT);
    FillSection(pat_, section, w.GetSize());
  }
  {
    static const uint8_t kProgram[12] = {0x05, 0x04, 'H',  'D',  'M',  'V',
                                         0x88, 0x04, 0x0F, 0xFF, 0xFC, 0xFC};
    // Profile 100, level 4.1.
    static const uint8_t kAVC[6] = {0x28, 0x04, 0x64, 0x00, 0x29, 0xBF};
    // Stream coding type 0x80: stereo at 48 kHz, 16 bits.
    static const uint8_t kLPCM[10] = {0x05, 0x08, 'H', 'D', 'M', 'V', 0x00, 0x80, 0x31, 0x40};
    struct Stream {
      uint8_t type;
      uint16_t pid;
      const uint8_t* descriptors;
      size_t size;
    };
    const Stream bdav[2] = {{0x1B, kPidVideo, kAVC, sizeof kAVC},
                            {0x80, kPidSound, kLPCM, sizeof kLPCM}};
    const Stream plain[2] = {{0x81, kPidSound, nullptr, 0}, {0x02, kPidVideo, nullptr, 0}};
    const Stream* streams = bdav_ ? bdav : plain;
    const size_t programInfo = bdav_ ? sizeof kProgram : 0;
    // Counted ahead because the length precedes the data: 9 + 12 + (5 + 6) + (5 + 10) + 4 = 51 for
    // BDAV, 9 + 5 + 5 + 4 = 23 for the plain form.
    size_t length = 9 + programInfo + 4;
    for (int i = 0; i < 2; ++i) length += 5 + streams[i].size;
    LByteFieldWriter w(section, sizeof section);
    w.U8(0x02);
    w.BE16(0xB000 | uint32_t(length));
    w.BE16(0x0001);  // program_number
    w.U8(0xC1);
    w.U8(0);
    w.U8(0);
    w.BE16(0xE000 | kPidPCR);
    w.BE16(0xF000 | uint32_t(programInfo));
    w.Bytes(kProgram, programInfo);
    for (int i = 0; i < 2; ++i) {
      w.U8(streams[i].type);
      w.BE16(0xE000 | streams[i].pid);
      w.BE16(0xF000 | uint32_t(streams[i].size));
      w.Bytes(streams[i].descriptors, streams[i].size);
    }
    if (w.IsOverrun()) return false;
    FillSection(pmt_, section, w.GetSize());
  }
  FillSection(sit_, kSIT, sizeof kSIT);
  initialised_ = true;
  return true;
}

// A time of one second becomes 90000 + 54000000 = 54090000. A packet without a time is placed at
// the offset itself.
int64_t LMultiplexerTS::Stamp(const LMediaPacket& packet, int64_t time) const {
  int64_t t = LMediaPacketTime(packet, time, {1, 90000});
  return (t == kLMediaNoTime ? 0 : t) + kTimeOffset;
}

void LMultiplexerTS::BuildPES(PES& pes, uint8_t streamId, const LMediaPacket& packet, int64_t pts,
                              int64_t dts) const {
  const bool withDts = dts != kLMediaNoTime;
  // 6 bytes of start code, stream id and length, 3 of flags and header length, then 5 for each
  // time stamp.
  const size_t header = withDts ? 19 : 14;
  const size_t total = header + size_t(packet.payloadSize);
  pes.pts = pts;
  pes.bytes.resize(total);
  LByteFieldWriter w(pes.bytes.data(), total);
  w.BE24(0x000001);
  w.U8(streamId);
  // A length that does not fit the field is left open, as video may be.
  w.BE16(total - 6 > 65535 ? 0 : uint32_t(total - 6));
  w.U8(0x84);  // data alignment
  w.U8(withDts ? 0xC0 : 0x80);
  w.U8(withDts ? 10 : 5);
  // The first argument is the marker in front of the stamp: 2 for a lone PTS, 3 for a PTS followed
  // by a DTS, 1 for the DTS.
  w.PESTimeStamp(withDts ? 3 : 2, pts);
  if (withDts) w.PESTimeStamp(1, dts);
  w.Bytes(packet.payload.GetData(), size_t(packet.payloadSize));
}

bool LMultiplexerTS::WriteSourcePacket(uint32_t arrival, const uint8_t* transport) {
  // Counting comes first, so between calls spn_ is the number of the next packet to be written.
  // WritePacket relies on this for its entry points.
  ++spn_;
  if (!bdav_) return out_.Write(transport, 188);
  uint8_t packet[192];
  // The mask leaves 30 bits of the arrival clock, so the stored stamp wraps about every 39.8 s
  // while arrival_ itself runs on.
  LByteFieldWriter(packet, 4).BE32(arrival & 0x3FFFFFFF);  // copy permission 0
  memcpy(packet + 4, transport, 188);
  return out_.Write(packet, sizeof packet);
}

bool LMultiplexerTS::WriteTables() {
  struct Table {
    uint16_t pid;
    const uint8_t* payload;
    uint8_t counter;
  } tables[3] = {{kPidPAT, pat_, tableCounter_},
                 {kPidPMT, pmt_, tableCounter_},
                 {kPidSIT, sit_, uint8_t(tableCounter_ + 1)}};
  // One step per round keeps the continuity of each table's PID, as each sends one packet a round.
  // TransportHeader takes the low 4 bits, so the wrap from 255 to 0 continues 15 with 0.
  ++tableCounter_;
  for (const Table& t : tables) {
    uint8_t packet[188];
    LByteFieldWriter w(packet, sizeof packet);
    TransportHeader(w, t.pid, true, false, true, t.counter);
    w.Bytes(t.payload, 184);
    if (!WriteSourcePacket(uint32_t(arrival_), packet)) return false;
  }
  tablesWritten_ = true;
  return true;
}

bool LMultiplexerTS::InsertPCRPacket() {
  // Sets the arrival clock to the PCR about to be sent; the packets after it count on from there
  // in steps of kArrivalStep.
  arrival_ = pcr_;
  uint8_t packet[188];
  LByteFieldWriter w(packet, sizeof packet);
  TransportHeader(w, kPidPCR, false, true, false, 0);
  // The adaptation field fills the packet: 1 flag byte, 6 of PCR and 176 of filler. Without
  // payload the continuity counter does not advance, hence the constant 0 above.
  w.U8(183);
  w.U8(0x10);  // PCR present
  // The PCR is a 33-bit count at 90 kHz and a 9-bit remainder at 27 MHz. A first packet at
  // 54000000 gives pcr_ 16186500000, so base 53955000 and extension 0. The base's lowest bit moves
  // into the byte after the first four.
  const uint64_t base = (pcr_ / 300) & ((uint64_t(1) << 33) - 1), extension = pcr_ % 300;
  w.BE32(uint32_t(base >> 1));
  w.U8(uint32_t(base & 1) << 7 | 0x7E | uint32_t(extension >> 8));
  w.U8(uint32_t(extension & 0xFF));
  w.Fill(0xFF, 176);
  if (!WriteSourcePacket(uint32_t(arrival_), packet)) return false;
  arrival_ += kArrivalStep;
  nextPCR_ += kPCRInterval;
  pcr_ += kPCRStep;
  return true;
}

bool LMultiplexerTS::WriteNullPacket() {
  uint8_t packet[188];
  LByteFieldWriter w(packet, sizeof packet);
  TransportHeader(w, kPidNull, false, false, true, 0);
  w.Fill(0xFF, 184);
  if (!WriteSourcePacket(uint32_t(arrival_), packet)) return false;
  arrival_ += kArrivalStep;
  return true;
}

bool LMultiplexerTS::WritePESPacket(const PES& pes, uint16_t pid, uint8_t& counter) {
  const uint8_t* data = pes.bytes.data();
  size_t left = pes.bytes.size();
  for (bool first = true; left > 0; first = false) {
    const size_t take = left < 184 ? left : 184;
    // Only the last piece can be short, and the gap is filled before the data so that the PES ends
    // with the packet. For 200 bytes the second packet takes 16 and has a gap of 168: length byte
    // 167, a flag byte and 166 of FF. A gap of 1 has room for the length byte alone, which is then
    // 0.
    const size_t gap = 184 - take;
    uint8_t packet[188];
    LByteFieldWriter w(packet, sizeof packet);
    TransportHeader(w, pid, first, gap > 0, true, counter);
    counter = (counter + 1) & 0x0F;
    if (gap == 1) {
      w.U8(0);
    } else if (gap > 1) {
      w.U8(uint32_t(gap - 1));
      w.U8(0);
      w.Fill(0xFF, gap - 2);
    }
    w.Bytes(data, take);
    if (!WriteSourcePacket(uint32_t(arrival_), packet)) return false;
    arrival_ += kArrivalStep;
    data += take;
    left -= take;
  }
  return true;
}

bool LMultiplexerTS::WriteHeldSound(int64_t before) {
  // Only the front is looked at, so the queue has to be in time order. Sound with exactly the time
  // given stays queued and follows that video packet.
  while (!heldSound_.empty() && heldSound_.front().pts < before) {
    // Needed when Finish drains a clip in which no video packet has written the tables yet.
    if (!tablesWritten_ && !WriteTables()) return false;
    if (heldSound_.front().pts >= nextPCR_ && !InsertPCRPacket()) return false;
    if (!WritePESPacket(heldSound_.front(), kPidSound, soundCounter_)) return false;
    lastDecode_ = heldSound_.front().pts;
    heldSound_.pop_front();
  }
  return true;
}

bool LMultiplexerTS::WritePacket(const LMediaPacket& packet, int stream) {
  if (stream != kLMultiplexStreamVideo && stream != kLMultiplexStreamSound) return true;
  if (packet.payloadSize <= 0 || !initialised_ || finished_ || out_.IsFailed()) return false;
  const bool video = stream == kLMultiplexStreamVideo;
  const int64_t p = Stamp(packet, packet.pts);
  // Without a decode time the packet is ordered by its presentation time.
  const int64_t d = packet.dts == kLMediaNoTime ? p : Stamp(packet, packet.dts);
  if (p > highest_) highest_ = p;
  // The clocks start half a second before the first packet written.
  if (!clockSet_) {
    clockSet_ = true;
    // Stamp's offset keeps this difference positive for a clip starting at zero: 54000000 x 300 is
    // far above the lead.
    arrival_ = pcr_ = uint64_t(p) * 300 - kPCRLead;
    nextPCR_ = p;
  }
  // Sound that is already behind the last packet written skips the queue and goes out at once.
  if (bdav_ && !video && p >= lastDecode_) {
    heldSound_.emplace_back();
    BuildPES(heldSound_.back(), 0xBD, packet, p, kLMediaNoTime);
    return true;
  }
  if (!tablesWritten_ || d - lastTables_ > kTableInterval) {
    if (!WriteTables()) return false;
    lastTables_ = d;
  }
  if (lastDecode_ >= nextPCR_ && !InsertPCRPacket()) return false;
  if (bdav_ && video) {
    // The entry point is noted only after tables, clock packet and older sound are out, so spn_ is
    // then the number of the key frame's own first packet. Noted earlier, it would point at one of
    // those.
    if (!WriteHeldSound(d)) return false;
    if (packet.flags & kLMediaPacketKeyFrame) entryPoints_.push_back({p, spn_});
  }
  BuildPES(pes_, video ? 0xE0 : 0xBD, packet, p, video && d != p ? d : kLMediaNoTime);
  if (!WritePESPacket(pes_, video ? kPidVideo : kPidSound, video ? videoCounter_ : soundCounter_))
    return false;
  lastDecode_ = video ? d : p;
  return !out_.IsFailed();
}

bool LMultiplexerTS::Finish() {
  if (finished_) return finishResult_;
  // Set before any work, so a later call returns the stored result and WritePacket refuses further
  // data.
  finished_ = true;
  if (clockSet_ && !out_.IsFailed()) {
    // The sound still held back is the last stretch of the clip.
    WriteHeldSound(INT64_MAX);
    // The outer remainder avoids a whole unit of filler when none is needed: 70 packets get 26
    // more to reach 96, 64 get none.
    if (bdav_)
      for (uint32_t n = (kAlignedUnit - spn_ % kAlignedUnit) % kAlignedUnit; n > 0; --n)
        WriteNullPacket();
  }
  finishResult_ = out_.Close();
  if (finishResult_ && clipInfoWanted_) {
    std::vector<uint8_t> clip = BuildClipInfo();
    // The path is empty if the extension could not be applied, and the result is then false
    // although the stream itself was written.
    finishResult_ = !clip.empty() && clipInfoPath_[0] &&
                    LFile::SaveFile(clipInfoPath_, clip.data(), clip.size());
  }
  return finishResult_;
}

std::vector<uint8_t> LMultiplexerTS::BuildClipInfo() const {
  struct Fine {
    uint32_t ptsFine, spnFine;
  };
  struct Coarse {
    uint32_t fine, ptsCoarse, spn;
  };
  std::vector<Fine> fine;
  std::vector<Coarse> coarse;
  // The first entry point (the clip's start) is left out of the map.
  for (size_t i = 1; i < entryPoints_.size(); ++i) {
    const uint64_t pts = uint64_t(entryPoints_[i].pts);
    const uint32_t spn = entryPoints_[i].spn;
    // Fine entries hold bits 9 to 19 of the time and the low 17 bits of the packet number; coarse
    // ones hold time bits 19 to 32 and the whole number. A time of 54090000 gives fine 1196 and
    // coarse 103. When a fine value drops below the one before, a new coarse entry begins, holding
    // the index of its first fine entry.
    Fine f = {uint32_t(pts >> 9) & 0x7FF, spn & 0x1FFFF};
    const uint32_t ptsCoarse = uint32_t(pts >> 19) & 0x3FFF;
    if (fine.empty() || ptsCoarse < coarse.back().ptsCoarse || f.ptsFine < fine.back().ptsFine ||
        f.spnFine < fine.back().spnFine)
      coarse.push_back({uint32_t(fine.size()), ptsCoarse, spn});
    fine.push_back(f);
  }
  const uint32_t nc = uint32_t(coarse.size()), nf = uint32_t(fine.size());
  const uint32_t n = 8 * nc + 4 * nf;

  const LBlurayVideoFormat video = LBlurayVideoFormatFor(settings_.EditOutput.Framerate);
  // Adding 45000 rounds to the nearest second. A clip that rounds to 0 gets rate 0 instead of a
  // division by zero; otherwise the rate is in bytes per second.
  const int64_t seconds = (lastDecode_ - kTimeOffset + 45000) / 90000;
  const uint32_t recordingRate =
      seconds > 0 ? uint32_t(uint64_t(spn_) * 192 / uint64_t(seconds)) : 0;

  std::vector<uint8_t> clip(336 + n);
  LByteFieldWriter w(clip.data(), clip.size());
  w.Text("HDMV0100");
  // These offsets follow from the fixed section sizes, each with its own 4-byte length: 40 + 180 =
  // 220, + 26 = 246, + 62 = 308, + 24 + n = 332 + n. A field added below changes them, the length
  // of its section and the 336 above.
  w.BE32(220);      // SequenceInfo
  w.BE32(246);      // ProgramInfo
  w.BE32(308);      // CPI
  w.BE32(332 + n);  // ClipMark
  w.Fill(0, 16);
  // ClipInfo
  w.BE32(176);
  w.BE16(0);
  w.U8(1);  // clip stream type
  w.U8(1);  // application type: movie
  w.BE32(0);
  w.BE32(recordingRate);
  w.BE32(spn_);
  w.Fill(0, 128);
  w.BE16(30);  // TS type info
  w.U8(0x80);
  w.Text("HDMV");
  w.Fill(0, 25);
  // SequenceInfo
  w.BE32(22);
  w.U8(0);
  w.U8(1);    // ATC sequences
  w.BE32(0);  // SPN of the ATC start
  w.U8(1);    // STC sequences
  w.U8(0);
  w.BE16(kPidPCR);
  w.BE32(0);  // SPN of the STC start
  // Both times are stored at 45 kHz, half the packet clock, so that 33-bit values fit 32 bits. The
  // end lies half a second after the highest presentation time: 54900000 gives 27450000 + 22500 =
  // 27472500.
  w.BE32(uint32_t(kTimeOffset / 2));
  w.BE32(uint32_t(highest_ / 2 + 22500));
  // ProgramInfo
  w.BE32(58);
  w.U8(0);
  w.U8(1);
  w.BE32(0);
  w.BE16(kPidPMT);
  w.U8(2);
  w.U8(0);
  w.BE16(kPidVideo);
  w.U8(21);
  w.U8(0x1B);
  w.U8(uint32_t(video.formatCode) << 4 | uint32_t(video.rateCode));
  w.U8((settings_.M2TS.WideScreen ? 3u : 2u) << 4);
  w.Fill(0, 18);
  w.BE16(kPidSound);
  w.U8(21);
  w.U8(0x80);
  w.U8(0x31);  // stereo, 48 kHz
  w.Text("eng");
  w.Fill(0, 16);
  // CPI: the EP map of the video stream
  w.BE32(n + 20);
  w.BE16(1);
  w.U8(0);
  w.U8(1);
  w.BE16(kPidVideo);
  // The 16-bit coarse count straddles two fields: its top 2 bits here, the other 14 in the next
  // word above the 18-bit fine count. One coarse and three fine entries give 0x0004 and
  // 0x00040003.
  w.BE16(1u << 2 | nc >> 14);  // 10 reserved bits, EP stream type 1, Nc
  w.BE32((nc & 0x3FFF) << 18 | (nf & 0x3FFFF));
  w.BE32(14);
  // Where the fine table begins, counted from this field: its own 4 bytes, then 8 for each coarse
  // entry.
  w.BE32(4 + 8 * nc);
  for (const Coarse& c : coarse) {
    w.BE32(c.fine << 14 | c.ptsCoarse);
    w.BE32(c.spn);
  }
  for (const Fine& f : fine) w.BE32(f.ptsFine << 17 | f.spnFine);
  w.BE32(0);  // ClipMark
  // Catches fields that no longer add up to the computed size; Finish takes the empty result as
  // failure and saves no file.
  if (w.IsOverrun() || w.GetSize() != clip.size()) return {};
  return clip;
}
