// LPaintRequestQueue: the repaint and scroll requests that threads other than the main one
// make of paint controls. Each view has at most one pending record, kept under a lock:
// a request merges into it (rectangles into their union, a whole-view repaint absorbs
// rectangles, draw-at-once is kept when any request asked for it, consecutive whole-view
// scrolls add up) and only a request that finds no record pending posts a job to the main
// thread, so a fast producer cannot flood the main loop. The job hands the record to the
// view's receiver; requests for a view without a receiver (not bound yet, or gone) are
// dropped.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

struct LPaintRequestRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const LPaintRequestRect&) const = default;
};

struct LPaintRequestScroll {
  int dx = 0;
  int dy = 0;
  bool whole = true;  // the whole view; otherwise rect
  LPaintRequestRect rect;
  bool operator==(const LPaintRequestScroll&) const = default;
};

// What a view was asked while its job waited; the scrolls in the order asked.
struct LPaintRequestRecord {
  bool repaint = false;
  bool whole = false;  // the whole view; otherwise rect
  LPaintRequestRect rect;
  bool now = false;
  std::vector<LPaintRequestScroll> scrolls;
  bool IsEmpty() const { return !repaint && scrolls.empty(); }
};

class LPaintRequestQueue {
public:
  using Receiver = std::function<void(const LPaintRequestRecord&)>;
  // Runs job on the main thread later; false when it cannot.
  using Poster = std::function<bool(std::function<void()> job)>;

  // Over the main thread's queue.
  LPaintRequestQueue();
  explicit LPaintRequestQueue(Poster poster);
  ~LPaintRequestQueue();
  LPaintRequestQueue(const LPaintRequestQueue&) = delete;
  LPaintRequestQueue& operator=(const LPaintRequestQueue&) = delete;

  // The queue that paint controls use.
  static LPaintRequestQueue& Shared();

  // Main thread: the receiver of view's records; a second one replaces the first.
  void AddReceiver(const void* view, Receiver receiver);
  // The view's pending record is dropped with it.
  void RemoveReceiver(const void* view);

  // Any thread. A null rect asks for the whole view.
  void RequestRepaint(const void* view, const LPaintRequestRect* rect, bool now);
  void RequestScroll(const void* view, int dx, int dy, const LPaintRequestRect* rect);

  // How many jobs are posted and not yet run (at most one per view).
  int PendingJobs() const;

  // Merging rules, also used on the main thread.
  static void MergeRepaint(LPaintRequestRecord& record, const LPaintRequestRect* rect, bool now);
  static void MergeScroll(LPaintRequestRecord& record, int dx, int dy, const LPaintRequestRect* rect);

private:
  struct Slot {
    Receiver receiver;
    LPaintRequestRecord pending;
    bool posted = false;
  };
  struct State;
  template <typename Merge> void Request(const void* view, Merge merge);
  static void Deliver(State& state, const void* view);

  Poster poster_;
  std::shared_ptr<State> state_;
};
