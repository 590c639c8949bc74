// Helpers for the library writer's tests: a generated pattern and tone (ffmpeg's testsrc2
// and sine, read back through our decoder) pumped into a writer's sinks as an export
// does, and ffprobe's answers about the file written.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "llib/media/convert_video_format.h"
#include "llib/media/encoder_test_support.h"
#include "llib/media/ffmpeg_sink_manager.h"
#include "llib/media/media_test_support.h"
#include "llib/media/sink_convert_channels.h"
#include "llib/media/sink_convert_rate.h"

namespace sinktest {

// A 2 s (or seconds) pattern at a size and rate with a 440 Hz tone, as a file our
// decoder opens quickly.
inline std::string MakeSource(const qmtest::TempDir& dir, const std::string& size,
                              const std::string& rate, double seconds = 2, int soundRate = 44100) {
  std::string name = "source_" + size + "_" + rate + "_" + std::to_string(soundRate) + ".nut";
  std::replace(name.begin(), name.end(), '/', '_');
  std::string path = dir.file(name);
  mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern(size, rate, seconds),
                                              mediatest::Tone(soundRate, seconds),
                                              {"-ac", "2", "-c:v", "rawvideo", "-pix_fmt",
                                               "yuv420p", "-c:a", "pcm_s16le", "-shortest"}}));
  return path;
}

struct Sinks {
  LFFMPEGSinkManager::Handle manager;
  LVideoSink video;
  LSoundSink sound;
};

// The writer for the settings with its two sinks, the video sink asked for format;
// Init already run when both sinks work.
inline Sinks OpenSinks(const LVideoOutputSettings& settings, const std::string& path,
                       const LVideoFormat& format, int soundRate, unsigned char channels,
                       bool withSound = true, int64_t vobFileBytes = LVOBFileSeries::kFileBytes,
                       LVector<NAVPackData>* nav = nullptr,
                       LSubtitleContainer* subtitles = nullptr) {
  Sinks s;
  s.manager = LFFMPEGSinkManager::Handle(new LFFMPEGSinkManager(settings, vobFileBytes));
  if (!s.manager->InitFile(path.c_str())) return s;
  s.manager->navPacks = nav;
  s.manager->subtitles = subtitles;
  s.video = s.manager->GetVideoSink(s.manager, format);
  if (withSound) s.sound = s.manager->GetSoundSink(s.manager, soundRate, channels);
  if (!s.video.Error() && (!withSound || !s.sound.IsFailed()) && !s.manager->Init())
    s.video.Close();
  return s;
}

// Frames and sound of the source through the sinks (converted to what they take), the
// sound kept up with the pictures, then Finish. False when a write or Finish failed.
inline bool Pump(const std::string& source, Sinks& sinks, bool withSound = true) {
  mediatest::OpenedFile file(source);
  if (!file.initialised) return false;
  LVideoSink video = LConvertVideoFormat(file.video.GetFormat(), sinks.video);
  LSoundSink sound;
  if (withSound) {
    LSoundSink channels = LSinkConvertChannels::OpenSink(sinks.sound, file.sound.GetChannels());
    sound = LSinkConvertRate(file.sound.GetSampleRate()).OpenSink(channels, false);
  }
  const int rate = file.sound.GetSampleRate(), channels = file.sound.GetChannels();
  LVideoFrame frame;
  int64_t soundDone = 0;
  bool ok = true;
  std::vector<int> block;
  auto soundUntil = [&](int64_t until) {
    while (withSound && soundDone < until) {
      int64_t ready = file.sound.GetEndSample() - file.sound.GetPositionSample();
      if (ready <= 0) break;
      int n = int(std::min<int64_t>({ready, 4096, until - soundDone}));
      block.resize(size_t(n) * channels);
      file.sound.Get()->Read(block.data(), n);
      sound.Write(block.data(), n);
      soundDone += n;
    }
  };
  while (ok && file.video.ReadFrame(file.process, frame, kLWaitForever)) {
    ok = video.WriteFrame(frame);
    soundUntil(int64_t(frame.position + 40) * rate / 1000);
  }
  soundUntil(INT64_MAX);
  if (withSound && sound.IsFailed()) ok = false;
  bool finished = video.Finish();
  if (withSound) finished = sound.Finish() && finished;
  return ok && finished;
}

