// How the pane talks to the rest of the program: its commands, the messages of its children
// (acted on, then passed on to the host), its two context menus, the dialogs that change a
// time by typing it, and its timers.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "llib/gen/aspect_ratio.h"
#include "llib/gui/popup_menu.h"
#include "llib/sys/product_preferences.h"
#include "platform/ui/input_state.h"
#include "project/clip.h"
#include "project/clip_image.h"
#include "project/clip_text.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/text_values.h"
#include "project/track_clip.h"
#include "ui/clip_position_settings.h"
#include "ui/clip_preview.h"
#include "ui/new_position_dialog.h"

namespace {

using E = LVideoDisplaySinkCallbackInterWins;

// The messages of the children that the pane reads before its host does.
constexpr int kReceived[] = {4001, 4002, 4004, 4005, 4006, 4007, 4008, 4009, 4010, 4011, 4012, 4013, 4014, 4016,
                             4017, 4019, 4020, 4021, 4022, 4023, 4024, 4025, 4026, 4027, 4028, 4030, 4034, 4035,
                             4036, 4039, 4040, 4045, 4048, 4054, 4055, 4056, 4057, 4058, 4059, 4060, 4061, 4062,
                             4063, 4069, 4070, 4073, 4074, 4075, 4076, 4084, 4085, 4086, 4087, 4089};

// One entry of the Aspect Ratio and Crop submenus. The ratio is kept as two integers, so 2.21:1 is
// 221 over 100; 0 over 0 stands for no ratio.
struct RatioItem {
  const char* label;
  int num, den;
};
// The order is part of the command numbers: an entry's index is its offset from kStretchFirst or
// kCropFirst. Moving an entry changes which ratio a command sends.
constexpr RatioItem kRatios[] = {{"None", 0, 0},       {"1:1", 1, 1},         {"4:3", 4, 3},
                                 {"16:9", 16, 9},      {"16:10", 16, 10},     {"2.21:1", 221, 100},
                                 {"2.35:1", 235, 100}, {"2.39:1", 239, 100},  {"5:4", 5, 4}};
// The two ranges touch: stretch takes 2094 to 2102 and crop 2103 to 2111. A tenth ratio would make
// the last stretch command equal the first crop command, so kCropFirst has to move along with
// kRatioCount, which must also match the table's length.
constexpr int kStretchFirst = 2094, kCropFirst = 2103, kRatioCount = 9;

// Both menus bind their key to the same command, 2088; Command then tells sound from picture by
// the type of the active clip.
constexpr LKeyToCommandMap kVideoEffectsKey[] = {{LKey(0x80056), 2088}};
constexpr LKeyToCommandMap kAudioEffectsKey[] = {{LKey(0x80041), 2088}};

// Builds one submenu with commands counting up from first. The check mark goes to the entry whose
// ratio equals current; a ratio that is not in the table leaves the menu without a mark.
std::unique_ptr<LPopupMenu> RatioMenu(int first, LAspectRatio current) {
  auto menu = std::make_unique<LPopupMenu>();
  for (int i = 0; i < kRatioCount; ++i) {
    menu->AppendMenuItem(first + i, kRatios[i].label);
    if (LAspectRatio(kRatios[i].num, kRatios[i].den) == current) menu->CheckMenuItem(first + i, true);
  }
  return menu;
}

}  // namespace

void QMClipPreview::ListenToChildren() {
  for (int id : kReceived) HandleInterWinMessage(*this, id);
}

// ---- commands ----

