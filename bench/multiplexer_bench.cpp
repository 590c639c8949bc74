// Packetising for export: megabytes of encoded packets per second that the own AVI,
// program-stream (VOB) and Blu-ray transport-stream multiplexers write into a file, beside
// `ffmpeg -c copy` remuxing the same elementary streams to avi, vob and mpegts (m2ts mode)
// in the same run. The streams are made once by ffmpeg: 20 s of 1080p H.264 at about
// 30 Mbit/s with MP3, 30 s of 720 x 576 MPEG-2 at about 15 Mbit/s with AC-3, and Blu-ray
// PCM at 96 kHz (for ffmpeg's transport stream, the AC-3, as -c copy cannot take raw PCM).
// ffmpeg's figure includes finding the frames in the elementary streams; ours starts from
// packets in memory, as the encoders hand them over. Memory: muxMB is what our
// multiplexer adds to the packets held in memory, peakMB ffmpeg's whole peak.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "bench/process_memory.h"
#include "llib/media/avi_format_probe.h"
#include "llib/media/multiplexer_avi.h"
#include "llib/media/multiplexer_mpeg2.h"
#include "llib/media/multiplexer_ts.h"
#include "llib/unix/file.h"

namespace {

struct Unit {
  int stream;
  double seconds;
  std::unique_ptr<LMediaPacket> packet;
};

// The file is opened in binary mode and gathered through a string stream, so zero bytes inside an
// encoded stream survive. A file that cannot be opened yields an empty string, which Cut then
// turns into a failure because no packet comes out of it.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The elementary streams, cut into packets where ffprobe finds the frames.
class Streams {
public:
  // Makes four elementary streams with ffmpeg, cuts each into packets and adds the PCM packets
  // built by hand. Any early return leaves ok_ false, and the benchmarks test that before they use
  // the packets.
  Streams() {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    const std::string log = folder_ + "/make.log";
    // Puts the common ffmpeg options before the given ones and returns true only for exit code 0.
    auto make = [&](std::vector<std::string> args) {
      args.insert(args.begin(), {"ffmpeg", "-nostdin", "-y", "-v", "error"});
      return benchtools::RunWithErrorFile(args, log) == 0;
    };
    // The && chain stops at the first command that fails. Both video encodes use -bf 0: without
    // B-frames the stored order is also the display order, and Cut depends on that when it gives a
    // packet the same pts and dts.
    ok_ = make({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25:duration=20", "-c:v",
                "libx264", "-preset", "ultrafast", "-b:v", "30M", "-g", "25", "-bf", "0", "-f",
                "h264", Path("h264")}) &&
          make({"-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25:duration=30", "-c:v",
                "mpeg2video", "-b:v", "15M", "-maxrate", "15M", "-bufsize", "4M", "-g", "12", "-bf",
                "0", "-f", "mpeg2video", Path("m2v")}) &&
          make({"-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=44100:duration=20", "-ac",
                "2", "-c:a", "libmp3lame", "-b:a", "128k", "-f", "mp3", Path("mp3")}) &&
          make({"-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=48000:duration=30", "-ac",
                "2", "-c:a", "ac3", "-b:a", "192k", "-f", "ac3", Path("ac3")});
    if (!ok_) return;
    // The time base and step give each packet's duration: 1/25 s for a picture, 1152/44100 s
    // (about 26.1 ms) for an MP3 frame, 1536/48000 s (32 ms) for an AC-3 frame.
    ok_ = Cut("h264", {1, 25}, 1, h264_) && Cut("m2v", {1, 25}, 1, m2v_) &&
          Cut("mp3", {1, 44100}, 1152, mp3_) && Cut("ac3", {1, 48000}, 1536, ac3_);
    // Blu-ray PCM: 2880 bytes (5 ms) behind the 4-byte header, 20 s.
    for (int i = 0; i < 4000; ++i) {
      auto p = std::make_unique<LMediaPacket>();
      // The payload is filled with the low byte of the packet's index, then its first 4 bytes are
      // overwritten by the header, which leaves 2880 bytes of sound.
      std::string payload(2884, char(i));
      payload.replace(0, 4, "\x0B\x40\x31\xE0", 4);
      p->SetPayload(reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
      // 480 ticks of 1/96000 s are the 5 ms one packet holds, so packet 200 starts at 96000 ticks,
      // which is 1 s.
      p->pts = int64_t(i) * 480;
      p->timeBaseNum = 1;
      p->timeBaseDen = 96000;
      p->flags = kLMediaPacketKeyFrame;
      pcm_.push_back(std::move(p));
    }
  }
  // The folder also holds the files the benchmarks write, since they get their names from Path, so
  // one removal clears everything. An empty name means that no folder was obtained and there is
  // nothing to remove.
  ~Streams() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }

