// QMBackgroundDecoderThreadsScoped: within it, the video decoders the calling thread opens
// run on at most kThreads frame threads. The engine's background jobs (timeline, storyboard
// and bin thumbnails, preview-cache renders) read a few frames each on workers of their own,
// side by side, and each opened its decoder with the library's choice, a thread per
// processor, each thread with pictures of its own: 110 MB more for a 1080p H.264 file than
// two threads, all faulted in for one thumbnail. Exports keep their own share of the
// processors; the preview keeps the library's choice, as it must play in real time.
#pragma once

class QMBackgroundDecoderThreadsScoped {
public:
  static constexpr int kThreads = 2;

  QMBackgroundDecoderThreadsScoped();
  ~QMBackgroundDecoderThreadsScoped();
  QMBackgroundDecoderThreadsScoped(const QMBackgroundDecoderThreadsScoped&) = delete;
  QMBackgroundDecoderThreadsScoped& operator=(const QMBackgroundDecoderThreadsScoped&) = delete;

private:
  int previous_;
};