void QMClipPreview::Command(int id, int) {
  const intptr_t clip = intptr_t(GetActiveClip());
  // The ratio commands are handled as ranges ahead of the switch. Command 2097 is 2097 - 2094 = 3,
  // the 16:9 entry, so the host gets 4080 with 16 and 9. "None" sends 0 and 0.
  if (id >= kStretchFirst && id < kStretchFirst + kRatioCount) {
    const RatioItem& r = kRatios[id - kStretchFirst];
    SendHost(4080, r.num, r.den);
    return;
  }
  if (id >= kCropFirst && id < kCropFirst + kRatioCount) {
    const RatioItem& r = kRatios[id - kCropFirst];
    SendHost(4081, r.num, r.den);
    return;
  }
  switch (id) {
    case LVideoTimeLineControl::kCmZoomIn: ruler_.ZoomIn(); break;
    case LVideoTimeLineControl::kCmZoomOut: ruler_.ZoomOut(); break;
    case LVideoTimeLineControl::kCmZoomFull:
      // The view region is set directly on the ruler, so the pane calls its own change handler
      // afterwards.
      ruler_.SetViewRegion(0, ruler_.GetEnd());
      tlnViewRegionChanged(0);
      break;
    case 2008: CmShowPrevNext(); break;
    case 2015: SendHost(4008, clip, ruler_.GetPosition()); break;
    case 2020: CmPlayPause(); break;
    case 2021: ScrubBackForward(true); break;
    case 2022: ScrubBackForward(false); break;
    // One stop serves both scrub directions, so either command ends whichever scrub is running.
    case 2023:
    case 2024: ScrubStop(); break;
    case 2025: CmGotoStart(); break;
    case 2026: CmGotoEnd(); break;
    case 2028: CmZoomIn(); break;
    case 2029: CmZoomOut(); break;
    case 2030: CmZoomFull(); break;
    case 2031: CmZoomInOut(); break;
    case 2033: CmAddToSequence(0); break;
    case 2035:
      if (!IsPlayback()) SendHost(4053, 0, 0);
      break;
    case 2062: CmInPoint(); break;
    case 2063: CmOutPoint(); break;
    case 2065: FadeIn(); break;
    case 2066: FadeOut(); break;
    case 2067: ClearFadePoints(); break;
    case 2068: DeleteThisFadePoint(); break;
    case 2075: CmTextChanged(); break;
    // The first value tells the host which effects to edit: 0 for a sound clip, 1 for anything
    // else.
    case 2088: SendHost(4064, GetActiveClipType() == kQMClipSound ? 0 : 1, 0); break;
    case 2090: SendHost(4079, -90, clip); break;
    case 2091: SendHost(4079, 90, clip); break;
    case 2092: SendHost(4088, 1, 0); break;
    case 2093: SendHost(4088, 0, 1); break;
    case 2114:
    case 2115: ScrubStart(); break;
    case 2128: PostHost(4090, 0, 0); break;
    case 2129:
    case 2130:
    case 2131:
    case 2132: CmAddToSequence(id); break;
    default: break;
  }
}

void QMClipPreview::CmAddToSequence(int id) {
  if (IsPlayback()) return;
  int placement = 0;
  // Commands 2129 to 2132 name a placement outright. Any other id, such as the 0 passed for
  // command 2033, takes the position stored by the position dialog, where 4 is treated as 3. This
  // comes before the storyboard test, so on a storyboard a stored 4 becomes 3 and then 1.
  switch (id) {
    case 2129: placement = 3; break;
    case 2130: placement = 1; break;
    case 2131: placement = 2; break;
    case 2132: placement = 0; break;
    default:
      placement = QMClipPositionDlg::GetAddClipPosition();
      if (placement == 4) placement = 3;
      break;
  }
  // The storyboard has no overlay track: there the overlay goes to the cursor.
  if (placement == 3 && IsStoryboard()) placement = 1;
  SendHost(4010, placement, 0);
}

void QMClipPreview::CmGotoStart() {
  if (IsPlayback()) return;
  const int cursor = ruler_.GetPosition();
  // Goes back in two steps. With the in point at 2000 and the cursor at 5000 the first call stops
  // at 2000; the next finds the cursor no longer beyond it and goes to 0. Kind 4 ignores the in
  // point and goes straight to 0.
  const int target = kind_ != 4 && cursor > clipIn_ ? clipIn_ : 0;
  // The ruler is moved without a notification, so the handler is called by hand, once, after the
  // position is final.
  ruler_.SetPositionNoNotify(target, true);
  tlnPositionChanged(0);
}

void QMClipPreview::CmGotoEnd() {
  if (IsPlayback()) return;
  const int cursor = ruler_.GetPosition();
  // Mirror of CmGotoStart: first the out point, if the cursor is before it, then the end of the
  // ruler. Kind 4 goes straight to the end.
  const int target = kind_ != 4 && cursor < clipOut_ ? clipOut_ : ruler_.GetEnd();
  ruler_.SetPositionNoNotify(target, false);
  tlnPositionChanged(0);
}

void QMClipPreview::CmShowPrevNext() {
  // The host is told first and the setting is read afterwards, so the engine and the layout follow
  // whatever the host made of the message.
  SendHost(4038, kind_, 0);
  engine_.ShowPrevNextFrames(QMShowPrevNext(kind_));
  EnableControls();
  RelayoutWindow();
  // No ruler position equals -1, so the position shown last cannot match the one that Seek is
  // about to show.
  lastShown_ = -1;
  Seek();
}

