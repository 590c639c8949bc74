/*
 * Shows one active clip in a preview pane and keeps the ruler, control panel, strip or waveform
 * and overlays in step with it. Opening a clip hands its source to the engine, or for a sound clip
 * to the waveform and sound player; the players then report times back, which are filtered through
 * lastShown_ and playEnd_ before they move the cursor. active_ and panelValid_ together say
 * whether a clip is open, and much of the code picks its player by active_.type. InitDialog has to
 * run before layout and enabling have any effect, and DestroyDialog undoes it. Changes of clip,
 * status and play state go to the host as messages.
 */
#include "ui/clip_preview.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/gui_cache_manager.h"
#include "engine/playback_source.h"
#include "engine/track_sound_source.h"
#include "llib/gui/gui_hour_glass.h"
#include "llib/media/preview_format.h"
#include "llib/media/sound_play_device.h"
#include "llib/sys/product_preferences.h"
#include "platform/ui/input_state.h"
#include "project/clip.h"
#include "project/clip_text.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"
#include "ui/clip_preview_layout.h"
#include "ui/open_video_control_sink.h"

namespace {

using E = LVideoDisplaySinkCallbackInterWins;
constexpr size_t kTextLimit = 259;

std::string Cut(std::string text) {
  if (text.size() > kTextLimit) text.resize(kTextLimit);
  return text;
}

}  // namespace

QMClipPreview::QMClipPreview(QMProject& project, QMEngineSourceServices& engine, int kind,
                             QMGUICacheManager* cacheManager, QMPlaybackClock& clock)
    : project_(project), services_(engine), cacheManager_(cacheManager), kind_(kind), engine_(clock) {
  // Each row gives one event's message id for the main, previous and next picture. A left press
  // sends 4054 from the main picture but 4039 or 4040 from its neighbours, so the receiver can
  // tell which one was hit.
  const struct {
    E::Event event;
    int main, previous, next;
  } table[] = {
      {E::kLeftButtonDown, 4054, 4039, 4040}, {E::kLeftButtonUp, 4055, -1, -1}, {E::kRightButtonDown, 4057, -1, -1},
      {E::kRightButtonUp, 4058, 4055, 4055},  {E::kDoubleClick, 4056, 4039, 4040}, {E::kMouseMove, 4059, -1, -1},
      {E::kMouseEnter, 4060, -1, -1},         {E::kMouseLeave, 4061, -1, -1},      {E::kPainted, 4062, -1, -1},
  };
  for (const auto& row : table) {
    mainMessages_.Set(row.event, row.main);
    previousMessages_.Set(row.event, row.previous);
    nextMessages_.Set(row.event, row.next);
  }
  mainMessages_.ids[11] = 4063;  // the picture is to be written again
  ruler_.SetUpsideDownCursor(true);
}

// The destructor body runs before the members are destroyed. titleBar_ is declared after overlays_
// and would go first, so the list is emptied here while the widgets in it still exist.
QMClipPreview::~QMClipPreview() { overlays_.Clear(); }