// ffprobe's view of the written file: per stream (by type letter and index, "v0", "a0",
// "s0", "x0" for any other kind) its codec, size, aspect, rates, tag, the duration its
// header gives, and the times in seconds of its first packet's start and its last
// packet's end.
struct Probe {
  std::map<std::string, std::map<std::string, std::string>> streams;
  std::string format;
  std::string errors;  // what ffmpeg's full decode reports
  const std::string& operator()(const std::string& stream, const std::string& field) {
    return streams[stream][field];
  }
  double Start(const std::string& stream) { return std::atof(streams[stream]["start"].c_str()); }
  double End(const std::string& stream) { return std::atof(streams[stream]["end"].c_str()); }
  // Where the first sound stream ends: its last packet's end, or where its decoded
  // samples end when the container gives its packets no times of their own (RealMedia
  // stamps every sound packet 0).
  double SoundEnd() {
    return streams["a0"]["times"] != "1"
               ? End("a0")
               : Start("a0") + std::atof(streams["a0"]["decoded"].c_str());
  }
};

inline Probe ProbeFile(const std::string& path) {
  Probe probe;
  qmtest::ToolResult r = qmtest::RunTool({"ffprobe", "-v", "error", "-show_streams", "-show_format",
                                          "-show_packets", "-of", "json", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string script = R"(
import json, sys
d = json.load(sys.stdin)
names = {}
keys = {}
for s in d.get('streams', []):
    letter = {'video': 'v', 'audio': 'a', 'subtitle': 's'}.get(s.get('codec_type'), 'x')
    key = letter + str(names.get(letter, 0)); names[letter] = names.get(letter, 0) + 1
    keys[s['index']] = key
    for f in ('codec_name', 'width', 'height', 'sample_aspect_ratio', 'r_frame_rate', 'sample_rate',
              'channels', 'codec_tag_string', 'pix_fmt', 'bit_rate', 'duration'):
        if f in s: print(key, f, s[f])
first, last, times = {}, {}, {}
for p in d.get('packets', []):
    k = keys.get(p['stream_index'])
    t = p.get('pts_time', p.get('dts_time'))
    if k is None or t is None: continue
    t = float(t); e = t + float(p.get('duration_time', 0) or 0)
    first[k] = min(first.get(k, t), t); last[k] = max(last.get(k, e), e); times.setdefault(k, set()).add(t)
for k in first:
    print(k, 'start', '%.4f' % first[k]); print(k, 'end', '%.4f' % last[k]); print(k, 'times', len(times[k]))
print('format', 'name', d['format']['format_name'])
)";
  for (const std::string& line : qmtest::PythonLines(script, r.out)) {
    size_t a = line.find(' '), b = line.find(' ', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    std::string key = line.substr(0, a), field = line.substr(a + 1, b - a - 1),
                value = line.substr(b + 1);
    if (key == "format")
      probe.format = value;
    else
      probe.streams[key][field] = value;
  }
  qmtest::ToolResult sound = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path,
                                              "-map", "0:a:0?", "-ac", "1", "-f", "s16le", "-"});
  const double rate = std::atof(probe.streams["a0"]["sample_rate"].c_str());
  if (rate > 0)
    probe.streams["a0"]["decoded"] = std::to_string(double(sound.out.size()) / 2 / rate);
  qmtest::ToolResult decode =
      qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "null", "-"});
  probe.errors =
      decode.err + (decode.exitCode != 0 ? " (exit " + std::to_string(decode.exitCode) + ")" : "");
  return probe;
}

// A picture of the accepted format whose content moves with index.
inline void Picture(LVideoFrame& frame, const LVideoFormat& format, int index, int position) {
  const LImageFormat& image = format.imageFormat;
  if (LPixelFormatIsPlanar420(image.pf)) {
    encodertest::FillPattern(frame, image.width, image.height, index, position);
    return;
  }
  frame.SetFrame(LImageFormat(image.pf, image.width, image.height), position);
  for (int y = 0; y < image.height; ++y)
    std::memset(frame.image.GetPictureRow(y), (y + 3 * index) & 255,
                size_t(LGetScanLineSize(image.width, image.pf)));
}

// count frames at positions start, start + step, ...; true when every write succeeded.
inline bool WritePictures(const LVideoSink& sink, int count, int start, double step) {
  LVideoFrame frame;
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    Picture(frame, sink.GetFormat(), i, start + int(i * step));
    ok = sink.WriteFrame(frame) && ok;
  }
  return ok;
}

inline LVideoFormat Format(int width, int height, double rate,
                           LAspectRatio aspect = LAspectRatio()) {
  return LVideoFormat(LImageFormat(LPF_YUV420P, width, height), rate, aspect);
}

inline LVideoOutputSettings Settings(int type) {
  LVideoOutputSettings settings;
  settings.SetType(type);
  return settings;
}

}  // namespace sinktest
