/*
 * Edits the subtitles of one sequence inside working_, a copy of the project made by the
 * constructor. Each list row carries its clip's handle as item data, and the handlers go from the
 * selected rows through GetClip to the clips. Most changes then leave the reload of the preview to
 * a timer by way of SchedulePreviewUpdate. Writing to a control from code can look like user
 * input, so settingText_ and settingStyle_ are raised around such writes. Where a handler prepares
 * an undo step, it does so before touching the clips and looks up afterwards those it goes on to
 * change.
 */
#include "ui/subtitles_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "llib/gen/text_functions.h"
#include "llib/gen/utf8_text.h"
#include "llib/gui/alert.h"
#include "llib/gui/file_browse.h"
#include "llib/gui/list_view.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/window_codes.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/product_usage_counters.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_identity.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "llib/unix/open_file.h"
#include "platform/ui/control_font.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/subtitle_clip.h"
#include "project/subtitle_track.h"
#include "project/text_values.h"
#include "ui/clip_preview_cached.h"
#include "ui/subtitle_file_details_dialog.h"

namespace {

// LVInit and LVDestroy both get this key, so the two calls must keep using the same one.
constexpr const char* kListColumnsKey = "SubtitlesListCols";
// In bytes and without the terminating zero, for which the caption's buffer has one byte more.
constexpr int kCaptionBytes = 259;

// The order is relied on elsewhere: SetRowTimes writes columns 0 and 1, AddRow writes the text to
// column 2, and LVCompareFunc compares columns 0 and 1 as numbers. The entry with the null name
// ends the table, as LVInit is given no count.
const LVColDynamicGlobal kColumns[] = {
    {"Show", 11, 0, false},
    {"Hide", 11, 0, false},
    {"Text", 20, 0, true},
    {nullptr, 0, 0, false},
};

// Used for the window through KeyMap and for the list's popup menu. The plain Space needs care,
// since it is also a character to type; Command checks the focus before it plays.
const LKeyToCommandMap kKeys[] = {
    {0x10041, QMSubtitlesDialog::kCmSelectAll},       // Ctrl+A
    {0x20, QMSubtitlesDialog::kCmPlayPause},          // Space
    {0x33010000U, QMSubtitlesDialog::kCmDelete},      // Ctrl+Delete
};


const ToolListItem kTips[] = {
    {QMSubtitlesDialog::kFont, "Choose the Font"},
    {QMSubtitlesDialog::kBold, "Make the subtitle bold"},
    {QMSubtitlesDialog::kItalic, "Make the subtitle italic"},
    {QMSubtitlesDialog::kUnderline, "Make the subtitle underlined"},
    {QMSubtitlesDialog::kTextColor, "Change the subtitle's color"},
    {QMSubtitlesDialog::kOutlineColor, "Change the outline color"},
    {QMSubtitlesDialog::kShowOutline, "Show or hide the outline"},
    {QMSubtitlesDialog::kBackgroundColor, "Change the background color"},
    {QMSubtitlesDialog::kBackground, "Show or hide the background"},
    {QMSubtitlesDialog::kSize, "Drag to change the subtitle size"},
    {1015, "Align the text to the top left"},
    {1016, "Align the text to the top center"},
    {1017, "Align the text to the top right"},
    {1018, "Align the text to the center left"},
    {1019, "Align the text to the middle"},
    {1020, "Align the text to the center right"},
    {1021, "Align the text to the bottom left"},
    {1022, "Align the text to the bottom center"},
    {1023, "Align the text to the bottom right"},
    {QMSubtitlesDialog::kMargins, "Change the horizontal and vertical margins of the text"},
    {QMSubtitlesDialog::kList, "List of all subtitles"},
    {QMSubtitlesDialog::kText, "Text of the current subtitle"},
};

// The text on one row: its lines, written either way, joined by single blanks.
std::string RowText(const char* text) {
  // A break is only noted here and written once another character follows. "\r\nOne\NTwo\n" thus
  // gives "One Two": breaks at the front and at the end leave nothing, and several in a row leave
  // one blank.
  std::string out;
  bool gap = false;
  for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
    if (*p == '\r' || *p == '\n') {
      gap = true;
    } else if (p[0] == '\\' && (p[1] == 'n' || p[1] == 'N')) {
      gap = true;
      // Steps over the letter after the backslash as well, which would otherwise end up in the row
      // as an n.
      ++p;
    } else {
      if (gap && !out.empty()) out += ' ';
      gap = false;
      out += *p;
    }
  }
  return out;
}

// The text for the text box: a written line break ("\n") becomes a real one.
std::string BoxText(const char* text) {
  std::string out = text != nullptr ? text : "";
  // The replacement is as long as what it replaces, and the search goes on behind it.
  for (size_t at = 0; (at = out.find("\\n", at)) != std::string::npos; at += 2) out.replace(at, 2, "\r\n");
  return out;
}

// Blanks and control characters do not count as text, and null is blank. The cast matters for
// UTF-8: where char is signed, bytes from 0x80 up would be negative and pass for blanks.
bool IsBlank(const char* text) {
  for (const char* p = text; p != nullptr && *p != '\0'; ++p)
    if (static_cast<unsigned char>(*p) > 0x20) return false;
  return true;
}

// Takes 64 bits because callers pass a start plus a length. The value is limited before it is
// narrowed, so a sum beyond INT32_MAX shows as the highest time and not as a negative one.
std::string TimeText(int64_t ms) {
  char buffer[260];
  QMPositionToText(int(std::clamp<int64_t>(ms, 0, INT32_MAX)), buffer);
  return buffer;
}

// Widens 8 bits to 16 so that both ends of the scale are met: 0 stays 0, 128 becomes 32896 and 255
// becomes 65535.
LGuiColor ToColour(const LGuiColorRef& c) {
  LGuiColor colour;
  colour.red = uint16_t(c.GetRed() * 257);
  colour.green = uint16_t(c.GetGreen() * 257);
  colour.blue = uint16_t(c.GetBlue() * 257);
  return colour;
}

LGuiColorRef FromColour(const LGuiColor& c) { return LGuiColorRef(c.GetRed(), c.GetGreen(), c.GetBlue()); }

// "Qumara/Subtitles" in the documents folder unless the setting names another; made when missing.
void SubtitlesFolder(const char* key, LFilePathBuffer& folder) {
  LFilePathBuffer documents{}, fallback{};
  if (!LFile::GetUserDocumentsFolder(documents)) documents[0] = 0;
  LFile::_MakeFilePath(fallback, documents, "Qumara/Subtitles");
  if (!LUserSettingGetText("Settings", key, fallback, folder, sizeof folder) || !folder[0])
    std::memcpy(folder, fallback, sizeof fallback);
  // Only the default folder is created. A folder named by the setting is handed back as it is,
  // whether or not it exists.
  if (std::strcmp(folder, fallback) == 0) LFile::CreateFolderTree(folder);
}

}  // namespace

