/*
 * Lets the user choose a new file for each media file a project misses, or finish without it. The
 * view makes one item per missing clip, and a click on Resolve goes from the item through the view
 * to the dialog, which browses and checks the kind of file. The choice is then marked on all items
 * with the same missing path. Until Finish it lives in the items only; CmOk writes it to
 * replacements_ as old path to new path, with an empty text for a clip to remove.
 */
#include "ui/resolve_missing_files_dialog.h"

#include <algorithm>
#include <cstring>

#include "llib/graphics/image.h"
#include "llib/gui/alert.h"
#include "llib/gui/file_browse.h"
#include "llib/gui/paint_context.h"
#include "llib/media/video_position_text.h"
#include "llib/sys/settings_store.h"
#include "llib/unix/user_special_folder.h"
#include "project/clip_file.h"
#include "project/loadable_files.h"

namespace {

constexpr int kWidth = 600, kHeight = 500;  // pixels
constexpr int kMargin = 16;
constexpr int kButtonsHeight = 56;
constexpr int kItemGap = 10;
constexpr int kScrollBarWidth = 16;  // always shown
constexpr int kRowHeight = 18;
constexpr int kResolveWidth = 90, kResolveHeight = 24;
const LGuiColorRef kFrame(200, 200, 200);
const LGuiColorRef kWindowBackground(237, 237, 237);
const LGuiColorRef kResolved(0, 200, 0);
const LGuiColorRef kUnresolved(255, 25, 30);

constexpr char kIntroduction[] =
    "Qumara could not locate the following files.\n\tClick Resolve to browse your system for a missing file.\n"
    "\tClick Help for instruction on how to copy a project and all required media files from another computer.";

// The file's kind as the clip types count them; 0 for none the program takes.
int KindOfFile(const char* path) {
  // Drops the messages the video check may give: a wrong choice is answered by the dialog's own
  // warning in EvScrollItemResolve.
  class Quiet : public QMLoadableVideoServices {
  public:
    void DisplayOkError(const char*, const char*, const char*) override {}
  } quiet;
  // The order decides for a file that more than one test accepts: one that passes as both video
  // and sound counts as video, and Fits still lets it serve a sound clip.
  if (LImage::IsLoadableImageName(path)) return kQMClipImage;
  if (QMIsLoadableVideoFile(path, quiet)) return kQMClipVideo;
  if (QMIsLoadableSoundFile(path)) return kQMClipSound;
  return 0;
}

// A video file also gives a missing sound clip its sound.
bool Fits(int clipType, int fileKind) {
  // A video file fits a video clip and a sound clip, but a sound file does not fit a video clip.
  // Kind 0 fits nothing.
  return fileKind != 0 && (fileKind == clipType || (clipType == kQMClipSound && fileKind == kQMClipVideo));
}

// Any type other than image and sound reads as a video clip.
const char* TypeText(int type) {
  return type == kQMClipImage ? "Image Clip" : type == kQMClipSound ? "Sound Clip" : "Video Clip";
}

}  // namespace

// ---- An item ----

QMMissingFileScrollItem::QMMissingFileScrollItem(const QMClipFile& clip, QMMissingFileScrollItemNotifyee& notifyee)
    : clip_(clip), notifyee_(notifyee) {}

// Stays the old path after a choice, as the new one goes to newPath_. The view finds items by it,
// and CmOk uses it as the key.
const char* QMMissingFileScrollItem::GetMissingPath() const { return clip_.GetFilePath(); }