  bool ok() const { return ok_; }
  std::string Path(const std::string& name) const { return folder_ + "/stream." + name; }
  using Packets = std::vector<std::unique_ptr<LMediaPacket>>;
  const Packets& h264() const { return h264_; }
  const Packets& m2v() const { return m2v_; }
  const Packets& mp3() const { return mp3_; }
  const Packets& ac3() const { return ac3_; }
  const Packets& pcm() const { return pcm_; }

private:
  // Frame i at i x step of the time base; picture flags from ffprobe's key mark.
  bool Cut(const std::string& name, LRational base, int64_t step, Packets& out) {
    // ffprobe writes one line per packet, its size and then its flags, so "1234,K__" means 1234
    // bytes and a key frame.
    const std::string sizes = folder_ + "/" + name + ".csv";
    if (benchtools::RunWithErrorFile(
            {"ffprobe", "-v", "error", "-show_entries", "packet=size,flags", "-of", "csv=p=0", "-o",
             sizes, Path(name)},
            folder_ + "/probe.log") != 0)
      return false;
    const std::string bytes = ReadAll(Path(name));
    std::ifstream list(sizes);
    size_t at = 0;
    int64_t index = 0;
    for (std::string line; std::getline(list, line) && at < bytes.size();) {
      // Side data comes on lines of its own.
      size_t size = size_t(std::atol(line.c_str()));
      if (size == 0) continue;
      // A packet reaching past the end of the file means that the list and the file do not agree,
      // and the whole cut is given up.
      if (at + size > bytes.size()) return false;
      bool key = line.find(",K") != std::string::npos;
      auto p = std::make_unique<LMediaPacket>();
      p->SetPayload(reinterpret_cast<const unsigned char*>(bytes.data() + at), size);
      // The index counts only packets that were kept, so skipped lines leave no gap in the times.
      p->pts = p->dts = index * step;
      p->timeBaseNum = base.num;
      p->timeBaseDen = base.den;
      // A step of 1 marks the video streams here. Their packets without the key mark are predicted
      // pictures, while a sound packet without it still counts as a key frame.
      p->flags = key ? kLMediaPacketKeyFrame | kLMediaPacketIntra
                     : (step == 1 ? kLMediaPacketPredicted : kLMediaPacketKeyFrame);
      out.push_back(std::move(p));
      at += size;
      ++index;
    }
    return !out.empty();
  }