// Each paint control is added before the object that draws in it is initialised with its id, and
// the sinks are opened before the engine is given them. A new child has to keep this order and
// needs its counterpart in DestroyDialog.
void QMClipPreview::InitDialog() {
  ListenToChildren();
  TimerInit(*this);
  AddStatic(kNoClipText, "No clip selected.", 0, 0, 200, 18);
  SetStaticTextColor(kNoClipText, LGuiColorRef(0xFF, 0xFF, 0xFF));
  ShowControl(kNoClipText, false);
  AddPaintControl(kLogo, 0, 0, 10, 10);
  logo_.Init(*this, kLogo);
  for (int id : {kMainPicture, kPreviousPicture, kNextPicture}) AddPaintControl(id, 0, 0, 10, 10);
  mainSink_ = QMOpenVideoControlSink(*this, kMainPicture, mainMessages_);
  previousSink_ = QMOpenVideoControlSink(*this, kPreviousPicture, previousMessages_);
  nextSink_ = QMOpenVideoControlSink(*this, kNextPicture, nextMessages_);
  engine_.Init(mainSink_, kind_ == 1 || kind_ == 4, kind_ != 4);
  engine_.SetPrevNextSink(previousSink_, nextSink_);
  engine_.ShowPrevNextFrames(QMShowPrevNext(kind_));
  engine_.SetNotify(*this);
  engine_.SetSoundNotify(*this);
  sound_.Init();
  sound_.SetNotify(this, 0);
  AddPaintControl(kViewRegionBar, 0, 0, 10, 8);
  viewRegionBar_.Init(*this, kViewRegionBar);
  viewRegionBar_.SetNotifyee(this);
  AddPaintControl(kThumbStrip, 0, 0, 10, 56);
  thumbs_.Init(*this, kThumbStrip);
  thumbs_.SetNotifyee(this);
  AddPaintControl(kSmallWave, 0, 0, 10, 56);
  smallWave_.Init(*this, kSmallWave);
  smallWave_.SetNotifyee(this);
  AddPaintControl(kRuler, 0, 0, 10, 24);
  ruler_.Init(*this, kRuler);
  ruler_.SetNotify(this, 0);
  // Until a clip is opened the ruler holds a stand-by range of 0 to 1, so it has a span to work
  // with; OpenClip puts the real length in.
  ruler_.SetEnd(1);
  ruler_.SetViewRegion(0, 1);
  InitControlPanelAndWave();
  // LayoutControls, EnableControls and Update return at once while this flag is false, so it is
  // set after the children exist and before the call below.
  windowMade_ = true;
  EnableControls();
  if (kind_ == 1 || kind_ == 2) {
    SetPreviewStatus(nullptr);
    InitTitleBar();
  }
}

// Only a docked pane has the bar: a floating one has its frame's title.
bool QMClipPreview::HasTitleBar() const { return (kind_ == 1 || kind_ == 2) && IsDocked(); }

// A floating pane gets its bar initialised and coloured too, but the bar joins the overlays only
// if the pane is docked at this moment. A wish that ShowTitleBar recorded earlier is carried out
// here.
void QMClipPreview::InitTitleBar() {
  titleBar_.TrackableToolTipInit(*this, kMainPicture);
  titleBar_.SetBackground(kind_ == 1 ? LGuiColorRef(0x7C, 0x89, 0xC1) : LGuiColorRef(0x81, 0x90, 0x9C));
  if (!HasTitleBar()) return;
  overlays_.Add(titleBar_);
  InitOverlayHandlers();
  if (titleBarWanted_) titleBar_.ShowNow();
}

// titleBarWanted_ keeps the wish even when playing or floating hides the bar. EnableControls reads
// it again, which is how the bar returns after a play stops.
void QMClipPreview::ShowTitleBar(bool show) {
  if (show == titleBarWanted_) return;
  titleBarWanted_ = show;
  if (show && HasTitleBar() && !IsPlayback())
    titleBar_.ShowNow();
  else
    titleBar_.HideNow();
}

// Timers and engine notifications go first, so that stopping the engine does not call back into a
// pane being taken down. CloseClipAndWait still enables and lays out the children, so it comes
// before they are destroyed, and the sinks are let go only after the engine that was given them.
void QMClipPreview::DestroyDialog() {
  TimerDestroy(*this);
  engine_.InvalidateNotify();
  engine_.InvalidateSoundNotify();
  CloseClipAndWait();
  ControlPanelInvalidate();
  sound_.SetNotify(nullptr, 0);
  sound_.Destroy();
  engine_.Destroy();
  mainSink_ = previousSink_ = nextSink_ = LVideoSink();
  viewRegionBar_.DestroyPaintControl();
  thumbs_.DestroyPaintControl();
  smallWave_.DestroyPaintControl();
  ruler_.DestroyPaintControl();
  wave_.DestroyPaintControl();
  panel_.Destroy();
  logo_.DestroyPaintControl();
  overlays_.Remove(titleBar_);
  overlays_.Remove(textPosition_);
  windowMade_ = false;
}

void QMClipPreview::SendHost(int id, intptr_t a, intptr_t b) { SendParentInterWinMessage(id, a, b); }
void QMClipPreview::PostHost(int id, intptr_t a, intptr_t b) { PostParentInterWinMessage(id, a, b); }

// ---- layout and enabling ----