void QMClipPreview::CmTextChanged() {
  const QMClip* clip = project_.GetClip(GetActiveClip());
  if (clip != nullptr) clip = ShownClip(*clip);
  if (clip == nullptr || clip->GetType() != kQMClipText) return;
  const std::string text = children_->GetRichText();
  QMRichTextSourceSettings settings = children_->GetTextSettings();
  // Both are the pane's: the host copies what it keeps during the call.
  SendHost(4026, reinterpret_cast<intptr_t>(text.c_str()), reinterpret_cast<intptr_t>(&settings));
}

// ---- fades ----

void QMClipPreview::RestartSoundPlayer() {
  // Only a sound clip that is playing is restarted. The position is read before Stop, and playback
  // starts again from there. The fade commands call this after their message, so the host has
  // handled the change by then.
  if (active_.type != kQMClipSound || !sound_.IsPlaying()) return;
  const int position = ruler_.GetPosition();
  sound_.Stop();
  StartSoundPlayback(position);
}

void QMClipPreview::FadeIn() {
  SendHost(4031, intptr_t(GetActiveClip()), 0);
  RestartSoundPlayer();
}

void QMClipPreview::FadeOut() {
  SendHost(4032, intptr_t(GetActiveClip()), 0);
  RestartSoundPlayer();
}

void QMClipPreview::ClearFadePoints() {
  SendHost(4029, intptr_t(GetActiveClip()), 0);
  RestartSoundPlayer();
}

void QMClipPreview::DeleteThisFadePoint() {
  // The point was found by BuildWaveMenu when the menu was built; the command itself carries no
  // coordinates. Without a hit there is nothing to delete.
  if (!hasFadePoint_) return;
  SendHost(4033, intptr_t(GetActiveClip()), intptr_t(uint32_t(fadePointTime_)));
  RestartSoundPlayer();
}

void QMClipPreview::wwntfFadePointChanged(const LList<LSoundClipFadePoint>&) {
  // The host gets the waveform's own list, not the one passed in. The player is left alone here;
  // wwntfFadePointEndChange restarts it once the change is over.
  SendHost(4028, intptr_t(GetActiveClip()), reinterpret_cast<intptr_t>(children_->WaveFadeList()));
}

void QMClipPreview::wwntfFadePointEndChange() {
  if (!children_->WaveHoldsClip()) return;
  SendHost(4030, intptr_t(GetActiveClip()), reinterpret_cast<intptr_t>(children_->WaveFadeList()));
  RestartSoundPlayer();
}

// ---- menus ----

std::unique_ptr<LPopupMenu> QMClipPreview::BuildContextMenu() {
  // Null means no menu, and CmShowContextMenu then does nothing. Sound clips get theirs from
  // BuildWaveMenu instead.
  if (kind_ == 3 || kind_ == 4 || !IsControlPanelValid() || active_.type == kQMClipSound) return nullptr;
  auto made = std::make_unique<LPopupMenu>(kVideoEffectsKey, 1);
  LPopupMenu& menu = *made;
  if (kind_ == 1) {
    menu.AppendMenuItem(2088, "Edit Video Effects...");
    const QMClip* clip = project_.GetClip(GetActiveClip());
    const QMClip* shown = clip != nullptr ? ShownClip(*clip) : nullptr;
    const int type = shown != nullptr ? shown->GetType() : 0;
    // The cast relies on video and image clips both being QMClipImage, so the type is tested
    // first; for other types image stays null and the picture commands are left out.
    const auto* image = (type == kQMClipVideo || type == kQMClipImage) ? static_cast<const QMClipImage*>(shown) : nullptr;
    // Flip, rotate, aspect ratio and crop are offered for a clip opened on its own, not for a
    // track clip, and only when its stereo format is 0.
    if (!active_.trackClip && image != nullptr && image->stereoFormat == 0) {
      menu.AppendSeparator();
      auto flip = std::make_unique<LPopupMenu>();
      flip->AppendMenuItem(2092, "Horizontal");
      flip->AppendMenuItem(2093, "Vertical");
      menu.AppendSubMenu(std::move(flip), "Flip");
      auto rotate = std::make_unique<LPopupMenu>();
      rotate->AppendMenuItem(2090, "Rotate Left");
      rotate->AppendMenuItem(2091, "Rotate Right");
      menu.AppendSubMenu(std::move(rotate), "Rotate");
      menu.AppendSubMenu(RatioMenu(kStretchFirst, image->GetStretchAspectRatio()), "Aspect Ratio");
      menu.AppendSubMenu(RatioMenu(kCropFirst, image->GetCropAspectRatio()), "Crop");
    }
    menu.AppendSeparator();
  }
  menu.AppendMenuItem(2008, "Show Previous and Next Frames", !IsPlayback());
  menu.CheckMenuItem(2008, QMShowPrevNext(kind_));
  menu.AppendSeparator();
  menu.AppendMenuItem(2128, "Change Preview Resolution...");
  menu.AppendSeparator();
  menu.AppendMenuItem(2015, "Use This Frame for Thumb Frame");
  return made;
}