// ---- Making, opening and closing ----

QMSubtitlesDialog::QMSubtitlesDialog(QMProject& project, QMEngineSourceServices& services, QMEngine* engine,
                                     QMGUICacheManager* cacheManager)
    : working_(std::make_unique<QMProject>()), services_(services), engine_(engine), cacheManager_(cacheManager) {
  working_->CopyFrom(project);
  if (const QMSequence* real = project.GetSequence(); real != nullptr) {
    // Only the handle and the name are kept from the caller's sequence. The handle is later looked
    // up in working_, so this relies on CopyFrom keeping handles.
    sequenceHandle_ = real->handle;
    sequenceName_ = real->GetName();
    // The state to compare with at Cancel. IsSubtitlesTrackChanged must ask for it with the same
    // range and flags, or unchanged subtitles would look changed.
    real->subtitleTrack.GetState(initialState_, project, 0, real->GetMaxDuration(false), true);
  }
  if (const QMSequence* sequence = GetWorkingSequence()) showSubtitles_ = sequence->subtitlesShown;
  QMGetPreviewResolution(previewWidth_, previewHeight_);
}

QMSubtitlesDialog::~QMSubtitlesDialog() {
  if (IsWindowValid()) Close(kLCommandCancel);
}

bool QMSubtitlesDialog::Open(WindowRef parent) {
  QMCenterFrameWindowToParentDefault(parent, kSection);
  // Cancel is told by cancelled_, so the result is false after it whatever the base class returns.
  return LFrameWindow::Open(parent, kSection, 130, 30, 130, 30) && !cancelled_;
}

// Looked up again at each call, with no pointer kept in a member. Null when the project had no
// sequence, which callers have to check.
QMSequence* QMSubtitlesDialog::GetWorkingSequence() {
  return sequenceHandle_ != 0 ? working_->GetSequence(sequenceHandle_) : nullptr;
}

QMSubtitleTrack* QMSubtitlesDialog::GetSubtitleTrack() {
  QMSequence* sequence = GetWorkingSequence();
  return sequence != nullptr ? &sequence->subtitleTrack : nullptr;
}

// Handle 0 stands for no clip. Null also comes back when there is no track, so a handle kept from
// earlier, such as current_, has to be checked after each lookup.
QMSubtitleClip* QMSubtitlesDialog::GetClip(uint32_t handle) {
  QMSubtitleTrack* track = GetSubtitleTrack();
  return track != nullptr && handle != 0 ? track->GetClip(handle) : nullptr;
}

int QMSubtitlesDialog::SequenceDuration() {
  const QMSequence* sequence = GetWorkingSequence();
  return sequence != nullptr ? std::max(0, sequence->GetMaxDuration(false)) : 0;
}

// Compares the track's state with the one from the constructor; whether undo steps exist plays no
// part.
bool QMSubtitlesDialog::IsSubtitlesTrackChanged() {
  QMSequence* sequence = GetWorkingSequence();
  if (sequence == nullptr) return false;
  QMClipState now;
  sequence->subtitleTrack.GetState(now, *working_, 0, sequence->GetMaxDuration(false), true);
  return now != initialState_;
}

void QMSubtitlesDialog::InitDialog() {
  {
    char cut[kCaptionBytes + 1];
    LUTF8CopyCut(cut, ("Subtitles - " + sequenceName_).c_str(), kCaptionBytes);
    SetCaption(cut);
  }
  TimerInit(*this);
  int keyCount = 0;
  const LKeyToCommandMap* keys = KeyMap(keyCount);
  // The items live in a member because SetToolBar is given a pointer to them.
  toolItems_ = ToolBarTable();
  SetToolBar(*this, toolItems_.data(), toolItems_.size(), keys, keyCount);
  int menuCount = 0;
  const LMenuItem* menu = MenuTable(menuCount);
  SetMenu(menu, menuCount, keys, keyCount);
  if (GetWorkingSequence() == nullptr) {
    // Posted, so that the cancel is handled after InitDialog has returned. As initialised_ stays
    // false, Command passes it on to the base class and DestroyDialog leaves alone the list that
    // was never made.
    PostCommand(kLCommandCancel);
    return;
  }
  AddOkCancel("Apply");

  AddStatic(kFontLabel, "Font:");
  AddPullDownList(kFont);
  fonts_.Init(kFont, *this);
  HandleControlEvent(kLNotifyPullDownChosen, kFont, kCmFontChanged);
  LButtonFlags toggle;
  toggle.toggles = 1;
  AddButton(kBold, "B", toggle);
  AddButton(kItalic, "I", toggle);
  AddButton(kUnderline, "U", toggle);
  // Each button's letter in the style it gives.
  platform::ui::SetViewFontStyle(FindControlHandle(kBold), true, false, false);
  platform::ui::SetViewFontStyle(FindControlHandle(kItalic), false, true, false);
  platform::ui::SetViewFontStyle(FindControlHandle(kUnderline), false, false, true);
  AddStatic(kTextColorLabel, "Text Color:");
  AddPaintControl(kTextColor);
  textSwatch_.Init(*this, kTextColor);
  AddStatic(kOutlineColorLabel, "Outline Color:");
  AddPaintControl(kOutlineColor);
  outlineSwatch_.Init(*this, kOutlineColor);
  AddCheckBox(kShowOutline, "Show Outline");
  AddCheckBox(kBackground, "Background");
  AddStatic(kBackgroundColorLabel, "Background Color:");
  AddPaintControl(kBackgroundColor);
  backgroundSwatch_.Init(*this, kBackgroundColor);
  AddStatic(kSizeLabel, "Size (%):");
  AddInputUpDown(kSize, 0, 0, 80);
  UDInit(kSize, 1, 100, 1);
  HandleControlFocusChange(kSize + 1, kCmSizeLeft, true);
  for (int id = kAlignFirst; id <= kAlignLast; ++id) {
    AddButton(id, "", toggle);
    // The icons are numbered in the order of the buttons: the first has 494, the third 496 and the
    // ninth 502.
    SetImageIcon(id, 494 + (id - kAlignFirst));
  }
  AddButton(kMargins, "Adjust Margins...");

  LListFlags listFlags;
  listFlags.sortableHeader = true;
  AddList(kList, 0, 0, 10, 10, listFlags);
  LVInit(kList, kColumns, kListColumnsKey);
  LVSorterInit(*this, kList);
  HandleControlEvent(kLTagListRightClick, kList, kCmListRightClick);
  HandleControlEvent(kLTagListSelectionChanged, kList, kCmSelectionChanged);
  AddEdit(kText, LEditFlags{});
  HandleControlEvent(kLNotifyEdit, kText, kCmTextChanged);
  // The size tip goes to kSize + 1, the input that belongs to the up-down.
  for (const ToolListItem& tip : kTips) AddTool(tip_, tip.id == kSize ? kSize + 1 : tip.id, tip.text);

  // The preview is built on working_ and not on the caller's project, so it shows the edits made
  // here. Until it exists, SelectionChanged and TextChanged do nothing.
  preview_ = std::make_unique<QMClipPreviewSequenceCached>(*working_, services_, 3, cacheManager_);
  preview_->Init(*this);
  for (int id : {4001, 4002, 4004}) HandleInterWinMessage(*this, id);

  FillList();
  if (LVGetCount(kList) > 0) LVSetCurSel(kList, 0);
  SetToolBarItemCheck(kCmShow, showSubtitles_);
  CheckMenuItem(kCmShow, showSubtitles_);
  SetFocus(kText);
  // Until this is set, Command passes everything to the base class alone and SchedulePreviewUpdate
  // sets no timer. A selection event from the filling above may thus have gone by, which is why
  // the start timer calls SelectionChanged.
  initialised_ = true;
  TimerSet(kTimerStart, 100);
  TimerSet(kTimerPreview, 200);
}