void QMClipPreview::LayoutControls(int, int, int w, int h) {
  if (!windowMade_ || (w == 0 && h == 0)) return;
  MoveControlPixels(kLogo, 0, 0, w, h);
  // With no clip open the logo fills the pane, and the other controls keep their old places until
  // the next layout with a clip.
  if (!IsControlPanelValid()) {
    logo_.Update();
    return;
  }
  // The layout depends on whether the pane is playing, so the handlers for play and stop have to
  // ask for a new one.
  QMClipPreviewLayout at =
      QMLayoutClipPreview({kind_, w, h, active_.type == kQMClipSound, QMShowPrevNext(kind_), IsPlayback()});
  auto place = [this](int id, const QMClipPreviewPlace& p) {
    MoveControlPixels(id, p.rect.left, p.rect.top, p.rect.GetWidth(), p.rect.GetHeight());
  };
  place(kRuler, at.ruler);
  panel_.MovePixels(at.panel.rect.left, at.panel.rect.top, at.panel.rect.GetWidth(), at.panel.rect.GetHeight());
  if (at.wave.shown) place(kWaveView, at.wave);
  place(kViewRegionBar, at.viewRegionBar);
  // Set before ShowThumbnailControl is called below, which reads it to decide whether the strip or
  // the small waveform may appear.
  stripFits_ = at.strip.shown || at.smallWave.shown;
  if (at.strip.shown) place(kThumbStrip, at.strip);
  if (at.smallWave.shown) place(kSmallWave, at.smallWave);
  ShowThumbnailControl();
  place(kMainPicture, at.main);
  if (at.previous.shown) {
    place(kPreviousPicture, at.previous);
    place(kNextPicture, at.next);
  }
  viewRegionBar_.Update();
  ruler_.Update();
  if (thumbsShown_) thumbs_.Update();
  if (smallWaveShown_) smallWave_.Update();
}

void QMClipPreview::EnableControls() {
  if (!windowMade_) return;
  const bool open = IsControlPanelValid();
  // Type 0 stands for no clip. It makes both the video and the sound tests below fail, so a closed
  // pane hides its pictures and waveform without a case of its own.
  const int type = open ? active_.type : 0;
  const bool video = type != 0 && type != kQMClipSound;
  const bool neighbours = QMShowPrevNext(kind_) && video && !IsPlayback();
  // Each control is shown or hidden once, and a reloading picture stays enabled: one hidden
  // or disabled for a moment loses the mouse a drag over it holds.
  ShowControl(kPreviousPicture, neighbours);
  ShowControl(kNextPicture, neighbours);
  ShowControl(kMainPicture, video);
  ShowControl(kWaveView, type == kQMClipSound);
  ShowControl(kRuler, open && kind_ != 2);
  ShowControl(kViewRegionBar, open && kind_ != 2);
  ShowThumbnailControl();
  ShowControl(kLogo, !open);
  panel_.ShowWindow(open);
  panel_.EnableControls();
  if (!open) return;
  // A sound clip does not wait for engine sources and is live as soon as it is open. Other clips
  // are live once their sources are open, or while a reload is pending.
  const bool live = type == kQMClipSound || sourcesOpen_ || reloadPending_ || engine_.AreSourcesOpen();
  if (HasTitleBar()) {
    if (titleBarWanted_ && !IsPlayback())
      titleBar_.Show();
    else
      titleBar_.Hide();
  }
  // A drag over the picture keeps it while the sources reopen: it is disabled once the button
  // is up, when the sources' poll looks again.
  pictureHeld_ = !live && IsControlEnabled(kMainPicture) && platform::ui::GetCurrentMouseButtons() != 0;
  EnableControl(kMainPicture, live || pictureHeld_);
  EnableControl(kRuler, live);
  EnableControl(kViewRegionBar, live);
}

void QMClipPreview::ShowThumbnailControl() {
  // The two flags split on the clip type, so at most one is true. The sequence pane has no
  // thumbnail strip, but the small waveform is not barred there. Both are worked out even before
  // the window is made.
  thumbsShown_ = IsControlPanelValid() && stripFits_ && active_.type != kQMClipSound && kind_ != 2;
  smallWaveShown_ = IsControlPanelValid() && stripFits_ && active_.type == kQMClipSound;
  if (!windowMade_) return;
  ShowControl(kThumbStrip, thumbsShown_);
  ShowControl(kSmallWave, smallWaveShown_);
}

