/*
 * Runs the header of one timeline track: it shows the buttons, name, sliders and meter for the
 * track that hTrack names, and turns clicks and drags into messages to the parent or host window.
 * Apart from SetCollapsed, nothing here changes the track; that is left to the receiver, and
 * UpdateTrack brings the controls in line afterwards. UpdateTrack compares a snapshot, shown_,
 * with the current state and returns early when they match, so a handler whose control may have
 * run ahead of the track resets shown_.
 */
#include "ui/track_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/gui_cache_manager.h"
#include "llib/gui/gui_color.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "ui/timeline_messages.h"

namespace {

// Any other Type is treated as audio, with its own colours, sliders and a meter.
constexpr int kVideo = 1;

struct Colours {
  LGuiColor line, face, hot, pressed;
};
const Colours kVideoColours{{101, 125, 145}, {173, 191, 206}, {144, 161, 175}, {120, 134, 145}};
const Colours kAudioColours{{117, 107, 147}, {204, 199, 219}, {179, 173, 198}, {143, 139, 158}};

constexpr int kButtonTop = 3;
constexpr int kButtonWidth = 20;
constexpr int kButtonHeight = 16;

}  // namespace

QMTrackWindow::QMTrackWindow(QMProject& project, QMEngine& engine, const QMGUICacheManager& guiCache, int type)
    : LEmbeddedWindow(false, false),
      Project(project),
      Engine(engine),
      GUICacheManager(guiCache),
      Type(type),
      buttons_{{kCollapse, 507, 508, &collapse_},
               {kOutput, type == kVideo ? 505 : 512, type == kVideo ? 504 : 513, &output_},
               {kLock, 506, 509, &lock_},
               {kSolo, 510, 511, &solo_}} {
  (void)Engine;
}

QMTrackWindow::~QMTrackWindow() = default;

// Looks the handle up anew at each call and gives null without a handle, a sequence or a matching
// track, so callers check the result and do not keep it.
QMTrack* QMTrackWindow::Track() const {
  QMSequence* sequence = hTrack ? Project.GetSequence() : nullptr;
  return sequence ? sequence->GetTrack(hTrack) : nullptr;
}

QMPaintButton& QMTrackWindow::GetButton(int id) {
  for (Button& b : buttons_)
    if (b.id == id) return *b.control;
  // An unknown id gets the collapse button, since a reference cannot be null.
  return collapse_;
}

int QMTrackWindow::GetButtonPicture(int id) const {
  for (const Button& b : buttons_)
    if (b.id == id) return b.control->on ? b.onPicture : b.offPicture;
  return 0;
}

void QMTrackWindow::InitDialog() {
  MouseCaptureInit(*this);
  PaintBackgroundInit(*this);
  const Colours& colours = Type == kVideo ? kVideoColours : kAudioColours;
  for (Button& b : buttons_) {
    // The left edge of 0 is provisional: LayoutControls sets the real one.
    AddPaintControl(b.id, 0, kButtonTop, kButtonWidth, kButtonHeight);
    QMPaintButton& button = *b.control;
    button.onPicture = LGuiJPG(b.onPicture);
    button.offPicture = LGuiJPG(b.offPicture);
    button.border = colours.line;
    button.normalBackground = colours.face;
    button.hoverBackground = colours.hot;
    button.pressedBackground = colours.pressed;
    button.notifyee = this;
    button.Init(*this, b.id);
    // Empty for now: ShowControls sets the text that fits the button's state.
    AddTool(tips_, b.id, "");
  }
  AddStatic(kName, "", kNameRight, kButtonTop, 0, kButtonHeight);
  // Sliders and meter are created for video tracks too; ShowControls keeps them hidden there.
  AddPaintControl(kVolume, 4, 22, 113, 18);
  AddPaintControl(kPan, 127, 22, 77, 18);
  for (QMVolumeSlider* slider : {&volume_, &pan_}) {
    slider->notifyee = this;
    slider->Init(*this, slider == &volume_ ? kVolume : kPan);
  }
  AddTool(tips_, kVolume, "Track volume");
  AddTool(tips_, kPan, "Track stereo pan");
  AddDBDisplay(kMeter, 4, 43, 200, 0);
  meter_.Init(*this, kMeter);
  meter_.showNumbers = false;
  meter_.clipWarningText = kPeakWarning;
  ResetDBDisplays();
  // The platform's view feature bit that the sliders and buttons clear does not exist here.
}

