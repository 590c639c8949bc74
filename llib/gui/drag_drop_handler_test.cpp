/*
 * Sends synthetic Qt drag events to a window and checks which panel's handler hears of them, in
 * what order, and what it receives. The fixture sets two panels, each 200 pixels wide, side by
 * side in one window, each with its own handler. Both write to one shared log, so the order of
 * calls can be compared across panels. Enter, Move and Drop take points of the content view. The
 * later tests also query the drag data and the file iterator directly, without events.
 */
#include "llib/gui/drag_drop_handler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QWindow>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

#include "llib/gui/embedded_window.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/cursor.h"
#include "platform/ui/drag.h"

namespace {

namespace ui = platform::ui;

// A panel that notes what its drags did, in order.
class DropPanel : public LEmbeddedWindow {
public:
  DropPanel(std::vector<std::string>& log, const char* name) : log_(log), name_(name) {}
  void LayoutControls(int, int, int, int) override {}

  // Overrides the answers for files and list view rows only; items of an image selection list keep
  // the base answer, false.
  class Handler : public LDragDropHandler {
  public:
    explicit Handler(DropPanel& panel) : panel_(panel) {}
    void EvDropFiles(LDroppedFileData& data) override {
      for (LDroppedFilesIterator files(data); files.IsValid(); files.Next())
        panel_.dropped.push_back(files.GetFilePath());
      panel_.Note("drop");
    }
    bool EvDragStarted(LDroppedFileData& data) override {
      panel_.Note("started");
      // The base takes any file drag, so refuses alone decides here.
      return !panel_.refuses && LDragDropHandler::EvDragStarted(data);
    }
    bool EvDragStarted(LDroppedListViewElement) override {
      panel_.Note("list");
      return true;
    }
    void EvDropListViewElement(LDroppedListViewElement& element) override {
      panel_.rows.push_back({element.source, element.value});
      panel_.Note("row drop");
    }
    void EvDragStopped() override { panel_.Note("stopped"); }

  private:
    DropPanel& panel_;
  } handler{*this};

  // Drops a note equal to the last one, so a handler asked several times in a row leaves one
  // entry: "left started" twice is logged once, but both stay if another note came between.
  void Note(const char* what) {
    if (log_.empty() || log_.back() != name_ + " " + what) log_.push_back(name_ + " " + what);
  }
  std::vector<std::string> dropped;
  std::vector<std::pair<LDragSourceList*, uint32_t>> rows;
  bool refuses = false;

private:
  std::vector<std::string>& log_;
  std::string name_;
};

std::unique_ptr<QMimeData> Files(const std::vector<QString>& urls) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> list;
  for (const QString& url : urls) list << QUrl(url);
  data->setUrls(list);
  return data;
}

class DragDropTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    qmtest::ControlTest::SetUp();
    LDialog::OpenGenData data{200, 320, "Panel", false, nullptr};
    ASSERT_TRUE(left_.Init(window_, data));
    ASSERT_TRUE(right_.Init(window_, data));
    // Init placed both panels at 0, 0, so the right one is moved aside; x 50 then lies on the left
    // panel and x 250 on the right.
    right_.MovePixels(200, 0, 200, 320);
    left_.handler.DragDropInit(left_);
    right_.handler.DragDropInit(right_);
  }
  void TearDown() override {
    // The handlers unregister while their panels and the window still exist; the table check below
    // needs the window too.
    left_.handler.DragDropDestroy(left_);
    right_.handler.DragDropDestroy(right_);
    EXPECT_EQ(LDragDropHandlerHolder::Get(window_.GetWindowRef()), nullptr) << "the last one removes the table";
    left_.Destroy();
    right_.Destroy();
    qmtest::ControlTest::TearDown();
  }

  QWidget* Top() { return ui::NativeWidget(window_.GetWindowRef()); }
  // Tests name points of the content view, but an event carries positions of the widget it is sent
  // to, hence the mapping.
  QPoint At(int x, int y) {
    return ui::NativeWidget(window_.GetWindowRef()->GetContentView())->mapTo(Top(), QPoint(x, y));
  }

  // Qt's own events, as a drag from another program brings them; true when the move was taken.
  bool Enter(const QMimeData& data, int x, int y) {
    QDragEnterEvent enter(At(x, y), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Top(), &enter);
    // The drag offers both copy and move, so being accepted is not enough: the action must have
    // settled on copy.
    return enter.isAccepted() && enter.dropAction() == Qt::CopyAction;
  }
  bool Move(const QMimeData& data, int x, int y) {
    QDragMoveEvent move(At(x, y), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Top(), &move);
    return move.isAccepted() && move.dropAction() == Qt::CopyAction;
  }
  void Drop(const QMimeData& data, int x, int y) {
    QDropEvent drop(At(x, y), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Top(), &drop);
  }

  // Declared before the panels, which hold references to it: members are built in this order and
  // destroyed in reverse.
  std::vector<std::string> log_;
  DropPanel left_{log_, "left"};
  DropPanel right_{log_, "right"};
};

