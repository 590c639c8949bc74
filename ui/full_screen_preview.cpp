/*
 * Plays one clip in a dialog with its own engine, whose display is a paint control of the dialog.
 * Open settles the "Auto" format before a window exists; InitDialog then builds display, engine
 * and controls in that order, and UpdatePreview gives the engine a source. From there control runs
 * both ways: buttons, keys and the ruler drive the engine, and the engine's qmntf calls move the
 * ruler and the time display. The ruler's position is the shared cursor that play, seek and a
 * change of resolution start from. DestroyDialog silences and destroys the engine before it closes
 * the display.
 */
#include "ui/full_screen_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/engine_source_services.h"
#include "engine/playback_source_clip.h"
#include "engine/video_file_manager.h"
#include "llib/gen/aspect_ratio.h"
#include "llib/gui/frame_window.h"
#include "llib/media/preview_format.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_image.h"
#include "project/track_clip.h"
#include "project/project.h"
#include "project/sequence.h"
#include "ui/detect_export_format.h"
#include "ui/open_video_control_sink.h"
#include "ui/video_render_sink_paint_control.h"

namespace {

// Must equal the number of entries in KeyDownCommandMapFullScreenPreviewDialog, as it is passed
// along as that array's length.
constexpr int kKeyCount = 2;
constexpr int kWidthUnits = 127, kHeightUnits = 40;
constexpr LKey kEscape(0x35000000);

}  // namespace

void QMFullscreenPreviewResolutionText(const QMFullscreenPreviewResolution& row, char* text) {
  LAspectRatio ratio(row.width, row.height);
  ratio.Simplify();
  std::snprintf(text, 260, "%ix%i (%i:%i)", row.width, row.height, ratio.num, ratio.den);
}

// One side grows and neither shrinks, apart from the cut to whole pixels. A 640 x 480 format for a
// 1280 x 720 preview is widened to int(1.778 * 480) = 853 x 480; for a preview narrower than the
// format the height is raised instead. Without a positive height on both sides there is no shape
// to compare, and the format stays as it is.
void QMFitFormatToPreviewShape(LVideoFormat& format, int previewWidth, int previewHeight) {
  LImageFormat& image = format.imageFormat;
  if (image.height <= 0 || previewHeight <= 0) return;
  const double f = double(image.width) / image.height;
  const double g = double(previewWidth) / previewHeight;
  if (std::fabs(f - g) > 0x1p-52) {
    if (g > f)
      image.width = int(g * image.height);
    else
      image.height = int(image.width / g);
  }
  image.SetDefaultAlignment();
}

// With a length of 10000 and marks 2000..6000, a cursor at 1000 plays 1000..10000, 3000 plays
// 3000..6000, 6000 starts the marked range again, and 7000 plays on to 10000. The near-end test
// comes last and looks at the start already chosen: with nearEnd 9980, a cursor at 9990 plays the
// whole 0..10000.
void QMFullScreenPreviewPlayRange(int p, int length, int in, int out, int nearEnd, int& start, int& end) {
  start = p, end = length;
  if (p >= in) {
    if (p == out)
      start = in, end = out;
    else if (p < out)
      end = out;
  }
  if (start >= nearEnd) start = 0, end = length;
}

QMFullScreenPreviewDlg::QMFullScreenPreviewDlg(uint32_t clip, const QMProject& project,
                                               QMEngineSourceServices& services, int start, int in, int out)
    : LFullscreenWindow(static_cast<LWindow&>(*this)),
      clip_(clip),
      project_(project),
      services_(services),
      start_(start),
      in_(in),
      out_(out) {
  resolution_ = LUserSettingGet<int>(kSection, "Resolution", 0);
  // The stored value later indexes the resolution table as resolution_ - 1, so anything outside
  // 0..10 falls back to "Auto".
  if (resolution_ < 0 || resolution_ > kQMFullscreenPreviewResolutionCount) resolution_ = 0;
  // One missing mark discards the other as well. If the clip does not exist, out_ keeps the value
  // passed in, which does no harm because Open then refuses.
  if (in_ == -1 || out_ == -1) {
    in_ = 0;
    if (const QMClip* shown = project_.GetClip(clip_)) out_ = shown->GetMaxDuration(true);
  }
}

QMFullScreenPreviewDlg::~QMFullScreenPreviewDlg() {
  if (inFullScreen_) Exit();
}

