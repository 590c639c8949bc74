// Small video files made with ffmpeg for the video file index tests, and the packet
// list ffprobe reads out of them.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/test_support.h"

namespace indextest {

// A copy of a field of a packed entry, which the test macros cannot bind to in place.
template <class T>
T Value(T field) {
  return field;
}

struct ProbedPacket {
  int64_t dts = INT64_MIN;
  int64_t pts = INT64_MIN;
  bool key = false;
};

// testsrc2 at 160x120, 25 fps, seconds long, with extra encoder arguments.
inline bool MakeVideo(const std::string& path, double seconds, const std::vector<std::string>& codec,
                      const std::vector<std::string>& extra = {}) {
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                                   "testsrc2=size=160x120:rate=25:duration=" + std::to_string(seconds)};
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.insert(argv.end(), codec.begin(), codec.end());
  argv.push_back(path);
  qmtest::ToolResult made = qmtest::RunTool(argv);
  EXPECT_EQ(made.exitCode, 0) << made.err;
  return made.exitCode == 0;
}

inline std::vector<std::string> H264(int gop, int bframes = 3) {
  return {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", std::to_string(gop), "-bf",
          std::to_string(bframes), "-x264-params", "open-gop=1:scenecut=0"};
}

inline int64_t ParseTime(const std::string& field) { return field == "N/A" || field.empty() ? INT64_MIN : std::stoll(field); }

inline std::vector<ProbedPacket> ProbePackets(const std::string& path) {
  qmtest::ToolResult probe = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_packets",
                                              "-show_entries", "packet=dts,pts,flags", "-of", "csv", path});
  EXPECT_EQ(probe.exitCode, 0) << probe.err;
  std::vector<ProbedPacket> packets;
  std::istringstream lines(probe.out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    if (fields.size() < 4 || fields[0] != "packet") continue;
    packets.push_back({ParseTime(fields[2]), ParseTime(fields[1]), fields[3].find('K') != std::string::npos});
  }
  return packets;
}

// The video stream's time base and the file's start time in it.
inline void ProbeTimes(const std::string& path, int64_t& num, int64_t& den, double& startSeconds) {
  qmtest::ToolResult tb = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                           "stream=time_base", "-of", "default=nw=1:nk=1", path});
  qmtest::ToolResult start = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-show_entries", "format=start_time", "-of", "default=nw=1:nk=1", path});
  num = std::stoll(tb.out.substr(0, tb.out.find('/')));
  den = std::stoll(tb.out.substr(tb.out.find('/') + 1));
  startSeconds = start.out.find("N/A") == 0 ? 0 : std::stod(start.out);
}

}  // namespace indextest