void QMMissingFileScrollItem::InitDialog() {
  PaintBackgroundInit(*this);
  SetBackgroundSolidColor(kWindowBackground);
  static const char* const kLabels[] = {"File: ", "Name: ", "Type: ", "Duration: ", "Start:", "End:", "Notes: "};
  // The label ids follow each other from kFileLabel, and the values from kFile in the same order;
  // LayoutControls counts on both. The positions given here are replaced there.
  for (int i = 0; i < 7; ++i) AddStatic(kFileLabel + i, kLabels[i], 0, 0, 100, kRowHeight);
  LStaticFlags middleCut;
  middleCut.truncation = 1;
  AddStatic(kFile, GetMissingPath(), middleCut, 0, 0, 100, kRowHeight);
  AddStatic(kName, clip_.GetName(), 0, 0, 100, kRowHeight);
  AddStatic(kType, TypeText(clip_.GetType()), 0, 0, 100, kRowHeight);
  char text[64];
  AddStatic(kDuration, LVideoPositionToText(clip_.GetDuration(false), text, true), 0, 0, 100, kRowHeight);
  AddStatic(kStart, LVideoPositionToText(clip_.GetIn(false), text, true), 0, 0, 100, kRowHeight);
  AddStatic(kEnd, LVideoPositionToText(clip_.GetOut(false), text, true), 0, 0, 100, kRowHeight);
  LEditFlags readOnly;
  readOnly.readOnly = 1;
  readOnly.singleLineOnly = 1;
  AddEdit(kNotes, readOnly, 0, 0, 100, kRowHeight);
  SetText(kNotes, clip_.GetNote());
  // The field is a single line, so a note is also given as a help tag; an empty one gets none.
  if (clip_.GetNote()[0] != '\0')
    if (ControlRef notes = FindControlHandle(kNotes)) notes->SetHelpTag(clip_.GetNote());
  AddButton(kResolve, "Resolve", false, 0, 0, kResolveWidth, kResolveHeight);
  Refresh();
}

// The counterpart of PaintBackgroundInit in InitDialog; keep the two paired.
void QMMissingFileScrollItem::DestroyDialog() { PaintBackgroundDestroy(*this); }

// Seven rows of 18 and 10 above and below them: 146. LayoutControls starts its first row at the
// same 10.
int QMMissingFileScrollItem::GetHeightPixels() { return 7 * kRowHeight + 20; }

void QMMissingFileScrollItem::LayoutControls(int x, int y, int width, int height) {
  int labels = 0;
  for (int id = kNameLabel; id <= kNotesLabel; ++id) labels = std::max(labels, MeasureStaticTextWidthPixels(id));
  // With a width of 500 and labels of 60, values start at 80 and are 310 wide, so they end at 390,
  // 10 before the Resolve button. The file row passes above the button and may take 410, up to
  // 490.
  const int valueX = x + labels + 20, valueWidth = std::max(0, width - labels - 20 - kResolveWidth - 20);
  for (int row = 0; row < 7; ++row) {
    const int rowY = y + 10 + row * kRowHeight;
    MoveControlPixels(kFileLabel + row, x + 10, rowY, labels + 4, kRowHeight);
    MoveControlPixels(kFile + row, valueX, rowY, row == 0 ? width - labels - 30 : valueWidth, kRowHeight);
  }
  MoveControlPixels(kResolve, x + width - kResolveWidth - 10, y + height - kResolveHeight - 8, kResolveWidth,
                    kResolveHeight);
}

void QMMissingFileScrollItem::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  // Four bars of one pixel inside the client area; the last row and column are height - 1 and
  // width - 1.
  LPaintSurface::FillRect(ctx, kFrame, 0, 0, width, 1);
  LPaintSurface::FillRect(ctx, kFrame, 0, height - 1, width, 1);
  LPaintSurface::FillRect(ctx, kFrame, 0, 0, 1, height);
  LPaintSurface::FillRect(ctx, kFrame, width - 1, 0, 1, height);
}

void QMMissingFileScrollItem::Command(int id, int) {
  if (id == kResolve) notifyee_.EvScrollItemResolve(*this);
}

void QMMissingFileScrollItem::SetNewFilePath(const char* path) {
  // A null path counts as an empty one, and Refresh then goes on showing the missing path.
  newPath_.assign(path != nullptr ? path : "");
  if (newPath_.size() > 259) newPath_.resize(259);
  Refresh();
  RelayoutWindow();
}

void QMMissingFileScrollItem::Refresh() {
  // The new path shows only when the item is resolved and has one; the colour follows resolved
  // alone.
  SetStaticText(kFile, resolved && !newPath_.empty() ? newPath_.c_str() : GetMissingPath());
  SetStaticTextColor(kFile, resolved ? kResolved : kUnresolved);
}

// ---- The view of the items ----

QMMissingFileScrollView::QMMissingFileScrollView(LList<QMClipFile>& missing, QMMissingFileScrollViewNotifyee& notifyee)
    : LEmbeddedWindow(false, true), missing_(missing), notifyee_(notifyee) {}

QMMissingFileScrollView::~QMMissingFileScrollView() = default;

void QMMissingFileScrollView::InitDialog() {
  SetAlwaysShowScrollbarY(true);
  for (const QMClipFile& clip : missing_) {
    auto item = std::make_unique<QMMissingFileScrollItem>(clip, *this);
    // Each item goes to the front, so the view shows the list backwards: clips A, B, C appear as
    // C, B, A. An item whose Init fails is not kept.
    if (item->Init(*this)) items_.insert(items_.begin(), std::move(item));
  }
}