  // Stays empty until a temporary folder is obtained, which the destructor relies on.
  std::string folder_;
  bool ok_ = false;
  Packets h264_, m2v_, mp3_, ac3_, pcm_;
};

// The streams are made at the first call and shared by all benchmarks of the run. They live until
// the program ends, so references and packet pointers taken from them stay valid throughout.
const Streams& TheStreams() {
  static Streams streams;
  return streams;
}

// A packet with its target stream and its start in seconds, the common scale for streams of
// different time bases. The pointer does not own the packet.
struct Timed {
  int stream;
  const LMediaPacket* packet;
  double seconds;
};

// Merges two packet lists by start time and sets bytes to the sum of their payloads. With 25
// pictures a second and MP3, picture 1 is at 40 ms and sound frames 1 and 2 at 26.1 and 52.2 ms,
// so the order is picture 0, sound 0, sound 1, picture 1, sound 2.
std::vector<Timed> Interleave(const Streams::Packets& video, int videoStream,
                              const Streams::Packets& sound, int soundStream, int64_t& bytes) {
  std::vector<Timed> all;
  bytes = 0;
  for (const auto* list : {&video, &sound})
    for (const auto& p : *list) {
      all.push_back({list == &video ? videoStream : soundStream, p.get(),
                     double(p->pts) * p->timeBaseNum / p->timeBaseDen});
      bytes += p->payloadSize;
    }
  // The sort must be stable: at equal times the video packet, which was added first, stays ahead
  // of the sound.
  std::stable_sort(all.begin(), all.end(),
                   [](const Timed& a, const Timed& b) { return a.seconds < b.seconds; });
  return all;
}

// Times one of our multiplexers from opening the file to finishing it. The make callable gets the
// output stream and returns a multiplexer with its streams already set up, because Init is called
// right afterwards.
template <class Make>
void RunOurs(benchmark::State& state, const Streams::Packets& video, int videoStream,
             const Streams::Packets& sound, int soundStream, const std::string& name, Make make) {
  const Streams& streams = TheStreams();
  if (!streams.ok()) return state.SkipWithError("ffmpeg could not make the streams");
  int64_t bytes = 0;
  std::vector<Timed> packets = Interleave(video, videoStream, sound, soundStream, bytes);
  const std::string path = streams.Path("ours." + name);
  // The peak is reset and the resident size read after the packets are in memory, so that muxMB
  // leaves them out.
  benchtools::ResetPeakMemory();
  const double heldMB = benchtools::ResidentMB();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      // The stream is declared before the multiplexer that writes to it, so it is destroyed after
      // it. The inner block ends both before the clock is read, which puts their clean-up into the
      // measured time.
      LOutputStreamFileNotify stream(path.c_str());
      std::unique_ptr<LMultiplexer<LOutputStreamFileNotify>> mux = make(stream);
      if (!mux || !mux->Init()) return state.SkipWithError("no multiplexer");
      for (const Timed& t : packets)
        if (!mux->WritePacket(*t.packet, t.stream)) return state.SkipWithError("write failed");
      if (!mux->Finish()) return state.SkipWithError("finish failed");
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetBytesProcessed(bytes * int64_t(state.iterations()));
  // The rate counter divides the total by the measured time: 5 runs over 80 MB in 0.5 s altogether
  // give 800. Only payload bytes count, not what the container adds.
  state.counters["MB/s"] = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6,
                                              benchmark::Counter::kIsRate);
  state.counters["muxMB"] = benchtools::PeakMB() - heldMB;
  state.SetLabel(benchtools::MemoryFigureNote());
}

void BM_MuxAVIOurs(benchmark::State& state) {
  const Streams& s = TheStreams();
  RunOurs(state, s.h264(), LMultiplexerAVI::kStreamVideo, s.mp3(), LMultiplexerAVI::kStreamSound,
          "avi", [](LOutputStreamFileNotify& stream) {
            auto avi = std::make_unique<LMultiplexerAVI>(stream);
            LMultiplexerAVI::BitmapInfoHeader header;
            header.width = 1920;
            header.height = 1080;
            header.bitCount = 12;
            header.compression = LAviFourCC("H264");
            // Channels, sample rate and bit rate repeat those of the ffmpeg command that made the
            // MP3 stream, and must change together with it.
            std::vector<uint8_t> mp3 = LMultiplexerAVI::MakeMP3WaveFormat(2, 44100, 128);
            avi->AddVideoStream(header, 25);
            avi->AddSoundStream(mp3.data(), mp3.size());
            return avi;
          });
}