void QMClipPreview::CmShowContextMenu() {
  if (std::unique_ptr<LPopupMenu> menu = BuildContextMenu()) DisplayPopupMenu(*menu);
}

std::unique_ptr<LPopupMenu> QMClipPreview::BuildWaveMenu(int x, int y) {
  if (!children_->WaveHoldsClip()) return nullptr;
  auto made = std::make_unique<LPopupMenu>(kAudioEffectsKey, 1);
  LPopupMenu& menu = *made;
  if (kind_ == 1) {
    menu.AppendMenuItem(2088, "Edit Audio Effects...");
    menu.AppendSeparator();
  }
  menu.AppendMenuItem(2065, "Fade In");
  menu.AppendMenuItem(2066, "Fade Out");
  menu.AppendSeparator();
  // Besides deciding whether the item appears, this hit test stores the time that
  // DeleteThisFadePoint sends later. It has to run each time the menu is built, or an older point
  // would be deleted.
  hasFadePoint_ = children_->WaveFadePointAt(x, y, fadePointTime_);
  if (hasFadePoint_) menu.AppendMenuItem(2068, "Remove This Fade Point");
  menu.AppendMenuItem(2067, "Remove All Fade Points");
  return made;
}

void QMClipPreview::wwntfShowMenu(int x, int y) {
  if (std::unique_ptr<LPopupMenu> menu = BuildWaveMenu(x, y)) DisplayPopupMenu(*menu);
}

// ---- the text-position widget ----

void QMClipPreview::EvWidgetChanged(QMWidgetBase& widget) {
  // Widgets of any other kind fail the cast and are ignored.
  if (auto* text = dynamic_cast<QMClipPreviewTextPosition*>(&widget)) EvWidgetChanged(*text);
}

void QMClipPreview::EvWidgetFinishedChanging(QMWidgetBase& widget) {
  if (auto* text = dynamic_cast<QMClipPreviewTextPosition*>(&widget)) EvWidgetFinishedChanging(*text);
}

void QMClipPreview::EvWidgetChanged(QMClipPreviewTextPosition& widget) {
  if (&widget != textWidget_ || !widget.IsChanging()) return;
  // The first change of a drag sends 4065 once; every change, the first included, then sends 4066
  // with the current offsets. The flag also tells EvWidgetFinishedChanging that a drag really took
  // place.
  if (!textOffsetChanging_) {
    textOffsetChanging_ = true;
    SendHost(4065, 0, 0);
  }
  float x = 0, y = 0;
  widget.GetOffsets(x, y);
  // Both pointers refer to locals, so the host may use them only during the call.
  SendHost(4066, reinterpret_cast<intptr_t>(&x), reinterpret_cast<intptr_t>(&y));
}

void QMClipPreview::EvWidgetFinishedChanging(QMClipPreviewTextPosition& widget) {
  const bool wasChanging = textOffsetChanging_;
  // Cleared before the tests, so that an early return cannot leave the flag set and keep the next
  // drag from sending 4065.
  textOffsetChanging_ = false;
  if (&widget != textWidget_ || !wasChanging) return;
  float x = 0, y = 0;
  widget.GetOldOffsets(x, y);
  SendHost(4067, reinterpret_cast<intptr_t>(&x), reinterpret_cast<intptr_t>(&y));
  SendHost(4012, intptr_t(GetActiveClip()), 0);
  // The clip is looked up only after the messages, since the host may have changed the project
  // while handling them. The widget then takes the stored offsets, so it shows what was kept
  // rather than where the drag ended.
  const QMClip* clip = project_.GetClip(GetActiveClip());
  if (clip != nullptr) clip = ShownClip(*clip);
  if (clip != nullptr && clip->GetType() == kQMClipText) {
    const QMRichTextSourceSettings& now = static_cast<const QMClipText*>(clip)->settings;
    widget.SetOffsets(now.offsetX, now.offsetY);
  }
}