void QMMissingFileScrollView::DestroyDialog() {
  // The windows are closed while their objects still exist; clearing the list then frees the
  // items.
  for (const auto& item : items_) item->Destroy();
  items_.clear();
}

void QMMissingFileScrollView::LayoutControls(int x, int y, int width, int) {
  y += kItemGap;
  for (const auto& item : items_) {
    const int height = item->GetHeightPixels();
    // The 20 is the gap on both sides. Going down, items of 146 start at 10, 166 and 322.
    item->MovePixels(x + kItemGap, y, std::max(0, width - 20), height);
    y += height + kItemGap;
  }
}

void QMMissingFileScrollView::Relayout(int width) {
  // A negative width keeps the one last given, for a caller that only wants the items placed
  // again.
  if (width >= 0) contentWidth_ = width;
  // One gap on top and one under each item: three items of 146 need 10 + 3 * 156 = 478.
  int height = kItemGap;
  for (const auto& item : items_) height += item->GetHeightPixels() + kItemGap;
  SetContentSize(contentWidth_, height);
  // At the width given: the content's own frame follows only once the view is shown.
  int scrollX = 0, scrollY = 0;
  GetScrollPosition(scrollX, scrollY);
  // The scroll position is taken off so that the items stay where the user scrolled to: at 100
  // down, the first starts at 10 - 100 = -90.
  LayoutControls(-scrollX, -scrollY, contentWidth_, height);
}

void QMMissingFileScrollView::EvScrollItemDelete(QMMissingFileScrollItem& item) { notifyee_.EvScrollItemDelete(item); }

void QMMissingFileScrollView::EvScrollItemResolve(QMMissingFileScrollItem& item) {
  notifyee_.EvScrollItemResolve(item);
  Relayout();
}

// Several clips can use one file, so a single choice reaches every item with that missing path.
// The paths must match exactly, letter case included.
void QMMissingFileScrollView::SetNewFilePath(const char* missing, const char* path) {
  for (const auto& item : items_)
    if (std::strcmp(item->GetMissingPath(), missing) == 0) item->SetNewFilePath(path);
}

void QMMissingFileScrollView::MarkAllAsResolved(const char* missing, bool flag) {
  for (const auto& item : items_) {
    if (std::strcmp(item->GetMissingPath(), missing) != 0) continue;
    item->resolved = flag;
    item->Refresh();
  }
}

// Changes only the flag and the display; CmOk is what turns it into an empty replacement.
void QMMissingFileScrollView::MarkAllAsDeleted(const char* missing, bool flag) {
  for (const auto& item : items_) {
    if (std::strcmp(item->GetMissingPath(), missing) != 0) continue;
    item->deleted = flag;
    item->Refresh();
  }
}

// ---- The dialog ----

QMResolveMissingFilesDialog::QMResolveMissingFilesDialog(LList<QMClipFile>& missing, QMRelocatedPaths& replacements,
                                                         const char* filter)
    : replacements_(replacements), filter_(filter), scrollView_(missing, *this) {}

bool QMResolveMissingFilesDialog::Open(WindowRef parent) {
  return OpenBlankNonResizable(parent, kWidth / 2, kHeight / 2);
}

void QMResolveMissingFilesDialog::InitDialog() {
  SetCaption("Resolve Missing Files");
  AddStatic(kText, kIntroduction, kMargin, kMargin, kWidth - 2 * kMargin, 60);
  scrollView_.Init(*this);
  AddHelpButton();
  AddCancelButton();
  AddOkButton("Finish");
  int width = 0, height = 0;
  GetClientSize(width, height);
  // The introduction and the view must exist by now, since the layout measures the one and moves
  // the other.
  LayoutControls(0, 0, width, height);
  CenterToParent();
}

void QMResolveMissingFilesDialog::DestroyDialog() { scrollView_.Destroy(); }

