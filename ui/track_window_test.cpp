#include "ui/track_window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <tuple>

#include "engine/engine.h"
#include "engine/gui_cache_manager.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/test_control_window.h"
#include "llib/unix/queued_notify.h"
#include "platform/ui/input_state.h"
#include "platform/ui/native_widgets.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "testsupport/test_support.h"
#include "ui/track_view_test_support.h"

namespace {

namespace ui = platform::ui;
using Message = std::tuple<int, intptr_t, intptr_t>;
using Messages = std::vector<Message>;

class Host : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  // Only the ids listed here are registered with this handler, so a new message of the header has
  // to be added to the list before a test can expect it in got.
  bool Open(int width, int height) {
    if (!qmtest::RecordingWindow::Open(width, height)) return false;
    for (int id : {2003, 2004, 2005, 2006, 2007, 2010, 2011, 2012, 2013, 2015, 2017, 2019, 2020})
      HandleInterWinMessage(*this, id);
    return true;
  }
  // For 2015 the first value is the address of a QMTrack and not a handle. The track looked up
  // from it is then left alone, since only 2004 and 2005 edit one.
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override {
    got.emplace_back(id, a, b);
    // The receiver changes the track as the sequence window would.
    if (QMTrack* track = sequence ? sequence->GetTrack(uint32_t(a)) : nullptr) {
      if (id == 2004) track->locked = !track->locked;
      // The collapsed state is kept per tab, so only the entry of the track's current tab flips.
      // The tests prepare that same entry.
      if (id == 2005) track->collapsed[track->GetCurrentTab()] = !track->collapsed[track->GetCurrentTab()];
    }
  }
  // Hands over the recorded messages and leaves the list empty, so each check sees only what was
  // sent since the previous one.
  Messages Take() { return std::exchange(got, {}); }
  Messages got;
  // May stay null: messages are then recorded but change no track, as in the screenshot test.
  QMSequence* sequence = nullptr;
};

// Drops every notification; it exists because the engine's constructor asks for a handler.
class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

class TrackWindowTest : public testing::Test {
protected:
  // The GUI application must exist before the host opens its native window, which is why the host
  // is opened in this body and not while the members are constructed.
  TrackWindowTest() {
    ui::test::EnsureGuiApplication();
    // A pointer left over a header by an earlier test would show its tips as bubbles.
    ui::SetCurrentMouseLocation({-10000, -10000});
    EXPECT_TRUE(host.Open(700, 200));
    host.sequence = &sequence;
  }
  // The headers go first, while the host they are embedded in still exists. Pending events run
  // inside the body because the project, engine and host members are destroyed only after it.
  ~TrackWindowTest() override {
    for (auto& header : headers) header->Destroy();
    headers.clear();
    host.DestroyCommon();
    ui::test::RunPendingEvents();
  }

  // A header of the kind at (0, y) showing the track (0 for none), laid out at height.
  QMTrackWindow& Header(int type, uint32_t track, int y = 0, int height = 49) {
    // The vector holds pointers, so the reference returned for one header stays valid when a later
    // call makes the vector grow.
    headers.push_back(std::make_unique<QMTrackWindow>(project, engine, gui, type));
    QMTrackWindow& header = *headers.back();
    EXPECT_TRUE(header.Init(host));
    header.SetTrack(track);
    header.MovePixels(0, y, 210, height);
    header.UpdateTrack();
    // Drops whatever the setup sent, so that a test's first Take() starts with its own actions.
    host.Take();
    return header;
  }
  uint32_t Track(int type) { return sequence.AddTrack(type); }
  QMTrack& The(uint32_t handle) { return *sequence.GetTrack(handle); }
  // The zeroed buffer makes a control without a tip read as an empty string if nothing is written
  // to it.
  static std::string Tool(QMTrackWindow& header, int id) {
    char text[260] = {};
    LWindow::GetToolText(header.FindControlHandle(id), text);
    return text;
  }