void QMTrackWindow::DestroyDialog() {
  for (Button& b : buttons_) b.control->DestroyPaintControl();
  volume_.DestroyPaintControl();
  pan_.DestroyPaintControl();
  meter_.DestroyPaintControl();
  MouseCaptureDestroy();
  PaintBackgroundDestroy(*this);
}

// ---- state ----

bool QMTrackWindow::IsLocked() const {
  const QMTrack* track = Track();
  return track && track->locked;
}

bool QMTrackWindow::IsSelected() const {
  const QMSequence* sequence = Project.GetSequence();
  // Without the test for 0, a header with no track would look selected whenever the sequence has
  // no current track.
  return hTrack != 0 && sequence && sequence->currentTrack == hTrack;
}

bool QMTrackWindow::IsCollapsed() const {
  const QMTrack* track = Track();
  // The flag is kept per tab, and a missing track counts as collapsed, so no sliders are laid out
  // for it.
  return !track || track->collapsed[track->GetCurrentTab()];
}

void QMTrackWindow::SetCollapsed(bool collapsed) {
  if (QMTrack* track = Track()) track->collapsed[track->GetCurrentTab()] = collapsed;
}

// ---- layout and showing ----

void QMTrackWindow::LayoutControls(int, int, int, int height) {
  height_ = height;
  for (int i = 0; i < 4; ++i) {
    // In the order of buttons_: collapse, output, lock, solo. Solo at 52 therefore stands left of
    // lock at 76, and a change to the order of buttons_ must be made here too.
    static constexpr int kLeft[] = {4, 28, 76, 52};
    MoveControlPixels(buttons_[i].id, kLeft[i], kButtonTop, kButtonWidth, kButtonHeight);
  }
  const QMTrack* track = Track();
  const char* name = track ? track->GetName() : "";
  // The name is aligned to the right, so a shorter one starts further right; a long one is cut to
  // kNameMaxWidth.
  const int w = std::min(MeasureTextWidth(kName, name), kNameMaxWidth);
  MoveControlPixels(kName, kNameRight - w, kButtonTop, w, kButtonHeight);
  if (Type != kVideo) {
    const bool collapsed = IsCollapsed();
    if (!collapsed) {
      MoveControlPixels(kVolume, 4, 22, 113, 18);
      MoveControlPixels(kPan, 127, 22, 77, 18);
    }
    const int y = collapsed ? 19 : 43;
    // The meter takes what is left below y less a margin of 3, between 0 and 10 pixels. Expanded,
    // a height of 49 gives 49 - 43 - 3 = 3, and 60 gives 14, cut to 10; collapsed, 22 gives 0.
    MoveControlPixels(kMeter, 4, y, 200, std::min(10, std::max(0, height - y - 3)));
  }
  ShowControls();
}

void QMTrackWindow::ShowControls() {
  const QMTrack* track = Track();
  // Must come before the loop below: the range includes the volume slider, which the loop hides
  // again on video and collapsed tracks.
  ShowControlRange(kVolume, kSolo, track != nullptr);
  const bool levels = track && Type != kVideo && !IsCollapsed();
  for (int id : {kVolume, kPan, kMeter}) ShowControl(id, levels);
  if (!track) return;
  const bool video = Type == kVideo;
  struct State {
    QMPaintButton& button;
    int id;
    bool on;
    const char* onTip;
    const char* offTip;
  };
  // The tip names what a click will do. For output, on means the reverse of the track's flag: a
  // muted track has its button on and offers "Unmute track".
  const State states[] = {
      {collapse_, kCollapse, IsCollapsed(), "Expand track", "Collapse track"},
      {output_, kOutput, !track->output, video ? "Show track on output" : "Unmute track",
       video ? "Hide track on output" : "Mute track"},
      {solo_, kSolo, track->solo, "Disable track solo",
       "Enable track solo. This temporarily mutes all other non-solo tracks."},
      {lock_, kLock, track->locked, "Unlock track",
       "Lock track. This prevents clips and properties from being accidentally changed."},
  };
  for (const State& s : states) {
    s.button.on = s.on;
    UpdateTool(tips_, s.id, s.on ? s.onTip : s.offTip, nullptr, nullptr, 0);
    s.button.Update();
  }
  SetStaticText(kName, track->GetName());
}

