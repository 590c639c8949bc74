/*
 * Feeds the transport-stream multiplexer packets made by hand or by real encoders, then takes the
 * written file apart again. Walk turns the stream into one record per packet and ClipInfo turns
 * the .clpi file beside it into named fields, both through Python scripts that share no code with
 * the multiplexer. M2TSSettings chooses between 192-byte BDAV packets and plain 188-byte ones, and
 * HandMade keeps a stream and its multiplexer together. Most of the files are read back after the
 * multiplexer has gone out of scope, as its end may still write held packets. ffprobe, ffmpeg and
 * a file size limit cover playback and failed writes.
 */
#include "llib/media/multiplexer_ts.h"

#include <gtest/gtest.h>

#include <sstream>

#include "llib/media/multiplexer_test_support.h"

namespace {

using muxtest::Packet;

// A transport-stream walker of our own: one line per packet,
// "<n> <arrival> <pid> <start> <counter> <adaptation length> <pcr> <payload bytes> <what>",
// with the tables' CRC checked and the PES headers read; then each PID's continuity.
const char* kWalker = R"(
import sys, struct
data = sys.stdin.buffer.read()
def crc(b):
    c = 0xFFFFFFFF
    for x in b:
        c ^= x << 24
        for _ in range(8):
            c = ((c << 1) ^ 0x04C11DB7) if c & 0x80000000 else c << 1
            c &= 0xFFFFFFFF
    return c
def stamp(b): return ((b[0] >> 1) & 7) << 30 | b[1] << 22 | (b[2] >> 1) << 15 | b[3] << 7 | b[4] >> 1
if len(data) % SIZE: print('bad length', len(data))
last = {}
for n in range(len(data) // SIZE):
    p = data[n * SIZE:(n + 1) * SIZE]
    ats = struct.unpack('>I', p[:4])[0] if SIZE == 192 else -1
    t = p[SIZE - 188:]
    if t[0] != 0x47:
        print('bad sync', n); continue
    start, pid, afc, cc = t[1] >> 6 & 1, (t[1] & 0x1F) << 8 | t[2], t[3] >> 4 & 3, t[3] & 15
    at, afl, pcr = 4, -1, -1
    if afc & 2:
        afl = t[4]
        at = 5 + afl
        if afl > 0 and t[5] & 0x10:
            b = t[6:12]
            pcr = (b[0] << 25 | b[1] << 17 | b[2] << 9 | b[3] << 1 | b[4] >> 7) * 300 + ((b[4] & 1) << 8 | b[5])
    payload = t[at:] if afc & 1 else b''
    if afc & 1 and pid != 0x1FFF:
        if pid in last and cc != (last[pid] + 1) % 16: print('bad continuity', n, pid)
        last[pid] = cc
    what = ''
    if start and pid in (0x0000, 0x001F, 0x0100):
        s = payload[1:]
        length = (s[1] & 15) << 8 | s[2]
        ok = crc(s[:length - 1]) == struct.unpack_from('>I', s, length - 1)[0]
        what = 'table %02x %s %s' % (s[0], 'crc-ok' if ok else 'bad crc', s[3 + length:].hex()[:2])
        if s[0] == 2:
            info = (s[10] & 15) << 8 | s[11]
            at2 = 12 + info
            while at2 < length - 1:
                what += ' %02x:%04x' % (s[at2], (s[at2 + 1] & 0x1F) << 8 | s[at2 + 2])
                at2 += 5 + ((s[at2 + 3] & 15) << 8 | s[at2 + 4])
    elif start and payload[:3] == b'\x00\x00\x01':
        flags = payload[7] >> 6
        pts = stamp(payload[9:]) if flags & 2 else -1
        dts = stamp(payload[14:]) if flags == 3 else -1
        what = 'pes %02x %d %d %d' % (payload[3], pts, dts, struct.unpack_from('>H', payload, 4)[0])
    print(n, ats, '%04x' % pid, start, cc, afl, pcr, len(payload), what)
)";

// One printed line of the walker. The pid is four lower-case hex digits such as "001f", so it is
// compared as text.
struct TSPacket {
  // The arrival is -1 for 188-byte packets, which carry no stamp.
  long n = 0, arrival = 0;
  std::string pid;
  // An adaptation of -1 means no adaptation field; 0 means a field made of its length byte alone.
  int start = 0, counter = 0, adaptation = 0;
  long long pcr = -1;
  int payload = 0;
  std::string what;
};

// Size is 192 or 188. Reading the packets is itself a check: any walker line containing "bad"
// (length, sync, continuity or a table's CRC) fails the calling test, even one that ignores the
// result. Without python3 the list is empty, so callers assert a count before they index.
std::vector<TSPacket> Walk(const std::string& bytes, int size) {
  std::vector<TSPacket> packets;
  if (!qmtest::RequireTool("python3")) return packets;
  for (const std::string& line :
       qmtest::PythonLines("SIZE = " + std::to_string(size) + "\n" + kWalker, bytes)) {
    EXPECT_EQ(line.find("bad"), std::string::npos) << line;
    std::istringstream in(line);
    TSPacket p;
    in >> p.n >> p.arrival >> p.pid >> p.start >> p.counter >> p.adaptation >> p.pcr >> p.payload;
    std::getline(in, p.what);
    if (!p.what.empty() && p.what[0] == ' ') p.what.erase(0, 1);
    packets.push_back(p);
  }
  return packets;
}

// Keeps the stream's order, so index 1 is the second packet on that PID.
std::vector<TSPacket> Of(const std::vector<TSPacket>& packets, const std::string& pid) {
  std::vector<TSPacket> out;
  for (const TSPacket& p : packets)
    if (p.pid == pid) out.push_back(p);
  return out;
}

// A Blu-ray clip information decoder written from the table of the format: the fields,
// the EP map's entries, and the sizes and addresses checked against each other.
const char* kClipInfo = R"(
import sys, struct
d = sys.stdin.buffer.read()
u8 = lambda at: d[at]
u16 = lambda at: struct.unpack_from('>H', d, at)[0]
u32 = lambda at: struct.unpack_from('>I', d, at)[0]
print('type', d[:8].decode())
print('addresses', u32(8), u32(12), u32(16), u32(20))
print('clipinfo', u32(40), u8(46), u8(47), u32(52), u32(56), u16(188), hex(u8(190)), d[191:195].decode())
print('sequence', u32(220), u8(225), u8(230), hex(u16(232)), u32(238), u32(242))
print('program', u32(246), u8(251), hex(u16(256)), u8(258))
print('video', hex(u16(260)), u8(262), hex(u8(263)), hex(u8(264)), hex(u8(265)))
print('audio', hex(u16(284)), u8(286), hex(u8(287)), hex(u8(288)), d[289:292].decode())
cpi = u32(308)
print('cpi', cpi, u16(312), u8(315), hex(u16(316)))
bits = int.from_bytes(d[318:324], 'big')
nc, nf = bits >> 18 & 0xFFFF, bits & 0x3FFFF
print('ep', bits >> 34 & 15, nc, nf, u32(324), u32(328))
for i in range(nc):
    a = u32(332 + 8 * i)
    print('coarse', a >> 14, a & 0x3FFF, u32(336 + 8 * i))
for i in range(nf):
    a = u32(332 + 8 * nc + 4 * i)
    print('fine', a >> 17 & 0x7FF, a & 0x1FFFF)
mark = u32(20)
print('clipmark', u32(mark), 'end', len(d) == mark + 4, cpi == 8 * nc + 4 * nf + 20)
)";