  // The order of these members matters: the engine takes its handler and paths from the two above
  // it, and sequence refers into project. Destruction runs in reverse, so the folder and the
  // handler outlive the engine.
  qmtest::TempDir dir;
  NoReceiver handler;
  QMEngine engine{handler, {}, (dir.path() + "/cache").c_str(), (dir.path() + "/cache.cmdt").c_str()};
  QMGUICacheManager gui{[] { return 1u; }, [](int& w, int& h) { w = 640, h = 360; }};
  QMProject project{true};
  QMSequence& sequence = *project.GetSequence();
  Host host;
  std::vector<std::unique_ptr<QMTrackWindow>> headers;
};

TEST_F(TrackWindowTest, ACollapsedAudioHeaderShowsButtonsAndNameOnlyUntilExpanded) {
  uint32_t handle = Track(kQMTrackAudio);
  QMTrack& track = The(handle);
  track.SetName("Voice");
  track.collapsed[track.GetCurrentTab()] = true;
  QMTrackWindow& header = Header(kQMTrackAudio, handle, 0, 22);
  for (int id : {1004, 1005, 1006, 1007, 1008}) EXPECT_TRUE(header.IsControlVisible(id)) << id;
  for (int id : {1002, 1003, 1009}) EXPECT_FALSE(header.IsControlVisible(id)) << id;
  EXPECT_EQ(Tool(header, 1004), "Expand track");
  EXPECT_EQ(header.GetButtonPicture(1004), 507);

  // The collapse button asks the window, which expands the row; the header shows it.
  header.GetButton(1004).EvLButtonDown(5, 5);
  // Press and release at the same point inside the button make one click. The host flips the flag
  // during the send, so the track is already expanded when this call returns.
  header.GetButton(1004).EvLButtonUp(5, 5);
  EXPECT_EQ(host.Take(), (Messages{{2005, intptr_t(handle), 0}}));
  // The host changes only the flag, so the test gives the row its greater height itself.
  header.MovePixels(0, 0, 210, 60);
  for (int id : {1002, 1003, 1009}) EXPECT_TRUE(header.IsControlVisible(id)) << id;
  EXPECT_EQ(Tool(header, 1004), "Collapse track");
  EXPECT_EQ(header.GetButtonPicture(1004), 508);
  int x, y, w, h;
  header.GetControlPixels(1009, x, y, w, h);
  // The meter spans 4 to 204 and the pan slider 127 to 204: both end at kNameRight, in line with
  // the track's name.
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{4, 43, 200, 10}));
  header.GetControlPixels(1003, x, y, w, h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{127, 22, 77, 18}));
  EXPECT_EQ(Tool(header, 1005), "Mute track");
  EXPECT_EQ(header.GetButtonPicture(1005), 513);

  // A video header never shows the sliders or the meter.
  QMTrackWindow& video = Header(kQMTrackVideo, Track(kQMTrackVideo), 60);
  for (int id : {1002, 1003, 1009}) EXPECT_FALSE(video.IsControlVisible(id)) << id;
  EXPECT_EQ(Tool(video, 1005), "Hide track on output");
  EXPECT_EQ(video.GetButtonPicture(1005), 504);
}

// No events are run between the click and the checks: the picture and tip must already follow the
// track's new state when the release returns.
TEST_F(TrackWindowTest, TogglingLockSendsItsMessageAndShowsTheLockedTrack) {
  uint32_t handle = Track(kQMTrackVideo);
  QMTrackWindow& header = Header(kQMTrackVideo, handle);
  EXPECT_EQ(header.GetButtonPicture(1006), 509);
  EXPECT_EQ(Tool(header, 1006), "Lock track. This prevents clips and properties from being accidentally changed.");
  header.GetButton(1006).EvLButtonDown(5, 5);
  header.GetButton(1006).EvLButtonUp(5, 5);
  EXPECT_EQ(host.Take(), (Messages{{2004, intptr_t(handle), 0}}));
  EXPECT_TRUE(header.IsLocked());
  EXPECT_EQ(header.GetButtonPicture(1006), 506);
  EXPECT_EQ(Tool(header, 1006), "Unlock track");
  // The other buttons: the receiver here leaves the track as it was.
  for (auto [id, message] : {std::pair{1005, 2003}, {1008, 2017}}) {
    header.GetButton(id).EvLButtonDown(5, 5);
    header.GetButton(id).EvLButtonUp(5, 5);
    EXPECT_EQ(host.Take(), (Messages{{message, intptr_t(handle), 0}}));
    // The host leaves the track alone for 2003 and 2017, so the button must not stay on by itself:
    // it shows the track's state, not the click.
    EXPECT_FALSE(header.GetButton(id).on) << id;
  }
  EXPECT_EQ(Tool(header, 1008), "Enable track solo. This temporarily mutes all other non-solo tracks.");
}