bool QMFullScreenPreviewDlg::Open(LWindow& parent) {
  // What cannot be previewed ends here, before anything is shown.
  if (project_.GetClip(clip_) == nullptr || !DetectDefaultFormat()) return false;
  QMCenterFrameWindowToParentDefault(parent.GetWindowRef(), kSection);
  return LResizableDialog::Open(parent.GetWindowRef(), kSection, kWidthUnits, kHeightUnits, kWidthUnits,
                                kHeightUnits, 0);
}

// The cast yields null both before the display is opened and for a sink of another kind, and
// either case reports -1.
int QMFullScreenPreviewDlg::GetShownPosition() const {
  const auto* display = dynamic_cast<const QMVideoRenderSinkPaintControl*>(sink_.Get());
  return display != nullptr ? display->GetShownPosition() : -1;
}

// A track clip stands for the clip it shows, and the format is detected from that one. Length and
// playback use clip_ itself. The result is null when either handle finds no clip.
const QMClip* QMFullScreenPreviewDlg::ShownClip() const {
  const QMClip* clip = project_.GetClip(clip_);
  if (clip != nullptr && clip->GetType() == kQMClipTrackClip)
    clip = project_.GetClip(static_cast<const QMTrackClip&>(*clip).shownClip);
  return clip;
}

bool QMFullScreenPreviewDlg::DetectSequenceFormat(const QMSequence& sequence, int& width, int& height,
                                                  double& frameRate, bool& cancelled) {
  return QMDetectExportFormat(GetWindowRef(), project_, sequence, width, height, frameRate, 0.0, &cancelled);
}

// Runs in Open and again in each UpdatePreview, but a success is remembered, so the file or
// sequence is examined once. A failure is not remembered and would be tried again.
bool QMFullScreenPreviewDlg::DetectDefaultFormat() {
  if (formatDetected_) return true;
  const QMClip* clip = ShownClip();
  if (clip == nullptr) return false;
  checkerboard_ = true;
  LVideoFormat preview;
  QMGetPreviewFormat(preview, LPF_B8G8R8A8);
  LVideoFormat format;
  switch (clip->GetType()) {
    case kQMClipSound:
      return false;
    case kQMClipSequence: {
      int width = 0, height = 0;
      double rate = 30.0;
      bool cancelled = false;
      // Three outcomes: a detected format is used, a cancelled detection ends the preview, and any
      // other failure leaves format invalid so that the preview format steps in below. Both paths
      // that go on turn the checkerboard off.
      if (DetectSequenceFormat(static_cast<const QMSequence&>(*clip), width, height, rate, cancelled)) {
        format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, width, height), rate, preview.aspectRatio);
        format.imageFormat.SetDefaultAlignment();
      } else if (cancelled) {
        return false;
      }
      checkerboard_ = false;
      break;
    }
    case kQMClipVideo: {
      QMVideoFileManagerOpenSourceParams params;
      const auto& picture = static_cast<const QMClipImage&>(*clip);
      params.filePath = picture.GetFilePath();
      params.rotation = picture.rotation;
      params.stretch = picture.GetStretchAspectRatio();
      params.crop = picture.GetCropAspectRatio();
      params.flipHorizontal = picture.flippedHorizontally;
      params.flipVertical = picture.flippedVertically;
      LProcessInterfaceVoid process;
      LVideoFormat native;
      // A file whose format cannot be read still opens, at the preview format. A valid format
      // without at least one pixel each way is refused.
      if (!QMVideoFileManager::GetNativeVideoFormat(process, native, params)) native.Invalidate();
      if (native.IsValid() && (native.imageFormat.width < 1 || native.imageFormat.height < 1)) return false;
      if (native.IsValid()) {
        format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, native.imageFormat.width, native.imageFormat.height),
                              native.frameRate, native.aspectRatio);
        format.imageFormat.SetDefaultAlignment();
      }
      break;
    }
    default:
      break;
  }
  // Also the path for clip types without a case of their own.
  if (!format.IsValid()) format = preview;
  int pw = 0, ph = 0;
  // Applied to the preview format too, so "Auto" has the preview's shape whatever the source was.
  QMGetPreviewResolution(pw, ph);
  QMFitFormatToPreviewShape(format, pw, ph);
  detected_ = format;
  formatDetected_ = true;
  return true;
}