bool QMSubtitlesDialog::CmOk() {
  if (QMSubtitleTrack* track = GetSubtitleTrack()) {
    // The handles are collected first, because deleting a clip inside the loop would change the
    // very container the loop walks through.
    std::vector<uint32_t> empty;
    for (const QMSubtitleClip& clip : track->clips)
      if (IsBlank(clip.settings.text.GetString())) empty.push_back(clip.handle);
    for (uint32_t handle : empty) track->DeleteClip(handle);
  }
  DestroyPreview();
  return true;
}

// The result says whether the window may close as cancelled. Answer 2 keeps it open, while
// discarding goes on to the end.
bool QMSubtitlesDialog::CmCancel() {
  if (GetWorkingSequence() != nullptr && IsSubtitlesTrackChanged()) {
    const short answer = LAlertWithButtonText::DisplayYesNoCancel(
        GetWindowRef(), "You have unsaved changes. Save your changes now?", "Unsaved Changes", "Save", "Discard",
        "Cancel");
    if (answer == 1) {
      // Saving closes the window with OK from here. False is returned all the same, so that the
      // cancel which led here does not close it a second time; cancelled_ stays false and Open can
      // report success.
      if (CmOk()) Close(kLCommandOk);
      return false;
    }
    if (answer == 2) return false;
  }
  DestroyPreview();
  cancelled_ = true;
  return true;
}

// Called from CmOk, CmCancel and DestroyDialog, of which more than one runs on the usual way out;
// the flag lets only the first through. The object itself stays in preview_, so a test for null is
// not enough elsewhere and previewDestroyed_ has to be checked too.
void QMSubtitlesDialog::DestroyPreview() {
  if (preview_ == nullptr || previewDestroyed_) return;
  previewDestroyed_ = true;
  preview_->CloseClipAndWait();
  preview_->Destroy();
}

// The preview, the timers and the list are taken down while the window still exists; the frame
// goes last. Clearing initialised_ also stops later calls from setting the preview timer.
void QMSubtitlesDialog::DestroyDialog() {
  DestroyPreview();
  TimerDestroy(*this);
  if (initialised_) LVDestroy(kList, kListColumnsKey);
  initialised_ = false;
  FrameWindowDestroy();
}

void QMSubtitlesDialog::CmHelp() { DisplayHelpPage("content_subtitles"); }

void QMSubtitlesDialog::UpdateThumbFrames() {
  if (preview_ != nullptr && !previewDestroyed_) preview_->UpdateThumbFrames();
}

void QMSubtitlesDialog::UpdateTimelineMarkRegions() {
  if (preview_ != nullptr && !previewDestroyed_) preview_->UpdateTimelineMarkRegion();
}

// ---- The list ----

void QMSubtitlesDialog::SetRowTimes(int row, const QMSubtitleClip& clip) {
  // The sum is made in 64 bits, since a start of 2,000,000,000 and a length of 1,000,000,000 do
  // not fit into an int. LVCompareFunc sorts by this pair and not by the cells, so both must be
  // updated together.
  times_[clip.handle] = {clip.startOffset, int64_t(clip.startOffset) + clip.GetMaxDuration(false)};
  LVSetColumnString(kList, row, 0, TimeText(clip.startOffset).c_str());
  LVSetColumnString(kList, row, 1, TimeText(int64_t(clip.startOffset) + clip.GetMaxDuration(false)).c_str());
}

// A negative position appends the row, any other inserts it there. The handle stored with the row
// is what later leads back from the row to the clip.
void QMSubtitlesDialog::AddRow(const QMSubtitleClip& clip, int at) {
  const std::string text = RowText(clip.settings.text.GetString());
  const int row = at < 0 ? LVAddString(kList, TimeText(clip.startOffset).c_str(), -1, clip.handle)
                         : LVInsertString(kList, at, TimeText(clip.startOffset).c_str(), -1, clip.handle);
  SetRowTimes(row, clip);
  LVSetColumnString(kList, row, 2, text.c_str());
}

void QMSubtitlesDialog::FillList() {
  // This remembers a position and not a clip: after an undo, the same row number may hold another
  // subtitle. With none or several rows selected nothing is selected again.
  const int remembered = LVGetSelCount(kList) == 1 ? LVGetCurSel(kList) : -1;
  LVSuspendRedraw(kList);
  LVClear(kList);
  times_.clear();
  if (QMSubtitleTrack* track = GetSubtitleTrack())
    for (const QMSubtitleClip& clip : track->clips) AddRow(clip);
  // Sorted before the selection is restored, because the remembered number refers to the rows as
  // they are shown.
  if (LListView* list = LListView::GetListView(*this, kList)) list->ApplySorting();
  if (remembered >= 0 && remembered < LVGetCount(kList)) {
    LVSetCurSel(kList, remembered);
    LVEnsureVisible(kList, remembered);
  }
  LVResumeRedraw(kList);
}

// Compares the two time columns by their numbers and leaves the text column, or a row without
// known times, to the base class. Sort order 2 is descending: starts of 9000 and 10000 give -1
// when ascending and 1 when descending. Without a sorted list the start time counts, ascending.
int QMSubtitlesDialog::LVCompareFunc(LListViewSorter* sorter, const char* a, const char* b) {
  const int column = sortedList != nullptr ? sortedList->GetSortColumn() : 0;
  const bool ascending = sortedList == nullptr || sortedList->GetSortOrder() != 2;
  const auto x = times_.find(userDataA), y = times_.find(userDataB);
  if (column > 1 || x == times_.end() || y == times_.end()) return LListViewSorter::LVCompareFunc(sorter, a, b);
  const int64_t p = column == 0 ? x->second.first : x->second.second;
  const int64_t q = column == 0 ? y->second.first : y->second.second;
  const int result = p < q ? -1 : p > q ? 1 : 0;
  return ascending ? result : -result;
}

