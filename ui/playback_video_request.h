// The requests that a preview's playback engine hands to its thread. Each carries the
// state the thread is to take and what that state needs; whoever holds one owns it (the
// caller, then the queue, then the thread, which deletes it once handled).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/playback_source.h"
#include "llib/gen/owning_list.h"
#include "llib/media/video_format.h"
#include "llib/media/video_sink.h"

enum QMPlaybackVideoState : int {
  kQMPlaybackQuit = 0,
  kQMPlaybackIdle = 1,
  kQMPlaybackPlay = 2,
  kQMPlaybackSeek = 3,
  kQMPlaybackRewrite = 4,
  kQMPlaybackSetSource = 5,
  kQMPlaybackCloseSources = 6,
  kQMPlaybackPrevNextSink = 7,
  kQMPlaybackMainSink = 8,
};

class QMPlaybackVideoRequest : public LListable {
public:
  virtual ~QMPlaybackVideoRequest() = default;
  QMPlaybackVideoState state;
  // The number of the owner's latest seek, play or new source when this was asked for: the
  // times the thread reports while serving it carry it.
  uint32_t placing = 0;

protected:
  explicit QMPlaybackVideoRequest(QMPlaybackVideoState s) : state(s) {}
};

// Quit, idle, rewrite the last frame, close the sources.
class QMPlaybackVideoRequestSimple : public QMPlaybackVideoRequest {
public:
  explicit QMPlaybackVideoRequestSimple(QMPlaybackVideoState s) : QMPlaybackVideoRequest(s) {}
};

class QMPlaybackVideoRequestPlay : public QMPlaybackVideoRequest {
public:
  // An end of 0 or below plays to the end.
  QMPlaybackVideoRequestPlay(int startAt, int endAt)
    : QMPlaybackVideoRequest(kQMPlaybackPlay), start(startAt), end(endAt) {}
  int start;
  int end;
};

class QMPlaybackVideoRequestSeek : public QMPlaybackVideoRequest {
public:
  explicit QMPlaybackVideoRequestSeek(int at) : QMPlaybackVideoRequest(kQMPlaybackSeek), position(at) {}
  int position;
};

// Holds a clone of the source, so the caller's may change or go at once.
class QMPlaybackVideoRequestSetSource : public QMPlaybackVideoRequest {
public:
  QMPlaybackVideoRequestSetSource(const QMPlaybackSource& playback, const LVideoFormat& videoFormat, int startAt)
    : QMPlaybackVideoRequest(kQMPlaybackSetSource), source(playback.Clone()), format(videoFormat), start(startAt) {}
  std::unique_ptr<QMPlaybackSource> source;
  LVideoFormat format;
  int start;
};

class QMPlaybackVideoRequestPrevNextSink : public QMPlaybackVideoRequest {
public:
  QMPlaybackVideoRequestPrevNextSink(const LVideoSink& previous, const LVideoSink& next)
    : QMPlaybackVideoRequest(kQMPlaybackPrevNextSink), prevSink(previous), nextSink(next) {}
  // Not "next": that is the request's link in the queue.
  LVideoSink prevSink;
  LVideoSink nextSink;
};

class QMPlaybackVideoRequestMainSink : public QMPlaybackVideoRequest {
public:
  explicit QMPlaybackVideoRequestMainSink(const LVideoSink& mainSink)
    : QMPlaybackVideoRequest(kQMPlaybackMainSink), sink(mainSink) {}
  LVideoSink sink;
};
