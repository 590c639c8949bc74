// The windows the main window opens beside itself: the effects drop-down under its toolbar
// button and the find-clips dialog, each ending in the window's own handlers.
#include "app/main_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/export_queue_test_support.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/window.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "ui/find_clips_dialog.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::Later;
using Log = std::vector<std::string>;

class RecordingBins : public QMClipBinsPanel {
public:
  explicit RecordingBins(Log& log) : log_(log) {}
  void ClearSelection() override { log_.push_back("bins.ClearSelection()"); }
  bool SelectClip(uint32_t handle, bool force) override {
    log_.push_back(qmcall::Text("bins.SelectClip", handle, force));
    return true;
  }
  void GetSelectedItems(QMHandleList& list, bool) override {
    for (uint32_t handle : selected) list.AddHandle(handle);
  }
  std::vector<uint32_t> selected;

private:
  Log& log_;
};

class PopupWindow : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  // The editing handlers: the drop-down opened by the window as the program's are, the rest
  // reported as calls.
  class Handlers : public QMMainDialogHandlers {
  public:
    explicit Handlers(MainDialog& window) : window_(window) {}
    void CmEffectPopupWindow(int button, bool video) override { window_.CmEffectPopupWindow(button, video); }

  private:
    MainDialog& window_;
  };

  void InitDialog() override {
    MainDialog::InitDialog();
    if (beforeLoop) beforeLoop(*this);
  }
  std::unique_ptr<QMClipBinsPanel> MakeBinsPanel() override {
    auto made = std::make_unique<RecordingBins>(log);
    if (bins == nullptr) bins = made.get();
    return made;
  }
  std::unique_ptr<QMExportQueueControl> MakeExportQueueControl() override {
    return std::make_unique<qmtest::QuietExportQueue>();
  }
  std::unique_ptr<QMMainDialogHandlers> MakeHandlers() override { return std::make_unique<Handlers>(*this); }
  using MainDialog::IsEffectsPopupOpen;
  void DisplayError(const char*, const char*) override {}
  void ReportNotAvailable(const std::string& call) override {
    log.push_back(call);
    MainDialog::ReportNotAvailable(call);
  }
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }

  std::function<void(PopupWindow&)> beforeLoop;
  Log log;
  RecordingBins* bins = nullptr;
};

class MainDialogPopupTest : public qmtest::ModalWindowTest {
protected:
  void Run(std::function<void(PopupWindow&)> step) {
    PopupWindow window;
    window.beforeLoop = [step](PopupWindow& w) {
      Later([&w, step] {
        // Inside this zero timer the launch command posted by the window cannot arrive (the
        // loop does not re-enter the source of posted events): the steps run before it.
        platform::ui::test::RunPendingEvents();
        w.Take();
        step(w);
        w.CmExit();
      });
    };
    qmtest::ModalWatchdog watchdog(window, 30000);
    window.Run();
  }
};

constexpr uint32_t kEscape = 0x35000000, kReturn = 0x24000000;

TEST_F(MainDialogPopupTest, TheEffectsDropDownOpensUnderItsButtonAndItsItemReachesTheHandler) {
  Run([](PopupWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    auto* sound = new QMClipSound;
    sound->SetName("voice.wav");
    project.AddClip(sound);
    w.bins->selected = {sound->handle};
    struct Case {
      int command, button;
      bool video;
      int chosen;  // the type chosen with Return, 0 for Escape
      Log said;
    };
    const Case cases[] = {
        {2002, 2001, true, 29, {"EvEffectsPopupWindowApplyEffect(29)"}},
        {2012, 2011, false, 1002, {"EvEffectsPopupWindowApplyEffect(1002)"}},
        {2012, 2011, false, 0, {}},
        // The buttons themselves open the same lists as their arrows.
        {2001, 2001, true, 0, {}},
        {2011, 2011, false, 0, {}},
        // Another tab's button (as Alt+V and Alt+A name them): under the shown tab's own.
        {2304, 2001, true, 0, {}},
        {2204, 2011, false, 0, {}},
    };
    for (const Case& c : cases) {
      int x = 0, y = 0, width = 0, height = 0;
      ASSERT_TRUE(w.GetTabbedToolBarControlBounds(c.button, x, y, width, height)) << c.button;
      w.Command(c.command, 0);
      QMEffectsPopupWindow* popup = w.GetEffectsPopupWindow();
      ASSERT_NE(popup, nullptr);
      ASSERT_TRUE(popup->IsPopupOpen()) << c.command;
      EXPECT_TRUE(w.IsEffectsPopupOpen());
      EXPECT_EQ(popup->IsVideo(), c.video);
      EXPECT_EQ(popup->GetListType(), c.video ? QMEffectsPopupWindow::kMainVideo : QMEffectsPopupWindow::kMainSound);
      EXPECT_GT(popup->ISLGetCount(popup->GetMainListId()), 0) << "the catalogue's effects are listed";
      // Both are for the bins' clip: it has no linked partner of the other kind.
      EXPECT_EQ(popup->GetClipHandle(), sound->handle) << c.command;
      const platform::ui::Rect content = w.GetWindowRef()->GetContentBounds();
      const platform::ui::Rect at = popup->GetWindowRef()->GetContentBounds();
      int popupWidth = 0, popupHeight = 0;
      popup->GetPopupSize(popupWidth, popupHeight);
      EXPECT_EQ(at.width, popupWidth);
      EXPECT_EQ(at.height, popupHeight);
      // Its top-left corner on the button's bottom-left, unless that would take it out of
      // the window on the right.
      int clientWidth = 0, clientHeight = 0;
      w.GetClientSize(clientWidth, clientHeight);
      ASSERT_LT(y + height + popupHeight, clientHeight);
      const bool flipped = x + popupWidth >= clientWidth;
      EXPECT_EQ(at.x, content.x + (flipped ? x - popupWidth : x)) << c.command;
      EXPECT_EQ(at.y, content.y + y + height) << c.command;
      if (c.chosen != 0) {
        const int list = popup->GetMainListId();
        popup->ISLSetCurSel(list, popup->ISLFindItemData(list, uint32_t(c.chosen)));
        w.EvKeyDown(LKey(kReturn));
      } else {
        w.EvKeyDown(LKey(kEscape));
      }
      EXPECT_FALSE(popup->IsPopupOpen()) << c.command;
      EXPECT_FALSE(w.IsEffectsPopupOpen()) << c.command;
      EXPECT_EQ(w.Take(), c.said) << c.command;
      // What is not built yet says so by the name the user chose (until the next command).
      if (c.chosen == 1002) {
        EXPECT_EQ(std::string(w.GetPart(0).text), "Not available yet: Chorus");
      }
    }
    // Opened again and left open, it goes with the window.
    w.Command(2002, 0);
    EXPECT_TRUE(w.GetEffectsPopupWindow()->IsPopupOpen());
  });
}

