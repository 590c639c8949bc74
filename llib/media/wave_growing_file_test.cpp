#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"

namespace {

constexpr int kPieces = 40;
constexpr int kPieceFrames = 1000;
constexpr int kFrames = kPieces * kPieceFrames;

// No sample of the pattern is 0, so a sample read before it was written would show.
int Pattern(int64_t frame, int channel) {
  int v = int(frame % 30000) + 1;
  return (channel ? -v : v) * 16;
}

// The sound cache writes a WAVE file on one thread while the timeline reads it on another:
// the reader sees an unknown end that only ever grows, never a sample not yet written,
// and the final end once the writer has let its file go.
TEST(WaveGrowingFile, AReaderFollowsAWriterOnAnotherThread) {
  qmtest::TempDir dir;
  std::string path = dir.file("cache.wav");
  std::mutex lock;
  std::condition_variable changed;
  int64_t written = 0, seenEnd = -1;
  bool closed = false;
  // Each side waits for the other: the reader looks at the file after every piece, the
  // writer writes the next one once the reader has seen it. The limit is far beyond any
  // run; only a broken reader or writer reaches it.
  auto waitFor = [&](auto ready) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::minutes(2), ready);
  };
  auto publish = [&](auto change) {
    {
      std::lock_guard<std::mutex> hold(lock);
      change();
    }
    changed.notify_all();
  };

  LSoundSink sink = LWaveFile::OpenSinkPCM(path.c_str(), 48000, 2, 16);
  ASSERT_FALSE(sink.IsFailed());
  LSoundSource source = LWaveFile::OpenSource(path.c_str());
  EXPECT_TRUE(source.IsStreaming());
  EXPECT_EQ(source.GetEndSample(), 0);

  std::thread writer([&] {
    std::vector<int> piece(size_t(kPieceFrames) * 2);
    for (int p = 0; p < kPieces; ++p) {
      for (int f = 0; f < kPieceFrames; ++f)
        for (int c = 0; c < 2; ++c)
          piece[size_t(f) * 2 + c] = Pattern(int64_t(p) * kPieceFrames + f, c);
      sink.Write(piece.data(), kPieceFrames);
      int64_t now = int64_t(p + 1) * kPieceFrames;
      publish([&] { written = now; });
      if (!waitFor([&] { return seenEnd >= now; })) return;
    }
    sink.Close();
    publish([&] { closed = true; });
  });

  int64_t checked = 0;
  bool samplesRight = true, endsRight = true;
  for (;;) {
    int64_t published = 0;
    bool done = false;
    if (!waitFor([&] { return written > checked || closed; })) {
      ADD_FAILURE() << "the writer stopped";
      break;
    }
    {
      std::lock_guard<std::mutex> hold(lock);
      published = written;
      done = closed;
    }
    int64_t end = source.GetEndSample();
    // The writer waits meanwhile, so the file holds exactly what it wrote.
    if (end != published || source.IsStreaming() == done) endsRight = false;
    source.SeekSample(checked);
    std::vector<int> got = wavetest::Read(source, int(end - checked));
    for (int64_t f = 0; f < end - checked; ++f)
      for (int c = 0; c < 2; ++c)
        if (got[size_t(f) * 2 + c] != Pattern(checked + f, c)) samplesRight = false;
    checked = end;
    publish([&] { seenEnd = end; });
    if (done || !samplesRight || !endsRight) break;
  }
  publish([&] { seenEnd = kFrames; });
  writer.join();
  EXPECT_TRUE(samplesRight);
  EXPECT_TRUE(endsRight) << "near frame " << checked;
  EXPECT_FALSE(source.IsStreaming());
  EXPECT_EQ(source.GetEndSample(), kFrames);
  EXPECT_EQ(checked, kFrames);
}

}  // namespace
