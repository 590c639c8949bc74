// The histogram thread over scripted clips: its result and message, a source changed during
// a walk, sources that fail, and a stop while it reads.
#include "ui/rgb_histogram_thread.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"
#include "ui/histogram_test_source.h"

namespace {

// One kMessageDone as it arrived. item is the address given to the thread's constructor; value
// holds the serial shifted left by one, with bit 0 telling whether the tables were filled.
struct Message {
  intptr_t item, value;
};

class Receiver : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  void EvInterWinMessage(int id, intptr_t item, intptr_t value) override {
    if (id == QMRGBHistogramThread::kMessageDone) got.push_back({item, value});
  }
  std::vector<Message> got;
};

class HistogramThread : public testing::Test {
protected:
  // The fills are in blue, green, red order: the red clip puts 255 last, and its red table later
  // peaks at 255.
  void SetUp() override {
    platform::ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(200, 100));
    window_.HandleInterWinMessage(window_, QMRGBHistogramThread::kMessageDone);
    grey_.script.Fill(147, 147, 147, 512, 288);
    red_.script.Fill(0, 0, 255, 512, 288);
  }
  // The thread holds a reference to window_, so it goes first. Events still queued then run while
  // the window exists.
  void TearDown() override {
    thread_.reset();
    platform::ui::test::RunPendingEvents();
    window_.DestroyCommon();
  }
  // The next message, or none within 10 s.
  bool Next(Message& message) {
    // Counted before the loop runs, so a message that came in before the call is not returned as
    // the next one.
    const size_t before = window_.got.size();
    if (!platform::ui::test::RunMainLoopUntil([&] { return window_.got.size() > before; }, 10000)) return false;
    message = window_.got[before];
    return true;
  }
  std::vector<int> Table(int which) {
    LSizedArray<int> c, r, g, b;
    thread_->GetHistograms(c, r, g, b);
    LSizedArray<int>* tables[] = {&c, &r, &g, &b};
    return {tables[which]->GetData(), tables[which]->GetData() + tables[which]->GetSize()};
  }

  Receiver window_;
  int item_ = 0;  // stands for the effect; only its address travels
  qmtest::ScriptedClip grey_, red_;
  // Declared last: it is built after window_ and item_, which it refers to, and destroyed before
  // them.
  std::unique_ptr<QMRGBHistogramThread> thread_ =
      std::make_unique<QMRGBHistogramThread>(window_, reinterpret_cast<const LEffectCurves*>(&item_), 7);
};

TEST_F(HistogramThread, CountsTheFrameAtThePositionAndPostsTheItemAndSerial) {
  thread_->SetSource(*grey_.source);
  thread_->Seek(1234);
  Message m{};
  ASSERT_TRUE(Next(m));
  EXPECT_EQ(m.item, reinterpret_cast<intptr_t>(&item_));
  EXPECT_EQ(m.value, QMRGBHistogramThread::MessageValue(7, true));
  EXPECT_EQ(m.value, (7 << 1) | 1);
  EXPECT_EQ(grey_.script.lastSeek.load(), 1234);
  for (int t = 0; t < 4; ++t) {
    const std::vector<int> table = Table(t);
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table[147], 512 * 288) << "table " << t;
  }
  // A second request on the same source reuses the open source.
  thread_->Seek(2000);
  ASSERT_TRUE(Next(m));
  EXPECT_EQ(grey_.script.opens.load(), 1);
  EXPECT_EQ(grey_.script.lastSeek.load(), 2000);
}

TEST_F(HistogramThread, ASourceChangedDuringAReadGivesNoResultAndTheNextRequestUsesTheNewOne) {
  thread_->SetSource(*grey_.source);
  // Holds the read at the gate, so that the change of source falls inside the walk and not before
  // or after it.
  grey_.script.held = true;
  thread_->Seek(500);
  ASSERT_GE(grey_.script.reading.WaitEvent(10000), 1);
  thread_->SetSource(*red_.source);
  grey_.script.gate.Set();
  Message m{};
  ASSERT_TRUE(Next(m));
  // The abandoned walk still posts, with bit 0 clear: 7 << 1 = 14.
  EXPECT_EQ(m.value, QMRGBHistogramThread::MessageValue(7, false));
  thread_->Seek(600);
  ASSERT_TRUE(Next(m));
  EXPECT_EQ(m.value, QMRGBHistogramThread::MessageValue(7, true));
  EXPECT_EQ(red_.script.lastSeek.load(), 600);
  // The combined table counts the mean of the channels: (0 + 0 + 255) / 3 = 85.
  EXPECT_EQ(Table(0)[85], 512 * 288);
  EXPECT_EQ(Table(1)[255], 512 * 288);
  EXPECT_EQ(Table(2)[0], 512 * 288);
}

// A source that cannot open, seek or read ends the thread without a message; the next
// request, the source mended, starts it again.
TEST_F(HistogramThread, AFailingSourceEndsTheThreadQuietlyAndTheNextRequestStartsIt) {
  thread_->SetSource(*grey_.source);
  // Walks pointers to members, so the same round runs for a failed open, seek and read.
  for (bool qmtest::PictureScript::*fault :
       {&qmtest::PictureScript::failOpen, &qmtest::PictureScript::failSeek, &qmtest::PictureScript::failRead}) {
    grey_.script.*fault = true;
    thread_->Seek(100);
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&] { return !thread_->IsRunning(); }, 10000));
    // A message posted just before the thread ended would still be queued. Running the queue first
    // makes the empty list prove that none was sent.
    platform::ui::test::RunPendingEvents();
    EXPECT_TRUE(window_.got.empty());
    grey_.script.*fault = false;
    thread_->Seek(200);
    Message m{};
    ASSERT_TRUE(Next(m));
    EXPECT_EQ(m.value & 1, 1);
    // The next round again expects an empty list.
    window_.got.clear();
    // Ended again by the next fault.
  }
}

TEST_F(HistogramThread, AStopWhileReadingEndsItAndPostsNothing) {
  thread_->SetSource(*grey_.source);
  grey_.script.held = true;
  thread_->Seek(500);
  ASSERT_GE(grey_.script.reading.WaitEvent(10000), 1);
  // The gate stays shut in this test, so the destructor has to end a thread that is still held in
  // its read.
  thread_.reset();
  platform::ui::test::RunPendingEvents();
  EXPECT_TRUE(window_.got.empty());
}

}  // namespace