// Each line is split at its first space into key and value. The "coarse" and "fine" lines repeat,
// so the fields keep just the last of each; a caller that needs the whole entry-point map passes a
// vector, which gets the full lines in file order.
std::map<std::string, std::string> ClipInfo(const std::string& path,
                                            std::vector<std::string>* map = nullptr) {
  std::map<std::string, std::string> fields;
  for (const std::string& line : qmtest::PythonLines(kClipInfo, qmtest::ReadFile(path))) {
    size_t space = line.find(' ');
    std::string key = line.substr(0, space), value = line.substr(space + 1);
    if ((key == "coarse" || key == "fine") && map) map->push_back(line);
    fields[key] = value;
  }
  return fields;
}

// The codec pair decides the stream types seen in the program table: 1b and 80 with BDAV, 02 and
// 81 without. The path here serves to derive the clip information's name; the stream's own file is
// opened separately by the caller.
LVideoOutputSettings M2TSSettings(bool bdav, const std::string& path) {
  LVideoOutputSettings settings;
  settings.SetType(kLOutputTypeM2TS);
  settings.M2TS.BDAV = bdav;
  settings.M2TS.VideoCodec = bdav ? 28 : 2;
  settings.M2TS.AudioCodec = bdav ? 65560 : 86019;
  settings.M2TS.WideScreen = true;
  snprintf(settings.M2TS.Path, sizeof settings.M2TS.Path, "%s", path.c_str());
  settings.EditOutput.Framerate = 25;
  return settings;
}