void QMClipPreview::UpdateThumbFrames() {
  const QMClip* clip = GetActiveClip() != 0 ? project_.GetClip(GetActiveClip()) : nullptr;
  if (clip == nullptr || active_.type == kQMClipSound) return;
  // The same clip is not set twice here, so a mere refresh leaves the strip's clip alone; OpenClip
  // sets it regardless when the content may have changed.
  if (thumbs_.GetClip() != clip->handle) thumbs_.SetClip(clip->handle);
  thumbs_.SetOffset(kind_ == 4 ? clip->GetIn(true) : 0);
  thumbs_.Update();
}

void QMClipPreview::Update() {
  if (!windowMade_) return;
  RelayoutWindow();
  RedrawWindow();
}

// ---- the clip ----

const QMClip* QMClipPreview::ShownClip(const QMClip& clip) const {
  if (clip.GetType() != kQMClipTrackClip) return &clip;
  return project_.GetClip(static_cast<const QMTrackClip&>(clip).shownClip);
}

// The ruler ends at the last position, not at the length: a duration of 5000 gives 4999. An empty
// clip gives -1, which is why the clamps against the ruler's end use at least 0.
int QMClipPreview::RulerLengthOf(const QMClip& clip) const {
  return (kind_ == 4 ? clip.GetDuration(true) : clip.GetMaxDuration(true)) - 1;
}

void QMClipPreview::SetSourceAt(const QMPlaybackSource& source, int position) {
  LVideoFormat format;
  QMGetPreviewFormat(format, LPF_B8G8R8A8);
  engine_.SetSource(source, format, position);
}

void QMClipPreview::OpenClip(const QMClip& clip, const QMPlaybackSource& source, bool force) {
  TemporarySeekEnd();
  lastShown_ = -1;
  sourcesOpen_ = false;
  // A clip in processing state 1 is not opened: the ruler, the panel and active_ stay with the
  // clip that was there before.
  if (clip.GetProcessingState() == 1) return;
  playEnd_ = -1;
  const QMClip* shown = ShownClip(clip);
  const int type = shown != nullptr ? shown->GetType() : clip.GetType();
  clipIn_ = clip.GetIn(true);
  clipOut_ = clip.GetOut(true);
  const int length = RulerLengthOf(clip);
  ruler_.SetEnd(length);
  ruler_.SetViewRegion(0, length);
  // The sequence pane plays between its marks and the effects pane's ruler covers the clip's
  // trimmed duration, so neither takes in and out points from the clip here.
  if (kind_ != 2 && kind_ != 4) {
    ruler_.bShowInOutPoints = !(type == kQMClipBlank || type == kQMClipImage || type == kQMClipText);
    ruler_.tpIn = clipIn_;
    ruler_.tpOut = clipOut_;
  }
  // The effects pane's ruler starts at the clip's in point, so its cursor starts at 0; the other
  // kinds show the clip from their own zero and put the cursor on the in point.
  ruler_.SetPositionNoNotify(kind_ == 4 ? 0 : clipIn_, true);
  // Opening the active clip again without force replaces its source but leaves the control panel
  // as it is and sends no opened message to the host.
  if (clip.handle != GetActiveClip() || force) {
    // A change of type closes the old clip in the panel and waveform first. This also empties
    // active_, so it has to come before the assignment below.
    if (type != active_.type) ControlPanelInvalidate();
    active_ = {clip.handle, type, clip.GetType() == kQMClipTrackClip};
    panelValid_ = true;
    panel_.OpenClip(clip, true);
    if (type == kQMClipText && focusTextOnNextOpen_) {
      focusTextOnNextOpen_ = false;
      TimerSet(3004, 100);
    }
    SendHost(kMsgClipOpened, 0, 0);
  }
  SetPreviewStatus(clip.GetName());
  panel_.SetCursorPosition(ruler_.GetPosition());
  wave_.SetInOutShading(ruler_.bShowInOutPoints, clipIn_, clipOut_);
  if (active_.type == kQMClipSound) {
    SetSoundSource(source);
  } else {
    soundSource_ = LSoundSource();
    SetSourceAt(source, clip.GetIn(false));
    if (kind_ != 4) Seek();
  }
  // Must follow the assignment of active_, because the text widget is attached according to the
  // active type.
  AttachTextPosition(shown);
  InitOverlayHandlers();
  // The strip or the waveform shades what lies outside the clip; the mark region follows.
  OnHighlightUpdateRequired();
  EnableControls();
  RelayoutWindow();
  RedrawWindow();
  TimerSet(3000, 50);
  // A reopened clip may have changed: its keys are made again.
  thumbs_.SetClip(active_.type == kQMClipSound ? 0 : clip.handle);
  smallWave_.SetClip(active_.type == kQMClipSound ? clip.handle : 0);
  UpdateThumbFrames();
}

