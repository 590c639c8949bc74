/*
 * Turns one export job into a list entry: its title, icon and output path come from the export
 * settings, and two flags, pending and done, carry it from waiting through running to its end. The
 * setters mostly store values and touch few controls; LayoutControls then reads them to place,
 * show and colour everything, so a change of state needs a layout to become fully visible. Measure
 * is shared by the height query and the layout, which keeps the height the list reserves equal to
 * what is drawn. The cancel link posts a message with the job handle instead of changing the
 * entry.
 */
#include "export/export_queue_dialog_item.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "export/video_export_settings.h"
#include "llib/gui/control_text.h"
#include "llib/gen/time_remaining.h"
#include "llib/gui/paint_context.h"
#include "llib/gui/reveal_in_file_manager.h"
#include "llib/gui/text_cut.h"

namespace {

constexpr int kMargin = 12;
// The tops of the rows when the title takes one line; Measure uses their differences as gaps once
// it wraps.
constexpr int kFirstRow = 8;
constexpr int kSecondRow = 32;
constexpr int kThirdRow = 58;
constexpr int kRowHeight = 18;
constexpr int kIconSize = 16;
constexpr int kIconGap = 20;

const LGuiColorRef kWhite(255, 255, 255);
const LGuiColorRef kSeparator(200, 200, 200);
const LGuiColorRef kBlack(0, 0, 0);
const LGuiColorRef kCompleted(0, 150, 25);
const LGuiColorRef kFailed(215, 0, 0);

// The last component of a path, trailing separators left aside (an image folder may be
// given with one).
std::string LastComponent(const char* path) {
  std::string text = path != nullptr ? path : "";
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // "/u/frames/" has become "/u/frames" here and gives "frames"; a lone "/" is kept by the loop
  // and gives an empty name.
  const size_t slash = text.rfind('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string CloudName(const LVideoExportSettings::tagUpload::tagCloud& cloud) {
  return cloud.FileName[0] != 0 ? std::string(cloud.FileName) : LastComponent(cloud.FilePath);
}

}  // namespace

// The result points into the settings, so it is valid no longer than they are; the item's
// constructor copies it.
const char* QMExportQueueItemOutputPath(const LVideoExportSettings& settings) {
  switch (settings.Type) {
    case kLExportComputerFile:
      return settings.Computer.FilePath;
    case kLExportPortableFile:
      return settings.Portable.FilePath;
    case kLExportImageSequence:
      return settings.ImageSequence.FilePath;
    case kLExportStereoscopicFile:
      return settings.Stereoscopic.FilePath;
    default:
      return nullptr;
  }
}

std::string QMExportQueueItemTitle(const LVideoExportSettings& settings,
                                   const LVideoOutputSettings& output, int& icon) {
  // The export wizard's pictures of the types.
  static constexpr std::pair<int, int> kIcons[] = {
      {kLExportImageSequence, 561}, {kLExportYouTube, 566}, {kLExportStereoscopicFile, 560},
      {kLExportFacebook, 567},      {kLExportFlickr, 568},  {kLExportDropbox, 570},
      {kLExportGoogleDrive, 569},
  };
  // Set before the search because plain and portable file exports have no entry in the table and
  // must report -1.
  icon = -1;
  for (const auto& [type, number] : kIcons)
    if (type == settings.Type) icon = number;
  std::string name;
  if (const char* path = QMExportQueueItemOutputPath(settings)) {
    name = LastComponent(path);
  } else {
    switch (settings.Type) {
      case kLExportYouTube:
        name = settings.Upload.Youtube.Title;
        break;
      case kLExportFacebook:
        name = settings.Upload.Facebook.Title;
        break;
      case kLExportFlickr:
        name = settings.Upload.Flickr.Title;
        break;
      case kLExportDropbox:
        name = CloudName(settings.Upload.Dropbox);
        break;
      case kLExportGoogleDrive:
        name = CloudName(settings.Upload.GoogleDrive);
        break;
      default:
        break;
    }
  }
  // 1280, 720 and 25 give " (1280x720 @ 25.00FPS)", 22 bytes.
  char size[80];
  snprintf(size, sizeof size, " (%ix%i @ %.2fFPS)", output.EditOutput.Width,
           output.EditOutput.Height, output.EditOutput.Framerate);
  // The name gives way, at a character's edge, so that the size always shows.
  char title[260];
  // With a 22-byte size the name gets 260 - 22 = 238 bytes, terminator included, so the two
  // together fit the 260 that the title is meant for.
  LCopyTextCut(title, int(sizeof title - strlen(size)), LValidUTF8Prefix(name.c_str()));
  return std::string(title) + size;
}

QMExportQueueDialogItem::QMExportQueueDialogItem(uint32_t job, const std::string& title, int icon,
                                                 const char* outputPath)
    : icon_(icon), job_(job), title_(title) {
  // Kept apart from filePath_, which stays empty until SetDone sees a success; GetFilePath
  // therefore gives no path for a job still under way.
  if (outputPath != nullptr) LCopyTextCut(outputPath_, sizeof outputPath_, outputPath);
  if (icon_ >= 0) picture_.LoadIcon(std::to_string(icon_).c_str());
}

QMExportQueueDialogItem::~QMExportQueueDialogItem() = default;

void QMExportQueueDialogItem::InitDialog() {
  PaintBackgroundInit(*this);
  SetBackgroundSolidColor(kWhite);
  LStaticFlags centred;
  centred.alignment = 1;  // and wrapped
  // The positions and widths given here are provisional; LayoutControls moves the controls once
  // the entry's width is known.
  AddStatic(kTitle, title_.c_str(), centred, kMargin, kFirstRow, 100, kRowHeight);
  AddStatic(kState, "Pending", centred, kMargin, kSecondRow, 100, kRowHeight);
  AddProgressBar(kProgress, kMargin, kSecondRow + 1, 100);
  AddHyperLink(kOpenFolder, "Open in folder", kMargin, kSecondRow, 100, kRowHeight);
  HLInit(kOpenFolder, "");
  AddHyperLink(kCancel, "Cancel", kMargin, kSecondRow, 100, kRowHeight);
  HLInit(kCancel, "");
  // A new entry is pending, so it has neither progress nor a file to show yet.
  ShowControl(kProgress, false);
  ShowControl(kOpenFolder, false);
  AddTool(tips_, kTitle, title_.c_str());
}

void QMExportQueueDialogItem::DestroyDialog() { PaintBackgroundDestroy(*this); }

std::string QMExportQueueDialogItem::GetStateText() const {
  char text[600];
  // Done is tested first since SetDone also clears pending_; what passes all three tests is a
  // running job.
  if (done_ && result_ == kResultCompleted) return "Complete";
  if (done_) return !error_.empty() ? "Failed: " + error_ : std::string("Failed");
  if (pending_) return "Pending...";
  // "Encoding" at 0.5 gives "Encoding, 50% Complete". The status holds at most 259 bytes, so the
  // line fits the buffer.
  snprintf(text, sizeof text, "%s, %i%% Complete", status_, LTimeRemaining::Percent(progress_));
  return text;
}

QMExportQueueDialogItem::Rows QMExportQueueDialogItem::Measure(int width) {
  // Measured once: every job that starts or ends lays all entries out again.
  static const int kCancelWidth = MeasureStaticTextWidthPixels("Cancel") + 4;
  static const int kRemoveWidth = MeasureStaticTextWidthPixels("Remove") + 4;
  static const int kFolderWidth = MeasureStaticTextWidthPixels("Open in folder") + 4;
  // The title is set only by the constructor, so its width is measured once; -1 means not yet.
  if (titleWidth_ < 0) titleWidth_ = MeasureStaticTextWidthPixels(title_.c_str()) + 4;
  Rows rows{};
  const bool running = IsRunning();
  rows.linkWidth = done_ ? kRemoveWidth : kCancelWidth;

  // Both sides reserve 12 + 16 + 20 = 48 pixels, although the icon stands only on the left, so
  // that the title stays centred. At width 640 a full title is 544 wide from x 48, and its icon
  // starts at 28.
  const int titleSpace = std::max(1, width - 2 * (kMargin + kIconSize + kIconGap));
  rows.titleWidth = std::min(titleSpace, titleWidth_);
  rows.titleX = (width - rows.titleWidth) / 2;
  rows.titleHeight =
      std::max(kRowHeight, MeasureTextHeight(kTitle, title_.c_str(), rows.titleWidth));
  // A one-line title gives 8 + 18 + 6 = 32, which is kSecondRow; a title 36 high moves the row to
  // 50.
  rows.secondRow = kFirstRow + rows.titleHeight + (kSecondRow - kFirstRow - kRowHeight);

  // Centred on its row, clear of the links on either side.
  const bool showFolder = done_ && filePath_[0] != 0;
  // The wider link sets the space on both sides, which keeps the state text centred.
  const int side = kMargin + std::max(rows.linkWidth, showFolder ? kFolderWidth : 0) + 8;
  rows.stateX = side;
  rows.stateWidth = std::max(1, width - 2 * side);
  // While running, the progress bar takes the second row and the text goes 26 pixels lower.
  rows.stateY = rows.secondRow + (running ? kThirdRow - kSecondRow : 0);
  rows.stateHeight =
      std::max(kRowHeight, MeasureTextHeight(kState, GetStateText().c_str(), rows.stateWidth));
  // One-line texts give 32 + 18 + 26 - 18 = 58 when not running and 58 + 18 + 28 - 18 = 86 when
  // running, the two constants of the class; extra lines add to that.
  rows.height = rows.stateY + rows.stateHeight +
                (running ? kHeightRunning - kThirdRow : kHeight - kSecondRow) - kRowHeight;
  return rows;
}

int QMExportQueueDialogItem::GetHeightPixels(int width) { return Measure(width).height; }

void QMExportQueueDialogItem::LayoutControls(int x, int y, int width, int height) {
  (void)height;
  const bool running = IsRunning();
  const Rows rows = Measure(width);
  const int linkX = x + width - kMargin - rows.linkWidth;
  MoveControlPixels(kCancel, linkX, y + rows.secondRow, rows.linkWidth, kRowHeight);

  MoveControlPixels(kTitle, x + rows.titleX, y + kFirstRow, rows.titleWidth, rows.titleHeight);
  // Remembered for PaintBackground, as the icon is painted and is not a control. The extra pixel
  // below centres 16 in a row of 18.
  iconX_ = x + rows.titleX - kIconGap;
  iconY_ = y + kFirstRow + 1;

  // filePath_ is filled only on success and stays empty for uploads, which have no output path.
  const bool showFolder = done_ && filePath_[0] != 0;
  MoveControlPixels(kOpenFolder, x + kMargin, y + rows.secondRow,
                    MeasureStaticTextWidthPixels("Open in folder") + 4, kRowHeight);
  ShowControl(kOpenFolder, showFolder);
  EnableControl(kOpenFolder, showFolder && result_ == kResultCompleted);

  ShowControl(kProgress, running);
  if (running)
    MoveControlPixels(kProgress, x + kMargin, y + rows.secondRow + 1,
                      std::max(0, linkX - 10 - x - kMargin), 16);

  const std::string state = GetStateText();
  MoveControlPixels(kState, x + rows.stateX, y + rows.stateY, rows.stateWidth, rows.stateHeight);
  SetStaticText(kState, state.c_str());
  SetStaticTextColor(kState, !done_ ? kBlack : result_ == kResultCompleted ? kCompleted : kFailed);
  // The reason of a failure, also where a narrow window has to wrap it.
  if (done_)
    AddTool(tips_, kState, state.c_str());
  else
    AddTool(tips_, kState);

  const int bottom = y + rows.height;
  // The list answers the message with another layout, so posting only on a change lets the
  // exchange come to rest. The bottom includes y, so an entry pushed down by the one above reports
  // too; the first layout just records its value.
  if (bottom != lastBottom_) {
    const bool first = lastBottom_ < 0;
    lastBottom_ = bottom;
    if (!first && GetHost() != nullptr)
      GetHost()->PostInterWinMessage(kQMMsgExportQueueItemResized, intptr_t(job_), 0);
  }
}

void QMExportQueueDialogItem::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  if (icon_ >= 0 && picture_.HasIcon())
    picture_.DrawIcon(ctx.target, iconX_, iconY_, kIconSize, kIconSize);
  if (separator_) LPaintSurface::FillRect(ctx, kSeparator, 0, height - 1, width, 1);
}