void QMTrackWindow::ShowSliderTips(const QMTrack& track) {
  char text[80];
  std::snprintf(text, sizeof text, "Track volume: %i%%", int(track.volume * 100));
  UpdateTool(tips_, kVolume, text, nullptr, nullptr, 0);
  // 0 is the centre and the sign gives the side: -0.25 becomes -50, shown as "50% Left". The cast
  // cuts toward zero, so 0.004 still reads "Center".
  const int p = int(track.pan * 200);
  if (p == 0)
    std::snprintf(text, sizeof text, "Track stereo pan: Center");
  else
    std::snprintf(text, sizeof text, "Track stereo pan: %i%% %s", std::abs(p), p < 0 ? "Left" : "Right");
  UpdateTool(tips_, kPan, text, nullptr, nullptr, 0);
}

// Collects what UpdateTrack compares. A further track property shown by the controls has to be
// added here, or a change to it alone goes unnoticed. Without a track only the size is filled in.
QMTrackWindow::Shown QMTrackWindow::Showing() {
  Shown now;
  GetClientSize(now.width, now.height);
  const QMTrack* track = Track();
  if (!track) return now;
  now.track = track->handle;
  now.name = track->GetName();
  now.output = track->output;
  now.solo = track->solo;
  now.locked = track->locked;
  now.collapsed = IsCollapsed();
  now.selected = IsSelected();
  now.volume = track->volume;
  now.pan = track->pan;
  return now;
}

void QMTrackWindow::UpdateTrack() {
  Shown now = Showing();
  // A slider being dragged gets past the comparison, so its tip keeps up.
  if (shown_ && *shown_ == now && !volume_.IsDragging() && !pan_.IsDragging()) return;
  shown_ = std::move(now);
  UpdateBackgroundNow();
  RelayoutWindow();
  const QMTrack* track = Track();
  if (!track) return;
  // A slider under the mouse keeps its own value; the track's would pull it away from the pointer.
  if (!volume_.IsDragging()) volume_.value = track->volume;
  // The slider's centre is 0.5 where the track's is 0: a pan of -0.25 puts it at 0.25.
  if (!pan_.IsDragging()) pan_.value = track->pan + 0.5;
  volume_.UpdateNow();
  pan_.UpdateNow();
  ShowSliderTips(*track);
}

void QMTrackWindow::UpdateDBDisplay() {
  QMGUILevels levels;
  // Levels are no part of shown_, so the meter is refreshed here, apart from UpdateTrack.
  GUICacheManager.GetTrackDB(hTrack, levels);
  meter_.SetLevel(levels);
}

void QMTrackWindow::ResetDBDisplays() {
  LDBDisplayBase::Levels silent;
  silent.SetChannelCount(1);
  silent[0] = LDBDisplayBase::Level(kLdBSilence);
  meter_.SetLevel(silent);
  meter_.ClearPeakWarning();
}

void QMTrackWindow::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  const bool video = Type == kVideo;
  const Colours& colours = video ? kVideoColours : kAudioColours;
  LPaintSurface::FillRect(ctx, IsSelected() ? colours.pressed : colours.hot, 0, 0, width, height);
  // One pixel of line: along the top edge for video, along the bottom for audio.
  LPaintSurface::FillRect(ctx, colours.line, 0, video ? 0 : height - 1, width, 1);
}

// ---- controls ----

