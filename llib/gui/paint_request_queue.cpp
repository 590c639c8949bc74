/*
 * Collects repaint and scroll requests from any thread into one slot per view and passes each
 * batch to the view's receiver on the main thread. Request merges under the lock and calls the
 * poster only when no job is waiting; Deliver later empties the slot and calls the receiver. Slots
 * and job count live in a shared State, which jobs refer to weakly, so a job that runs after the
 * queue has gone finds nothing to do.
 */
#include "llib/gui/paint_request_queue.h"

#include <algorithm>

#include "platform/main_queue/main_queue.h"

struct LPaintRequestQueue::State {
  mutable std::mutex lock;
  std::unordered_map<const void*, Slot> slots;
  int postedJobs = 0;
};

LPaintRequestQueue::LPaintRequestQueue()
    : LPaintRequestQueue([this](std::function<void()> job) {
        return platform::main_queue::PostToMainThread(this, std::move(job));
      }) {}

LPaintRequestQueue::LPaintRequestQueue(Poster poster)
    : poster_(std::move(poster)), state_(std::make_shared<State>()) {}

LPaintRequestQueue::~LPaintRequestQueue() { platform::main_queue::FlushMainQueue(this); }

LPaintRequestQueue& LPaintRequestQueue::Shared() {
  static LPaintRequestQueue* queue = new LPaintRequestQueue();  // jobs may outlive statics
  return *queue;
}

void LPaintRequestQueue::AddReceiver(const void* view, Receiver receiver) {
  std::lock_guard<std::mutex> hold(state_->lock);
  state_->slots[view].receiver = std::move(receiver);
}

void LPaintRequestQueue::RemoveReceiver(const void* view) {
  std::lock_guard<std::mutex> hold(state_->lock);
  auto it = state_->slots.find(view);
  if (it == state_->slots.end()) return;
  // The posted job cannot be taken back; it will find no slot and return, so it is counted off
  // here.
  if (it->second.posted) --state_->postedJobs;
  state_->slots.erase(it);
}

void LPaintRequestQueue::MergeRepaint(LPaintRequestRecord& record, const LPaintRequestRect* rect, bool now) {
  record.now = record.now || now;
  if (!record.repaint) {
    record.repaint = true;
    record.whole = rect == nullptr;
    if (rect) record.rect = *rect;
    return;
  }
  if (record.whole) return;
  if (!rect) {
    record.whole = true;
    record.rect = {};
    return;
  }
  if (*rect == record.rect) return;
  // With 0,0,10,10 held and 20,5,10,10 added, right is 30 and bottom 15, giving 0,0,30,15. Both
  // edges are worked out first, because x and y change before the sizes.
  LPaintRequestRect& r = record.rect;
  int right = std::max(r.x + r.width, rect->x + rect->width);
  int bottom = std::max(r.y + r.height, rect->y + rect->height);
  r.x = std::min(r.x, rect->x);
  r.y = std::min(r.y, rect->y);
  r.width = right - r.x;
  r.height = bottom - r.y;
}

void LPaintRequestQueue::MergeScroll(LPaintRequestRecord& record, int dx, int dy, const LPaintRequestRect* rect) {
  // Only the last entry can take the sum: adding across a rectangle's scroll would change the
  // order in which they apply.
  if (!rect && !record.scrolls.empty() && record.scrolls.back().whole) {
    record.scrolls.back().dx += dx;
    record.scrolls.back().dy += dy;
    return;
  }
  LPaintRequestScroll scroll{dx, dy, rect == nullptr, rect ? *rect : LPaintRequestRect{}};
  record.scrolls.push_back(scroll);
}

template <typename Merge> void LPaintRequestQueue::Request(const void* view, Merge merge) {
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    auto it = state_->slots.find(view);
    if (it == state_->slots.end()) return;
    merge(it->second.pending);
    if (it->second.posted) return;
    it->second.posted = true;
    ++state_->postedJobs;
  }
  std::weak_ptr<State> alive = state_;
  // Called with the lock released, as Deliver takes the same lock and a poster may run the job at
  // once.
  bool posted = poster_([alive, view] {
    if (std::shared_ptr<State> state = alive.lock()) Deliver(*state, view);
  });
  if (posted) return;
  // The post failed, so the slot is looked up afresh, since it may have gone meanwhile. Left
  // posted, the view would gather requests that no job delivers.
  std::lock_guard<std::mutex> hold(state_->lock);
  auto it = state_->slots.find(view);
  if (it == state_->slots.end() || !it->second.posted) return;
  it->second.posted = false;
  it->second.pending = {};
  --state_->postedJobs;
}

void LPaintRequestQueue::RequestRepaint(const void* view, const LPaintRequestRect* rect, bool now) {
  Request(view, [&](LPaintRequestRecord& record) { MergeRepaint(record, rect, now); });
}

void LPaintRequestQueue::RequestScroll(const void* view, int dx, int dy, const LPaintRequestRect* rect) {
  Request(view, [&](LPaintRequestRecord& record) { MergeScroll(record, dx, dy, rect); });
}

void LPaintRequestQueue::Deliver(State& state, const void* view) {
  LPaintRequestRecord record;
  Receiver receiver;
  {
    std::lock_guard<std::mutex> hold(state.lock);
    auto it = state.slots.find(view);
    if (it == state.slots.end() || !it->second.posted) return;  // the view went meanwhile
    it->second.posted = false;
    --state.postedJobs;
    record = std::move(it->second.pending);
    // Moving out empties the scrolls but leaves the flags, which would mix the old repaint into
    // the next request.
    it->second.pending = {};
    receiver = it->second.receiver;
  }
  // No lock is held, so the receiver may make new requests or remove itself; with posted already
  // cleared, a new request posts a new job.
  if (receiver && !record.IsEmpty()) receiver(record);
}

int LPaintRequestQueue::PendingJobs() const {
  std::lock_guard<std::mutex> hold(state_->lock);
  return state_->postedJobs;
}