// The bins' "Video Effects..." (message 1013) and "Audio Effects..." (1014, the linked
// partner) open the list of their own kind for that clip, under the tab's button of the
// kind, whatever the selection elsewhere.
TEST_F(MainDialogPopupTest, TheBinsEffectsItemsOpenTheListOfTheirKindForTheirClip) {
  Run([](PopupWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    auto* video = new QMClipVideo;
    auto* sound = new QMClipSound;
    auto* other = new QMClipSound;
    for (QMClip* clip : {static_cast<QMClip*>(video), static_cast<QMClip*>(sound), static_cast<QMClip*>(other)})
      project.AddClip(clip);
    video->LinkClip(sound);
    sound->LinkClip(video);
    w.bins->selected = {other->handle};
    struct Case {
      int message;
      uint32_t clip;
      bool video;
      uint32_t listed;
      int button;
    };
    const Case cases[] = {
        {1013, video->handle, true, video->handle, 2001},
        {1014, video->handle, false, sound->handle, 2011},
        {1013, sound->handle, false, sound->handle, 2011},
        {1014, sound->handle, true, video->handle, 2001},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.message << " for clip " << c.clip);
      w.SendInterWinMessage(c.message, c.clip, 0);
      QMEffectsPopupWindow* popup = w.GetEffectsPopupWindow();
      ASSERT_NE(popup, nullptr);
      ASSERT_TRUE(popup->IsPopupOpen());
      EXPECT_EQ(popup->IsVideo(), c.video);
      EXPECT_EQ(popup->GetClipHandle(), c.listed);
      int x = 0, y = 0, width = 0, height = 0;
      ASSERT_TRUE(w.GetTabbedToolBarControlBounds(c.button, x, y, width, height));
      const platform::ui::Rect content = w.GetWindowRef()->GetContentBounds();
      EXPECT_EQ(popup->GetWindowRef()->GetContentBounds().y, content.y + y + height);
      w.EvKeyDown(LKey(kEscape));
      EXPECT_FALSE(popup->IsPopupOpen());
    }
    // A clip without a partner has no list of the other kind; a clip that went, none.
    for (const auto& [message, clip] : {std::pair{1014, other->handle}, std::pair{1013, 999999u}}) {
      w.SendInterWinMessage(message, clip, 0);
      EXPECT_FALSE(w.GetEffectsPopupWindow()->IsPopupOpen()) << message;
    }
    EXPECT_EQ(w.Take(), Log{});
  });
}

TEST_F(MainDialogPopupTest, FindClipSelectsEachMatchAndOpensAChosenSequence) {
  Run([](PopupWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    auto* video = new QMClipVideo;
    video->SetName("Harbour at dawn.mp4");
    project.AddClip(video);
    const uint32_t first = project.GetSelectedSequence();
    QMSequence* second = project.AddSequence();
    ASSERT_NE(second, nullptr);
    project.SetSelectedSequence(first);
    struct Case {
      std::string text;
      uint32_t chosen;
      bool sequence;
    };
    const Case cases[] = {{"  HARBOUR  at ", video->handle, false}, {second->GetName(), second->handle, true}};
    for (const Case& c : cases) {
      w.Take();
      Log said;
      std::string found;
      Later([&] {
        LWindow* dialog = qmtest::FrontDialog();
        ASSERT_NE(dialog, nullptr);
        qmtest::TypeInto(*dialog, QMFindClipsDialog::kName, QString::fromStdString(c.text));
        qmtest::ClickControl(*dialog, kLCommandOk);
        said = w.Take();  // sent, not posted: here before the press returns
        char text[260] = {};
        dialog->GetStaticText(QMFindClipsDialog::kFound, text, sizeof text);
        found = text;
        qmtest::ClickControl(*dialog, kLCommandCancel);
      });
      w.Command(1108, 0);
      EXPECT_EQ(said, (Log{"bins.ClearSelection()", qmcall::Text("bins.SelectClip", c.chosen, true)})) << c.text;
      EXPECT_EQ(found, project.GetProjectClip(c.chosen)->GetName());
      EXPECT_EQ(project.GetSelectedSequence(), c.sequence ? c.chosen : first) << c.text;
    }
    // A clip that went meanwhile changes nothing.
    w.CmSelectClipFromFindClipsDialog(987654);
    EXPECT_EQ(w.Take(), Log{});
  });
}

}  // namespace