void QMClipPreview::CloseClip(bool notify) {
  if (GetActiveClip() == 0) return;
  // Kept for the message at the end, since ControlPanelInvalidate clears active_. CmStopPreview
  // chooses its player by active_.type, so it too has to run before that.
  const uint32_t closed = active_.handle;
  CmStopPreview();
  engine_.CloseSource();
  soundSource_ = LSoundSource();
  thumbs_.SetClip(0);
  smallWave_.SetClip(0);
  // Closed first: the status then names no clip.
  ControlPanelInvalidate();
  SetPreviewStatus(nullptr);
  if (kind_ == 1) RemoveOverlayHandler(textPosition_);
  InitOverlayHandlers();
  EnableControls();
  RelayoutWindow();
  RedrawWindow();
  if (HasTitleBar() && titleBarWanted_) titleBar_.ShowNow();
  if (notify) SendHost(kMsgClipClosed, intptr_t(closed), 0);
}

// Unlike CloseClip, this runs even when no clip is open, stops the sound player whatever the clip
// type, and does not tell the host that a clip was closed.
void QMClipPreview::CloseClipAndWait() {
  LGuiHourGlass wait;
  CmStopPreview();
  engine_.Close();
  sound_.Stop();
  soundSource_ = LSoundSource();
  ControlPanelInvalidate();
  SetPreviewStatus(nullptr);
  EnableControls();
  RelayoutWindow();
}

void QMClipPreview::ReloadActiveClip() {
  uint32_t handle = GetActiveClip();
  if (handle == 0) return;
  const QMClip* clip = project_.GetClip(handle);
  // A sequence without length is not reopened; the pane keeps what it holds.
  if (kind_ == 2 && clip != nullptr && clip->GetMaxDuration(true) <= 0) return;
  OpenClip(handle, true);
}

bool QMClipPreview::IsActiveClipAudio() const {
  const QMClip* clip = GetActiveClip() != 0 ? project_.GetClip(GetActiveClip()) : nullptr;
  if (clip != nullptr) clip = ShownClip(*clip);
  if (clip == nullptr) return false;
  switch (clip->GetType()) {
    case kQMClipSound:
    case kQMClipSequence:
      return true;
    case kQMClipVideo:
      return clip->GetLinkedClip() != 0;
    default:
      return false;
  }
}

bool QMClipPreview::IsStoryboard() {
  bool storyboard = false;
  // The host writes into the bool during the call.
  SendHost(kMsgIsStoryboard, reinterpret_cast<intptr_t>(&storyboard), 0);
  // Stays false when no host answers.
  return storyboard;
}

void QMClipPreview::CmFullScreenPreview() {
  if (kind_ == 1) SendHost(4050, 0, 0);
  if (kind_ == 2) SendHost(4051, 0, 0);
}

// Forgets the clip in the panel, the waveform and active_, but does not stop the players; the
// close methods do that before they call it.
void QMClipPreview::ControlPanelInvalidate() {
  panelValid_ = false;
  active_ = ActiveClip();
  panel_.CloseClip();
  wave_.SetClipAndSource(nullptr, nullptr);
}

void QMClipPreview::TakeClipFrom(QMClipPreviewPanel& other, bool withPosition) {
  auto* pane = dynamic_cast<QMClipPreview*>(&other);
  if (pane == nullptr || pane->GetActiveClip() == 0) return;
  // Read before opening, because OpenClip puts this pane's cursor on the clip's starting position;
  // the saved one is applied afterwards.
  const int position = pane->GetRuler().GetPosition();
  OpenClip(pane->GetActiveClip(), true);
  if (withPosition) SetPosition(position);
}