// Returns handles rather than rows, so the result still names the same clips after the list has
// been refilled or sorted again.
std::vector<uint32_t> QMSubtitlesDialog::GetSelectedClips() {
  std::vector<uint32_t> handles;
  for (LVSelectedIterator at(*this, kList); at.IsValid(); at.Next()) handles.push_back(LVGetItemData(kList, at.GetIndex()));
  return handles;
}

// Runs the change on a copy of each selected clip's settings and then stores the copy. The result
// counts the clips whose settings really became different, not those visited. It prepares no undo
// step; a caller that wants one does so first.
template <typename Change>
int QMSubtitlesDialog::ChangeSelected(Change change) {
  int changed = 0;
  for (uint32_t handle : GetSelectedClips()) {
    QMSubtitleClip* clip = GetClip(handle);
    if (clip == nullptr) continue;
    LTextTitleEffectSettings settings = clip->settings;
    change(*clip, settings);
    if (!(settings == clip->settings)) ++changed;
    clip->SetSettings(settings);
  }
  return changed;
}

void QMSubtitlesDialog::SelectionChanged() {
  // Read and cleared before the first return, so the flag holds for one call only. It tells that
  // TextChanged has just made the clip from the text box.
  const bool typed = selectedByTyping_;
  selectedByTyping_ = false;
  if (preview_ == nullptr) return;
  settingStyle_ = true;
  // Style and alignment buttons are all released first. They stay released with none or several
  // rows selected, and ShowStyle sets them again for a single one.
  for (int id : {int(kBold), int(kItalic), int(kUnderline)}) SetCheck(id, false);
  for (int id = kAlignFirst; id <= kAlignLast; ++id) SetCheck(id, false);
  settingStyle_ = false;
  if (LVGetSelCount(kList) == 1) {
    preview_->EnableChangingInOut(true);
    current_ = LVGetItemData(kList, LVGetCurSel(kList));
    const QMSubtitleClip* clip = GetClip(current_);
    if (clip == nullptr) {
      EnableControls();
      return;
    }
    const int start = clip->startOffset, end = int(std::min<int64_t>(clip->GetOffsetEnd(), INT32_MAX));
    // After typing, the box already holds the text. Writing it again would disturb the input the
    // user is in the middle of.
    if (!typed) {
      settingText_ = true;
      SetText(kText, BoxText(clip->settings.text.GetString()).c_str());
      settingText_ = false;
    }
    preview_->SetIn(start);
    preview_->SetOut(end);
    ShowStyle(*clip);
    // The position moves only when another clip becomes current, so a mere refresh leaves it
    // alone. It goes to the last millisecond of the clip: 1000 to 3000 gives 2999, while an empty
    // clip at 1000 gives 1000.
    if (current_ != previous_) {
      preview_->SetPosition(std::max(start, end - 1));
      preview_->Seek();
    }
    previous_ = current_;
    SchedulePreviewUpdate();
  } else {
    // With several rows selected, current_ keeps the clip it had; the margins dialog takes its
    // starting values from that one.
    if (LVGetSelCount(kList) == 0) current_ = 0;
    settingText_ = true;
    SetText(kText, "");
    settingText_ = false;
    preview_->SetIn(0);
    preview_->SetOut(0);
    preview_->EnableChangingInOut(false);
  }
  EnableControls();
}

void QMSubtitlesDialog::ShowStyle(const QMSubtitleClip& clip) {
  const LTextTitleEffectSettings& s = clip.settings;
  settingStyle_ = true;
  // A font that is not in the list is shown as Arial, or failing that as the first entry. The clip
  // keeps its own face until a font style command is carried out.
  int font = PDLFindString(kFont, s.face.c_str());
  if (font < 0) font = PDLFindString(kFont, "Arial");
  if (font < 0 && PDLGetCount(kFont) > 0) font = 0;
  if (font >= 0) PDLSetCurSel(kFont, font);
  SetCheck(kBold, s.weight >= 700);
  SetCheck(kItalic, s.italic);
  SetCheck(kUnderline, s.underline);
  textSwatch_.SetSolid(ToColour(s.textColor));
  outlineSwatch_.SetSolid(ToColour(s.borderColor));
  backgroundSwatch_.SetSolid(ToColour(s.backColor));
  SetCheck(kShowOutline, s.border);
  SetCheck(kBackground, s.background);
  UDSetInt(kSize, std::clamp(s.heightPercent, 1, 100));
  const int vertical = std::clamp(s.verticalAlign, 0, 2), horizontal = std::clamp(s.horizontalAlign, 0, 2);
  // Vertical 2 and horizontal 1 give kAlignFirst + 7. This only sets a button; SelectionChanged
  // has released the nine before, and without that two could be down at once.
  SetCheck(kAlignFirst + vertical * 3 + horizontal, true);
  settingStyle_ = false;
}

// ---- Typing and adding ----

void QMSubtitlesDialog::SetNextSubtitleMarkers() {
  if (preview_ == nullptr) return;
  const int duration = SequenceDuration();
  int p = preview_->GetPosition();
  // SelectionChanged leaves the preview one millisecond before a clip's end. For a clip from 1000
  // to 3000 the position is 2999, so the next one starts at 3000, exactly where the former stops.
  // At 0 nothing is added, so a first subtitle can start at the very beginning.
  if (p > 0) ++p;
  const int in = std::clamp(p, 0, duration);
  preview_->SetIn(in);
  // Near the end of the sequence the new subtitle becomes shorter than kNewDuration, and right at
  // the end its length is 0.
  preview_->SetOut(int(std::min<int64_t>(int64_t(in) + kNewDuration, duration)));
}