void QMFullScreenPreviewDlg::InitDialog() {
  SetCaption("Preview");
  if (project_.GetClip(clip_) == nullptr) {
    Close(kLCommandCancel);
    return;
  }
  // Sizes given while adding controls are provisional; LayoutControls places them. The video
  // control has to exist before the sink can be opened on it.
  AddPaintControl(kVideo, 0, 0, 10, 10);
  LVideoDisplaySinkCallbackInterWins messages;
  messages.Set(LVideoDisplaySinkCallbackInterWins::kDoubleClick, kMsgDoubleClick);
  sink_ = QMOpenVideoControlSink(*this, kVideo, messages);
  // Leaving here keeps engineMade_ false, which makes DestroyDialog and EnableControls pass over
  // an engine that was never initialised.
  if (sink_.Error()) {
    Close(kLCommandCancel);
    return;
  }
  // As the docked previews play: a stretch that renders too slowly is passed over behind
  // the caching overlay while the clock runs on, and the picture takes up at the clock.
  engine_.Init(LVideoSink(), true, true);
  engineMade_ = true;
  engine_.SetNotify(*this);
  engine_.SetMainSink(sink_);

  const QMClip* clip = project_.GetClip(clip_);
  const int length = clip->GetMaxDuration(true);
  AddPaintControl(kRuler, 0, 0, 10, 30);
  ruler_.Init(*this, kRuler);
  ruler_.SetNotify(this, 0);
  // The end and the view are set before the cursor, so the start position falls on a ruler of the
  // right length. The cursor is placed without notifying, since the engine has no source to seek
  // in yet.
  ruler_.SetEnd(length);
  ruler_.SetViewRegion(0, length);
  ruler_.SetPositionNoNotify(start_, false);
  // Marks that span the whole clip are not drawn.
  if (in_ > 0 || out_ < length) {
    ruler_.tpMarkStart = in_;
    ruler_.tpMarkEnd = out_;
    ruler_.GetMarkRegions().AddTop(new LVideoTimeLineMarkRegion(in_, out_, LGuiColorRef(0xC4, 0xDA, 0xBB),
                                                                LGuiColorRef(0xC4, 0xDA, 0xBB)));
  }

  AddButton(kSeekStart, "", true, 0, 0, 52, 52);
  SetImageIcon(kSeekStart, 399);
  AddButton(kPlay, "", true, 0, 0, 52, 52);
  SetImageIcon(kPlay, 380);
  AddTool(tips_, kSeekStart, "Seek to start", KeyDownCommandMapFullScreenPreviewDialog, kKeyCount);
  AddTool(tips_, kPlay, "Play", KeyDownCommandMapFullScreenPreviewDialog, kKeyCount);
  AddPaintControl(kTime, 0, 0, 120, 28);
  time_.Init(*this, kTime, nullptr);
  time_.SetPosition(start_);
  AddStatic(kResolutionLabel, "Resolution:", 0, 0, 80, 18);
  AddPullDownList(kResolution, 0, 0, 160, 21);
  PDLAddString(kResolution, "Auto");
  PDLAddSeparator(kResolution);
  char text[260];
  for (const QMFullscreenPreviewResolution& row : arFullscreenPreviewResolutions) {
    QMFullscreenPreviewResolutionText(row, text);
    PDLAddString(kResolution, text);
  }
  // The separator has no index: row n is item n.
  PDLSetCurSel(kResolution, resolution_);
  AddButton(kFullScreen, "", true, 0, 0, 20, 20);
  SetImageIcon(kFullScreen, 584);
  AddTool(tips_, kFullScreen, "Make the video full-screen");
  AddButton(kClose, "Close", false, 0, 0, 80, 20);

  HandleInterWinMessage(*this, kMsgDoubleClick);
  SetFocus(kPlay);
  UpdatePreview();
  // The preview is asked for to be watched: it opens playing.
  if (IsWindowValid() && engineMade_) CmPlayPause();
}

void QMFullScreenPreviewDlg::DestroyDialog() {
  if (engineMade_) {
    // Notifications are cut first, so that stopping does not call back into controls that are
    // going away. The engine goes before the sink it draws on.
    engine_.InvalidateNotify();
    engine_.StopPlayback();
    engine_.Destroy();
    engineMade_ = false;
  }
  sink_.Close();
  ResizableDialogDestroy();
}