// Init is checked in the constructor. A test that does not call Finish closes the scope around
// this object before reading the file, since sound still held is written as the multiplexer ends.
struct HandMade {
  HandMade(const std::string& path, bool bdav = true)
      : stream(path.c_str()), ts(stream, M2TSSettings(bdav, path)) {
    EXPECT_TRUE(ts.Init());
  }
  // The parameter hides the member of the same name: here it is the number of the elementary
  // stream, 1 for video and 2 for sound.
  bool Write(const Packet& p, int stream) { return muxtest::Write(ts, p, stream); }
  // Declared before the multiplexer, which refers to it: members are built in this order and
  // destroyed in reverse, so the stream is still there when the multiplexer writes its last
  // packets.
  LOutputStreamFileNotify stream;
  LMultiplexerTS ts;
};

// The section length in the bytes F0 19 is 25 and counts what follows the third byte, the four CRC
// bytes included. The CRC therefore covers 3 + 25 - 4 = 24 bytes, the whole array.
TEST(TSMultiplexer, TheSITsCRCIsTheStandardsOne) {
  const uint8_t sit[24] = {0x7F, 0xF0, 0x19, 0xFF, 0xFF, 0xC1, 0x00, 0x00, 0xF0, 0x0A, 0x63, 0x08,
                           0xC1, 0x5A, 0xAE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00};
  EXPECT_EQ(LMultiplexerTS::SectionCRC(sit, sizeof sit), 0x341EE74Eu);
}