void QMExportQueueDialogItem::SetStarted() { pending_ = false; }

void QMExportQueueDialogItem::SetProgress(double value) {
  // The finite test comes first because clamp would pass a NaN through. Infinity also becomes 0,
  // while 1.2 becomes 1.
  progress_ = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0;
  PBSetProgress(kProgress, progress_);
  if (IsRunning()) SetStaticText(kState, GetStateText().c_str());
}

void QMExportQueueDialogItem::SetStatus(const char* text) {
  // Only stored: the text appears with the next SetProgress or layout.
  LCopyTextCut(status_, sizeof status_, LValidUTF8Prefix(text != nullptr ? text : ""));
}

void QMExportQueueDialogItem::SetError(const char* text) {
  // Shown once the job is done, since GetStateText ignores it before that.
  error_ = LValidUTF8Prefix(text != nullptr ? text : "");
}

void QMExportQueueDialogItem::SetDone(int result) {
  pending_ = false;
  done_ = true;
  // Folding other codes into kResultFailed leaves two outcomes for the colour and text choices.
  result_ = result == kResultCompleted ? kResultCompleted : kResultFailed;
  filePath_[0] = 0;
  if (result_ == kResultCompleted) std::memcpy(filePath_, outputPath_, sizeof filePath_);
  PBSetProgress(kProgress, 1);
  // Measure switches to the width of "Remove" by done_, so text and width match after the next
  // layout.
  SetStaticText(kCancel, "Remove");
}

void QMExportQueueDialogItem::Command(int command, int code) {
  (void)code;
  switch (command) {
    case kOpenFolder:
      // The file may have been moved or deleted since the export ended, so it is looked for at
      // each click.
      if (filePath_[0] != 0 && LFile::TestFileExists(filePath_)) LRevealInFinder(filePath_);
      break;
    case kCancel:
      AskToBeRemoved();
      break;
    default:
      break;
  }
}

void QMExportQueueDialogItem::AskToBeRemoved() {
  LWindow* host = GetHost();
  if (host == nullptr) return;
  // The question is the list's to ask: the job may end, and its item go, while it is up.
  host->PostInterWinMessage(done_ ? kQMMsgExportQueueRemoveItem : kQMMsgExportQueueConfirmCancel,
                            intptr_t(job_), 0);
}