// With exactly one row selected, typing changes that subtitle. With none or several, the first
// change makes a new subtitle and selects it, so that the following ones land in the branch above
// it.
void QMSubtitlesDialog::TextChanged() {
  if (settingText_ || !initialised_ || preview_ == nullptr) return;
  LStringLongTemplate<char> text;
  GetText(kText, text);
  if (LVGetSelCount(kList) == 1) {
    QMSubtitleClip* clip = GetClip(LVGetItemData(kList, LVGetCurSel(kList)));
    if (clip == nullptr) return;
    clip->SetText(text.GetString());
    LVSetColumnString(kList, LVGetCurSel(kList), 2, RowText(text.GetString()).c_str());
  } else {
    working_->PrepareUndo("Add Subtitle");
    // Fetched only after the undo step has been prepared, so that no pointer from before it is
    // used.
    QMSubtitleTrack* track = GetSubtitleTrack();
    if (track == nullptr) return;
    auto* clip = new QMSubtitleClip;
    // The markers are set first and then read back, so the clip gets the times the preview holds.
    SetNextSubtitleMarkers();
    int in = 0, out = 0;
    preview_->GetInOut(in, out);
    clip->startOffset = in;
    clip->SetDuration(std::max(0, out - in));
    if (const int rows = LVGetCount(kList); rows > 0) {
      if (const QMSubtitleClip* last = GetClip(LVGetItemData(kList, rows - 1))) {
        // The look comes from the clip in the last row. The settings contain its text as well, so
        // SetText has to follow later; in the other order the new text would be lost.
        clip->SetSettings(last->settings);
        clip->horizontalMargin = last->horizontalMargin;
        clip->verticalMargin = last->verticalMargin;
      }
    } else {
      // The first subtitle of a list has no neighbour to take its look from and is put into the
      // bottom row of the alignments.
      clip->settings.verticalAlign = 2;
    }
    // The track takes over the clip as a plain pointer; nothing here deletes it.
    track->clips.AddTop(clip);
    current_ = clip->handle;
    clip->SetText(text.GetString());
    LVSelectNone(kList);
    AddRow(*clip);
    const int row = LVFindItemData(kList, clip->handle);
    // Must be set before the selection changes, since SelectionChanged may run from within
    // LVSetCurSel.
    selectedByTyping_ = true;
    LVSetCurSel(kList, row);
    LVEnsureVisible(kList, row);
    // SelectionChanged clears the flag. If it is still set, the list has not reported the new
    // selection yet and the work is done here.
    if (selectedByTyping_) SelectionChanged();
  }
  SchedulePreviewUpdate();
}

// Makes no clip itself. It deselects, empties the box and moves the markers on, and the next typed
// character then lets TextChanged create the subtitle. With an empty box there is nothing to
// finish, so only the tip is shown.
void QMSubtitlesDialog::CmAdd() {
  if (GetTextLength(kText) > 0) {
    LStringLongTemplate<char> text;
    GetText(kText, text);
    if (text.GetString()[0] != '\0') {
      LVSelectNone(kList);
      SelectionChanged();
      // Has to follow SelectionChanged, which with no row selected sets both markers to 0.
      SetNextSubtitleMarkers();
      // Without the flag, emptying the box would count as typing with nothing selected, and
      // TextChanged would add an empty subtitle.
      settingText_ = true;
      SetText(kText, "");
      settingText_ = false;
      SetFocus(kText);
      return;
    }
  }
  ShowTip(kText, kTypeHereTip);
}

void QMSubtitlesDialog::ShowTip(int id, const char* text) {
  BubbleTipRun(id, text, 0, nullptr);
  TimerSet(kTimerTip, 3000);
}

// ---- Style ----

void QMSubtitlesDialog::CmFontStyle() {
  if (settingStyle_ || GetSelectedClips().empty()) return;
  working_->PrepareUndo("Subtitle Font");
  char face[260] = {};
  PDLGetText(kFont, face);
  // All the controls are read, not just the one clicked, and written to each selected clip.
  // Several clips with different styles are therefore alike in these points afterwards.
  const bool bold = GetCheck(kBold), italic = GetCheck(kItalic), underline = GetCheck(kUnderline);
  const bool background = GetCheck(kBackground), border = GetCheck(kShowOutline);
  ChangeSelected([&](QMSubtitleClip&, LTextTitleEffectSettings& s) {
    // With no font chosen the clips keep their own faces.
    if (face[0] != '\0') s.SetFace(face);
    s.weight = bold ? 700 : 400;
    s.italic = italic;
    s.underline = underline;
    s.background = background;
    s.border = border;
  });
  SchedulePreviewUpdate();
}

void QMSubtitlesDialog::CmSize() {
  if (settingStyle_ || !initialised_) return;
  char typed[261] = {};
  GetText(kSize + 1, typed, sizeof typed);
  char* end = nullptr;
  const long number = std::strtol(typed, &end, 10);
  // The whole text has to be a number: "12a" stops at the a, an empty text leaves end at the
  // start, and 101 is out of range.
  if (end == typed || *end != '\0' || number < 1 || number > 100) {
    char message[128];
    std::snprintf(message, sizeof message, "Please input font size between %i and %i.", 1, 100);
    PopupControlDataInvalid(kSize + 1, message, "Invalid Font Size");
  }
  const int size = UDGetInt(kSize);
  // No undo step is made when all selected clips have this size already, as when the control
  // merely repeats the value it was given.
  bool differs = false;
  for (uint32_t handle : GetSelectedClips())
    if (const QMSubtitleClip* clip = GetClip(handle)) differs = differs || clip->settings.heightPercent != size;
  if (!differs) return;
  working_->PrepareUndo("Subtitle Size");
  ChangeSelected([&](QMSubtitleClip&, LTextTitleEffectSettings& s) { s.heightPercent = size; });
  SchedulePreviewUpdate();
}

void QMSubtitlesDialog::CmAlign(int id) {
  if (settingStyle_ || GetSelectedClips().empty()) return;
  working_->PrepareUndo("Subtitle Alignment");
  // The nine buttons are toggles of their own, so this loop makes them act as one group, with the
  // clicked one down. The flag keeps SetCheck from starting the command again.
  settingStyle_ = true;
  for (int other = kAlignFirst; other <= kAlignLast; ++other) SetCheck(other, other == id);
  settingStyle_ = false;
  // The buttons run row by row: kAlignFirst + 5 gives vertical 1 and horizontal 2. ShowStyle does
  // the same sum backwards.
  const int vertical = (id - kAlignFirst) / 3, horizontal = (id - kAlignFirst) % 3;
  ChangeSelected([&](QMSubtitleClip&, LTextTitleEffectSettings& s) {
    s.verticalAlign = vertical;
    s.horizontalAlign = horizontal;
  });
  EnableControls();
  SchedulePreviewUpdate();
}

// Any id other than the outline's or the background's gives the text swatch.
QMColorPickerControl& QMSubtitlesDialog::GetSwatch(int id) {
  return id == kOutlineColor ? outlineSwatch_ : id == kBackgroundColor ? backgroundSwatch_ : textSwatch_;
}

bool QMSubtitlesDialog::PickColour(LGuiColor& colour) { return QMOpenColorPicker(GetWindowRef(), colour); }