// A clip named Beach in the clip pane gives the status "Beach" and the caption "Clip Preview:
// Beach". With no clip, an empty sequence or an empty name, both are just the title.
void QMClipPreview::SetPreviewStatus(const char* text) {
  const char* title = kind_ == 1 ? "Clip Preview" : "Sequence Preview";
  const QMClip* clip = GetActiveClip() != 0 ? project_.GetClip(GetActiveClip()) : nullptr;
  const bool emptySequence = kind_ == 2 && clip != nullptr && clip->GetMaxDuration(true) <= 0;
  if (clip == nullptr || emptySequence) {
    status_ = caption_ = title;
    logo_.SetText(kind_ == 2 ? "Sequence is empty" : "No clip selected");
    logo_.Update();
  } else {
    // No text, or the title itself (what a close scope gives back), stands for the open
    // clip's name: a reload after a drop made "Sequence Preview: Sequence Preview".
    const bool given = text != nullptr && *text != 0 && strcmp(text, title) != 0;
    const std::string name = given ? std::string(text) : std::string(clip->GetName());
    status_ = Cut(name.empty() ? std::string(title) : name);
    // The caption is cut again after the title is put in front: with a status of 259 characters,
    // the 14 of "Clip Preview: " push its last 14 out.
    caption_ = name.empty() ? std::string(title) : Cut(std::string(title) + ": " + status_);
  }
  titleBar_.SetText(caption_);
  titleBar_.Update();
  SendHost(kMsgStatusChanged, kind_, 0);
}

// ---- overlays ----

void QMClipPreview::AttachTextPosition(const QMClip* shown) {
  // Removed first, so that reopening a clip does not add the widget twice and a clip that is not a
  // text loses it.
  RemoveOverlayHandler(textPosition_);
  // The check of the shown clip's own type is what makes the static_cast below valid.
  if (kind_ != 1 || active_.type != kQMClipText || shown == nullptr || shown->GetType() != kQMClipText) return;
  const QMRichTextSourceSettings& text = static_cast<const QMClipText*>(shown)->settings;
  textPosition_.SetOffsets(text.offsetX, text.offsetY);
  // A text that scrolls sideways keeps its place across, one that rolls up keeps it down.
  textPosition_.SetLocking(text.scrollingMode == 3 || text.scrollingMode == 4,
                           text.scrollingMode == 1 || text.scrollingMode == 2);
  AddOverlayHandler(textPosition_);
}

bool QMClipPreview::AddOverlayHandler(QMPaintControlOverlayHandler& handler) {
  overlays_.Add(handler);
  handler.Init(*this, kMainPicture);
  // Lets qmntfTime accept the next reported time even if it is the position already shown.
  lastShown_ = -1;
  return true;
}

void QMClipPreview::RemoveOverlayHandler(QMPaintControlOverlayHandler& handler) { overlays_.Remove(handler); }

// The overlays sit on the main picture while a clip is open and on the logo otherwise, so this has
// to be called again after each opening and closing.
void QMClipPreview::InitOverlayHandlers() { overlays_.AttachAll(*this, IsControlPanelValid() ? kMainPicture : kLogo); }

// ---- playing ----

QMPreviewPlayRange QMClipPreview::GetPlaybackPositions(int start) const {
  if (kind_ == 2) return QMGetPlaybackPositions(2, start, markStart_, markEnd_);
  return QMGetPlaybackPositions(kind_, start, ruler_.tpIn, ruler_.tpOut);
}

void QMClipPreview::StartVideoPlayback(int position) {
  QMPreviewPlayRange range = GetPlaybackPositions(position);
  // -1 means that reported times are not capped. A range end of 0 or less is taken as no end.
  playEnd_ = range.end > 0 ? range.end : -1;
  engine_.StartPlayback(range.start, range.end);
  lastShown_ = -1;
}

bool QMClipPreview::IsPlayback() const {
  return active_.type == kQMClipSound ? sound_.IsPlaying() : engine_.IsPlayback();
}

// The waveform keeps its own copies: what plays is its source's sound.
void QMClipPreview::SetSoundSource(const QMPlaybackSource& source) {
  wave_.SetClipAndSource(project_.GetClip(active_.handle), &source);
  soundSource_ = wave_.OpenSoundSource();
}

void QMClipPreview::CmPlay() {
  if (GetActiveClip() == 0 || IsPlayback()) return;
  // A live volume or mute change went to the player but not into the opened source, so the source
  // is reloaded before the next play starts from it.
  if (volumeChanged_) ReloadSource(true);
  int start = ruler_.GetPosition();
  // Play at the end starts over: with the ruler ending at 4999, a cursor at 4999 starts from 0,
  // while one at 4998 goes on from there.
  if (start >= ruler_.GetEnd()) start = 0;
  if (active_.type == kQMClipSound)
    StartSoundPlayback(start);
  else
    StartVideoPlayback(start);
  soundPlaying_ = true;
}