TEST_F(DragDropTest, TwoDroppedFilesShowTheCopyCursorAndReachTheHandlerUnderTheMouse) {
  // The web address is no local file and %20 stands for a space, so these three URLs must arrive
  // as two paths.
  auto files = Files({"file:///home/ann/Clips/a%20b.mp4", "https://example.org/c.mp4", "file:///home/ann/d.wav"});
  EXPECT_TRUE(Enter(*files, 50, 50));
  EXPECT_EQ(ui::GetCurrentThemeCursor(), ui::kThemeCopyArrowCursor);
  EXPECT_TRUE(Move(*files, 60, 60));
  Drop(*files, 60, 60);
  EXPECT_EQ(left_.dropped, (std::vector<std::string>{"/home/ann/Clips/a b.mp4", "/home/ann/d.wav"}));
  EXPECT_TRUE(right_.dropped.empty());
  // The drop ends the drag, so the copy cursor must not stay behind.
  EXPECT_EQ(ui::GetCurrentThemeCursor(), ui::kThemeArrowCursor);

  // Nothing a handler can take: refused, with the not-allowed cursor.
  QMimeData text;
  text.setText("just words");
  EXPECT_FALSE(Enter(text, 50, 50));
  EXPECT_EQ(ui::GetCurrentThemeCursor(), ui::kThemeNotAllowedCursor);
}

TEST_F(DragDropTest, MovingToAnotherPanelStopsTheFirstBeforeTheSecondStarts) {
  auto files = Files({"file:///home/ann/a.mp4"});
  EXPECT_TRUE(Enter(*files, 50, 50));
  EXPECT_TRUE(Move(*files, 250, 50));
  Drop(*files, 250, 50);
  // The left handler is stopped before the right one is asked, and the drop is followed by a stop
  // on the panel that took it.
  EXPECT_EQ(log_, (std::vector<std::string>{"left started", "left stopped", "right started", "right drop",
                                            "right stopped"}));
  EXPECT_EQ(right_.dropped, std::vector<std::string>{"/home/ann/a.mp4"});
}