// Needs a current clip, but applies the colour to every selected one. When the picker is
// dismissed, neither the swatch nor a clip changes.
void QMSubtitlesDialog::EvColorPickerClicked(QMColorPickerControl& swatch) {
  if (GetClip(current_) == nullptr) return;
  LGuiColor colour = swatch.GetColor();
  if (!PickColour(colour)) return;
  swatch.SetSolid(colour);
  const LGuiColorRef picked = FromColour(colour);
  const bool outline = GetCheck(kShowOutline), background = GetCheck(kBackground);
  ChangeSelected([&](QMSubtitleClip&, LTextTitleEffectSettings& s) {
    if (&swatch == &textSwatch_) {
      s.textColor = picked;
    } else if (&swatch == &outlineSwatch_ && outline) {
      s.borderColor = picked;
      s.border = true;
    } else if (&swatch == &backgroundSwatch_ && background) {
      s.backColor = picked;
      s.background = true;
    }
  });
  SchedulePreviewUpdate();
}

// Called by the margins dialog for each change and once more at its Cancel. It prepares no undo
// step, as Command has made one for the whole dialog. The fields are written directly, so the clip
// has to be marked as changed by hand.
void QMSubtitlesDialog::EvMarginsChanged(int32_t horizontal, int32_t vertical) {
  for (uint32_t handle : GetSelectedClips())
    if (QMSubtitleClip* clip = GetClip(handle)) {
      clip->horizontalMargin = horizontal;
      clip->verticalMargin = vertical;
      clip->SetChanged(true);
    }
  SchedulePreviewUpdate();
}

// ---- Moving, deleting, undo ----

void QMSubtitlesDialog::CmMove(bool up) {
  if (LVGetSelCount(kList) != 1) return;
  const int row = LVGetCurSel(kList), count = LVGetCount(kList);
  // Two subtitles trade their start times and keep their lengths. Moving one at 0 to 2000 down
  // past one at 5000 to 6000 gives 5000 to 7000 and 0 to 1000.
  const int other = up ? row - 1 : row + 1;
  if (other < 0 || other >= count) return;
  const uint32_t mine = LVGetItemData(kList, row), theirs = LVGetItemData(kList, other);
  // Checked before the undo step, so that a failed lookup leaves no empty step behind. The
  // pointers used below are fetched after it.
  if (GetClip(mine) == nullptr || GetClip(theirs) == nullptr) return;
  working_->PrepareUndo(up ? "Move Subtitle Up" : "Move Subtitle Down");
  QMSubtitleClip* a = GetClip(mine);
  QMSubtitleClip* b = GetClip(theirs);
  const int formerStart = b->startOffset;
  std::swap(a->startOffset, b->startOffset);
  a->SetChanged(true);
  b->SetChanged(true);
  SetRowTimes(row, *a);
  SetRowTimes(other, *b);
  if (LListView* list = LListView::GetListView(*this, kList)) list->ApplySorting();
  // Sorting may have moved the rows, so the moved subtitle is found by its handle and not by its
  // former number.
  const int now = LVFindItemData(kList, mine);
  LVSetCurSel(kList, now);
  LVEnsureVisible(kList, now);
  SelectionChanged();
  // This is the moved subtitle's new start. It comes after SelectionChanged, which may set a
  // position of its own.
  preview_->SetPosition(formerStart);
  if (up) preview_->Seek();
  SchedulePreviewUpdate();
}

// Passing false skips the question, for CmEraseAll, which has already asked one of its own.
void QMSubtitlesDialog::CmDelete(bool ask) {
  const std::vector<uint32_t> selected = GetSelectedClips();
  if (selected.empty()) return;
  if (ask && !LAlertWithButtonText::DisplayYesNo(GetWindowRef(),
                                                 "Are you sure that you want to delete the selected subtitles?",
                                                 "Delete", "Delete", "Cancel"))
    return;
  int last = -1;
  for (LVSelectedIterator at(*this, kList); at.IsValid(); at.Next()) last = at.GetIndex();
  // Remembers the clip behind the last selected row, to be selected next. With rows 1 and 3 of
  // five chosen, that is the clip in row 4. It has to be taken now, since the row numbers change
  // with the deletion.
  const uint32_t after = last + 1 < LVGetCount(kList) ? LVGetItemData(kList, last + 1) : 0;
  working_->PrepareUndo("Delete Subtitles");
  if (QMSubtitleTrack* track = GetSubtitleTrack())
    for (uint32_t handle : selected) track->DeleteClip(handle);
  // With the selection gone, FillList restores none by position, and the clip remembered above can
  // be chosen instead.
  LVSelectNone(kList);
  FillList();
  if (const int row = after != 0 ? LVFindItemData(kList, after) : -1; row >= 0) {
    LVSetCurSel(kList, row);
    LVEnsureVisible(kList, row);
  } else {
    settingText_ = true;
    SetText(kText, "");
    settingText_ = false;
    preview_->SetIn(0);
    preview_->SetOut(kNewDuration);
  }
  UpdatePreview();
  SelectionChanged();
}

void QMSubtitlesDialog::CmEraseAll() {
  if (LVGetCount(kList) == 0) return;
  if (!LAlertWithButtonText::DisplayYesNo(
          GetWindowRef(),
          "Are you sure you want to erase all subtitles? If you have not saved them, they will be permanently deleted.",
          "Erase All Subtitles", "Erase All", "Cancel"))
    return;
  // Everything goes through CmDelete, so erasing the whole list is a single undo step.
  LVSelectAll(kList);
  CmDelete(false);
}

void QMSubtitlesDialog::CmUndoRedo(bool undo) {
  if (!(undo ? working_->Undo(1) : working_->Redo(1))) return;
  // The list is rebuilt first, as its rows may name clips the step has removed; SelectionChanged
  // then reads handles that fit the track.
  FillList();
  SelectionChanged();
  UpdatePreview();
}

void QMSubtitlesDialog::CmShow() {
  QMSequence* sequence = GetWorkingSequence();
  if (sequence == nullptr) return;
  showSubtitles_ = !showSubtitles_;
  // Stored in the copy's sequence, from which the preview is drawn. The tool bar and the menu each
  // have their own check mark and must both be told.
  sequence->subtitlesShown = showSubtitles_;
  SetToolBarItemCheck(kCmShow, showSubtitles_);
  CheckMenuItem(kCmShow, showSubtitles_);
  UpdatePreview();
}

// ---- Files ----

void QMSubtitlesDialog::CmLoad() {
  LFilePathBuffer folder{}, path{};
  SubtitlesFolder("SubtitlesFolder", folder);
  if (!LFileBrowse::BrowseReadFilePath(this, path, "Choose subtitle file to use", folder,
                                       "Subtitle files (.ass, .srt, .ssa)\0*.ass;*.srt;*.ssa;\0\0"))
    return;
  // Kept only once a file has been chosen; backing out of the file dialog leaves the setting
  // alone.
  LUserSettingSetString("Settings", "SubtitlesFolder", folder);
  LoadFromPath(path);
}