// A pan runs from -0.5 to 0.5. The tip doubles it into percent, so -0.25 reads 50% Left, and
// 0.004, which is 0.8%, reads Center. The slider runs from 0 to 1 and shows the pan plus 0.5.
TEST_F(TrackWindowTest, SliderTipsAndMessagesCarryVolumeAndPanInPercent) {
  uint32_t handle = Track(kQMTrackAudio);
  QMTrack& track = The(handle);
  track.collapsed[track.GetCurrentTab()] = false;
  struct Case {
    double pan;
    const char* tip;
  };
  QMTrackWindow& header = Header(kQMTrackAudio, handle);
  for (Case c : {Case{-0.25, "Track stereo pan: 50% Left"}, {0, "Track stereo pan: Center"},
                 {0.5, "Track stereo pan: 100% Right"}, {0.004, "Track stereo pan: Center"}}) {
    track.pan = c.pan;
    header.UpdateTrack();
    EXPECT_EQ(Tool(header, 1003), c.tip) << c.pan;
    EXPECT_DOUBLE_EQ(header.GetPanSlider().value, c.pan + 0.5);
  }
  track.volume = 0.755;
  header.UpdateTrack();
  // The percentage is cut, not rounded: 75.5 shows as 75.
  EXPECT_EQ(Tool(header, 1002), "Track volume: 75%");
  EXPECT_DOUBLE_EQ(header.GetVolumeSlider().value, 0.755);

  // A drag of the volume from 75% to 40%: changes while it moves, the start value at the end.
  QMVolumeSlider& volume = header.GetVolumeSlider();
  // Sets the position and calls the notifications by hand, as a drag of the slider would.
  volume.value = 0.40;
  header.EvSliderChanged(volume);
  header.EvSliderFinishedChanging(volume, 0.755);
  QMVolumeSlider& pan = header.GetPanSlider();
  pan.value = 0.30;
  header.EvSliderChanged(pan);
  header.EvSliderFinishedChanging(pan, 0.75);
  intptr_t h = handle;
  // The slider's 0.30 is a pan of -0.20 and is sent as -20, not doubled as in the tip. The closing
  // messages carry the start: 0.755 gives 75, and the pan slider's 0.75 gives 25.
  EXPECT_EQ(host.Take(), (Messages{{2010, h, 40}, {2012, h, 75}, {2013, h, -20}, {2011, h, 25}}));
}

TEST_F(TrackWindowTest, ALongNameEndsAt204AndDoubleClicksOnItRenameTheTrack) {
  uint32_t handle = Track(kQMTrackVideo);
  The(handle).SetName("A very long track name that cannot fit into the header at all");
  QMTrackWindow& header = Header(kQMTrackVideo, handle);
  int x, y, w, h;
  header.GetControlPixels(1007, x, y, w, h);
  // The width is held to kNameMaxWidth, so the left edge is 204 - 100 = 104.
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{104, 3, 100, 16}));
  The(handle).SetName("V1");
  header.UpdateTrack();
  header.GetControlPixels(1007, x, y, w, h);
  EXPECT_EQ(x + w, 204);
  EXPECT_LT(w, 100);
  // The name's rectangle includes its edges: its top left corner and (204, 19), where 19 is 3 +
  // 16, both rename. One pixel further left the double click collapses the track instead.
  header.EvDoubleClick(x, 3);
  header.EvDoubleClick(204, 19);
  header.EvDoubleClick(x - 1, 3);
  EXPECT_EQ(host.Take(), (Messages{{2015, reinterpret_cast<intptr_t>(&The(handle)), 0},
                                   {2015, reinterpret_cast<intptr_t>(&The(handle)), 0},
                                   {2005, intptr_t(handle), 0}}));
}