void QMClipPreview::StartSoundPlayback(int position) {
  QMPreviewPlayRange range = GetPlaybackPositions(position);
  lastShown_ = -1;
  playEnd_ = range.end > 0 ? range.end : -1;
  if (soundSource_.Error()) return;
  if (!sound_.Start(soundSource_, range.start, range.end)) NoteNoSoundOutput();
}

void QMClipPreview::NoteNoSoundOutput() {
  // With several outputs the user can pick another; with one there is nothing to try.
  if (LSoundPlayDevice::GetListDeviceCount() == 1) SendHost(kMsgNoSoundOutput, 0, 0);
}

// The array starts with the handle of the track or track clip, followed by the left and right
// linear volumes or by the mute flag. The active player gets it at once, and volumeChanged_ makes
// the next CmPlay reload the source.
void QMClipPreview::SendLiveSoundControl(int id, long* data) {
  if (active_.type == kQMClipSound)
    sound_.ControlMessageWithResync(id, data);
  else
    engine_.SoundControlMessageWithResync(id, data);
  volumeChanged_ = true;
}

void QMClipPreview::UpdateTrackSourceVolume(const QMTrack& track) {
  long data[3] = {long(track.handle), long(track.GetVolumeLeft().GetLin()), long(track.GetVolumeRight().GetLin())};
  SendLiveSoundControl(kSoundTrackVolume, data);
}

void QMClipPreview::UpdateTrackClipSourceVolume(const QMTrackClip& clip) {
  const LEffectChain& chain = clip.GetEffectChain();
  long data[3] = {long(clip.handle), long(chain.GetVolumeLeft().GetLin()), long(chain.GetVolumeRight().GetLin())};
  SendLiveSoundControl(kSoundTrackClipVolume, data);
}

void QMClipPreview::UpdateTrackClipSourceMute(const QMTrackClip& clip) {
  long data[2] = {long(clip.handle), long(clip.GetEffectChain().IsMute())};
  SendLiveSoundControl(kSoundTrackClipMute, data);
}

void QMClipPreview::CmPlayPause() {
  EnableControls();
  if (IsPlayback()) {
    CmStopPreview();
    SendHost(kMsgPlayState, kind_, 0);
  } else {
    CmPlay();
    SendHost(kMsgPlayState, kind_, 1);
  }
  // The cached levels are reset on each toggle, so the meters do not keep those of the play
  // before.
  if (cacheManager_ != nullptr) cacheManager_->ResetDB();
}

void QMClipPreview::CmStopPreview() {
  if (active_.type == kQMClipSound)
    sound_.Stop();
  else
    engine_.StopPlayback();
  soundPlaying_ = false;
}

void QMClipPreview::qmntfTime(int position) {
  // A temporary seek shows another frame while the cursor stays.
  if (active_.type == kQMClipSound || temporarySeek_) return;
  if (reloadPending_) {
    // During a reload, 0 or the cursor's own position brings nothing new and is dropped. The first
    // other position ends the wait and is shown.
    if (position == 0 || position == ruler_.GetPosition()) return;
    reloadPending_ = false;
  }
  position = std::clamp(position, 0, std::max(0, ruler_.GetEnd()));
  // The engine may report a frame or two past the end it was told to stop at.
  if (playEnd_ >= 0) position = std::min(position, playEnd_);
  // Once the engine has stopped, only later positions pass: after 1200, a report of 900 is
  // dropped. While it plays, 900 would move the cursor back.
  if (position <= lastShown_ && !engine_.IsPlayback()) return;
  lastShown_ = position;
  EvTimelinePositionChanged(position, true);
  // At the end the filter is reset, so that a following report from an earlier position is not
  // taken for an old one.
  if (lastShown_ >= ruler_.GetEnd()) lastShown_ = -1;
  if (kind_ == 2 && engine_.IsPlayback() && active_.type == kQMClipSequence) CollectTrackLevels(position);
}