TEST(TSMultiplexer, TheFirstPacketAtZeroGivesTheOffsetAndAPCRHalfASecondAhead) {
  qmtest::TempDir dir;
  std::string path = dir.file("first.m2ts");
  {
    HandMade file(path);
    // 171 bytes of payload make a PES of 185 bytes with its 14-byte header.
    EXPECT_TRUE(file.Write(muxtest::Make(171, 0, 1, 25, kLMediaPacketKeyFrame, 0), 1));
    EXPECT_TRUE(file.Write(muxtest::Make(10, 0, 1, 25, 1), 3)) << "accepted, not written";
    // Refusing a packet does not spoil the file: Finish still succeeds after it.
    EXPECT_FALSE(file.Write(muxtest::Make(0, 1, 1, 25, 0), 1)) << "empty";
    EXPECT_TRUE(file.ts.Finish());
  }
  auto packets = Walk(qmtest::ReadFile(path), 192);
  // 32 packets of 192 bytes are 6144 bytes. Three tables, one PCR packet and two packets of
  // picture make 6, and 26 null packets fill the rest.
  ASSERT_EQ(packets.size(), 32u) << "filled to one aligned unit";
  // The PCR runs at 27 MHz: 16186500000 is 599.5 s, half a second before the picture's 600 s. The
  // arrival stamp keeps its low 30 bits, 80372640.
  const long start = long((16186500000LL) & 0x3FFFFFFF);
  // The closing "ff" is the first byte after the section's CRC, which shows that the rest of the
  // packet is stuffed.
  EXPECT_EQ(packets[0].what, "table 00 crc-ok ff");
  EXPECT_EQ(packets[1].what, "table 02 crc-ok ff 1b:1011 80:1100");
  EXPECT_EQ(packets[2].what, "table 7f crc-ok ff");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(packets[size_t(i)].arrival, start) << "tables share a stamp";
  EXPECT_EQ(packets[3].pid, "1001");
  EXPECT_EQ(packets[3].pcr, 16186500000LL);
  EXPECT_EQ(packets[3].arrival, start);
  // 54000000 is 600 s at 90 kHz. The -1 shows that no DTS is written when it equals the PTS, and
  // 179 is the PES length, which leaves out the first 6 of the 185 bytes.
  EXPECT_EQ(packets[4].what, "pes e0 54000000 -1 179");
  // 846 ticks of 27 MHz for each 188-byte transport packet is a rate of 48 Mbit/s.
  EXPECT_EQ(packets[4].arrival, start + 846);
  EXPECT_EQ(packets[4].payload, 184);
  // 184 of the 185 bytes went into the packet before. For the last one, 188 - 4 of header - 1
  // length byte - 1 of payload leaves 182 to stuff.
  EXPECT_EQ(packets[5].adaptation, 182);
  EXPECT_EQ(packets[5].payload, 1);
  for (size_t i = 6; i < packets.size(); ++i) {
    EXPECT_EQ(packets[i].pid, "1fff");
    EXPECT_EQ(packets[i].arrival, start + 846 * long(i - 3));
  }
  // One key frame: nothing in the entry-point map.
  auto clip = ClipInfo(dir.file("first.clpi"));
  // Each section starts after the 4-byte length and the body of the one before: 220 + 4 + 22 =
  // 246, 246 + 4 + 58 = 308, and 308 + 4 + 20 = 332 with an empty map.
  EXPECT_EQ(clip["addresses"], "220 246 308 332");
  EXPECT_EQ(clip["ep"], "1 0 0 14 4");
  EXPECT_EQ(clip["clipmark"], "0 end True True");
  // 176 is the section's length, from 44 up to 220, and 32 is the number of packets in the stream.
  EXPECT_EQ(clip["clipinfo"], "176 1 1 0 32 30 0x80 HDMV");
  // These times count at 45 kHz, half the PTS clock: 54000000 / 2 = 27000000, and the end lies
  // 22500 ticks, half a second, later.
  EXPECT_EQ(clip["sequence"], "22 1 1 0x1001 27000000 27022500");
  EXPECT_EQ(clip["video"], "0x1011 21 0x1b 0x43 0x30") << "1080i at 25 fps, 16:9";
}

TEST(TSMultiplexer, TablesAreRepeatedOnlyAfterMoreThanHalfASecond) {
  qmtest::TempDir dir;
  std::string path = dir.file("tables.m2ts");
  {
    HandMade file(path, false);
    // In 90 kHz ticks. 45000 is exactly half a second after the first tables and brings no new
    // set, 90001 does, and 100000 is just 9999 ticks after that: two sets in all.
    for (int64_t t : {0, 45000, 90001, 100000})
      EXPECT_TRUE(file.Write(muxtest::Make(300, t, 1, 90000, t == 0, t), 1));
  }
  auto packets = Walk(qmtest::ReadFile(path), 188);
  auto pat = Of(packets, "0000");
  ASSERT_EQ(pat.size(), 2u);
  EXPECT_EQ(pat[0].counter, 0);
  EXPECT_EQ(pat[1].counter, 1);
  EXPECT_EQ(Of(packets, "001f")[1].counter, 2) << "the SIT's counter runs one ahead";
  // The second set comes before the picture at 90001.
  auto next = std::find_if(packets.begin() + pat[1].n, packets.end(),
                           [](const TSPacket& p) { return p.what.rfind("pes", 0) == 0; });
  ASSERT_NE(next, packets.end());
  EXPECT_EQ(next->what, "pes e0 54090001 -1 308");
  EXPECT_EQ(packets.front().arrival, -1) << "plain transport packets";
  EXPECT_FALSE(LFile::TestFileExists(dir.file("tables.clpi").c_str())) << "no clip information";
  // Without BDAV the sound is listed before the video, the reverse of the BDAV table.
  EXPECT_EQ(Of(packets, "0100")[0].what, "table 02 crc-ok ff 81:1100 02:1011");
}

