/*
 * Tests the Flash header records on small hand-built files, and the AVI probe on a clip that the
 * ffmpeg tool makes at run time. Both tests also feed in files that are cut short.
 */
#include "llib/media/swf_header.h"

#include <gtest/gtest.h>

#include "llib/media/avi_format_probe.h"
#include "llib/media/media_test_support.h"
#include "llib/unix/open_file.h"
#include "testsupport/test_support.h"

namespace {

// Puts version 10 and a little-endian length of 16 between the signature and the movie bytes. The
// length is fixed and does not follow the size of the movie part.
std::string Header(const char* signature, const std::string& movie) {
  std::string bytes(signature, 3);
  bytes += '\x0a';
  bytes += std::string("\x10\x00\x00\x00", 4);
  return bytes + movie;
}

TEST(SWFHeader, ReadsTheRectangleRateAndCount) {
  qmtest::TempDir dir;
  struct Case {
    const char* signature;
    std::string movie;
    bool compressed;
    double fps;
    int frames;
  } cases[] = {
      // N = 15: 8 more rectangle bytes; 25.0 fps; 250 frames.
      {"FWS", std::string("\x78\0\0\0\0\0\0\0\0\x00\x19\xfa\x00", 13), false, 25.0, 250},
      // N = 0: no more bytes; rate 0 means 25; low byte counts in 255ths.
      {"FWS", std::string("\x00\x00\x00\x02\x00", 5), false, 25.0, 2},
      {"CWS", std::string("\x00\xff\x0c\x01\x00", 5), true, 12 + 255.0 / 255, 1},
  };
  // Each case overwrites the same file. The two reads must run in this order on one open file,
  // since the second starts where the first stopped.
  for (const Case& c : cases) {
    std::string path = dir.file("movie.swf");
    ASSERT_TRUE(qmtest::WriteFile(path, Header(c.signature, c.movie)));
    LSharedReadFile file(path.c_str());
    LSWFHeader header;
    LSWFMovieHeader movie;
    ASSERT_TRUE(header.Read(file));
    ASSERT_TRUE(movie.Read(file));
    EXPECT_EQ(header.compressed, c.compressed);
    EXPECT_EQ(header.version, 10);
    EXPECT_EQ(header.fileLength, 16u);
    // The CWS case has low byte 0xff and high byte 0x0c, so its rate is 12 + 255 / 255 = 13.
    EXPECT_DOUBLE_EQ(movie.GetFramesPerSecond(), c.fps);
    EXPECT_EQ(movie.frameCount, c.frames);
  }
  // A rectangle cut short fails; a file of two bytes has no signature.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("short.swf"), Header("FWS", "\x78\x00")));
  // The movie literal ends at its NUL, so the file holds only the rectangle byte 0x78. The first
  // header is complete, but N = 15 asks for 8 more bytes and there are none.
  LSharedReadFile shortFile(dir.file("short.swf").c_str());
  LSWFHeader header;
  LSWFMovieHeader movie;
  EXPECT_TRUE(header.Read(shortFile));
  EXPECT_FALSE(movie.Read(shortFile));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("tiny.swf"), "FW"));
  LSharedReadFile tiny(dir.file("tiny.swf").c_str());
  EXPECT_FALSE(header.Read(tiny));
}

TEST(AviFormatProbe, ReadsTheMainAndVideoHeaders) {
  qmtest::TempDir dir;
  std::string path = dir.file("clip.avi");
  // The audio is mapped first, so the video is the second stream and the probe has to get past the
  // audio's headers to find it.
  qmtest::ToolResult made = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                             "testsrc2=size=64x48:rate=25:duration=0.4", "-f", "lavfi", "-i",
                                             "sine=duration=0.4", "-map", "1:a", "-map", "0:v", "-c:v", "mpeg4",
                                             "-vtag", "xvid", path});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  LAviFormat avi;
  ASSERT_TRUE(LGetAviFormat(avi, path.c_str()));
  // The clip is made with the tag in lower case and expected in upper case.
  EXPECT_EQ(avi.videoHandler, LAviFourCC("XVID"));
  EXPECT_EQ(avi.width, 64u);
  EXPECT_EQ(avi.height, 48u);
  // The frame count is compared with what the probing tool reports for the same file, not with a
  // fixed number.
  EXPECT_EQ(std::to_string(avi.totalFrames), mediatest::ProbeStream(path, "v:0", "nb_frames"));
  EXPECT_EQ(avi.rate / avi.scale, 25u);
  // Not an AVI file, or cut inside its headers: no video handler.
  std::string bytes = qmtest::ReadFile(path);
  // Eleven bytes are one short of the 12-byte RIFF opening (tag, size, form type); the longer cuts
  // end further on in the headers.
  for (size_t keep : {size_t(0), size_t(11), size_t(100), size_t(200)}) {
    ASSERT_TRUE(qmtest::WriteFile(dir.file("cut.avi"), bytes.substr(0, keep)));
    EXPECT_FALSE(LGetAviFormat(avi, dir.file("cut.avi").c_str())) << keep;
    // avi still holds the result of the good file on the first pass, so this also proves that a
    // failed probe resets the handler.
    EXPECT_EQ(avi.videoHandler, kLAviNoVideo);
  }
  ASSERT_TRUE(qmtest::WriteFile(dir.file("wave.avi"), "RIFF\x04\0\0\0WAVE"));
  EXPECT_FALSE(LGetAviFormat(avi, dir.file("wave.avi").c_str()));
}

}  // namespace