// ---- enabling ----

bool QMClipPreview::IsSaveAsNewClipEnabled() const {
  if (!IsControlPanelValid() || IsPlayback()) return false;
  const QMClip* clip = project_.GetClip(GetActiveClip());
  if (clip != nullptr) clip = ShownClip(*clip);
  if (clip == nullptr) return false;
  const int type = clip->GetType();
  // Types 1 to 5 qualify as they are; a sequence needs at least one track clip.
  if (type >= 1 && type <= 5) return true;
  return type == kQMClipSequence && static_cast<const QMSequence*>(clip)->GetTotalTrackClips() > 0;
}

// ---- typed times ----

bool QMClipPreview::TypedTimeRefused(const char* message) {
  // The result is false in every case, so a caller can refuse and return in one statement. Without
  // a panel window the refusal shows no message.
  if (LWindow* panel = children_->GetPanelWindow()) panel->PopupControlDataInvalid(kPanelTimeInput, message);
  return false;
}

// Changes the position, duration, start or end, chosen by the message id. A time of -1 opens a
// dialog to ask for it; any other value is taken as typed and checked here. Returns false when the
// id is unknown, the clip is missing, the dialog is cancelled or the value is refused.
bool QMClipPreview::EvShowChangePointDlg(int id, int time) {
  struct Ask {
    const char* prompt;
    int current, min, max;
    const char* message;
  };
  const bool subtitles = kind_ == 3;
  const int length = ruler_.GetEnd();
  const QMClip* clip = project_.GetClip(GetActiveClip());
  // Only the timeline position works without a clip; the duration case below reads through the
  // pointer.
  if (id != 4075 && clip == nullptr) return false;
  Ask ask{};
  switch (id) {
    case 4075:
      ask = {"Timeline Position", ruler_.GetPosition(), 0, length, "Position must fall within the clip duration"};
      break;
    case 4076:
      // Times are in milliseconds: 24 * 60 * 60 * 1000 = 86400000.
      ask = {"Clip Duration", clip->GetMaxDuration(false), 1, 86400000,
             "The duration must be greater than zero, and less than 24 hours."};
      break;
    case 4073:
      ask = {subtitles ? "Show Position" : "Start Time", clipIn_, 0, clipOut_,
             subtitles ? "Show Point must be before the Hide Point." : "Start Time must be before the End Time."};
      break;
    case 4074:
      ask = {subtitles ? "Hide Position" : "End Time", clipOut_, clipIn_, length,
             subtitles ? "Hide Point must be after the Show Point and before the end of the clip. "
                       : "End Time must be after the Start Time and before the end of the clip."};
      break;
    default:
      return false;
  }
  if (time == -1) {
    char text[260] = {0};
    QMPositionToText(ask.current, text);
    LNewPositionDlg dialog(ask.prompt, text, 0, 0);
    dialog.SetTimeMinMax(ask.min, ask.max, ask.message);
    LWindow* owner = GetParent();
    if (!dialog.Open(owner != nullptr ? *owner : *this)) return false;
    time = int(dialog.GetTimeInt());
  } else {
    bool refused = false;
    switch (id) {
      // A position is pulled into range instead of refused: with a length of 9999, typing 12000
      // gives 9999. The inner max keeps the bounds in order when the ruler's end is negative, as
      // std::clamp requires.
      case 4075: time = std::clamp(time, 0, std::max(0, length)); break;
      case 4076: refused = time < 1 || time > 86400000; break;
      // An unchanged time is accepted whatever the limits say. Otherwise, with an end time of
      // 5000, 4999 passes and 5000 is refused.
      case 4073: refused = time != clipIn_ && (time < 0 || time >= clipOut_); break;
      case 4074: refused = time != clipOut_ && (time <= clipIn_ || time > length + 1); break;
      default: break;
    }
    if (refused) return TypedTimeRefused(ask.message);
  }
  switch (id) {
    case 4075:
      SetPosition(time);
      tlnPositionChanged(0);
      SendHost(kind_ == 1 || kind_ == 4 ? 4009 : 4017, time, 0);
      break;
    case 4076: SendHost(4025, intptr_t(clip->handle), time); break;
    case 4073:
      // Typing the present value counts as accepted but sends nothing and leaves the cursor where
      // it is.
      if (time == clipIn_) break;
      // CmInPoint takes no time of its own, so the cursor is moved to the typed time first. The
      // end time works the same way through CmOutPoint.
      ruler_.SetPositionNoNotify(time, false);
      CmInPoint();
      break;
    case 4074:
      if (time == clipOut_) break;
      ruler_.SetPositionNoNotify(time, false);
      CmOutPoint();
      break;
    default: break;
  }
  return true;
}

