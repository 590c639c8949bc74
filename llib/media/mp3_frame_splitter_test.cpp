#include "llib/media/mp3_frame_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "llib/gen/md5.h"
#include "llib/media/media_test_support.h"

namespace {

std::vector<std::string> Hashes(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    // Side data (the decoder's skip of the encoder delay) may share a packet's line.
    size_t hash = text.find("MD5:", at);
    if (hash < end) lines.push_back(text.substr(hash, end - hash));
  }
  return lines;
}

// ffmpeg's MP3 file (an "Info" frame first) cut into runs of every size comes out as the
// frames ffprobe's MP3 reader gives, byte for byte.
TEST(MP3FrameSplitter, GivesTheFramesOfAnEncodersByteRuns) {
  qmtest::TempDir dir;
  for (const char* rate : {"44100", "22050"}) {
    SCOPED_TRACE(rate);
    std::string path = dir.file(std::string("tone") + rate + ".mp3");
    ASSERT_TRUE(mediatest::MakeMedia(
        path, mediatest::Join({mediatest::Tone(std::atoi(rate), 1),
                               {"-c:a", "libmp3lame", "-id3v2_version", "0"}})));
    std::vector<std::string> expected =
        Hashes(qmtest::RunTool({"ffprobe", "-v", "error", "-show_packets", "-show_data_hash", "MD5",
                                "-show_entries", "packet=data_hash", "-of", "csv=p=0", path})
                   .out);
    ASSERT_GT(expected.size(), 10u);
    std::string bytes = qmtest::ReadFile(path);
    LMP3FrameSplitter splitter;
    std::vector<std::string> frames;
    std::vector<uint8_t> frame;
    LMP3FrameHeader header;
    for (size_t at = 0, run = 1; at < bytes.size(); at += run, run = run % 1500 + 97) {
      splitter.Append(reinterpret_cast<const uint8_t*>(bytes.data()) + at,
                      std::min(run, bytes.size() - at));
      while (splitter.Next(frame, header)) {
        EXPECT_EQ(header.sampleRate, std::atoi(rate));
        EXPECT_EQ(header.samples, header.sampleRate < 32000 ? 576 : 1152);
        char md5[33];
        LMD5::GetMD5(frame.data(), frame.size(), md5);
        frames.push_back(std::string("MD5:") + md5);
      }
    }
    EXPECT_EQ(frames, expected);
  }
}

}  // namespace