void BM_MuxVOBOurs(benchmark::State& state) {
  const Streams& s = TheStreams();
  RunOurs(state, s.m2v(), kLMultiplexStreamVideo, s.ac3(), kLMultiplexStreamSound, "vob",
          [](LOutputStreamFileNotify& stream) {
            LVideoOutputSettings settings;
            settings.SetType(kLOutputTypeVOB);
            settings.VOB.VideoCodec = 2;
            settings.VOB.VOBNumber = 1;
            settings.VOB.VOBMask[0] = 0;
            return std::make_unique<LMultiplexerMPEG2>(settings, stream);
          });
}

void BM_MuxM2TSOurs(benchmark::State& state) {
  const Streams& s = TheStreams();
  // The captured path is the one RunOurs builds from the name "m2ts", so the settings name the
  // very file being written.
  RunOurs(state, s.h264(), kLMultiplexStreamVideo, s.pcm(), kLMultiplexStreamSound, "m2ts",
          [path = s.Path("ours.m2ts")](LOutputStreamFileNotify& stream) {
            LVideoOutputSettings settings;
            settings.SetType(kLOutputTypeM2TS);
            settings.M2TS.BDAV = true;
            snprintf(settings.M2TS.Path, sizeof settings.M2TS.Path, "%s", path.c_str());
            settings.EditOutput.Framerate = 25;
            return std::make_unique<LMultiplexerTS>(stream, settings);
          });
}

// Remuxes two elementary streams with ffmpeg. Exactly two inputs are expected, as the arguments
// map inputs 0 and 1.
void RunFFmpeg(benchmark::State& state, const std::vector<std::string>& inputs,
               const std::vector<std::string>& format, const std::string& name) {
  const Streams& streams = TheStreams();
  if (!streams.ok()) return state.SkipWithError("ffmpeg could not make the streams");
  int64_t bytes = 0;
  std::vector<std::string> args = {"-y"};
  for (const std::string& input : inputs) {
    std::string path = streams.Path(input);
    bytes += int64_t(LFile::GetFileSizeBytes64(path.c_str()));
    // The names used for inputs are file extensions, which match ffmpeg's demuxer names except for
    // m2v.
    std::string demuxer = input == "m2v" ? "mpegvideo" : input;
    args.insert(args.end(), {"-f", demuxer});
    // Raw video streams are read at the frame rate given here, so it has to precede the -i it
    // applies to.
    if (input == "h264" || input == "m2v") args.insert(args.end(), {"-framerate", "25"});
    args.insert(args.end(), {"-i", path});
  }
  args.insert(args.end(), {"-map", "0", "-map", "1", "-c", "copy"});
  args.insert(args.end(), format.begin(), format.end());
  args.push_back(streams.Path("ffmpeg." + name));
  double peakMB = 0;
  for (auto _ : state) {
    double seconds = benchtools::FFmpegSecondsAndPeak(args, streams.Path("ffmpeg.log"), peakMB);
    if (seconds < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(bytes * int64_t(state.iterations()));
  state.counters["MB/s"] = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6,
                                              benchmark::Counter::kIsRate);
  state.counters["peakMB"] = peakMB;
}

void BM_MuxAVIFFmpegCli(benchmark::State& state) {
  RunFFmpeg(state, {"h264", "mp3"}, {"-f", "avi"}, "avi");
}
void BM_MuxVOBFFmpegCli(benchmark::State& state) {
  RunFFmpeg(state, {"m2v", "ac3"}, {"-f", "vob"}, "vob");
}
void BM_MuxM2TSFFmpegCli(benchmark::State& state) {
  RunFFmpeg(state, {"h264", "ac3"}, {"-f", "mpegts", "-mpegts_m2ts_mode", "1"}, "m2ts");
}

// The functions report their own times through SetIterationTime, which counts only with
// UseManualTime. Each of our multiplexers is followed by its ffmpeg counterpart with the same
// number of iterations.
BENCHMARK(BM_MuxAVIOurs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_MuxAVIFFmpegCli)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_MuxVOBOurs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_MuxVOBFFmpegCli)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_MuxM2TSOurs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_MuxM2TSFFmpegCli)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
