#include "llib/media/ffmpeg_codec_numbers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_shims.h"
#include "testsupport/test_support.h"

namespace {

// Every codec number that output settings and presets store, with the name under which
// FFmpeg 5.1 knows that codec ("ffmpeg -codecs").
struct StoredCodec {
  int number;
  const char* name;
};
constexpr StoredCodec kStoredCodecs[] = {
    {1, "mpeg1video"},
    {2, "mpeg2video"},
    {5, "h263"},
    {7, "rv20"},
    {13, "mpeg4"},
    {19, "wmv2"},
    {22, "flv1"},
    {25, "dvvideo"},
    {26, "huffyuv"},
    {28, "h264"},
    {31, "theora"},
    {141, "vp8"},
    {65536, "pcm_s16le"},
    {65560, "pcm_bluray"},
    {73728, "amr_nb"},
    {77824, "ra_144"},
    {86016, "mp2"},
    {86017, "mp3"},
    {86018, "aac"},
    {86019, "ac3"},
    {86021, "vorbis"},
    {86024, "wmav2"},
    {94210, "text"},
    // SSA is encoded by the encoder "ssa" of the codec that FFmpeg now calls "ass".
    {94212, "ass"},
};

struct CodecLine {
  bool encodes = false;
  std::set<std::string> decoders;
  std::set<std::string> encoders;
};

// The rows of a listing of the ffmpeg tool: the lines after its " ------" rule.
std::vector<std::string> ListingRows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  std::string line;
  bool body = false;
  while (std::getline(in, line)) {
    if (body) rows.push_back(line);
    if (line.rfind(" ------", 0) == 0) body = true;
  }
  return rows;
}

// "ffmpeg -codecs": " DEV.LS h264   H.264 ... (decoders: h264 ...) (encoders: libx264 ...)";
// without a list the coder is named as the codec.
std::map<std::string, CodecLine> ReadCodecLines(const std::string& text) {
  std::map<std::string, CodecLine> lines;
  for (const std::string& line : ListingRows(text)) {
    if (line.size() < 9) continue;
    std::string flags = line.substr(1, 6);
    std::istringstream words(line.substr(8));
    std::string name;
    words >> name;
    CodecLine& codec = lines[name];
    codec.encodes = flags[1] == 'E';
    auto list = [&](const char* label, std::set<std::string>& into, bool has) {
      size_t at = line.find(label);
      if (at == std::string::npos) {
        if (has) into.insert(name);
        return;
      }
      size_t from = at + std::string(label).size();
      std::istringstream names(line.substr(from, line.find(')', from) - from));
      std::string coder;
      while (names >> coder) into.insert(coder);
    };
    list("(decoders: ", codec.decoders, flags[0] == 'D');
    list("(encoders: ", codec.encoders, codec.encodes);
  }
  return lines;
}

// "ffmpeg -encoders": " V....D libx264   libx264 H.264 ...".
std::set<std::string> ReadEncoderNames(const std::string& text) {
  std::set<std::string> names;
  for (const std::string& line : ListingRows(text)) {
    std::istringstream words(line);
    std::string flags, name;
    if (words >> flags >> name) names.insert(name);
  }
  return names;
}

TEST(FFmpegCodecNumbers, EveryStoredNumberIsTheCodecOfItsNameAndDebianEncodesAllButAmrNb) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  ASSERT_TRUE(LFFMPEGManager::Get()->IsAvailable()) << "install the Debian package libavcodec59";
  qmtest::ToolResult codecs = qmtest::RunTool({"ffmpeg", "-hide_banner", "-codecs"});
  qmtest::ToolResult encoders = qmtest::RunTool({"ffmpeg", "-hide_banner", "-encoders"});
  ASSERT_EQ(codecs.exitCode, 0) << codecs.err;
  ASSERT_EQ(encoders.exitCode, 0) << encoders.err;
  std::map<std::string, CodecLine> lines = ReadCodecLines(codecs.out);
  std::set<std::string> encoderNames = ReadEncoderNames(encoders.out);
  ASSERT_FALSE(lines.empty());
  ASSERT_FALSE(encoderNames.empty());

  for (const StoredCodec& stored : kStoredCodecs) {
    SCOPED_TRACE(stored.number);
    AVCodecID id = LFFMPEGCodecIDFromNumber(stored.number);
    ASSERT_NE(id, AV_CODEC_ID_NONE);
    EXPECT_EQ(LFFMPEGCodecNumberFromID(id), stored.number);
    ASSERT_TRUE(lines.count(stored.name)) << stored.name;
    const CodecLine& line = lines[stored.name];
    // The in-process library's coder for the id is one the tool lists for that name.
    const AVCodec* decoder = lff::avcodec_find_decoder(id);
    const AVCodec* encoder = lff::avcodec_find_encoder(id);
    const AVCodec* any = encoder ? encoder : decoder;
    ASSERT_NE(any, nullptr) << stored.name;
    EXPECT_TRUE((encoder ? line.encoders : line.decoders).count(any->name))
        << stored.name << ": " << any->name;

    bool encodes = stored.number != kLCodecAMR_NB;
    EXPECT_EQ(LFFMPEGCodecHasEncoder(stored.number), encodes) << stored.name;
    EXPECT_EQ(line.encodes, encodes) << stored.name;
    EXPECT_EQ(encoder != nullptr, encodes) << stored.name;
    if (encoder) { EXPECT_TRUE(encoderNames.count(encoder->name)) << encoder->name; }
  }
  EXPECT_FALSE(LFFMPEGCodecHasEncoder(999999));
  EXPECT_EQ(LFFMPEGCodecNumberFromID(AV_CODEC_ID_SSA), kLCodecSSA);
}

}  // namespace