TEST_F(TrackWindowTest, DragsAndRightClicksOfTheHeader) {
  uint32_t handle = Track(kQMTrackVideo);
  intptr_t h = handle;
  QMTrackWindow& header = Header(kQMTrackVideo, handle);
  header.EvLButtonDown(150, 30);
  EXPECT_TRUE(header.IsHeaderDragging());
  header.EvMouseMove(150, 40);
  header.EvMouseMove(150, 50);
  header.EvLButtonUp(150, 50);
  EXPECT_FALSE(header.IsCaptured());
  header.EvMouseMove(150, 60);
  // One 2007 for the press, a 2019 for each of the two moves and a 2020 for the release. The move
  // to 60 comes after the release and adds nothing.
  EXPECT_EQ(host.Take(), (Messages{{2007, h, 0}, {2019, h, 0}, {2019, h, 0}, {2020, h, 0}}));
  // A right click: the press begins a drag that its release ends without a drop.
  header.EvRButtonDown(150, 30);
  header.EvRButtonUp(150, 30);
  EXPECT_FALSE(header.IsHeaderDragging());
  EXPECT_FALSE(header.IsCaptured());
  header.EvMouseMove(150, 40);
  // No 2019 or 2020 may appear here: the right button never drops the track, and the later move
  // finds no drag.
  EXPECT_EQ(host.Take(), (Messages{{2007, h, 0}, {2007, h, 0}, {2006, h, -1}}));

  // Without a track: no controls, only 2007 and 2006 with 0.
  QMTrackWindow& empty = Header(kQMTrackAudio, 0, 60);
  for (int id = 1002; id <= 1009; ++id) EXPECT_FALSE(empty.IsControlVisible(id)) << id;
  empty.EvLButtonDown(100, 10);
  empty.EvMouseMove(100, 20);
  empty.EvLButtonUp(100, 20);
  empty.EvRButtonDown(100, 10);
  empty.EvRButtonUp(100, 10);
  empty.EvDoubleClick(100, 10);
  empty.EvPaintButtonPressed(1006, true);
  empty.EvSliderChanged(empty.GetVolumeSlider());
  // Eight events give three messages. Without a track no drag starts, so 2019 and 2020 are absent,
  // and the double click, the button and the slider send nothing.
  EXPECT_EQ(host.Take(), (Messages{{2007, 0, 0}, {2007, 0, 0}, {2006, 0, -1}}));
  EXPECT_FALSE(empty.IsLocked());
  // A header without a track counts as collapsed but not as locked.
  EXPECT_TRUE(empty.IsCollapsed());
}

TEST_F(TrackWindowTest, TheMeterShowsTheTracksLevelsAndResetsToOneSilentChannel) {
  uint32_t handle = Track(kQMTrackAudio);
  The(handle).collapsed[The(handle).GetCurrentTab()] = false;
  QMTrackWindow& header = Header(kQMTrackAudio, handle);
  EXPECT_EQ(header.GetMeter().GetLevels().GetChannelCount(), 1);
  EXPECT_FALSE(header.GetMeter().showNumbers);
  QMGUILevels loud;
  loud.SetChannelCount(2);
  // One channel above 0 dB is enough for the clip warning, though the other is at -6.
  loud[0] = LdB<signed char>(3);
  loud[1] = LdB<signed char>(-6);
  gui.SetTrackDB(handle, loud);
  header.UpdateDBDisplay();
  EXPECT_EQ(header.GetMeter().GetLevels().GetChannelCount(), 2);
  EXPECT_TRUE(header.GetMeter().IsClipWarning());
  EXPECT_STREQ(header.GetMeter().clipWarningText, QMTrackWindow::kPeakWarning);
  // Nothing has replaced the loud levels in gui, so the silence must come from the reset itself.
  header.ResetDBDisplays();
  EXPECT_EQ(header.GetMeter().GetLevels().GetChannelCount(), 1);
  EXPECT_EQ(header.GetMeter().GetLevels()[0].GetDB(), kLdBSilence);
  EXPECT_FALSE(header.GetMeter().IsClipWarning());
}