// ---- messages of the children ----

void QMClipPreview::EvInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  static constexpr struct {
    int id;
    E::Event event;
  } kEvents[] = {{4054, E::kLeftButtonDown}, {4055, E::kLeftButtonUp},  {4056, E::kDoubleClick},
                 {4057, E::kRightButtonDown}, {4058, E::kRightButtonUp}, {4059, E::kMouseMove},
                 {4060, E::kMouseEnter},      {4061, E::kMouseLeave},    {4062, E::kPainted}};
  // Overlays see a mouse or paint event first. One that takes it suppresses the pane's own
  // reaction below, but the host still receives the message.
  bool taken = false;
  for (const auto& e : kEvents)
    if (e.id == id) taken = overlays_.Dispatch(e.event, value1, value2);
  const int x = int(value1), y = int(value2);
  switch (id) {
    // These two return at once and are the only messages that are not passed on to the host.
    case 4039:
    case 4040:
      ScrubBackForward(id == 4039);
      return;
    case 4054:
      if (!taken && GetActiveClip() != 0) lastPressX_ = x, lastPressY_ = y;
      break;
    // The release must be within 10 of the remembered press on both axes. After a press at (100,
    // 100), a release at (110, 95) counts as a click and one at (111, 100) does not.
    case 4055:
      // A click on the picture, not a drag, plays or pauses.
      if (!taken && GetActiveClip() != 0 && active_.type != kQMClipSound && std::abs(x - lastPressX_) <= 10 &&
          std::abs(y - lastPressY_) <= 10)
        CmPlayPause();
      break;
    case 4056:
      if (!taken && GetActiveClip() != 0) CmFullScreenPreview();
      break;
    case 4058:
      if (!taken) CmShowContextMenu();
      break;
    case 4063: engine_.RewriteLastFrame(); break;
    case 4069: ReloadSource(true); break;
    case 4073:
    case 4074:
    case 4075:
    case 4076: {
      // The first value is the typed time, or -1 to ask for it. The second may be the address of a
      // bool that receives the verdict; 0 means the sender wants none.
      const bool accepted = EvShowChangePointDlg(id, x);
      if (value2 != 0) *reinterpret_cast<bool*>(value2) = accepted;
      break;
    }
    default: break;
  }
  SendHost(id, value1, value2);
}

// ---- timers ----

void QMClipPreview::EvTimer(int id) {
  switch (id) {
    case 3000: {
      // Sets itself again on every tick, before the early exit below, so the polling continues
      // while nothing changes.
      TimerSet(3000, 50);
      // Catches a button release that the pane was not told about while the picture was held.
      if (pictureHeld_ && platform::ui::GetCurrentMouseButtons() == 0) EnableControls();
      const bool open = engine_.AreSourcesOpen();
      // Only a change between open and closed goes further, so the layout and message 4047 are not
      // repeated every 50 ms.
      if (open == sourcesOpen_) break;
      sourcesOpen_ = open;
      if (open) reloadPending_ = false;
      EnableControls();
      RelayoutWindow();
      SendHost(4047, 0, 0);
      break;
    }
    case 3002:
      TimelineAutoscrollTick();
      // Tested after the tick, so a tick that ends the autoscroll also ends the timer.
      if (autoscroll_) TimerSet(3002, 50);
      break;
    case 3004: {
      bool active = false;
      // The host answers by writing through the pointer during the call; if it does not, the value
      // stays false and the panel command is skipped.
      SendHost(4077, reinterpret_cast<intptr_t>(&active), 0);
      if (active) children_->PanelCommand(2076);
      break;
    }
    case 3005:
      if (scrubbing_) ScrubStop();
      break;
    default: break;
  }
}