bool QMSubtitlesDialog::LoadFromPath(const char* path) {
  QMSubtitleTrack* track = GetSubtitleTrack();
  if (track == nullptr || path == nullptr) return false;
  // Opened before the question about the old subtitles, so a file that cannot be read costs the
  // user no decision.
  LReadFile file(path);
  if (!file.IsOpen()) {
    LAlert::DisplayOkError(GetWindowRef(),
                           "Could not open file for reading. Check that it is not locked by another application and "
                           "try again.",
                           "Error");
    return false;
  }
  LFilePathBuffer extension{};
  LFile::_GetFileExtensionFromPath(extension, path);
  // Makes ".SSA" and ".ssa" the same for the comparison below. Everything that is not .ssa or .ass
  // is read as SRT.
  for (char* p = extension; *p != '\0'; ++p) *p = char(std::tolower(static_cast<unsigned char>(*p)));
  QMAppUsageImportSubtitleType(extension[0] == '.' ? extension + 1 : extension);
  bool remove = false;
  if (LVGetCount(kList) > 0) {
    const short answer = LAlertWithButtonText::DisplayYesNoCancel(
        GetWindowRef(),
        "You already have subtitles in this sequence. Would you like to remove the old ones before loading this "
        "subtitle file?",
        "Load Subtitles", "Remove", "Add", "Cancel");
    // Leaves before the undo step is prepared, so this answer changes nothing at all.
    if (answer == 2) return false;
    remove = answer == 1;
  }
  // One step covers both the removal and the loading, so a single undo brings the old subtitles
  // back.
  working_->PrepareUndo("Load Subtitles");
  track = GetSubtitleTrack();
  if (remove) {
    track->clips.Clear();
    FillList();
    UpdatePreview();
  }
  int count = 0, cutLines = 0;
  const bool ssa = std::strcmp(extension, ".ssa") == 0 || std::strcmp(extension, ".ass") == 0;
  const bool read = ssa ? track->LoadFromSSAFile(file, previewHeight_, count, nullptr, &cutLines)
                        : track->LoadFromSRTFile(file, count, nullptr, &cutLines);
  if (!read) {
    // Nothing of the file was taken: the subtitles the question removed come back too.
    working_->TakeBackUndoStep();
    FillList();
    UpdatePreview();
    const std::string message = std::string("Could not open the subtitles file.\n") + path;
    LAlert::DisplayOkError(GetWindowRef(), message.c_str(), "Error");
    return false;
  }
  char loaded[128];
  std::snprintf(loaded, sizeof loaded, "%d subtitles successfully loaded.", count);
  std::string message = loaded;
  if (cutLines > 0) message += "\n\n" + QMSubtitleCutLinesNote(cutLines);
  LAlert::DisplayOkInfo(GetWindowRef(), message.c_str(), "Subtitles");
  FillList();
  UpdatePreview();
  EnableControls();
  return true;
}

void QMSubtitlesDialog::CmSaveMenu() {
  LPopupMenu menu;
  menu.AppendMenuItem(kCmSaveSSA, "SSA (SubStation Alpha)");
  menu.AppendMenuItem(kCmSaveSRT, "SRT (SubRip)");
  DisplayPopupMenu(menu);
}

void QMSubtitlesDialog::CmSaveAs(bool ssa) {
  if (LVGetCount(kList) == 0) return;
  LFilePathBuffer folder{}, path{};
  SubtitlesFolder("SubtitleExportFolder", folder);
  LFile::_MakeFilePath(path, folder, "Subtitles");
  if (!LFileBrowse::BrowseSaveFilePathOverwrite(this, path, "Save subtitle file", folder,
                                                ssa ? "SSA (*.ssa)\0*.ssa;\0\0" : "SRT (*.srt)\0*.srt;\0\0",
                                                ssa ? "ssa" : "srt"))
    return;
  LUserSettingSetString("Settings", "SubtitleExportFolder", folder);
  LFilePathBuffer target{};
  // The format was settled by the menu, so the extension is set to match it whatever name came
  // from the file dialog.
  LFile::_ApplyNewFileExtension(target, path, ssa ? ".ssa" : ".srt");
  SaveToPath(target, ssa);
}

// Both arrays must hold QMSubtitleFileDetailsDlg::kBufferBytes. False means cancelled, with the
// texts unchanged.
bool QMSubtitlesDialog::AskFileDetails(char* title, char* author) {
  QMSubtitleFileDetailsDlg details(title, author);
  return details.Open(GetWindowRef());
}

bool QMSubtitlesDialog::SaveToPath(const char* path, bool ssa) {
  const QMSubtitleTrack* track = GetSubtitleTrack();
  if (track == nullptr || path == nullptr) return false;
  QMAppUsageExportSubtitleType(ssa ? "ssa" : "srt");
  bool written = false;
  if (ssa) {
    char title[QMSubtitleFileDetailsDlg::kBufferBytes] = {}, author[QMSubtitleFileDetailsDlg::kBufferBytes] = {};
    // The sequence's name is only a suggestion, cut to 259 bytes so that the zero fits; the dialog
    // lets the user replace it.
    LUTF8CopyCut(title, sequenceName_.c_str(), sizeof title - 1);
    LGetUserName(author);
    // Asked before anything is written: Cancel leaves no file behind.
    if (!AskFileDetails(title, author)) return false;
    written = track->SaveToSSAFile(path, previewWidth_, previewHeight_, title, author);
  } else {
    written = track->SaveToSRTFile(path);
  }
  if (!written)
    LAlert::DisplayOkError(GetWindowRef(),
                           "Could not open file for writing. Check that it is not being used by another application "
                           "and try again.",
                           "Error");
  return written;
}

// ---- The preview ----

void QMSubtitlesDialog::SchedulePreviewUpdate(int ms) {
  // Does nothing before InitDialog has finished or after DestroyDialog, when there are no timers
  // to use.
  if (initialised_) TimerSet(kTimerPreview, ms);
}

void QMSubtitlesDialog::UpdatePreview() {
  if (preview_ == nullptr || previewDestroyed_ || GetWorkingSequence() == nullptr) return;
  // When this sequence is already open, its source is reloaded and the markers, the visible region
  // and the position are put back, so an edit does not throw the user out of place. Otherwise it
  // is opened with the whole duration in view.
  if (previewOpened_ && preview_->GetActiveClip() == sequenceHandle_) {
    int in = 0, out = 0, start = 0, end = 0;
    preview_->GetInOut(in, out);
    const int position = preview_->GetPosition();
    preview_->GetViewRegion(start, end);
    if (LVGetSelCount(kList) == 0) preview_->EnableChangingInOut(false);
    preview_->ReloadSource(true);
    preview_->SetIn(in);
    preview_->SetOut(out);
    preview_->SetViewRegion(start, end);
    preview_->SetPosition(position);
  } else {
    preview_->OpenClip(sequenceHandle_, true);
    preview_->SetViewRegion(0, SequenceDuration());
    preview_->SetIn(0);
    preview_->SetOut(0);
    previewOpened_ = true;
  }
  EnableControls();
  preview_->RedrawWindow();
  preview_->Seek();
  preview_->UpdateThumbFrames();
}