// Headers beside the rows of a track view, as the sequence window sets them down.
class TrackHeadersBesideView : public trackviewtest::TrackViewTest {
protected:
  NoReceiver handler_;
};

TEST_F(TrackHeadersBesideView, ScreenshotOfHeadersAndRows) {
  constexpr int kView = 40, kLeft = 210, kWidth = 580, kHeight = 160;
  Host window;
  ASSERT_TRUE(window.Open(kLeft + kWidth, kHeight));
  std::vector<uint32_t> audio = Tracks(kQMTrackAudio, 2);
  for (uint32_t handle : audio) Track(handle).collapsed[Track(handle).GetCurrentTab()] = false;
  Track(audio[0]).SetName("Music");
  Track(audio[0]).pan = -0.25;
  Track(audio[1]).SetName("Voice over");
  Track(audio[1]).locked = true;
  Track(audio[1]).volume = 0.5;
  PlaceSound(audio[0], 50, 400);
  PlaceSound(audio[1], 200, 300);
  window.AddPaintControl(kView, kLeft, 0, kWidth, kHeight);
  QMTrackView view(project, cache, gui, ruler, kQMTrackAudio);
  ASSERT_TRUE(view.Init(window, kView));
  Shape(view, kWidth, kHeight);
  Rebuild(view);
  QMEngine engine{handler_, {}, dir.file("engine").c_str(), dir.file("engine.cmdt").c_str()};
  std::vector<std::unique_ptr<QMTrackWindow>> headers;
  for (int i = 0; i < 2; ++i) {
    headers.push_back(std::make_unique<QMTrackWindow>(project, engine, gui, kQMTrackAudio));
    ASSERT_TRUE(headers.back()->Init(window));
    headers.back()->SetTrack(audio[size_t(i)]);
    int top = 0;
    // The view reports the row's top and height and the header takes both, so header and row line
    // up without the test repeating the view's layout.
    ASSERT_EQ(view.GetTrackAtPosition(i * QMTrackView::kExpandedHeight, &top), i);
    headers.back()->MovePixels(0, top, kLeft, view.GetRowHeight(i));
    headers.back()->UpdateTrack();
  }
  // Lets pending layout and paint events finish before the window is grabbed.
  ui::test::RunPendingEvents();
  QImage shot = ui::NativeWidget(window.GetWindowRef())->grab().toImage();
  std::string artifact = qmtest::ArtifactsFolder() + "/track_headers.png";
  ASSERT_TRUE(shot.save(QString::fromStdString(artifact)));
  // The headers' background and a button face of the audio kind, the lock drawn on its face.
  auto rgb = [&](int x, int y) {
    QColor c = shot.pixelColor(x, y);
    return trackviewtest::Rgb{c.red(), c.green(), c.blue()};
  };
  // x = 206 is right of the controls, which end at 204, so this pixel is bare background.
  EXPECT_TRUE(trackviewtest::Near(rgb(206, 30), (trackviewtest::Rgb{179, 173, 198}))) << rgb(206, 30);
  EXPECT_TRUE(trackviewtest::Near(rgb(6, 5), (trackviewtest::Rgb{204, 199, 219}))) << rgb(6, 5);
  // This point is 13 pixels down the second header, whose track is locked. It must differ clearly
  // from the plain button face, hence the wide tolerance of 40.
  EXPECT_FALSE(trackviewtest::Near(rgb(86, 49 + 13), (trackviewtest::Rgb{204, 199, 219}), 40)) << rgb(86, 62);
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h %m", artifact}).out,
            std::to_string(shot.width()) + " " + std::to_string(shot.height()) + " PNG");
  // Only a lower bound, because on a scaled display the grabbed image has more pixels than the
  // window's logical size.
  EXPECT_GE(shot.width(), kLeft + kWidth);
  // These headers are local to the test, so the fixture does not take them down: they and the view
  // go before the window that holds them.
  for (auto& header : headers) header->Destroy();
  view.DestroyPaintControl();
  window.DestroyCommon();
  ui::test::RunPendingEvents();
}

}  // namespace