// As the desktop delivers them, to the window: a drag that enters over a panel that refuses
// it still lands on the panel it moves on to.
TEST_F(DragDropTest, ADragEnteringWhereNothingTakesItLandsWhereItMovesOn) {
  left_.refuses = true;
  auto files = Files({"file:///home/ann/a.mp4"});
  // An event sent to the QWindow goes through Qt's own choice of the receiving widget, a step that
  // sending straight to Top() skips.
  QWindow* window = Top()->windowHandle();
  ASSERT_NE(window, nullptr);
  QDragEnterEvent enter(At(50, 50), Qt::CopyAction | Qt::MoveAction, files.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  QDragMoveEvent move(At(250, 50), Qt::CopyAction | Qt::MoveAction, files.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &move);
  EXPECT_TRUE(move.isAccepted() && move.dropAction() == Qt::CopyAction);
  QDropEvent drop(At(250, 50), Qt::CopyAction | Qt::MoveAction, files.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  EXPECT_TRUE(left_.dropped.empty());
  EXPECT_EQ(right_.dropped, std::vector<std::string>{"/home/ann/a.mp4"});
}

TEST_F(DragDropTest, AWindowBehindAModalOneTakesNothing) {
  window_.SetModal();
  LApplication::PushModalWindow(nullptr);  // some other modal window in front
  auto files = Files({"file:///home/ann/a.mp4"});
  EXPECT_FALSE(Enter(*files, 50, 50));
  Drop(*files, 50, 50);
  // Popped before the checks, as the modal entry belongs to the application and would otherwise
  // reach into later tests.
  LApplication::PopModalWindow();
  EXPECT_TRUE(left_.dropped.empty());
  // An empty log shows that the handler was not even asked.
  EXPECT_TRUE(log_.empty());
}

TEST_F(DragDropTest, OwnListElementsAreBelievedOnlyFromThisProcessAndOnlyForLiveLists) {
  auto list = std::make_unique<LDragSourceList>();
  QMimeData data;
  data.setData("application/x-orvane-tLVs", QByteArray::fromStdString(list->GetDragToken()));
  const uint32_t value = 0x12345678;
  // The value travels as four raw bytes in the machine's own order; as they all differ, a swapped
  // pair would show.
  data.setData("application/x-orvane-magn", QByteArray(reinterpret_cast<const char*>(&value), 4));

  // Injected events carry no source in this process: another program's drag, refused.
  EXPECT_FALSE(Enter(data, 50, 50));
  // Refused before the handler is asked, although the token names a live list.
  EXPECT_TRUE(log_.empty());

  // The same flavours as a drag of this run carries them: taken, and the drop names the list.
  ui::DragStart start;
  start.flavors = {{kLDragFlavorListView, list->GetDragToken()},
                   {kLDragFlavorListViewValue, std::string(reinterpret_cast<const char*>(&value), 4)}};
  std::unique_ptr<QMimeData> marked(ui::MakeDragData(start));
  EXPECT_TRUE(Enter(*marked, 50, 50));
  Drop(*marked, 50, 50);
  EXPECT_EQ(left_.rows, (std::vector<std::pair<LDragSourceList*, uint32_t>>{{list.get(), value}}));
  // Only the list view overloads run for such a drag: no file note appears, and the stop still
  // follows the drop.
  EXPECT_EQ(log_, (std::vector<std::string>{"left list", "left row drop", "left stopped"}));
  log_.clear();

  // Built by hand to call the lookup without events; true marks it as a drag of this process.
  ui::DragContent ours(&data, ui::Point{50, 50}, true);
  LDroppedFileData dropped(ours);
  LDroppedListViewElement element;
  ASSERT_TRUE(LDragDropHandler::GetListViewElementFromDrag(element, dropped));
  EXPECT_EQ(element.source, list.get());
  EXPECT_EQ(element.value, value);

  // The data holds no image list flavour, and the list view's token must not pass for one.
  LDroppedImageSelectionListElement image;
  EXPECT_FALSE(LDragDropHandler::GetImageSelectionListElementFromDrag(image, dropped));
  // The destructor takes the list out of the live table, so the same token that worked above now
  // finds nothing.
  list.reset();
  EXPECT_FALSE(LDragDropHandler::GetListViewElementFromDrag(element, dropped)) << "the list is gone";
  // FindByDragToken refuses these in different ways: serials start at 1, so "0" names no list;
  // "-1" is no unsigned number; "12abc" has text left over; the run of nines overflows 64 bits.
  for (const char* forged : {"0", "-1", "12abc", "", "99999999999999999999999"}) {
    data.setData("application/x-orvane-tLVs", forged);
    EXPECT_FALSE(LDragDropHandler::GetListViewElementFromDrag(element, dropped)) << forged;
  }
}

TEST(DroppedFilesIterator, SkipsPathsTooLongForABufferAndAnEmptyDragIsInvalid) {
  ui::test::EnsureGuiApplication();
  // With its leading slash this path has 4097 characters, too many for the buffer. The constructor
  // steps over it and stands on b.mp4, index 2 of 2; the next step makes the index 3, past the
  // count.
  const QString longName = QString(4096, 'a');
  auto data = Files({"file:///" + longName, "file:///home/ann/b.mp4"});
  ui::DragContent content(data.get(), ui::Point{}, false);
  LDroppedFileData dropped(content);
  LDroppedFilesIterator files(dropped);
  ASSERT_TRUE(files.IsValid());
  EXPECT_STREQ(files.GetFilePath(), "/home/ann/b.mp4");
  files.Next();
  EXPECT_FALSE(files.IsValid());

  QMimeData none;
  ui::DragContent empty(&none, ui::Point{}, false);
  LDroppedFileData nothing(empty);
  EXPECT_FALSE(LDroppedFilesIterator(nothing).IsValid());
  EXPECT_FALSE(LDragDropHandler::IsFilePathsData(nothing));
}

}  // namespace
