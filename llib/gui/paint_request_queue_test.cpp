/*
 * Checks the queue's merging and its bookkeeping with a poster that keeps the jobs in a list, so
 * that requests can pile up before RunJobs delivers them. Receive registers a view whose records
 * are noted in received_ in the order they arrive, and the address of an int serves as the view.
 * JobCount tells how many posts are held, while the queue's own PendingJobs counts views still
 * waiting for a job, and the two can differ.
 */
#include "llib/gui/paint_request_queue.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

using Rect = LPaintRequestRect;

// Jobs are held until the test runs them, as a busy main loop would.
class PaintRequestQueueTest : public testing::Test {
public:
  PaintRequestQueueTest()
      : queue_([this](std::function<void()> job) {
          std::lock_guard<std::mutex> hold(lock_);
          jobs_.push_back(std::move(job));
          return true;
        }) {}

  void Receive(const void* view) {
    queue_.AddReceiver(view, [this, view](const LPaintRequestRecord& r) { received_.push_back({view, r}); });
  }
  void RunJobs() {
    // Swapped out under the lock and run without it, since a job may lead to a new post, which
    // takes lock_; such a post waits for the next call.
    std::vector<std::function<void()>> jobs;
    {
      std::lock_guard<std::mutex> hold(lock_);
      jobs.swap(jobs_);
    }
    for (auto& job : jobs) job();
  }
  size_t JobCount() {
    std::lock_guard<std::mutex> hold(lock_);
    return jobs_.size();
  }

  // Declared before queue_, as its poster uses both this and jobs_; members go in reverse order,
  // so they outlive it.
  std::mutex lock_;
  std::vector<std::function<void()>> jobs_;
  LPaintRequestQueue queue_;
  std::vector<std::pair<const void*, LPaintRequestRecord>> received_;
  int viewA_ = 0;
  int viewB_ = 0;
};

TEST_F(PaintRequestQueueTest, RepaintsOfOneViewBecomeOneWithTheUnionAndAnyDrawAtOnce) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::optional<Rect>, bool>> requests;
    bool whole;
    Rect rect;
    bool now;
  };
  const Case cases[] = {
      {"union", {{Rect{0, 0, 10, 10}, false}, {Rect{20, 5, 10, 10}, false}}, false, {0, 0, 30, 15}, false},
      {"same rectangle", {{Rect{3, 4, 5, 6}, false}, {Rect{3, 4, 5, 6}, false}}, false, {3, 4, 5, 6}, false},
      {"whole absorbs later", {{std::nullopt, false}, {Rect{1, 1, 2, 2}, false}}, true, {}, false},
      {"whole absorbs earlier", {{Rect{1, 1, 2, 2}, false}, {std::nullopt, false}}, true, {}, false},
      {"absorbed draw-at-once", {{Rect{0, 0, 4, 4}, false}, {Rect{0, 0, 4, 4}, true}}, false, {0, 0, 4, 4}, true},
      {"draw-at-once first", {{std::nullopt, true}, {Rect{0, 0, 4, 4}, false}}, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    received_.clear();
    Receive(&viewA_);
    // No rectangle becomes a null pointer, the queue's way to ask for the whole view. The jobs are
    // held, so the second request finds the first still pending.
    for (const auto& [rect, now] : c.requests) queue_.RequestRepaint(&viewA_, rect ? &*rect : nullptr, now);
    EXPECT_EQ(JobCount(), 1u);
    RunJobs();
    ASSERT_EQ(received_.size(), 1u);
    const LPaintRequestRecord& r = received_[0].second;
    EXPECT_TRUE(r.repaint);
    EXPECT_EQ(r.whole, c.whole);
    if (!c.whole) EXPECT_EQ(r.rect, c.rect);
    EXPECT_EQ(r.now, c.now);
  }
}

TEST_F(PaintRequestQueueTest, AWholeViewRequestLeavesOtherViewsAlone) {
  Receive(&viewA_);
  Receive(&viewB_);
  Rect small{5, 5, 2, 2};
  queue_.RequestRepaint(&viewB_, &small, false);
  queue_.RequestRepaint(&viewA_, nullptr, false);
  queue_.RequestRepaint(&viewA_, &small, false);
  EXPECT_EQ(JobCount(), 2u);
  RunJobs();
  ASSERT_EQ(received_.size(), 2u);
  // B asked first and so its job comes first; A's small rectangle is swallowed by the whole-view
  // request before it.
  EXPECT_EQ(received_[0].first, &viewB_);
  EXPECT_FALSE(received_[0].second.whole);
  EXPECT_EQ(received_[0].second.rect, small);
  EXPECT_TRUE(received_[1].second.whole);
}