TEST(TSMultiplexer, SoundHeldBackIsWrittenBeforeTheVideoThatFollowsIt) {
  qmtest::TempDir dir;
  std::string path = dir.file("held.m2ts");
  {
    HandMade file(path);
    // 480 ticks of 1/96000 s are 5 ms, or 450 at 90 kHz. A PES length of 2892 is 2884 bytes plus
    // the 14-byte header less the first 6.
    EXPECT_TRUE(file.Write(muxtest::Make(2884, 0, 1, 96000, 1), 2));
    EXPECT_TRUE(file.Write(muxtest::Make(2884, 480, 1, 96000, 1), 2));
    // PTS 2 and DTS 1 at 25 a second give 7200 and 3600 past the offset. Carrying both stamps
    // makes the header 19 bytes, hence 1000 + 19 - 6 = 1013.
    EXPECT_TRUE(file.Write(muxtest::Make(1000, 2, 1, 25, kLMediaPacketKeyFrame, 1), 1));
    EXPECT_TRUE(file.Write(muxtest::Make(1000, 3, 1, 25, 0, 2), 1));
    // Sound of the last half second, still held when the clip ends.
    EXPECT_TRUE(file.Write(muxtest::Make(2884, 19200, 1, 96000, 1), 2));
  }
  std::vector<std::string> pes;
  for (const TSPacket& p : Walk(qmtest::ReadFile(path), 192))
    if (p.what.rfind("pes", 0) == 0) pes.push_back(p.pid + " " + p.what);
  EXPECT_EQ(pes, (std::vector<std::string>{
                     "1100 pes bd 54000000 -1 2892", "1100 pes bd 54000450 -1 2892",
                     "1011 pes e0 54007200 54003600 1013", "1011 pes e0 54010800 54007200 1013",
                     "1100 pes bd 54018000 -1 2892"}));
}