void QMResolveMissingFilesDialog::LayoutControls(int x, int y, int width, int height) {
  const int textWidth = width - 2 * kMargin;
  const int textHeight = MeasureStaticTextHeightPixels(kText, textWidth);
  MoveControlPixels(kText, x + kMargin, y + kMargin, textWidth, textHeight);
  // The view gets what lies between the text and the buttons. In a client area of 600 by 500 with
  // a text 60 high, it starts at 16 + 60 + 26 = 102 and is 500 - 56 - 102 = 342 high.
  const int top = y + kMargin + textHeight + 26;
  scrollView_.MovePixels(x + kMargin, top, width - 2 * kMargin, std::max(0, height - kButtonsHeight - top));
  // The items get the view's width less the scroll bar, which is there even when all of them fit:
  // 568 - 16 = 552.
  scrollView_.Relayout(std::max(0, width - 2 * kMargin - kScrollBarWidth));
  LayoutOkCancelHelp(x, y, width, height);
}

bool QMResolveMissingFilesDialog::ChooseFile(LFilePathBuffer& path, LFilePathBuffer& folder) {
  return LFileBrowse::BrowseReadFilePath(this, path, "Choose a New File", folder, filter_);
}

void QMResolveMissingFilesDialog::Warn(const char* message, const char* headline) {
  LAlert::DisplayOkWarning(GetWindowRef(), message, headline);
}

bool QMResolveMissingFilesDialog::Ask(const char* message, const char* headline, const char* first,
                                      const char* second) {
  return LAlertWithButtonText::DisplayYesNo(GetWindowRef(), message, headline, first, second);
}

void QMResolveMissingFilesDialog::EvScrollItemResolve(QMMissingFileScrollItem& item) {
  LFilePathBuffer folder = {};
  // With no folder saved, or an empty one, browsing starts in the user's movies folder.
  if (!LUserSettingGetString("Settings", "AddMediaFilesDefaultFolder", "", folder) || folder[0] == '\0')
    LGetUserSpecialFolder(kLFolderMovies, folder);
  LFilePathBuffer path = {};
  for (;;) {
    path[0] = '\0';
    // Giving up the browsing leaves all items as they were.
    if (!ChooseFile(path, folder)) return;
    // Saved before the file is checked, so the folder is remembered even when the file in it is
    // refused.
    LUserSettingSetString("Settings", "AddMediaFilesDefaultFolder", folder);
    if (Fits(item.GetClip().GetType(), KindOfFile(path))) break;
    Warn("The file that you've selected does not match the file type for this clip. Please choose another one!",
         "Failed");
  }
  // Copied: the item's own text is what the marks below compare with.
  const std::string missing = item.GetMissingPath();
  // CmOk looks at deleted before the new path, so an item still marked as deleted would lose the
  // file just chosen.
  scrollView_.MarkAllAsDeleted(missing.c_str(), false);
  scrollView_.MarkAllAsResolved(missing.c_str(), true);
  scrollView_.SetNewFilePath(missing.c_str(), path);
}

bool QMResolveMissingFilesDialog::CmOk() {
  const auto& items = scrollView_.GetItems();
  // An item is open while it has neither a new file nor a mark for removal. With none open, Finish
  // asks nothing.
  const bool open = std::any_of(items.begin(), items.end(), [](const auto& item) {
    return !item->resolved && !item->deleted;
  });
  if (open) {
    // Returning false leaves the dialog up with all marks unchanged, so the user can go on from
    // there.
    if (!Ask("You still have missing files to resolve. Do you want to finish by removing clips with missing files?",
             "Missing Files", "Finish", "Continue Resolving"))
      return false;
    // From here on each item is either resolved or deleted, which the loop below relies on.
    for (const auto& item : items)
      if (!item->resolved) item->deleted = true;
  }
  // Two clips that miss the same file write the same key twice, with the same value, because the
  // marks are set by path. A path with a new file maps to it, a removed one to an empty text.
  for (const auto& item : items)
    replacements_.SetValue(item->GetMissingPath(), item->deleted ? "" : item->GetNewPath().c_str());
  return true;
}

// Writes nothing to replacements_, so choices made so far are dropped when the user confirms.
bool QMResolveMissingFilesDialog::CmCancel() {
  return Ask("Are you sure that you want to cancel loading the project?", "Cancel Loading Project",
             "Cancel Loading Project", "Continue Resolving");
}

void QMResolveMissingFilesDialog::CmHelp() { DisplayHelpPage("resolvemissingfilesdialog"); }

bool QMOpenResolveMissingFilesDialog(WindowRef parent, LList<QMClipFile>& missing, QMRelocatedPaths& replacements,
                                     const char* filter) {
  // The dialog and its view keep references to missing and replacements, so both must outlive this
  // call.
  QMResolveMissingFilesDialog dialog(missing, replacements, filter);
  return dialog.Open(parent);
}
