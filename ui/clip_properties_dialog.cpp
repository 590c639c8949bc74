/*
 * Builds the dialog's controls from a clip, previews stereoscopic choices in the property list,
 * and writes the edits back on OK. QMClipPropertiesDlgOpen turns away missing, busy or failed
 * clips before the dialog is made. InitDialog then lays the controls out from top to bottom, and
 * choices in the two stereo lists arrive through Command, which refreshes the sizes and the
 * Dimensions row. Until CmOk succeeds, choices live in the controls and halfSize_, so cancelling
 * leaves the clip as it was. The clip is looked up by handle each time it is needed, since an undo
 * step may replace the object.
 */
#include "ui/clip_properties_dialog.h"

#include <cstdio>
#include <string>

#include "llib/graphics/stereo_frames.h"
#include "llib/gui/alert.h"
#include "llib/gui/control_flags.h"
#include "llib/gui/reveal_in_file_manager.h"
#include "llib/gui/window_codes.h"
#include "project/clip_file.h"
#include "project/clip_image.h"
#include "project/clip_type_string.h"
#include "project/project.h"
#include "project/text_values.h"
#include "project/track_clip.h"

namespace {

constexpr int kMargin = 16;
constexpr int kRow = 30;
// The order in which the layouts are listed. A row's position is not its code: row 0 is code 3 and
// row 4 is code 7, so the code travels as item data and must be read back from there.
constexpr int kLayoutOrder[] = {3, 2, 5, 4, 7, 6};

// The entry with a null title ends the array.
const LVColDynamicGlobal kColumns[] = {
    {"Property", 25, 0, false}, {"Value", 34, 0, true}, {nullptr, 0, 0, false}};

// A format outside 2 to 7 counts as 2D: InitDialog then adds no stereo controls, and CmOk refuses
// such a code for a clip that is stereo.
bool IsStereoLayout(int code) { return code >= 2 && code <= 7; }

// An image or video clip: the picture fields.
QMClipImage* Picture(QMClip* clip) {
  // The type test has to come before the cast, which does no check of its own. Null and other clip
  // types give null, so callers can pass ProjectClip() straight in.
  return clip != nullptr && (clip->GetType() == kQMClipImage || clip->GetType() == kQMClipVideo)
             ? static_cast<QMClipImage*>(clip)
             : nullptr;
}

std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(blanks);
  // Text of nothing but blanks must return here, because the arithmetic below would otherwise work
  // on npos. For two blanks, "Sunset walk", a blank and a tab, first is 2 and last is 12, which
  // gives 11 characters.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

bool QMClipPropertiesDlg::Open(LWindow& parent) {
  // Kept before the dialog runs, as CmOk sends its undo and reload messages through it.
  parent_ = &parent;
  return OpenBlankNonResizable(parent, kWidth, kHeight);
}

// Do not keep the returned pointer across anything that can replace the project's clips; call this
// again instead, as CmOk does after the undo message.
QMClip* QMClipPropertiesDlg::ProjectClip() {
  QMClip* clip = project_.GetClip(clipHandle_);
  if (clip != nullptr && clip->GetType() == kQMClipTrackClip)
    return project_.GetProjectClip(static_cast<QMTrackClip*>(clip)->shownClip);
  return clip;
}

// The layout list exists just when InitDialog found a stereo picture, so its presence serves as
// the flag.
bool QMClipPropertiesDlg::HasStereoControls() { return FindControlHandle(kStereoLayout) != nullptr; }

void QMClipPropertiesDlg::InitDialog() {
  SetCaption("Clip Properties");
  const QMClip* placed = project_.GetClip(clipHandle_);
  QMClip* clip = ProjectClip();
  if (placed == nullptr || clip == nullptr) return;
  // For a track clip, the fields below show the project clip behind it and are disabled; the
  // duration alone is taken from the placed clip.
  const bool onTimeline = placed->GetType() == kQMClipTrackClip;
  const QMClipImage* picture = Picture(clip);
  const bool stereo = picture != nullptr && IsStereoLayout(picture->stereoFormat);

  int width = 0, height = 0;
  GetClientSize(width, height);
  // Labels take the left 30 percent and fields the rest. A client width of 700 gives fieldX 210,
  // fieldWidth 474 and labelWidth 186.
  const int fieldX = width * 30 / 100;
  const int fieldWidth = width - fieldX - kMargin;
  const int labelWidth = fieldX - kMargin - 8;
  int y = kMargin;

  AddStatic(kTypeLabel, "Type:", kMargin, y + 2, labelWidth);
  AddStatic(kType, LQMGetClipTypeStringFromClip(clip), fieldX, y + 2, fieldWidth);
  y += kRow;
  AddStatic(kNameLabel, "Name:", kMargin, y + 2, labelWidth);
  AddInput(kName, fieldX, y, fieldWidth);
  SetText(kName, clip->GetName());
  EnableControl(kNameLabel, !onTimeline);
  EnableControl(kName, !onTimeline);
  y += kRow;

  // The cast to QMClipFile below depends on this test. Clips without a file get neither the path
  // nor the Show button, and the following rows move up.
  if (clip->IsClipFile()) {
    constexpr int kShowWidth = 80;
    LStaticFlags middleCut;
    middleCut.truncation = 1;
    AddStatic(kFileLabel, "File path:", kMargin, y + 2, labelWidth);
    AddStatic(kFile, static_cast<const QMClipFile*>(clip)->GetFilePath(), middleCut, fieldX, y + 2,
              fieldWidth - kShowWidth - 8);
    AddButton(kShow, "Show", false, width - kMargin - kShowWidth, y - 2, kShowWidth, 24);
    if (ControlRef show = FindControlHandle(kShow)) show->SetHelpTag("Show this file in the file manager");
    y += kRow;
  }

  if (stereo) {
    const int layoutWidth = fieldWidth * 3 / 5;
    AddStatic(kStereoLabel, "3D stereoscopic format:", kMargin, y + 2, labelWidth);
    AddPullDownList(kStereoLayout, fieldX, y - 2, layoutWidth, 24);
    AddPullDownList(kStereoSize, fieldX + layoutWidth + 8, y - 2, fieldWidth - layoutWidth - 8, 24);
    PDLInit(kStereoLayout);
    PDLInit(kStereoSize);
    for (int code : kLayoutOrder) {
      // The code is stored with the row, and the returned index selects the clip's current layout.
      const int index = PDLAddString(kStereoLayout, LGetStereoscopicFormatDescription(code), code);
      if (code == picture->stereoFormat) PDLSetCurSel(kStereoLayout, index);
    }
    // Must be set before the first FillSizes, which picks the size row from it.
    halfSize_ = picture->stereoStretch;
    y += kRow + 4;
  }

  AddList(kList, kMargin, y, width - 2 * kMargin, 200, LListFlags{false, false, false, false, true});
  LVInit(kList, kColumns, nullptr);
  LVAlternateColorInit(*this, kList, LGuiColorRef());
  char text[260];
  LVAddRow(kList, "Duration", QMPositionToText(placed->GetDuration(true), text), nullptr);
  // A linked clip adds its own properties after the clip's, so a video also lists the channels and
  // sample rate of its sound. Without a link the pointer is null and the loop skips it.
  const QMClip* linked = project_.GetProjectClip(clip->GetLinkedClip());
  for (const QMClip* source : {static_cast<const QMClip*>(clip), linked}) {
    if (source == nullptr) continue;
    for (unsigned i = 0; i < source->GetPropertyCount(); ++i) {
      // Emptied each time so that a property which writes nothing shows blank instead of the
      // previous row's text.
      text[0] = 0;
      source->GetPropertyString(i, text);
      LVAddRow(kList, source->GetPropertyName(i), text, nullptr);
    }
  }
  y += 200 + 12;

  constexpr int kButtonsHeight = 56;
  // The notes group takes whatever height is left between the list and the strip for the buttons.
  const int groupHeight = height - kButtonsHeight - y;
  AddGroup(kNotesGroup, "Notes", kMargin, y, width - 2 * kMargin, groupHeight);
  AddEdit(kNotes, kMargin + 10, y + 24, width - 2 * kMargin - 20, groupHeight - 34);
  SetText(kNotes, clip->GetNote());
  EnableControl(kNotesGroup, !onTimeline);
  EnableControl(kNotes, !onTimeline);

  AddHelpButton();
  AddCancelButton();
  AddOkButton();
  LayoutOkCancelHelp(0, 0, width, height);

  if (stereo) {
    HandleControlEvent(kLNotifyPullDownChosen, kStereoLayout, kLayoutChosen);
    HandleControlEvent(kLNotifyPullDownChosen, kStereoSize, kSizeChosen);
    // Fills the size list and the Dimensions row by the same path as a user's choice. It has to
    // come after the rows are added, since RefreshDimensions looks its row up in the list.
    Command(kLayoutChosen, 0);
    EnableControl(kStereoLabel, !onTimeline);
    EnableControl(kStereoLayout, !onTimeline);
    if (onTimeline) EnableControl(kStereoSize, false);
  } else {
    RefreshDimensions();
  }
  CenterToParent();
  // The name field is disabled for a track clip, so the focus goes to OK there.
  SetFocus(onTimeline ? kLCommandOk : kName);
}

void QMClipPropertiesDlg::DestroyDialog() { LVDestroy(kList); }

// Rebuilds the size list to suit the chosen layout. An anaglyph has one fixed entry, while the
// others offer full or half along the axis they divide. halfSize_ is left alone, so passing
// through an anaglyph and back selects the earlier size again.
void QMClipPropertiesDlg::FillSizes() {
  const int code = int(PDLGetItemData(kStereoLayout, PDLGetCurSel(kStereoLayout)));
  PDLClear(kStereoSize);
  if (LStereoIsAnaglyph(stereoformat_t(code))) {
    PDLAddString(kStereoSize, "Full Width", 0);
    PDLSetCurSel(kStereoSize, 0);
    EnableControl(kStereoSize, false);
  } else {
    const bool sideBySide = LStereoIsSideBySide(stereoformat_t(code));
    PDLAddString(kStereoSize, sideBySide ? "Full Width" : "Full Height", 0);
    PDLAddString(kStereoSize, sideBySide ? "Half Width" : "Half Height", 1);
    // Row 1 is the half size in both wordings; Command relies on the same position.
    PDLSetCurSel(kStereoSize, halfSize_ ? 1 : 0);
    const QMClip* placed = project_.GetClip(clipHandle_);
    EnableControl(kStereoSize, placed != nullptr && placed->GetType() != kQMClipTrackClip);
  }
}

// Shows the size of one eye's picture for the layout now selected, saved or not. At full size the
// two eyes share the frame, so 3840 x 1080 gives 1920 x 1080 side by side and 3840 x 540 over and
// under. Half size and anaglyph show the whole frame. Without a picture or a Dimensions row it
// does nothing.
void QMClipPropertiesDlg::RefreshDimensions() {
  const QMClipImage* picture = Picture(ProjectClip());
  if (picture == nullptr) return;
  const int row = LVFindColumnString(kList, 0, "Dimensions");
  if (row < 0) return;
  int width = picture->frameWidth, height = picture->frameHeight;
  if (HasStereoControls() && !halfSize_) {
    const int code = int(PDLGetItemData(kStereoLayout, PDLGetCurSel(kStereoLayout)));
    if (LStereoIsSideBySide(stereoformat_t(code))) width /= 2;
    if (LStereoIsOverUnder(stereoformat_t(code))) height /= 2;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%d x %d", width, height);
  LVSetColumnString(kList, row, 1, text);
}

void QMClipPropertiesDlg::Command(int id, int) {
  switch (id) {
    case kLayoutChosen:
      FillSizes();
      RefreshDimensions();
      break;
    case kSizeChosen:
      halfSize_ = PDLGetCurSel(kStereoSize) == 1;
      RefreshDimensions();
      break;
    case kShow: {
      char path[4096] = {};
      GetStaticText(kFile, path, sizeof path);
      if (path[0] != 0) LRevealInFinder(path);
      break;
    }
    default:
      break;
  }
}

void QMClipPropertiesDlg::CmHelp() { DisplayHelpPage("clipproperties"); }

// Reads and checks the fields first and writes afterwards, so a refused value leaves the clip
// untouched. Returning false after a warning keeps the dialog open for another try.
bool QMClipPropertiesDlg::CmOk() {
  QMClip* clip = ProjectClip();
  if (clip == nullptr) {
    // Gone while the dialog was up: nothing to write.
    Close(kLCommandCancel);
    return false;
  }
  LStringLongTemplate<char> field;
  GetText(kName, field);
  // Copied out here because field is reused for the notes. The trimmed text is what gets compared
  // and stored, so adding blanks around the name is no change.
  const std::string name = Trimmed(field.GetString());
  if (name.empty()) {
    PopupControlDataInvalid(kName, "Invalid name");
    return false;
  }
  bool changed = name != clip->GetName();

  int layout = 0;
  const QMClipImage* picture = Picture(clip);
  if (picture != nullptr && IsStereoLayout(picture->stereoFormat)) {
    const int row = HasStereoControls() ? PDLGetCurSel(kStereoLayout) : -1;
    // With no control or no selected row the layout becomes 0, which the check below refuses.
    layout = row >= 0 ? int(PDLGetItemData(kStereoLayout, row)) : 0;
    if (!IsStereoLayout(layout)) {
      PopupControlDataInvalid(kStereoLayout, "Invalid stereoscopic format");
      return false;
    }
    changed = changed || layout != picture->stereoFormat || halfSize_ != picture->stereoStretch;
  }

  GetText(kNotes, field);
  const std::string notes = field.GetString();
  // Notes are compared and stored untrimmed, so added blanks do count as a change.
  changed = changed || notes != clip->GetNote();

  if (changed) {
    // Has to go out before the first write, so that the undo step holds the old values. The text
    // travels as a pointer inside an integer, and a literal stays valid for as long as the
    // receiver may need it.
    if (parent_ != nullptr) parent_->SendInterWinMessage(kUndoMessage, intptr_t("Change Clip Properties"), 0);
    // The undo step may have replaced the project's snapshot.
    clip = ProjectClip();
    if (clip != nullptr) {
      clip->SetName(name.c_str());
      if (QMClipImage* written = Picture(clip)) {
        written->stereoFormat = layout;
        written->stereoStretch = halfSize_;
        written->SetChanged(true);
      }
      clip->SetNote(notes.c_str());
      project_.AutoSaveIfReady();
    }
    // Sent even if the clip could not be found again after the undo step.
    if (parent_ != nullptr) parent_->SendInterWinMessage(kReloadPreviewMessage, 0, 0);
  }
  return true;
}

// The processing state is checked here and not in the dialog, so code that constructs
// QMClipPropertiesDlg directly bypasses it. For a track clip the state that counts is that of the
// project clip it shows. States other than 1 and 2 go on to the dialog.
bool QMClipPropertiesDlgOpen(LWindow& parent, QMProject& project, uint32_t clipHandle) {
  const QMClip* placed = project.GetClip(clipHandle);
  if (placed == nullptr) return false;
  const QMClip* clip = placed;
  if (placed->GetType() == kQMClipTrackClip) {
    clip = project.GetProjectClip(static_cast<const QMTrackClip*>(placed)->shownClip);
    if (clip == nullptr) return false;
  }
  switch (clip->GetProcessingState()) {
    case 1:
      LAlert::DisplayOkInfo(parent.GetWindowRef(),
                            "The selected clip is currently being processed and cannot have its properties "
                            "displayed at this time.\n\nPlease try again when the clip is ready.",
                            "Clip Processing");
      return false;
    case 2:
      LAlert::DisplayOkError(parent.GetWindowRef(),
                             "The selected clip has encountered some form of error and cannot have its properties "
                             "displayed at this time.",
                             "Clip Error");
      return false;
    default:
      break;
  }
  QMClipPropertiesDlg dialog(project, clipHandle);
  return dialog.Open(parent);
}