// A clip of H.264 and Blu-ray PCM from our own encoders, read by ffprobe and ffmpeg.
TEST(TSMultiplexer, PlayersReadABlurayClipAndItsClipInformation) {
  // 100 pictures at 25 a second last as long as the 4.0 s of sound, the duration by which the
  // file's size is divided for the expected rate.
  std::vector<Packet> video = muxtest::EncodeH264(320, 240, 100, 25);
  std::vector<Packet> sound = muxtest::EncodeBlurayPCM(4.0);
  ASSERT_FALSE(video.empty());
  ASSERT_FALSE(sound.empty());
  qmtest::TempDir dir;
  std::string path = dir.file("00001.m2ts");
  {
    LOutputStreamFileNotify stream(path.c_str());
    LMultiplexerTS ts(stream, M2TSSettings(true, path));
    EXPECT_STREQ(ts.GetClipInfoPath(), dir.file("00001.clpi").c_str());
    ASSERT_TRUE(ts.Init());
    EXPECT_EQ(muxtest::WriteAndFinish(ts, muxtest::Interleave({{1, &video}, {2, &sound}})),
              muxtest::kWritten);
  }
  const std::string bytes = qmtest::ReadFile(path);
  EXPECT_EQ(bytes.size() % 6144, 0u) << "whole aligned units";
  // With a first picture at zero the 30-bit arrival stamp would wrap after about 36.8 s, so a clip
  // of 4 s can be held to stamps that do not go back.
  auto packets = Walk(bytes, 192);
  // Arrival stamps never go back.
  for (size_t i = 1; i < packets.size(); ++i)
    ASSERT_GE(packets[i].arrival, packets[i - 1].arrival) << i;
  int soundPES = 0, keyFrames = 0;
  // A PES packet is counted once, at the transport packet where it starts, since the text is empty
  // on those that continue it.
  for (const TSPacket& p : packets) soundPES += p.what.rfind("pes bd", 0) == 0;
  for (const Packet& p : video) keyFrames += (p.flags & kLMediaPacketKeyFrame) != 0;
  EXPECT_EQ(soundPES, int(sound.size())) << "every sound packet, the last ones too";

  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  auto streams = muxtest::ProbeStreams(path);
  ASSERT_EQ(streams.size(), 2u);
  EXPECT_EQ(streams[0]["codec_name"], "h264");
  EXPECT_EQ(streams[0]["nb_read_packets"], std::to_string(video.size()));
  EXPECT_EQ(streams[1]["codec_name"], "pcm_bluray");
  EXPECT_EQ(streams[1]["sample_rate"], "48000");
  EXPECT_EQ(streams[1]["sample_fmt"], "s16");
  EXPECT_EQ(streams[1]["nb_read_packets"], std::to_string(sound.size()));
  qmtest::ToolResult format = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-show_entries", "format=start_time", "-of", "csv=p=0", path});
  EXPECT_EQ(format.out.substr(0, 5), "600.0") << "the 600 s offset";
  EXPECT_EQ(muxtest::DecodeErrors(path), "");

  std::vector<std::string> map;
  auto clip = ClipInfo(dir.file("00001.clpi"), &map);
  EXPECT_EQ(clip["type"], "HDMV0100");
  EXPECT_EQ(clip["program"], "58 1 0x100 2");
  EXPECT_EQ(clip["audio"], "0x1100 21 0x80 0x31 eng");
  EXPECT_EQ(clip["clipmark"], "0 end True True");
  std::istringstream info(clip["clipinfo"]);
  long length, streamType, application, rate, spn;
  info >> length >> streamType >> application >> rate >> spn;
  EXPECT_EQ(spn, long(bytes.size() / 192));
  // The recorded rate is in bytes per second, with the 4-byte arrival stamps counted in.
  EXPECT_NEAR(double(rate), double(bytes.size()) / 4.0, double(bytes.size()) / 10.0);
  // One fine entry per key frame after the first, each at the start of its picture.
  ASSERT_GT(keyFrames, 1);
  std::istringstream ep(clip["ep"]);
  int type, nc, nf;
  ep >> type >> nc >> nf;
  EXPECT_EQ(nc, 1);
  EXPECT_EQ(nf, keyFrames - 1);
  long coarseSpn = 0;
  for (const std::string& line : map) {
    std::istringstream in(line);
    std::string kind;
    long a, b, c = 0;
    in >> kind >> a >> b >> c;
    // The coarse line is printed ahead of the fine ones, so its packet number is known when they
    // are read. A fine line has two numbers and leaves c at 0.
    if (kind == "coarse") coarseSpn = c;
    if (kind != "fine") continue;
    // A fine entry holds the low 17 bits of the packet number and the coarse entry supplies those
    // above: coarse 0x20005 with fine 0x123 gives 0x20123. One coarse entry can serve every fine
    // one because nc is expected to be 1.
    long at = (coarseSpn & ~0x1FFFFL) | b;
    ASSERT_LT(size_t(at), packets.size());
    EXPECT_EQ(packets[size_t(at)].what.substr(0, 6), "pes e0") << line;
    long pts = std::atol(packets[size_t(at)].what.substr(7).c_str());
    // The fine time is bits 9 to 19 of the PTS: steps of 512 ticks, about 5.7 ms.
    EXPECT_EQ((pts >> 9) & 0x7FF, a) << line;
  }
}