// ---- Events ----

void QMSubtitlesDialog::EvTimer(int id) {
  switch (id) {
    case kTimerStart:
      // Makes up for selection events that Command did not act on while InitDialog was still
      // running.
      SelectionChanged();
      if (LVGetCount(kList) == 0) ShowTip(kText, kTypeHereTip);
      break;
    case kTimerPreview:
      UpdatePreview();
      break;
    case kTimerTip:
      BubbleTipHide();
      break;
    default: break;
  }
}

// Follows a drag of the preview's markers: 4001 starts a temporary seek, 4002 moves it and 4004
// ends it. The clip is changed only at the end, so one drag makes one undo step.
void QMSubtitlesDialog::EvInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  if (preview_ == nullptr || previewDestroyed_) return;
  switch (id) {
    case 4001: preview_->TemporarySeekStart(); break;
    case 4002: preview_->TemporarySeek(int(value2)); break;
    case 4004: {
      // Read before TemporarySeekEnd. The final position is one millisecond beside it: from 5000
      // it is 5001 or 4999 depending on value1, and never below 0.
      const int temporary = preview_->GetTemporarySeek();
      preview_->SetPosition(std::max(0, value1 != 0 ? temporary + 1 : temporary - 1));
      preview_->TemporarySeekEnd();
      QMSubtitleClip* clip = GetClip(current_);
      if (clip == nullptr) break;
      working_->PrepareUndo("Subtitle Times");
      clip = GetClip(current_);
      int in = 0, out = 0;
      preview_->GetInOut(in, out);
      clip->startOffset = in;
      clip->SetDuration(std::max(0, out - in));
      if (const int row = LVFindItemData(kList, current_); row >= 0) SetRowTimes(row, *clip);
      SchedulePreviewUpdate();
      break;
    }
    default: break;
  }
}

void QMSubtitlesDialog::ShowListMenu() {
  const int selected = LVGetSelCount(kList), count = LVGetCount(kList);
  LPopupMenu menu(kKeys, int(std::size(kKeys)));
  menu.AppendMenuItem(kCmDelete, "Delete selected subtitle(s)", selected > 0);
  menu.AppendMenuItem(kCmEraseAll, "Delete all subtitle(s)", selected > 0);
  menu.AppendSeparator();
  // Offered only while some row is still unselected.
  menu.AppendMenuItem(kCmSelectAll, "Select All", count > 0 && selected < count);
  DisplayPopupMenu(menu);
}

// Handles the dialog's own ids and then calls CommandBase for every id, handled or not. Without a
// sequence only that last call is made, which is how the cancel posted by InitDialog gets through.
void QMSubtitlesDialog::Command(int id, int code) {
  if (GetWorkingSequence() != nullptr && initialised_) {
    if (id >= kAlignFirst && id <= kAlignLast) {
      CmAlign(id);
    } else {
      switch (id) {
        case kSize: CmSize(); break;
        case kCmSizeLeft: {
          // On leaving the input, its text is replaced by the up-down's value, so a text such as
          // "abc" does not stay. The flag keeps CmSize from taking this for typing.
          settingStyle_ = true;
          char text[16];
          std::snprintf(text, sizeof text, "%d", UDGetInt(kSize));
          SetText(kSize + 1, text);
          settingStyle_ = false;
          break;
        }
        case kCmFontChanged:
        case kBold:
        case kItalic:
        case kUnderline: CmFontStyle(); break;
        case kShowOutline:
        case kBackground: {
          if (settingStyle_ || GetSelectedClips().empty()) break;
          working_->PrepareUndo(id == kShowOutline ? "Subtitle Outline" : "Subtitle Background");
          const bool on = GetCheck(id);
          // The swatch's colour goes along with the switch, including one picked while the box was
          // off.
          const LGuiColorRef colour = FromColour(GetSwatch(id == kShowOutline ? kOutlineColor : kBackgroundColor)
                                                     .GetColor());
          ChangeSelected([&](QMSubtitleClip&, LTextTitleEffectSettings& s) {
            if (id == kShowOutline) {
              s.border = on;
              s.borderColor = colour;
            } else {
              s.background = on;
              s.backColor = colour;
            }
          });
          SchedulePreviewUpdate();
          break;
        }
        case kMargins: {
          const QMSubtitleClip* clip = GetClip(current_);
          if (clip == nullptr) break;
          // Made once before the dialog opens, because each change inside it goes straight to the
          // clips through EvMarginsChanged. The clip is then looked up again before its values are
          // read.
          working_->PrepareUndo("Subtitle Margins");
          clip = GetClip(current_);
          // A margin can be edited only when the text is not aligned to the middle in that
          // direction, which is value 1.
          QMMarginsDlg margins(clip->horizontalMargin, clip->verticalMargin, clip->settings.horizontalAlign != 1,
                               clip->settings.verticalAlign != 1, this);
          margins.Open(GetWindowRef());
          break;
        }
        case kCmTextChanged: TextChanged(); break;
        case kCmSelectionChanged: SelectionChanged(); break;
        case kCmListRightClick: ShowListMenu(); break;
        case kCmSelectAll: LVSelectAll(kList); SelectionChanged(); break;
        case kCmPlayPause:
          // While an edit control has the focus, Space belongs to the text and must not start the
          // preview.
          if (!IsEditControlFocus() && preview_ != nullptr) preview_->CmPlayPause();
          break;
        case kCmSave: CmSaveMenu(); break;
        case kCmSaveSSA: CmSaveAs(true); break;
        case kCmSaveSRT: CmSaveAs(false); break;
        case kCmLoad: CmLoad(); break;
        case kCmAdd: CmAdd(); break;
        case kCmDelete: CmDelete(true); break;
        case kCmEraseAll: CmEraseAll(); break;
        case kCmMoveUp: CmMove(true); break;
        case kCmMoveDown: CmMove(false); break;
        case kCmUndo: CmUndoRedo(true); break;
        case kCmRedo: CmUndoRedo(false); break;
        case kCmShow: CmShow(); break;
        default: break;
      }
    }
  }
  CommandBase(id, code);
}

// The table is static, so the pointer stays valid after the call.
const LKeyToCommandMap* QMSubtitlesDialog::KeyMap(int& count) {
  count = int(std::size(kKeys));
  return kKeys;
}