void QMFullScreenPreviewDlg::UpdatePreview() {
  if (!DetectDefaultFormat()) {
    Close(kLCommandCancel);
    return;
  }
  // Read before the stop, so that a change of resolution during playback resumes by itself. On the
  // first call it is false, and InitDialog starts playback.
  const bool wasPlaying = engine_.IsPlayback();
  engine_.StopPlayback();
  if (resolution_ == 0) {
    playing_ = detected_;
  } else {
    const QMFullscreenPreviewResolution& row = arFullscreenPreviewResolutions[resolution_ - 1];
    // A chosen row plays at 30 frames per second whatever rate was detected, and its picture is
    // not fitted to the preview's shape.
    playing_ = LVideoFormat(LImageFormat(LPF_B8G8R8A8, row.width, row.height), 30.0, LAspectRatio(0, 0));
    playing_.imageFormat.SetDefaultAlignment();
  }
  engine_.SetShowCheckerboard(checkerboard_);
  const QMClip* clip = project_.GetClip(clip_);
  if (clip == nullptr) {
    Close(kLCommandCancel);
    return;
  }
  // Where the background renders have cached the film for the docked preview, it plays
  // from there, in time, as that one does; the cache's pictures, of the preview's shape,
  // serve only a picture of that shape.
  LVideoFormat preview;
  QMGetPreviewFormat(preview, LPF_B8G8R8A8);
  QMPlaybackSourceClipFlags flags;
  // Of one shape within a pixel of width ("Auto" is the preview's shape cut to whole pixels).
  const int64_t w = playing_.imageFormat.width, h = playing_.imageFormat.height;
  const int64_t pw = preview.imageFormat.width, ph = preview.imageFormat.height;
  // True when the width is less than one pixel from the preview's shape at this height. With a 640
  // x 360 preview, 853 x 480 gives |307080 - 307200| = 120, below 360, and uses the cache; 640 x
  // 480 gives 76800 and does not.
  flags.useCache = std::abs(w * ph - h * pw) < ph;
  flags.overlapped = true;
  flags.generateCache = false;
  flags.effectOption = true;
  QMPlaybackSourceClip source(*clip, project_, services_, &flags);
  // Starting at the ruler's position keeps the cursor where it was when the resolution changes.
  engine_.SetSource(source, playing_, ruler_.GetPosition());
  engine_.EnableBuffering(true);
  if (wasPlaying) CmPlayPause();
  RelayoutControls(*this);
}

void QMFullScreenPreviewDlg::CmPlayPause() {
  if (engine_.IsPlayback()) {
    engine_.StopPlayback();
  } else {
    int start = 0, end = 0;
    // The near-end margin is two pixels of ruler, turned into time: if pixel 2 lies at 20 ms on a
    // 10000 ms ruler, a cursor from 9980 on starts over.
    QMFullScreenPreviewPlayRange(ruler_.GetPosition(), ruler_.GetEnd(), in_, out_,
                                 ruler_.GetEnd() - ruler_.GetPositionFromPixel(2), start, end);
    playStart_ = start, playEnd_ = end;
    engine_.StartPlayback(start, end);
  }
  EnableControls();
}

void QMFullScreenPreviewDlg::EvSeekStart() {
  // The button is disabled during playback, but Home reaches this command through the key map as
  // well, so the state is tested here too.
  if (engine_.IsPlayback()) return;
  if (ruler_.GetPosition() != 0) {
    // The ruler moves without notifying because the engine and the time display are set directly
    // below.
    ruler_.SetPositionNoNotify(0, true);
    engine_.StopPlayback();
    engine_.Seek(0);
    time_.SetPosition(0);
  }
  EnableControls();
}

void QMFullScreenPreviewDlg::CmToggleFullScreen() {
  if (inFullScreen_)
    Exit();
  else
    Enter();
  // Flipped before the relayout, because LayoutControls reads it to decide between the bare
  // picture and the full set of controls.
  inFullScreen_ = !inFullScreen_;
  RelayoutControls(*this);
}

void QMFullScreenPreviewDlg::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    case kPlay: CmPlayPause(); break;
    case kSeekStart: EvSeekStart(); break;
    case kFullScreen: CmToggleFullScreen(); break;
    case kClose:
    case kCmClose: Close(kLCommandCancel); break;
    case kResolution: {
      const int selected = PDLGetCurSel(kResolution);
      const int index = selected < 0 || selected > kQMFullscreenPreviewResolutionCount ? 0 : selected;
      // Choosing the current row again would stop and reload the engine for nothing.
      if (index == resolution_) break;
      resolution_ = index;
      // Saved at once rather than on closing; the constructor of the next dialog reads it back.
      LUserSettingSet<int>(kSection, "Resolution", resolution_);
      UpdatePreview();
      break;
    }
    default: break;
  }
}

void QMFullScreenPreviewDlg::SetPlayTip(const char* text) {
  UpdateTool(tips_, kPlay, text, nullptr, KeyDownCommandMapFullScreenPreviewDialog, kKeyCount);
}

// Derives the play button's icon and tip and the seek button's state from the engine and the
// ruler. Whatever changes playback or the cursor therefore calls this afterwards instead of
// setting the buttons itself.
void QMFullScreenPreviewDlg::EnableControls() {
  if (!engineMade_) return;
  const bool playing = engine_.IsPlayback();
  SetImageIcon(kPlay, playing ? 381 : 380);
  SetPlayTip(playing ? "Pause" : "Play");
  EnableControl(kSeekStart, !playing && ruler_.GetPosition() > 0);
}