TEST(TSMultiplexer, WithoutBDAVAPlainTransportStreamOfMPEG2AndAC3) {
  std::vector<Packet> video = muxtest::EncodeMPEG2DVD(25);
  std::vector<Packet> sound = muxtest::EncodeAC3(48000, 2, 192, 1.0);
  qmtest::TempDir dir;
  std::string path = dir.file("plain.ts");
  {
    LOutputStreamFileNotify stream(path.c_str());
    LMultiplexerTS ts(stream, M2TSSettings(false, path));
    EXPECT_STREQ(ts.GetClipInfoPath(), "");
    ASSERT_TRUE(ts.Init());
    EXPECT_EQ(muxtest::WriteAndFinish(ts, muxtest::Interleave({{1, &video}, {2, &sound}})),
              muxtest::kWritten);
  }
  EXPECT_EQ(qmtest::ReadFile(path).size() % 188, 0u);
  // The result is dropped on purpose; the checks inside Walk are what counts here.
  Walk(qmtest::ReadFile(path), 188);
  auto streams = muxtest::ProbeStreams(path);
  ASSERT_EQ(streams.size(), 2u);
  // Sound comes first because the plain program table lists it first.
  EXPECT_EQ(streams[0]["codec_name"], "ac3");
  EXPECT_EQ(streams[1]["codec_name"], "mpeg2video");
  EXPECT_EQ(muxtest::DecodeErrors(path), "");
  EXPECT_FALSE(LFile::TestFileExists(dir.file("plain.clpi").c_str()));
}

TEST(TSMultiplexer, AClipInformationPathThatCannotBeMadeFailsTheFinish) {
  qmtest::TempDir dir;
  std::string path = dir.file("long.m2ts");
  LOutputStreamFileNotify stream(path.c_str());
  // The slash and the letters make kLFilePathSize - 2 characters, too many for ".clpi" to be
  // added. The stream itself goes to the temporary file, so the two outputs can fail apart.
  LMultiplexerTS ts(stream, M2TSSettings(true, "/" + std::string(kLFilePathSize - 3, 'a')));
  EXPECT_STREQ(ts.GetClipInfoPath(), "") << "never cut";
  ASSERT_TRUE(ts.Init());
  LMediaPacket packet;
  muxtest::Make(100, 0, 1, 25, kLMediaPacketKeyFrame).To(packet);
  EXPECT_TRUE(ts.WritePacket(packet, 1));
  EXPECT_FALSE(ts.Finish());
  // Read while the multiplexer and the stream still exist, so the bytes must have reached the file
  // by the time Finish returns.
  EXPECT_EQ(qmtest::ReadFile(path).size(), 32u * 192) << "the stream itself is whole";
}

TEST(TSMultiplexer, AFullDiskFailsAPacketOrTheFinish) {
  qmtest::TempDir dir;
  std::string path = dir.file("full.m2ts");
  std::vector<Packet> pictures;
  for (int i = 0; i < 100; ++i) pictures.push_back(muxtest::Make(6000, i, 1, 25, i % 25 == 0, i));
  auto timed = muxtest::Interleave({{1, &pictures}});
  // Each run builds a new multiplexer over the stream it is given; a failed Init is reported as a
  // failed packet.
  auto write = [&](LOutputStreamFileNotify& stream) {
    LMultiplexerTS ts(stream, M2TSSettings(true, path));
    if (!ts.Init()) return muxtest::kPacketFailed;
    return muxtest::WriteAndFinish(ts, timed);
  };
  EXPECT_EQ(muxtest::RunUnderFileSizeLimit(path, 1 << 30, write), muxtest::kWritten);
  // Taken from the unhindered run, before the limited runs write to the same path.
  const size_t size = qmtest::ReadFile(path).size();
  // One packet short of the whole file, the limit is met by the last bytes, which Finish writes.
  // 100000 bytes are used up among the pictures, which hold 600000 bytes in all, so there a packet
  // fails.
  EXPECT_EQ(muxtest::RunUnderFileSizeLimit(path, size - 192, write), muxtest::kFinishFailed);
  EXPECT_EQ(muxtest::RunUnderFileSizeLimit(path, 100000, write), muxtest::kPacketFailed);
}

}  // namespace