TEST_F(PaintRequestQueueTest, WholeViewScrollsAddUpAndScrollsOfARectangleStayApart) {
  Receive(&viewA_);
  Rect part{0, 0, 50, 20};
  for (int i = 0; i < 3; ++i) queue_.RequestScroll(&viewA_, 0, 5, nullptr);
  queue_.RequestScroll(&viewA_, 1, 0, &part);
  queue_.RequestScroll(&viewA_, 1, 0, &part);
  queue_.RequestScroll(&viewA_, 0, -2, nullptr);
  RunJobs();
  ASSERT_EQ(received_.size(), 1u);
  // Three scrolls of 5 add up to 15. The last whole-view scroll stays apart, because the entry
  // before it is for a rectangle and the order has to hold.
  const std::vector<LPaintRequestScroll> expected = {
      {0, 15, true, {}}, {1, 0, false, part}, {1, 0, false, part}, {0, -2, true, {}}};
  EXPECT_EQ(received_[0].second.scrolls, expected);
  EXPECT_FALSE(received_[0].second.repaint);
}

TEST_F(PaintRequestQueueTest, RequestsForAViewWithoutReceiverAreDropped) {
  queue_.RequestRepaint(&viewA_, nullptr, false);  // not bound yet
  EXPECT_EQ(JobCount(), 0u);

  Receive(&viewA_);
  queue_.RequestRepaint(&viewA_, nullptr, false);
  queue_.RemoveReceiver(&viewA_);  // the view goes while its job waits
  // The job is still in jobs_ but no longer counts; when RunJobs calls it, it finds no slot for
  // the view.
  EXPECT_EQ(queue_.PendingJobs(), 0);
  queue_.RequestScroll(&viewA_, 0, 1, nullptr);
  RunJobs();
  EXPECT_TRUE(received_.empty());

  Receive(&viewA_);  // bound again: a fresh start, one new job
  queue_.RequestRepaint(&viewA_, nullptr, false);
  EXPECT_EQ(JobCount(), 1u);
  RunJobs();
  EXPECT_EQ(received_.size(), 1u);
}

TEST_F(PaintRequestQueueTest, ARequestAfterDeliveryPostsAgain) {
  Receive(&viewA_);
  queue_.RequestRepaint(&viewA_, nullptr, false);
  RunJobs();
  Rect r{1, 2, 3, 4};
  queue_.RequestRepaint(&viewA_, &r, false);
  EXPECT_EQ(queue_.PendingJobs(), 1);
  RunJobs();
  ASSERT_EQ(received_.size(), 2u);
  EXPECT_FALSE(received_[1].second.whole);  // the earlier whole request does not linger
  EXPECT_EQ(received_[1].second.rect, r);
  EXPECT_EQ(queue_.PendingJobs(), 0);
}

TEST_F(PaintRequestQueueTest, ManyWorkersPostOneJobPerView) {
  Receive(&viewA_);
  Receive(&viewB_);
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([this, t] {
      for (int i = 0; i < 500; ++i) {
        // x takes t * 10 to t * 10 + 6 and y takes 0 to 4. For A, workers 1 and 3 cover x from 10
        // to 36 + 3 = 39, a width of 29, and y from 0 to 4 + 3 = 7, whichever order they run in.
        Rect r{t * 10 + i % 7, i % 5, 3, 3};
        queue_.RequestRepaint(t % 2 ? &viewA_ : &viewB_, &r, false);
      }
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(JobCount(), 2u);
  RunJobs();
  ASSERT_EQ(received_.size(), 2u);
  for (const auto& [view, r] : received_) {
    int first = view == &viewA_ ? 1 : 0;  // workers 1 and 3 asked for A, 0 and 2 for B
    EXPECT_EQ(r.rect, (Rect{first * 10, 0, 20 + 6 + 3, 4 + 3})) << (view == &viewA_ ? "A" : "B");
  }
}

TEST_F(PaintRequestQueueTest, AFailedPostLeavesNothingPending) {
  LPaintRequestQueue closed([](std::function<void()>) { return false; });
  int seen = 0;
  closed.AddReceiver(&viewA_, [&](const LPaintRequestRecord&) { ++seen; });
  closed.RequestRepaint(&viewA_, nullptr, false);
  // A post that fails takes its request with it: a slot left marked as posted would keep later
  // requests from posting.
  EXPECT_EQ(closed.PendingJobs(), 0);
  closed.RequestRepaint(&viewA_, nullptr, false);  // tries again rather than waiting for ever
  EXPECT_EQ(closed.PendingJobs(), 0);
  EXPECT_EQ(seen, 0);
}

}  // namespace