void QMTrackWindow::Send(int id, intptr_t value1, intptr_t value2) {
  // The parent comes first and the host stands in for a missing one; with neither, the message is
  // dropped.
  LWindow* to = GetParent() != nullptr ? GetParent() : GetHost();
  if (to != nullptr) to->SendInterWinMessage(id, value1, value2);
}

void QMTrackWindow::EvPaintButtonPressed(int id, bool) {
  const QMTrack* track = Track();
  int message = 0;
  switch (id) {
    case kCollapse: message = kQMMsgTrackCollapse; break;
    case kOutput: message = kQMMsgTrackOutput; break;
    case kLock: message = kQMMsgTrackLock; break;
    case kSolo: message = kQMMsgTrackSolo; break;
    default: break;
  }
  // Sent before the refresh, so that a change the receiver makes at once is already picked up.
  if (track && message) Send(message, hTrack, 0);
  // The button changed itself: the track may not have followed.
  shown_.reset();
  UpdateTrack();
}

void QMTrackWindow::EvSliderChanged(QMVolumeSlider& slider) {
  shown_.reset();
  if (!Track()) return;
  // Values travel as whole hundredths: a volume of 0.75 is sent as 75, a pan slider at 0.25 as 25
  // - 50 = -25.
  if (&slider == &volume_)
    Send(kQMMsgTrackVolumeChanging, hTrack, intptr_t(100 * slider.value));
  else
    Send(kQMMsgTrackPanChanging, hTrack, intptr_t(100 * slider.value - 50));
}

// The undo step of the receiver restores the value the drag began at, so that one is sent.
void QMTrackWindow::EvSliderFinishedChanging(QMVolumeSlider& slider, double before) {
  // Makes the next UpdateTrack go through and set the slider from the track again, which it did
  // not do during the drag.
  shown_.reset();
  if (!Track()) return;
  if (&slider == &volume_)
    Send(kQMMsgTrackVolumeChanged, hTrack, intptr_t(100 * before));
  else
    Send(kQMMsgTrackPanChanged, hTrack, intptr_t(100 * before - 50));
}

// ---- the mouse ----

void QMTrackWindow::EvLButtonDown(int, int) {
  // With the capture held, the release arrives here even when the pointer has left the window.
  SetCapture();
  if (Track()) bDragging = true;
  // Pressing a header without a track sends 0 but starts no drag.
  Send(kQMMsgSelectTrack, Track() ? hTrack : 0, 0);
}

void QMTrackWindow::EvMouseMove(int, int) {
  if (bDragging) Send(kQMMsgTrackDragging, hTrack, 0);
}

void QMTrackWindow::EvLButtonUp(int, int) {
  // Sent after a plain click as well, since the press alone sets bDragging; the receiver must cope
  // with a drop that had no movement.
  if (bDragging) Send(kQMMsgTrackDropped, hTrack, 0);
  bDragging = false;
  ReleaseCapture();
}

void QMTrackWindow::EvRButtonDown(int x, int y) { EvLButtonDown(x, y); }

// The drag the right press began ends here too, without a drop.
void QMTrackWindow::EvRButtonUp(int, int) {
  const bool track = Track() != nullptr;
  bDragging = false;
  ReleaseCapture();
  // Selects before the menu message, so the menu finds its track current. Without a track the menu
  // is still asked for, with 0.
  if (track) Send(kQMMsgSelectTrack, hTrack, 0);
  Send(kQMMsgTrackMenu, track ? hTrack : 0, -1);
}

void QMTrackWindow::EvDoubleClick(int x, int y) {
  QMTrack* track = Track();
  if (!track) return;
  int l = 0, t = 0, w = 0, h = 0;
  GetControlPixels(kName, l, t, w, h);
  // The name's box is only as wide as its text, so a double click beside a short name collapses
  // the track instead. Renaming passes the track's pointer, where the other messages pass its
  // handle.
  if (x >= l && x <= l + w && y >= t && y <= t + h)
    Send(kQMMsgRenameTrack, reinterpret_cast<intptr_t>(track), 0);
  else
    Send(kQMMsgTrackCollapse, hTrack, 0);
}