void QMFullScreenPreviewDlg::LayoutControls(int width, int height) {
  int x = 0, y = 0, w = width, h = height;
  _LayoutBase(x, y, w, h);
  const int all[] = {kRuler, kPlay, kSeekStart, kTime, kFullScreen, kClose, kResolutionLabel, kResolution};
  // Runs in both modes, so the controls hidden for full screen come back on the layout that
  // follows leaving it.
  for (int id : all) ShowControl(id, !inFullScreen_);
  if (inFullScreen_) {
    MoveControlPixels(kVideo, 0, 0, w, h);
    return;
  }
  // The bottom 102 pixels are a 30-pixel ruler, a gap of 10, buttons of 52 and a margin of 10. At
  // h = 600 the ruler covers 498 to 528 and the buttons 538 to 590.
  MoveControlPixels(kVideo, x, y, w, h - 102);
  MoveControlPixels(kRuler, x, h - 102, w, 30);
  MoveControlPixels(kSeekStart, 10, h - 62, 52, 52);
  MoveControlPixels(kPlay, 72, h - 62, 52, 52);
  MoveControlPixels(kTime, 124, h - 50, 120, 28);
  const int label = MeasureTextWidth(kResolutionLabel, "Resolution:");
  MoveControlPixels(kResolutionLabel, 254, h - 45, label, 18);
  // Measured on a sample with room for five-digit sizes, not on the current row, so the list keeps
  // its width when the selection changes.
  const int list = MeasureTextWidth(kResolution, " 00000x00000 (000:000) ") + 16;
  MoveControlPixels(kResolution, 254 + label + 10, h - 46, list, 21);
  const int close = std::max(GetControlWidthPixels(kClose), 60);
  MoveControlPixels(kClose, w - close - 16, h - 46, close, 20);
  MoveControlPixels(kFullScreen, w - close - 46, h - 46, 20, 20);
}

bool QMFullScreenPreviewDlg::EvKeyDown(LKey key) {
  // Escape steps back one level at a time: out of full screen first, and out of the dialog on the
  // next press. It is handled before the key map, which has no entry for it.
  if (key == kEscape) {
    if (inFullScreen_)
      CmToggleFullScreen();
    else
      Close(kLCommandCancel);
    return true;
  }
  return MapKeyToCommand(*this, key, KeyDownCommandMapFullScreenPreviewDialog, kKeyCount);
}

bool QMFullScreenPreviewDlg::CmCancel() { return true; }

void QMFullScreenPreviewDlg::CmHelp() { DisplayHelpPage("preview"); }

// Playback moves the cursor here. With a notification, each report would come back through
// tlnPositionChanged as a seek in the middle of playing.
void QMFullScreenPreviewDlg::qmntfTime(int position) {
  ruler_.SetPositionNoNotify(position, true);
  time_.SetPosition(position);
  EnableControls();
}

void QMFullScreenPreviewDlg::qmntfStop(int position) {
  ruler_.SetPosition(position, true);
  time_.SetPosition(position);
  EnableControls();
}

void QMFullScreenPreviewDlg::qmntfPlay() { EnableControls(); }

// The user moved the ruler's cursor: the engine and the time display follow it.
void QMFullScreenPreviewDlg::tlnPositionChanged(unsigned int) {
  engine_.Seek(ruler_.GetPosition());
  time_.SetPosition(ruler_.GetPosition());
  EnableControls();
}

// A position set in the time display goes to the ruler first, because tlnPositionChanged reads the
// new position from there.
void QMFullScreenPreviewDlg::tdcnPositionChanged(int position) {
  ruler_.SetPosition(position, true);
  tlnPositionChanged(0);
}

// Receives the display's double click, which InitDialog registered under kMsgDoubleClick; it
// switches full screen on and off.
void QMFullScreenPreviewDlg::EvInterWinMessage(int id, intptr_t, intptr_t) {
  if (id == kMsgDoubleClick) CmToggleFullScreen();
}

// The dialog keeps references to the project and the engine's source services, so both must stay
// alive until the modal Open returns. A clip that cannot be previewed simply shows nothing, as the
// result is not passed on.
void QMOpenFullScreenPreviewDlg(LWindow& parent, uint32_t clip, const QMProject& project, QMEngine& engine, int start,
                                int in, int out) {
  QMFullScreenPreviewDlg dialog(clip, project, engine.sourceServices, start, in, out);
  dialog.Open(parent);
}