// The track meters of the sequence follow what plays.
void QMClipPreview::CollectTrackLevels(int position) {
  QMSequence* sequence = project_.GetSequence(active_.handle);
  if (sequence == nullptr) return;
  bool answered = false;
  for (int type : {kQMTrackVideo, kQMTrackAudio}) {
    for (int i = 0, n = sequence->GetTrackCount(type); i < n; ++i) {
      // The query goes to the engine by address and is read back after the call, so it only has to
      // live for one turn of the loop. Tracks that give no answer keep their cached levels, and
      // the host gets one message for them all.
      QMTrackLevelQuery query;
      query.track = sequence->GetTrackAtIndex(i, type, false);
      query.time = position;
      if (!engine_.SoundControlMessage(kLSoundMsgTrackLevel, reinterpret_cast<long*>(&query))) continue;
      answered = true;
      if (cacheManager_ != nullptr) cacheManager_->SetTrackDB(query.track, query.levels);
    }
  }
  if (answered) PostHost(kMsgTrackLevels, 0, 0);
}

void QMClipPreview::qmntfEndOfStream() {
  CmStopPreview();
  EnableControls();
}

void QMClipPreview::qmntfPlay() {
  EnableControls();
  RelayoutWindow();
  SendHost(kMsgPlayState, kind_, 1);
}

void QMClipPreview::qmntfPlacedTime(int position, uint32_t placing) {
  if (placing == engine_.GetPlacing()) qmntfTime(position);
}

// A stop that answers an older seek or play still clears the meters, updates the controls and
// tells the host; only the cursor is left where it is.
void QMClipPreview::qmntfPlacedStop(int position, uint32_t placing) {
  PlayStopped(position, placing == engine_.GetPlacing());
}

void QMClipPreview::qmntfStop(int position) { PlayStopped(position, true); }

void QMClipPreview::PlayStopped(int position, bool moveCursor) {
  if (playEnd_ >= 0) position = std::min(position, playEnd_);
  if (moveCursor) EvTimelinePositionChanged(position, true);
  panel_.ClearDBDisplay();
  EnableControls();
  RelayoutWindow();
  SendHost(kMsgPlayState, kind_, 0);
}

void QMClipPreview::qmntfSoundPlayerError() { NoteNoSoundOutput(); }

void QMClipPreview::spntfPlay(intptr_t) {
  soundPlaying_ = true;
  EnableControls();
  SendHost(kMsgPlayState, kind_, 1);
  SendHost(kMsgSoundPlaying, 0, 0);
}

void QMClipPreview::spntfStop(intptr_t) {
  soundPlaying_ = false;
  panel_.ClearDBDisplay();
  EnableControls();
  Update();
  SendHost(kMsgPlayState, kind_, 0);
}

void QMClipPreview::spntfPause(intptr_t) {
  EnableControls();
  SendHost(kMsgPlayState, kind_, 0);
}

// The opposite guard of the engine's: while the sound plays, only later times move the cursor.
void QMClipPreview::spntfTime(LSoundTime time, intptr_t) {
  if (temporarySeek_) return;
  // The smaller value is taken in 64 bits before the cast, so a sound time beyond the range of int
  // cannot overflow.
  int t = int(std::min<int64_t>(time.GetTime(), ruler_.GetEnd()));
  if (playEnd_ >= 0) t = std::min(t, playEnd_);
  // With 1200 shown last, a report of 900 is dropped while the sound plays but accepted once it
  // has stopped.
  if (t <= lastShown_ && sound_.IsPlaying()) return;
  lastShown_ = t;
  EvTimelinePositionChanged(t, true);
  // Going back to 0 lets earlier times through again even while the player still counts as
  // playing; a report of exactly 0 is held back until it stops.
  if (lastShown_ >= ruler_.GetEnd()) lastShown_ = 0;
}

// ---- the control panel and the waveform ----

void QMClipPreview::InitControlPanelAndWave() {
  panel_.SetParent(*this);
  panel_.Init(*this);
  AddPaintControl(kWaveView, 0, 0, 10, 10);
  wave_.Init(*this, kWaveView);
  wave_.SetNotifyee(this);
}

// The pixel is turned into a time by the ruler, so the waveform has to share the ruler's
// horizontal scale. The clamped time then takes the same way as a click in the thumbnail strip,
// through vrcnNewPosition.
void QMClipPreview::wwntfPositionChanged(int x) {
  const int position = std::clamp(ruler_.GetPositionFromPixel(x), 0, std::max(0, ruler_.GetEnd()));
  vrcnNewPosition(position);
}
