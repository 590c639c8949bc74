#include "llib/disc/bd_playlist.h"

#include <algorithm>
#include <cstring>

#include "llib/gen/rational.h"
#include "llib/media/bluray_video_format.h"
#include "llib/media/byte_field_writer.h"
#include "llib/media/frame_rate_timebase.h"
#include "llib/media/key_frame_marks.h"

namespace {

constexpr size_t kHeader = 40;
constexpr size_t kAppInfo = 4 + 14;
constexpr size_t kStreamEntry = 1 + 9 + 1 + 5;  // an entry and its attributes
constexpr size_t kGraphicsEntry = 1 + 9 + 1 + 4;  // graphics attributes have no rate
constexpr uint8_t kInteractiveGraphics = 0x91;

}  // namespace

std::vector<uint32_t> LBDChapterMarks(const LBDClipInfo& clip, const std::vector<int64_t>& chapters) {
  const LBDClipStream* video = clip.Video();
  const double rate = video ? LBlurayFrameRateOfCode(video->formatRate & 0x0F) : 0;
  const LRational frame = rate > 0 ? LConvertFPStoTimebase(rate) : LRational{1, 1000};
  std::vector<uint32_t> marks;
  for (int64_t ms : chapters) {
    if (ms < 0) continue;
    // The frame's stamp at 90 kHz as the encoder's time base gives it to the stream, in the
    // playlist's 45 kHz rounded up: never before the frame.
    const int64_t period = rate > 0 ? LKeyFrameMarksSource::FrameAt(ms, rate) : ms;
    const int64_t stamp = LRescaleRational(period, frame, {1, 90000}, kLRoundNearest);
    const uint64_t at = uint64_t(clip.start) + uint64_t(stamp + 1) / 2;
    if (at >= clip.end) break;
    if (marks.empty() || at > marks.back()) marks.push_back(uint32_t(at));
  }
  if (marks.empty()) marks.push_back(clip.start);
  return marks;
}

std::vector<uint8_t> LBDPlaylistBytes(const LBDClipInfo& clip, const char* clipName,
                                      const std::vector<uint32_t>& marks, bool still) {
  std::vector<const LBDClipStream*> video, sound, graphics;
  for (const LBDClipStream& s : clip.streams)
    (&s == clip.Video() ? video : s.codingType == kInteractiveGraphics ? graphics : sound)
        .push_back(&s);
  if (video.empty() || std::strlen(clipName) != 5) return {};
  const size_t stn =
      2 + 14 + kStreamEntry * (video.size() + sound.size()) + kGraphicsEntry * graphics.size();
  const size_t item = 2 + 32 + stn;
  const size_t playlist = 4 + 6 + item;
  const size_t markTable = 4 + 2 + 14 * marks.size();
  std::vector<uint8_t> bytes(kHeader + kAppInfo + playlist + markTable);
  LByteFieldWriter w(bytes.data(), bytes.size());
  w.Text("MPLS0200");
  w.BE32(uint32_t(kHeader + kAppInfo));
  w.BE32(uint32_t(kHeader + kAppInfo + playlist));
  w.BE32(0);  // no extension data
  w.Fill(0, 20);
  // AppInfoPlayList: sequential playback, no user operation masked, random access allowed.
  w.BE32(14);
  w.U8(0);
  w.U8(1);
  w.BE16(0);
  w.Fill(0, 8);
  w.BE16(0x4000);  // audio mixing with the primary sound allowed

  w.BE32(uint32_t(playlist - 4));
  w.BE16(0);
  w.BE16(1);  // play items
  w.BE16(0);  // sub-paths
  w.BE16(uint32_t(item - 2));
  w.Bytes(clipName, 5);
  w.Text("M2TS");
  w.BE16(1);  // not multi-angle; connection condition 1
  w.U8(0);    // STC sequence 0
  w.BE32(clip.start);
  w.BE32(clip.end);
  w.Fill(0, 8);
  w.U8(0);
  w.U8(still ? 2 : 0);  // a menu page's last picture stays until a button is pressed
  w.BE16(0);
  // STN table
  w.BE16(uint32_t(stn - 2));
  w.BE16(0);
  w.U8(uint32_t(video.size()));
  w.U8(uint32_t(sound.size()));
  w.U8(0);  // presentation graphics
  w.U8(uint32_t(graphics.size()));
  w.Fill(0, 3);  // secondary and picture-in-picture streams
  w.Fill(0, 5);
  for (const std::vector<const LBDClipStream*>* group : {&video, &sound})
    for (const LBDClipStream* s : *group) {
      w.U8(9);
      w.U8(1);  // a stream of the play item's clip
      w.BE16(s->pid);
      w.Fill(0, 6);
      w.U8(5);
      w.U8(s->codingType);
      w.U8(s->formatRate);
      if (group == &sound)
        w.Bytes(s->language, 3);
      else
        w.Fill(0, 3);
    }
  for (const LBDClipStream* s : graphics) {
    w.U8(9);
    w.U8(1);
    w.BE16(s->pid);
    w.Fill(0, 6);
    w.U8(4);
    w.U8(s->codingType);
    w.Bytes(s->language, 3);
  }

  w.BE32(uint32_t(markTable - 4));
  w.BE16(uint32_t(marks.size()));
  for (uint32_t mark : marks) {
    w.U8(0);
    w.U8(1);    // entry mark
    w.BE16(0);  // of play item 0
    w.BE32(mark);
    w.BE16(0xFFFF);
    w.BE32(0);
  }
  if (w.IsOverrun() || w.GetSize() != bytes.size()) return {};
  return bytes;
}
