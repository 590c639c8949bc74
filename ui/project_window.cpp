/*
 * Runs the project's bins panel: a row of tabs for the top-level bins above two views of the
 * current bin's folders and clips, thumbnails or a details list, of which one is shown at a time.
 * The current bin is kept in the project's data, and UiClipsChangeApply rebuilds the tabs and the
 * active view from there, so code that changes the bin or the open folder must refresh afterwards.
 * The details list also holds the sort column and direction for the thumbnail view, even while
 * hidden. Missing thumbnails are queued, asked of the engine after a short timer, stored in the
 * GUI cache when they arrive and then swapped into the list in batches. Stamps shared by the whole
 * process, together with this window's record of the pictures it made, decide whether a finished
 * picture may be shown again.
 */
#include "ui/project_window.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/clip_list_thumb_queue.h"
#include "engine/engine.h"
#include "engine/gui_cache_manager.h"
#include "llib/gen/date_time.h"
#include "llib/graphics/image.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/image_selection_list.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/list_view.h"
#include "llib/sys/user_setting_values.h"
#include "project/clip.h"
#include "project/clip_file.h"
#include "project/clip_type_string.h"
#include "project/folder.h"
#include "project/project.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/sequence_presence.h"
#include "project/text_values.h"
#include "ui/project_window_compare.h"
#include "ui/project_window_thumb_inputs.h"

namespace {

// The views start at 57 because the tab bar takes 26 pixels and the button row 30, with one pixel
// left between: 26 + 30 + 1. Changing one of the three means changing kViewsTop too.
constexpr int kTabBarHeight = 26;
constexpr int kViewsTop = 57;
constexpr int kButtonSize = 30;

// A row's place here is the column number used elsewhere: FillDetails writes columns 1 to 8 by
// number, and GetSortState and ShowDateAndNotesColumns count on 7 being the creation date and 8
// the notes. New columns inserted before those shift them. The null name ends the table.
const LVColDynamicGlobal kDetailsListColumns[] = {
    {"Name", 25, 0, true},           {"Type", 10, 0, false},          {"Clip Duration", 12, 0, false},
    {"Clip Start Time", 12, 0, false}, {"Clip End Time", 12, 0, false}, {"File Duration", 12, 0, false},
    {"File Path", 13, 0, false},     {"Creation Date", 20, 0, false}, {"Notes", 13, 0, false},
    {nullptr, 0, 0, false},
};

const char* TypedBinTip(int type) {
  switch (type) {
    case kQMClipImage: return "Images Bin. Organise your image files, text clips and blank clips here.";
    case kQMClipVideo: return "Video Files Bin. Organize your video files here.";
    case kQMClipSound: return "Sound Files Bin. Organize your sound files here.";
    case kQMClipSequence: return "Sequences Bin. Organize your sequences here.";
    default: return "";
  }
}

// Accepts null, so the result of a folder lookup can be passed straight in; a missing bin and a
// bin without a listed type both give 0.
int WatermarkForBin(const QMFolder* bin) {
  if (bin == nullptr) return 0;
  switch (bin->type) {
    case 1: case 2: case 4: return 609;
    case 3: return 606;
    case 5: return 607;
    default: return 0;
  }
}

// Line breaks as one blank, runs of white space as one.
std::string OneLine(const char* text) {
  std::string out;
  bool blank = false;
  for (const char* at = text != nullptr ? text : ""; *at != 0; ++at) {
    if (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') {
      blank = true;
      continue;
    }
    // The blank is written only once a further visible character comes, which drops white space at
    // both ends: "  a\r\n b " becomes "a b". Null text gives an empty string.
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += *at;
  }
  return out;
}

// Only state 1 gets the prefix; a clip in another state that is not ready still shows its plain
// name.
std::string ItemText(const QMClip& clip) {
  return clip.GetProcessingState() == 1 ? std::string("Processing: ") + clip.GetName() : clip.GetName();
}

std::string TimeText(int ms) {
  char buffer[260];
  return QMPositionToText(ms, buffer);
}

std::string DateText(time_t seconds) {
  char buffer[260];
  LDateTime(seconds).GetDateTime(buffer);
  return buffer;
}

// Each new thumbnail a clip is given, stamped for every bins window of the run (the docked
// and the floating one hear of it apart): a picture made before a clip's last stamp is never
// shown again, whatever the cache's store of it looks like.
std::unordered_map<uint32_t, uint64_t>& ThumbStamps() {
  // Kept for the whole run and not in a window, so a window that is closed and opened again still
  // sees the earlier stamps.
  static std::unordered_map<uint32_t, uint64_t> stamps;
  return stamps;
}

// Looks up without inserting. A clip that was never stamped reads as 0, which RenewThumb never
// gives out.
uint64_t ThumbStamp(uint32_t clip) {
  const auto found = ThumbStamps().find(clip);
  return found != ThumbStamps().end() ? found->second : 0;
}

// One counter serves all clips and is raised before use, so the first stamp is 1 and a later stamp
// is greater than an earlier one, whichever clip it belongs to.
uint64_t RenewThumb(uint32_t clip) {
  static uint64_t last = 0;
  return ThumbStamps()[clip] = ++last;
}

// What each clip's thumbnail was asked with, for both bins windows: the one that asked and
// the one that shows it.
QMBinThumbRecord& ThumbInputs() {
  static QMBinThumbRecord record;
  return record;
}

// True for a sound clip tied to another clip. Both views leave such clips out, and
// ReloadChangedThumbs asks no picture for them.
bool IsHiddenSound(const QMClip& clip) { return clip.GetType() == kQMClipSound && clip.GetLinkedClip() != 0; }

// The type is tested before the cast, so a clip of another type is never read as a sequence.
bool IsEmptySequence(const QMClip& clip) {
  if (clip.GetType() != kQMClipSequence) return false;
  return static_cast<const QMSequence&>(clip).IsEmpty();
}

}  // namespace

// Handed to AddTool with each button's tip, together with its length, since the table has no end
// mark.
const LKeyToCommandMap arButtonsKeyMap[2] = {
    {LKey(LKey::kCommand | LKey::kShift | 'P'), QMProjectWindow::kPlace},
    {LKey(LKey::kCommand | (0x75u << 24)), QMProjectWindow::kDelete},  // Ctrl+Delete
};

QMProjectWindow::QMProjectWindow(QMProject& project, QMEngine* engine, QMGUICacheManager* guiCache)
    : project_(project), engine_(engine), guiCache_(guiCache) {}

QMProjectWindow::~QMProjectWindow() = default;

// The lookup lives on this stack frame and is lent to LVCompareFunc through sortLookup_ while the
// list sorts, so that the project is not searched again for each comparison. The pointer must be
// cleared before returning, or a later comparison would read a lookup that is gone.
void QMProjectWindow::SortDetails(int column, bool ascending) {
  LListView* list = LListView::GetListView(*this, kDetails);
  if (list == nullptr) return;
  const QMComparisonLookup lookup(project_);
  sortLookup_ = &lookup;
  list->Sort(column, ascending);
  sortLookup_ = nullptr;
}

bool QMProjectWindow::Send(int id, intptr_t a, intptr_t b) { return SendParentInterWinMessage(id, a, b); }

// Returns 0 when the project has no current data; the fill methods treat 0 as no bin to show.
uint32_t QMProjectWindow::CurrentBin() const {
  const QMProjectData* data = project_.GetCurrentData();
  return data != nullptr ? data->currentBin : 0;
}

void QMProjectWindow::SetCurrentBin(uint32_t handle) {
  if (QMProjectData* data = project_.GetCurrentData()) data->currentBin = handle;
}

// Builds the controls with provisional positions that LayoutControls replaces. The flag
// initialised_ is set last, because the refresh methods return while it is off and would otherwise
// touch lists not yet made.
void QMProjectWindow::InitDialog() {
  QMClipBinsPanel::InitDialog();
  TimerInit(*this);
  AddPaintControl(kTabBar, 0, 0, 300, kTabBarHeight);
  tabs_.Init(*this, kTabBar);
  tabs_.ShowCloseButtons(true);
  snprintf(tabs_.szCloseButtonTooltip, sizeof tabs_.szCloseButtonTooltip, "%s", "Delete this bin");
  tabs_.commandIdTabSelected = 2033;
  tabs_.commandIdTabCloseRequested = 2034;
  tabs_.commandIdTabRightClicked = 2035;
  DragDropInit(*this);

  // Apart at first: a control made inside another one would land in it.
  LListFlags listFlags;
  listFlags.sortableHeader = true;  // the header shows the order and sorts on a click
  AddList(kDetails, 20, kViewsTop, 10, 10, listFlags);
  LVInit(kDetails, kDetailsListColumns, "FootageListCols");
  LVSorterInit(*this, kDetails);
  LVSetStyleDefaultText(kDetails, kEmptyText);
  LVDisableBuiltInToolTip(kDetails);
  // Both views report click, double click, right click and selection change under the same command
  // ids, 2046, 2002, 2000 and 2015, so one handler serves whichever view is active. Opening a
  // container, 2043, exists for the details list alone.
  HandleControlClick(kDetails, 2046);
  HandleControlEvent(kLTagListDoubleClick, kDetails, 2002);
  HandleControlEvent(kLTagListContainerOpening, kDetails, 2043);
  HandleControlEvent(kLTagListRightClick, kDetails, 2000);
  HandleControlEvent(kLTagListSelectionChanged, kDetails, 2015);
  LVHoverInit(*this, kDetails);
  InitDragSource(*this, kDetails, "clips");

  // The view switch gets no tip here: its text and icon depend on the active view and are set by
  // FillThumbs and FillDetails.
  for (int id : {kViewSwitch, kGoBack, kNewFolder, kDelete, kPlace, kDock})
    AddButton(id, "", true, 0, kTabBarHeight, id == kPlace ? 45 : kButtonSize, kButtonSize);
  AddStatic(kFolderName, "", 56, kTabBarHeight + 6, 100);
  SetButtonTip(kGoBack, "Return to parent bin", 480);
  SetButtonTip(kNewFolder, "Create a new folder", 481);
  SetButtonTip(kDelete, "Delete the selected items from the project", 478);
  SetButtonTip(kPlace, "Place the selected items on the sequence", 387);
  SetButtonTip(kDock, "UnDock", 485);
  ShowControl(kGoBack, false);
  AddImageSelectionList(kThumbs, 0, kViewsTop, 10, 10);
  ISLInit(kThumbs, nullptr, 0, 0);
  ISLSetIconSpacing(kThumbs, 122, 99);
  ISLSetStyleDefaultText(kThumbs, kEmptyText);
  ISLDisableBuiltInToolTip(kThumbs);
  HandleISLClick(kThumbs, 2046);
  HandleISLDoubleClick(kThumbs, 2002);
  HandleISLRightClick(kThumbs, 2000);
  HandleISLSelChange(kThumbs, 2015);
  // The same hover methods serve both views; the details list was connected above through
  // LVHoverInit.
  if (LImageSelectionList* thumbs = ISLGetThisProperty(kThumbs)) thumbs->InstallHoverHandler(this);
  InitDragSource(*this, kThumbs, "clip pictures");

  // Any value but 0 means thumbnails, and so does a setting that was never stored.
  thumbStyle_ = LUserSettingGet<int>("ProjectWindow", "ThumbnailStyle", 1) != 0;
  initialised_ = true;
}

void QMProjectWindow::DestroyDialog() {
  // Cleared first, so that a refresh, badge update or finished thumbnail arriving during the
  // teardown returns early. The hover handlers are then detached before the lists they belong to
  // are destroyed.
  initialised_ = false;
  LVHoverDestroy();
  if (LImageSelectionList* thumbs = ISLGetThisProperty(kThumbs)) thumbs->InvalidateHoverHandler();
  TimerDestroy(*this);
  DragDropDestroy(*this);
  ReleaseDragSource();
  LVDestroy(kDetails, "FootageListCols");
  ISLDestroy(kThumbs);
  QMClipBinsPanel::DestroyDialog();
}

// Also called later to change a button's meaning, as for the dock and view switch buttons. If the
// icon cannot be loaded the button keeps the one it had.
void QMProjectWindow::SetButtonTip(int id, const char* tip, int icon) {
  if (ControlRef control = FindControlHandle(id)) {
    AddTool(control, tip, nullptr, arButtonsKeyMap, int(std::size(arButtonsKeyMap)));
    LGuiIcon picture;
    if (picture.LoadFromResource(icon)) _SetControlIcon(id, picture);
    // The text is read back from the control because AddTool was also given the key map, so what
    // is shown may be more than the tip passed in. Without a control the plain tip is remembered.
    char shown[260];
    GetToolText(control, shown);
    buttonTips_[id] = shown;
    return;
  }
  buttonTips_[id] = tip;
}

// Places the buttons from the right edge inwards. At a width of 500 the dock button lands at 470,
// then 440, 410 and 380, and the 45 pixel place button at 335. The folder name gets 500 - 232 - 56
// = 212 pixels and so ends at 268, clear of the buttons.
void QMProjectWindow::LayoutControls(int, int, int width, int height) {
  MoveControlPixels(kTabBar, 0, 0, width, kTabBarHeight);
  MoveControlPixels(kGoBack, 0, kTabBarHeight, kButtonSize, kButtonSize);
  MoveControlPixels(kFolderName, 56, kTabBarHeight + 6, std::max(0, width - 232 - 56), 18);
  int x = width;
  for (int id : {kDock, kViewSwitch, kNewFolder, kDelete, kPlace}) {
    const int w = id == kPlace ? 45 : kButtonSize;
    x -= w;
    MoveControlPixels(id, x, kTabBarHeight, w, kButtonSize);
  }
  // Both views get the same rectangle, as TmEnableControls shows one and hides the other. The
  // limit at 0 keeps a very low window from giving them a negative height.
  const int viewHeight = std::max(0, height - kViewsTop);
  ISLMovePixels(kThumbs, 0, kViewsTop, width, viewHeight);
  LVMovePixels(kDetails, kDetailsListColumns, 0, kViewsTop, width, viewHeight);
}

void QMProjectWindow::ResetColumnWidths() { LVAdjustColumns(kDetails, kDetailsListColumns); }

// ---- Refresh ----

void QMProjectWindow::UiClipsChangeApply() {
  // The full reload: setting, tabs, active view, watermark and buttons. The other refresh paths
  // fall back on it when they cannot update in place.
  if (!initialised_) return;
  thumbStyle_ = LUserSettingGet<int>("ProjectWindow", "ThumbnailStyle", 1) != 0;
  // A selection of several items is not restored after the reload; 0 makes SetSelectedItem leave
  // the list alone. It must be read before the refill, which replaces the items.
  const uint32_t remembered = GetSelectedCount() == 1 ? GetSelectedItem() : 0;
  tabs_.RemoveAllTabs();
  const QMProjectData* data = project_.GetCurrentData();
  if (data == nullptr) return;
  // Every bin's count from one walk of the clips, not a walk for each tab.
  std::unordered_map<uint32_t, uint32_t> counts = project_.GetFolderItemsDisplayableCounts();
  for (const QMFolder& bin : data->bins) {
    // Folders inside a bin sit in the same collection, told apart by their parent; they appear in
    // the views and not as tabs.
    if (bin.parent != 0) continue;
    LTab* tab = tabs_.InsertTabLeft(bin.GetName(), bin.handle);
    // A bin missing from the map reads as 0 through operator[], and an empty bin shows no number
    // at all instead of "(0)".
    if (uint32_t count = counts[bin.handle]) {
      char text[32];
      snprintf(text, sizeof text, "(%u)", count);
      tabs_.SetTabSuperscriptText(tab, text);
    }
    // Typed bins are the built-in ones with a fixed tip, and they cannot be closed from the tab. A
    // bin of type 0 keeps its close button.
    if (bin.type != 0) {
      tabs_.ShowTabCloseButton(tab, false);
      tabs_.SetTabTooltip(tab, TypedBinTip(bin.type));
    }
  }
  if (tabs_.GetTabCount() == 0) return;
  // The bins' tabs carry their handles as tags; this one carries 0, as it stands for no bin.
  LTab* add = tabs_.AddTab("+", 0);
  tabs_.ShowTabCloseButton(add, false);
  tabs_.SetTabTooltip(add, "Add a new bin");
  if (LTab* current = tabs_.GetTabWithDataTag(CurrentBin())) {
    tabs_.SelectTab(current);
    tabs_.ScrollToShowTab(current);
  }
  // Refilling and reselecting are not the user's selection changes. The former value is put back
  // instead of true, so a caller that had already turned notifications off keeps them off.
  const bool wasOn = selectionNotifications_;
  selectionNotifications_ = false;
  if (thumbStyle_) {
    ISLSuspendRedraw(kThumbs);
    FillThumbs();
    SetSelectedItem(remembered);
    ISLResumeRedraw(kThumbs);
  } else {
    LVSuspendRedraw(kDetails);
    FillDetails();
    SetSelectedItem(remembered);
    LVResumeRedraw(kDetails);
  }
  // Must be restored before the call to TmEnableControls below, which does nothing while
  // notifications are off.
  selectionNotifications_ = wasOn;
  PostParentInterWinMessage(1019, 0, 0);
  const int watermark = WatermarkForBin(project_.GetFolder(CurrentBin()));
  ISLSetBkWatermark(kThumbs, watermark);
  LVSetBkWatermark(kDetails, watermark);
  TmEnableControls();
}

// The cheap answer to an edit that can only have changed which clips are used on a sequence: it
// compares the badge each item shows with the one it should have and replaces just the pictures
// that differ. Anything it cannot settle that way goes to the full reload.
void QMProjectWindow::UiBadgesChangeApply() {
  if (!initialised_) return;
  // The details view shows sequences' lengths, and a sort by a length or a point may move a
  // sequence the edit made longer or shorter: only the names' and the types' order stays.
  if (!thumbStyle_ || LUserSettingGet<int>("ProjectWindow", "ThumbnailStyle", 1) == 0 || GetSortColumn() > 1)
    return UiClipsChangeApply();
  const QMSequencePresence presence(project_);
  const bool badges = Badge() != nullptr;
  const int count = ISLGetCount(kThumbs);
  bool replaced = false;
  for (int i = 0; i < count; ++i) {
    const uint32_t handle = ISLGetItemData(kThumbs, i);
    const auto shown = shownBadges_.find(handle);
    // Folders and state placeholders have no entry here, so they are passed over: neither carries
    // a badge.
    if (shown == shownBadges_.end()) continue;
    const QMClip* clip = project_.GetProjectClip(handle);
    // A clip gone, or a badge that needs the thumbnail the cache let go: the reload does
    // what it does for them.
    if (clip == nullptr) return UiClipsChangeApply();
    // The wanted badge also depends on the badge image having loaded. Without it no clip can show
    // one, and comparing with presence alone would replace the same pictures at every call.
    if (shown->second == (badges && presence.IsOnAnySequence(*clip, true))) continue;
    LGuiImage picture;
    if (!CachedThumbPicture(*clip, presence, picture)) return UiClipsChangeApply();
    // Taken from the record CachedThumbPicture has just filled or confirmed, so the note matches
    // the picture that goes into the list.
    shown->second = madeThumbs_[handle].badge;
    ISLReplaceImage(kThumbs, i, picture);
    replaced = true;
  }
  if (replaced) RedrawControl(kThumbs);
}

// Puts the thumbnail view's items in the order the details list is set to, leaving equal items in
// the order they came. Inside, items are known by their position in the given vector, which is
// also their index in the looked-up items.
void QMProjectWindow::SortHandles(std::vector<uint32_t>& handles, const QMComparisonLookup& lookup) {
  if (handles.size() < 2) return;
  LListView* list = LListView::GetListView(*this, kDetails);
  const int column = list != nullptr ? list->GetSortColumn() : 0;
  // Sort order 2 means descending; any other value, or a missing list, counts as ascending.
  const bool ascending = list == nullptr || list->GetSortOrder() != 2;
  const uint32_t bin = CurrentBin();
  // Each item looked up once, not at each of the sort's comparisons.
  std::vector<QMComparisonItem> found;
  found.reserve(handles.size());
  for (uint32_t handle : handles) found.emplace_back(lookup, handle);
  auto compare = [&](size_t a, size_t b) { return ProjectWindowCompareItems(found[a], found[b], column, ascending, bin); };
  // The list's own order when it shows these items still sorted, ties in the order given,
  // which is the one order the stable sort below gives: a reload after an edit that moved or
  // renamed nothing compares each neighbour once instead of sorting the bin.
  const int shownCount = ISLGetCount(kThumbs);
  if (size_t(shownCount) == handles.size()) {
    // Each handle with its place, in handle order: a bin of thousands is looked up by halves,
    // without a node made for every item at every reload.
    std::vector<std::pair<uint32_t, size_t>> given;
    given.reserve(handles.size());
    for (size_t i = 0; i < handles.size(); ++i) given.emplace_back(handles[i], i);
    std::sort(given.begin(), given.end());
    std::vector<size_t> shown;
    std::vector<bool> taken(handles.size(), false);
    shown.reserve(handles.size());
    // A handle given twice cannot be matched one to one with the shown items, so it rules out the
    // shortcut.
    bool holds = std::adjacent_find(given.begin(), given.end(), [](const auto& a, const auto& b) {
                   return a.first == b.first;
                 }) == given.end();
    // Checks that the list shows exactly the given handles in strictly rising order. With 7, 3, 9
    // given and 3, 9, 7 shown, the positions are 1, 2, 0: the step from 1 to 2 may be a tie, while
    // the step from 2 to 0 must be a real difference, because a stable sort would put position 0
    // first in a tie.
    for (int i = 0; holds && i < shownCount; ++i) {
      const uint32_t item = ISLGetItemData(kThumbs, i);
      // Position 0 is the lowest a pair can hold, so the search lands on the pair with this handle
      // if there is one.
      auto at = std::lower_bound(given.begin(), given.end(), std::make_pair(item, size_t(0)));
      holds = at != given.end() && at->first == item && !taken[at->second];
      if (!holds) break;
      // Guards against an item shown twice. As both counts are equal, passing this test for each
      // shown item means none of the given ones is absent.
      taken[at->second] = true;
      if (!shown.empty()) {
        const int c = compare(shown.back(), at->second);
        holds = c < 0 || (c == 0 && shown.back() < at->second);
      }
      shown.push_back(at->second);
    }
    if (holds) {
      std::vector<uint32_t> ordered;
      ordered.reserve(handles.size());
      for (size_t i : shown) ordered.push_back(handles[i]);
      handles.swap(ordered);
      return;
    }
  }
  std::vector<size_t> order(handles.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compare(a, b) < 0; });
  std::vector<uint32_t> ordered;
  ordered.reserve(handles.size());
  for (size_t i : order) ordered.push_back(handles[i]);
  handles.swap(ordered);
}

// The image is loaded on first use and tried once; after a failure this keeps returning null, and
// callers then show thumbnails without a badge.
const LImageBuffer* QMProjectWindow::Badge() {
  if (!badgeTried_) {
    badgeTried_ = true;
    LImage::LoadResource(badge_, 605, LImage::kEncodingPNG);
  }
  return badge_.IsValid() ? &badge_ : nullptr;
}

// Gives the clip's thumbnail with its badge, reusing the picture made earlier when nothing it
// depends on has changed. It returns false when no usable thumbnail exists, and the caller must
// show a placeholder. After a true result madeThumbs_ holds an entry for the clip, which the
// callers read for its badge.
bool QMProjectWindow::CachedThumbPicture(const QMClip& clip, const QMSequencePresence& presence, LGuiImage& out) {
  // A sequence that has become empty may still have an old thumbnail in the cache; treating it as
  // absent brings up its state picture instead.
  const bool empty = IsEmptySequence(clip);
  const LImageBuffer* cached = guiCache_ != nullptr && !empty ? guiCache_->GetClipListThumbframe(clip.handle) : nullptr;
  const LImageBuffer* badge = presence.IsOnAnySequence(clip, true) ? Badge() : nullptr;
  // The cache's pixels change only with a new thumbnail, and every new one passes through
  // ReloadThumbForClip or the queue's answer of one of the bins windows, which stamp it.
  const uint64_t stamp = ThumbStamp(clip.handle);
  if (cached == nullptr || !cached->IsValid()) {
    // The cache keeps a few hundred thumbnails: a bin of thousands shows again the picture
    // made of one it let go, while no newer one came and the badge still holds, instead of
    // a placeholder and the thumbnail made once more.
    const auto kept = madeThumbs_.find(clip.handle);
    // The source pointer is only compared with null here, to tell a filled record from an
    // untouched one. It must not be followed, as the cache may have let that buffer go.
    if (!empty && kept != madeThumbs_.end() && kept->second.stamp == stamp &&
        kept->second.badge == (badge != nullptr) && kept->second.source != nullptr) {
      out = kept->second.picture;
      return true;
    }
    madeThumbs_.erase(clip.handle);
    return false;
  }
  MadeThumb& made = madeThumbs_[clip.handle];
  // The address alone does not prove the picture unchanged, since a cache can put another image in
  // the same place; pixels, format and stamp are compared as well. A new record has no source and
  // so always fails the test and is built.
  if (made.source != cached || made.pixels != cached->GetData() || !(made.format == cached->GetFormat()) ||
      made.badge != (badge != nullptr) || made.stamp != stamp) {
    LImageBuffer image;
    image.AllocateNewBuffer(cached->GetFormat());
    // The badge is blended into a copy. Blending it into the cache's own pixels would leave it
    // there after the clip is taken off its sequence.
    LImage::Copy(*cached, image, 0, 0, 0, 0, cached->GetWidth(), cached->GetHeight());
    if (badge != nullptr) LImage::CopyAlphaBlend(*badge, image, 0, 0, 0, 0, badge->GetWidth(), badge->GetHeight());
    // Emptied first, so that a failed allocation leaves no outdated picture under the new stamp.
    made.picture = LGuiImage();
    if (image.IsValid()) made.picture.SetFromImageBuffer(image, false);
    made.source = cached;
    made.pixels = cached->GetData();
    made.format = cached->GetFormat();
    made.badge = badge != nullptr;
    made.stamp = stamp;
  }
  out = made.picture;
  return true;
}

// Fills the thumbnail view with the open folder's content, or the bin's own if none is open. The
// project must have current data: UiClipsChangeApply has checked that before calling.
void QMProjectWindow::FillThumbs() {
  SetButtonTip(kViewSwitch, "Switch to list view", 482);
  // The open folder is remembered for each bin. If it has since been deleted the lookup gives
  // null, and the bin itself is shown.
  const uint32_t open = openFolders_.GetValue(CurrentBin(), 0u);
  const QMFolder* openFolder = project_.GetFolder(open);
  ShowControl(kGoBack, openFolder != nullptr);
  SetText(kFolderName, openFolder != nullptr ? openFolder->GetName() : "");
  LImageSelectionList* list = ISLGetThisProperty(kThumbs);
  if (list == nullptr) return;
  const uint32_t shown = openFolder != nullptr ? open : CurrentBin();
  const QMProjectData* data = project_.GetCurrentData();
  std::vector<uint32_t> items;
  for (const QMFolder& folder : data->bins) {
    // Top-level bins have parent 0, so without the test for 0 they would all be listed as folders
    // when there is no current bin. The clips below are guarded in the same way.
    if (folder.parent == shown && shown != 0) items.push_back(folder.handle);
  }
  for (const QMClip& clip : data->clips) {
    if (clip.GetFolder() == shown && shown != 0 && !IsHiddenSound(clip)) items.push_back(clip.handle);
  }
  const QMComparisonLookup lookup(project_);
  SortHandles(items, lookup);
  // The folder picture and each state picture are made once and shared by every item that
  // shows them; a bin of many clips without thumbnails would otherwise hold a copy each.
  // Kept from one reload to the next, they leave the list's pictures as they were.
  std::vector<LImageSelectionListEntry> entries;
  entries.reserve(items.size());
  std::vector<uint32_t> wanted;
  // One walk of the sequences for the badges of the whole bin, not one a clip.
  const QMSequencePresence presence(project_);
  for (uint32_t handle : items) {
    LImageSelectionListEntry item;
    item.data = handle;
    if (const QMFolder* folder = lookup.GetFolder(handle)) {
      item.caption = folder->GetName();
      if (!folderPictureMade_) {
        // Set before loading, so a resource that fails to load is not tried again for each folder.
        folderPictureMade_ = true;
        LImageBuffer image;
        LImage::LoadResource(image, 594, LImage::kEncodingPNG);
        if (image.IsValid()) folderPicture_.SetFromImageBuffer(image, false);
      }
      item.picture = folderPicture_;
    } else if (const QMClip* clip = lookup.GetClip(handle)) {
      item.caption = ItemText(*clip);
      if (CachedThumbPicture(*clip, presence, item.picture)) {
        shownBadges_[clip->handle] = madeThumbs_[clip->handle].badge;
      } else {
        // Without an entry UiBadgesChangeApply leaves the item alone, as a placeholder has no
        // badge to update.
        shownBadges_.erase(clip->handle);
        // Clips still in processing and empty sequences are not asked for: TmRegenerateThumbs
        // would drop them again.
        if (clip->GetProcessingState() == 0 && !IsEmptySequence(*clip)) wanted.push_back(clip->handle);
        // The key stands for the picture's look, so clips with equal keys share one entry and the
        // image is made by the first of them.
        auto [at, made] = statePictures_.try_emplace(LQMGetThumbStateKey(clip));
        if (made) {
          LImageBuffer image;
          LQMGetThumbImageForClipState(image, clip);
          if (image.IsValid()) at->second.SetFromImageBuffer(image, false);
        }
        item.picture = at->second;
      }
    } else {
      continue;
    }
    entries.push_back(std::move(item));
  }
  // Each dimension still unset gets its default, 112 by 63, a 16:9 picture; one already set is
  // kept.
  if (list->GetImageWidth() == 0 || list->GetImageHeight() == 0)
    list->SetImageSize(list->GetImageWidth() == 0 ? 112 : list->GetImageWidth(),
                       list->GetImageHeight() == 0 ? 63 : list->GetImageHeight());
  list->SetItems(std::move(entries), -1);
  list->Update();
  // The thumbnails missing are asked for together: one timer, not one a clip.
  if (!wanted.empty()) {
    for (uint32_t handle : wanted) reload_.AddBottom(new QMHandle(handle));
    TimerSet(kTmRegenerate, 250);
  }
}

// Lists the bin's folders first and notes their rows, because a clip inside an open folder needs
// its parent's row to be added beneath it.
void QMProjectWindow::FillDetails() {
  SetButtonTip(kViewSwitch, "Switch to thumbnail view", 483);
  ShowControl(kGoBack, false);
  SetText(kFolderName, "");
  LVClear(kDetails);
  const uint32_t bin = CurrentBin();
  if (bin == 0) return;
  const QMProjectData* data = project_.GetCurrentData();
  LMap<uint32_t, int> folderRows;
  for (const QMFolder& folder : data->bins) {
    if (folder.parent != bin) continue;
    const int row = LVAddStringHierarchical(kDetails, folder.GetName(), -1, true, 13, 12, folder.open, folder.handle);
    LVSetColumnString(kDetails, row, 1, "Folder");
    folderRows.SetValue(folder.handle, row);
  }
  for (const QMClip& clip : data->clips) {
    const QMFolder* folder = project_.GetFolder(clip.GetFolder());
    if (folder == nullptr || IsHiddenSound(clip)) continue;
    const bool direct = folder->handle == bin;
    // Takes clips lying directly in the bin or one level down in an open folder. With bin 5
    // holding a closed folder 8, the clips of 8 get no row; once it is open, a refill adds them.
    if (!direct && (folder->parent != bin || !folder->open)) continue;
    const int parentRow = direct ? -1 : folderRows.GetValue(folder->handle, -1);
    const int icon = LQMGetClipIdentifierFromClip(&clip, true);
    const int row = direct ? LVAddString(kDetails, ItemText(clip).c_str(), icon, clip.handle)
                           : LVAddStringHierarchical(kDetails, ItemText(clip).c_str(), parentRow, false, icon, icon,
                                                     false, clip.handle);
    LVSetColumnString(kDetails, row, 1, LQMGetClipTypeStringFromClip(&clip));
    LVSetColumnString(kDetails, row, 2, TimeText(clip.GetDuration(true)).c_str());
    LVSetColumnString(kDetails, row, 3, TimeText(clip.GetIn(true)).c_str());
    LVSetColumnString(kDetails, row, 4, TimeText(clip.GetOut(true)).c_str());
    if (clip.GetType() == kQMClipVideo || clip.GetType() == kQMClipSound)
      LVSetColumnString(kDetails, row, 5, TimeText(clip.GetMaxDuration(true)).c_str());
    // The cast to a clip file holds only for clips that say they are one; for the others the path
    // and creation date stay blank.
    if (clip.IsClipFile()) {
      const auto& file = static_cast<const QMClipFile&>(clip);
      LVSetColumnString(kDetails, row, 6, file.GetFilePath());
      LVSetColumnString(kDetails, row, 7, DateText(file.GetCreationTimeT()).c_str());
    }
    LVSetColumnString(kDetails, row, 8, OneLine(clip.GetNote()).c_str());
  }
  // The rows were added in the project's order, so the list has to be sorted again after a refill.
  // A negative column means none is chosen yet and becomes the name column.
  if (LListView* list = LListView::GetListView(*this, kDetails)) {
    // As the list's own ApplySorting does.
    const int column = list->GetSortColumn() < 0 ? 0 : list->GetSortColumn();
    SortDetails(column, list->GetSortOrder() != 2);
  }
}

// Compares by the rows' item data and not by the texts passed in. During SortDetails the prepared
// lookup is used; a sort the list starts by itself finds sortLookup_ null and uses the direct one.
int QMProjectWindow::LVCompareFunc(LListViewSorter*, const char*, const char*) {
  LListView* list = LListView::GetListView(*this, kDetails);
  const bool ascending = list == nullptr || list->GetSortOrder() != 2;
  const QMComparisonLookup direct(project_, false);
  return ProjectWindowLVCompareFunc(sortLookup_ != nullptr ? *sortLookup_ : direct, userDataA, userDataB,
                                    list != nullptr ? list->GetSortColumn() : 0, ascending, CurrentBin());
}

// ---- Selection ----

uint32_t QMProjectWindow::GetSelectedItem() {
  // Both views store the clip's or folder's handle as item data, so callers need not know which is
  // active. 0 means nothing is selected.
  if (thumbStyle_) {
    const int index = ISLGetCurSel(kThumbs);
    return index >= 0 ? ISLGetItemData(kThumbs, index) : 0;
  }
  const int row = LVGetCurSel(kDetails);
  return row >= 0 ? LVGetItemData(kDetails, row) : 0;
}

int QMProjectWindow::GetSelectedCount() { return thumbStyle_ ? ISLGetSelCount(kThumbs) : LVGetSelCount(kDetails); }

// Adds to the list without clearing it. Folders are always taken, clips still in processing only
// if includeNotReady is set, and handles the project no longer knows are dropped.
void QMProjectWindow::GetSelectedItems(QMHandleList& list, bool includeNotReady) {
  auto take = [&](uint32_t handle) {
    if (project_.GetFolder(handle) != nullptr) {
      list.AddBottom(new QMHandle(handle));
      return;
    }
    const QMClip* clip = project_.GetClip(handle);
    if (clip != nullptr && (includeNotReady || clip->GetProcessingState() == 0)) list.AddBottom(new QMHandle(handle));
  };
  if (thumbStyle_) {
    for (ISLSelectedIterator it(*this, kThumbs); it.IsValid(); it.Next()) take(ISLGetItemData(kThumbs, it.GetIndex()));
  } else {
    // This iterator starts before the first selected row and needs Next to reach it, while the
    // thumbnail one already stands on its first item.
    LVSelectedIterator it(*this, kDetails);
    for (bool valid = it.Next(); valid; valid = it.Next()) take(LVGetItemData(kDetails, it.GetIndex()));
  }
}

// A handle of 0 or one not in the active view leaves the present selection as it is.
void QMProjectWindow::SetSelectedItem(uint32_t handle) {
  if (handle == 0) return;
  if (thumbStyle_) {
    const int index = ISLFindItemData(kThumbs, handle);
    if (index < 0) return;
    ISLSuspendRedraw(kThumbs);
    ISLSetCurSel(kThumbs, index);
    ISLEnsureVisible(kThumbs, index);
    ISLResumeRedraw(kThumbs);
  } else {
    const int row = LVFindItemData(kDetails, handle);
    if (row < 0) return;
    LVSuspendRedraw(kDetails);
    LVSetCurSel(kDetails, row);
    LVEnsureVisible(kDetails, row);
    LVResumeRedraw(kDetails);
  }
}

void QMProjectWindow::SelectAll() {
  // Notifications are off while the whole selection changes, and the parent gets one message for
  // it. They must be on again before EnableControls, since TmEnableControls ignores calls made
  // while they are off.
  selectionNotifications_ = false;
  if (thumbStyle_) ISLSelectAll(kThumbs); else LVSelectAll(kDetails);
  Send(1056);
  selectionNotifications_ = true;
  EnableControls();
}

void QMProjectWindow::ClearSelection() {
  selectionNotifications_ = false;
  if (thumbStyle_) ISLSetCurSel(kThumbs, -1); else LVSelectNone(kDetails);
  // The same message TmSelChange sends when it finds nothing selected.
  Send(1015);
  selectionNotifications_ = true;
  EnableControls();
}

// Brings a clip into view, changing bin and open folder as needed. Unless forced, it refuses a
// clip that does not lie directly in the current bin, even one in a folder of that bin. A clip
// outside any folder returns true with nothing changed, as there is no tab to show it in.
bool QMProjectWindow::SelectClip(uint32_t handle, bool force) {
  const QMClip* clip = project_.GetProjectClip(handle);
  if (clip == nullptr) return false;
  if (!force && clip->GetFolder() != CurrentBin()) return false;
  if (clip->GetFolder() == 0) return true;
  const QMFolder* folder = project_.GetFolder(clip->GetFolder());
  if (folder == nullptr) return false;
  // Folders lie one level below a bin, so the parent, where there is one, is the bin that has the
  // tab.
  const uint32_t bin = folder->parent != 0 ? folder->parent : folder->handle;
  LTab* tab = tabs_.GetTabWithDataTag(bin);
  if (tab == nullptr) return false;
  SetCurrentBin(bin);
  tabs_.SelectTab(tab);
  // The open folder must be settled before the reload, which reads it to choose what to list: a
  // clip directly in the bin needs the folder closed, one in a folder needs that folder open.
  if (folder->parent == 0)
    openFolders_.Delete(bin);
  else
    openFolders_.SetValue(bin, folder->handle);
  // The item can be selected only after the reload has put it in the list.
  UiClipsChangeApply();
  SetSelectedItem(handle);
  return true;
}

void QMProjectWindow::SetSelectedBin(uint32_t handle, bool refresh) {
  if (LTab* tab = tabs_.GetTabWithDataTag(handle)) {
    tabs_.SelectTab(tab);
    if (refresh) UiClipsChangeApply();
  }
}

// Leaves the bin alone if it already has the wanted type or if no default bin exists for it. It
// changes only the stored bin; the tabs and the view follow at the next UiClipsChangeApply.
void QMProjectWindow::SelectDefaultTab(int clipType) {
  const QMFolder* bin = project_.GetFolder(CurrentBin());
  if (clipType == 0 || bin == nullptr || bin->type == clipType) return;
  if (uint32_t typed = project_.GetDefaultBin(clipType)) SetCurrentBin(typed);
}

// Gives the bin itself when no folder is open in it, so 0 comes back only without a current bin.
uint32_t QMProjectWindow::GetOpenFolder() const {
  const uint32_t bin = CurrentBin();
  const uint32_t open = openFolders_.GetValue(bin, 0u);
  return open != 0 ? open : bin;
}

// In the details view no folder is entered, so the selection decides: one selected folder gives
// itself, one selected clip gives the folder it lies in, and none or several give the bin.
uint32_t QMProjectWindow::GetCurrentFolder() {
  if (thumbStyle_) return GetOpenFolder();
  if (GetSelectedCount() == 1) {
    const uint32_t item = GetSelectedItem();
    if (project_.GetFolder(item) != nullptr) return item;
    if (const QMClip* clip = project_.GetClip(item)) return clip->GetFolder();
  }
  return CurrentBin();
}

// An open folder in the thumbnail view would become the new one's parent, and the views look only
// one level below a bin.
bool QMProjectWindow::IsNewFolderEnabled() const {
  return !(thumbStyle_ && openFolders_.GetValue(CurrentBin(), 0u) != 0);
}

// ---- Timers ----

void QMProjectWindow::EvTimer(int id) {
  switch (id) {
    case kTmHideTip:
      TipHide();
      ResetTipPosition();
      break;
    case kTmRegenerate: TmRegenerateThumbs(); break;
    case kTmShowTip: EvShowTip(); break;
    case kTmSelChange: TmSelChange(); break;
    case kTmEnable: TmEnableControls(); break;
    case kTmFinishedThumbs: TmShowFinishedThumbs(); break;
    default: break;
  }
}

void QMProjectWindow::TmSelChange() {
  if (GetSelectedCount() > 0) {
    // The pointer travels as an integer, so it is first turned into the base class pointer; the
    // receiver must cast back to that same base for the address to be right.
    Send(9000, reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this)));
    if (reportSelection_) Send(1016, GetSelectedItem());
  } else {
    Send(1015);
  }
}

void QMProjectWindow::TmEnableControls() {
  // Does nothing during a refill or a mass selection, when the selected count may be halfway
  // through a change.
  if (!selectionNotifications_ || !initialised_) return;
  ShowControl(kThumbs, thumbStyle_);
  ShowControl(kDetails, !thumbStyle_);
  EnableControl(kNewFolder, IsNewFolderEnabled());
  EnableControl(kDelete, GetSelectedCount() > 0);
  QMHandleList items;
  // Clips in processing are left out, so a selection made up of them alone can be deleted but not
  // placed.
  GetSelectedItems(items, false);
  bool placeable = false;
  for (const QMHandle& node : items)
    placeable |= project_.GetFolder(node.handle) == nullptr || !project_.IsFolderEmpty(node.handle);
  // For a single item the parent has the last word and writes its answer through the pointer
  // during the call. If nobody answers, it stays false and the button is disabled.
  if (placeable && items.GetCount() == 1) {
    bool may = false;
    Send(1033, reinterpret_cast<intptr_t>(&may), items.GetFirst()->handle);
    placeable = may;
  }
  EnableControl(kPlace, placeable);
  if (IsDocked())
    SetButtonTip(kDock, "UnDock the clip list into an independent window", 485);
  else
    SetButtonTip(kDock, "Dock this window back into the main window", 484);
  if (tabs_.GetSelectedTabIndex() >= 0) ShowControl(kFolderName, openFolders_.GetValue(CurrentBin(), 0u) != 0);
}

// ---- Thumbnails ----

void QMProjectWindow::ReloadThumbForClip(uint32_t handle) {
  madeThumbs_.erase(handle);
  RenewThumb(handle);
  reload_.AddBottom(new QMHandle(handle));
  TimerSet(kTmRegenerate, 250);
}

// Compares what each clip's thumbnail was last asked with against what it would be asked with now,
// and reloads those that differ. It covers clips lying directly in the current bin, not those in
// its folders.
void QMProjectWindow::ReloadChangedThumbs() {
  const QMProjectData* data = project_.GetCurrentData();
  const uint32_t bin = CurrentBin();
  if (data == nullptr || bin == 0) return;
  for (const QMClip& clip : data->clips) {
    // A video's sound is not shown: a picture of it would never be seen.
    if (clip.GetFolder() != bin || IsHiddenSound(clip)) continue;
    if (ThumbInputs().Differs(clip.handle, QMBinThumbInputs(clip, project_))) ReloadThumbForClip(clip.handle);
  }
}

void QMProjectWindow::TmRegenerateThumbs() {
  reload_.RemoveDuplicateHandles();
  if (reload_.IsEmpty()) return;
  LList<QMQueueItemClipListThumbFrames> jobs;
  for (const QMHandle& node : reload_) {
    const QMClip* clip = project_.GetProjectClip(node.handle);
    // Handles passed over here are forgotten with the rest when the list is cleared below, so such
    // a clip needs a new request once it is ready.
    if (clip == nullptr || clip->GetProcessingState() != 0 || IsEmptySequence(*clip)) continue;
    // A sound's picture is asked for only when the engine has its file's sound in the cache.
    if (clip->GetType() == kQMClipSound &&
        (engine_ == nullptr ||
         !engine_->GetCacheManager().IsSoundCached(static_cast<const QMClipFile*>(clip)->GetFilePath())))
      continue;
    // Noted when asking and not when the picture arrives, so an edit made in between still counts
    // as a difference for ReloadChangedThumbs.
    ThumbInputs().Remember(clip->handle, QMBinThumbInputs(*clip, project_));
    jobs.AddBottom(new QMQueueItemClipListThumbFrames(engine_, clip->handle, clip->GetThumbPosition(), nullptr));
  }
  reload_.Clear();
  if (engine_ != nullptr) engine_->StartGeneratingClipListThumbFrames(jobs, project_);
  jobs.Clear();
}

void QMProjectWindow::EvQueuedNotifyData(unsigned, const void* data, unsigned long length) {
  // The block's size is checked before it is read as a record, and its kind before the item in it
  // is taken for a thumbnail job.
  if (data == nullptr || length < sizeof(QMProcessQueueNotificationData)) return;
  const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
  if (record.kind != QMProcessQueueNotificationData::kFinished) return;
  LPtr<QMQueueItemClipListThumbFrames> job(static_cast<QMQueueItemClipListThumbFrames*>(record.item));
  if (!job || record.result != 0 || !job->picture.IsValid()) return;
  // The cache is filled even when the details view is active, so the picture is there on switching
  // back. This has to come before the image is moved out of the job at the end.
  if (guiCache_ != nullptr) guiCache_->SetClipListThumbframe(job->clipHandle, job->picture);
  madeThumbs_.erase(job->clipHandle);
  const uint64_t stamp = RenewThumb(job->clipHandle);
  if (!thumbStyle_ || !initialised_) return;
  // A bin of thousands gets as many, one by one: they are shown together a tenth of a
  // second after the first, so that the badges' walk of the sequences and the search of
  // the list are made once for them all.
  if (finishedThumbs_.empty()) TimerSet(kTmFinishedThumbs, 100);
  finishedThumbs_.push_back(FinishedThumb{job->clipHandle, std::move(job->picture), stamp});
}

void QMProjectWindow::TmShowFinishedThumbs() {
  std::vector<FinishedThumb> finished;
  // Swapping empties the queue at once, even if nothing gets shown, so the next picture to arrive
  // finds it empty and starts the timer again.
  finished.swap(finishedThumbs_);
  if (finished.empty() || !thumbStyle_ || !initialised_) return;
  const QMSequencePresence presence(project_);
  std::unordered_map<uint32_t, int> at;
  const int count = ISLGetCount(kThumbs);
  for (int i = 0; i < count; ++i) at.emplace(ISLGetItemData(kThumbs, i), i);
  bool replaced = false;
  for (auto& [handle, image, stamp] : finished) {
    const QMClip* clip = project_.GetClip(handle);
    const bool badge = clip != nullptr && presence.IsOnAnySequence(*clip, true) && Badge() != nullptr;
    // Blended into this window's own image, after the cache was given the plain one.
    if (badge) LImage::CopyAlphaBlend(badge_, image, 0, 0, 0, 0, badge_.GetWidth(), badge_.GetHeight());
    LGuiImage picture;
    if (!picture.SetFromImageBuffer(image, false)) continue;
    // The cache holds a copy of the same thumbnail: the next reload shows this picture again,
    // unless another thumbnail came for the clip meanwhile.
    const LImageBuffer* cached = guiCache_ != nullptr ? guiCache_->GetClipListThumbframe(handle) : nullptr;
    // If the clip was stamped 5 when this picture came and a reload has since made it 6, the
    // picture is still shown for now but not recorded, so the next refill does not take it for
    // current.
    if (cached != nullptr && cached->IsValid() && cached->GetFormat() == image.GetFormat() &&
        ThumbStamp(handle) == stamp)
      madeThumbs_[handle] = MadeThumb{cached, cached->GetData(), cached->GetFormat(), badge, stamp, picture};
    auto found = at.find(handle);
    // The user may have changed bin while the picture was made; it stays recorded for later but
    // has no item to go to.
    if (found == at.end()) continue;
    shownBadges_[handle] = badge;
    // A new picture leaves the layout as it was: no measuring of the whole list per thumbnail.
    ISLReplaceImage(kThumbs, found->second, picture);
    replaced = true;
  }
  if (replaced) RedrawControl(kThumbs);
}

// ---- Tips ----

void QMProjectWindow::SetClipInfoTip(const QMClip* clip) {
  // Cleared first, so a null clip leaves no text, and EvShowTip then shows no tip.
  tipText_ = "";
  if (clip == nullptr) return;
  std::string text = std::string(clip->GetName()) + "\n";
  // The details view has these values in its columns, so there the tip is kept to the name and the
  // note.
  if (thumbStyle_) {
    text += std::string("Type: ") + LQMGetClipTypeStringFromClip(clip) + "\n";
    text += "Duration: " + TimeText(clip->GetDuration(true)) + "\n";
    text += "Start: " + TimeText(clip->GetIn(true)) + "\n";
    text += "End: " + TimeText(clip->GetOut(true)) + "\n";
  }
  if (clip->GetNote()[0] != 0) text += std::string("Note: ") + clip->GetNote();
  tipText_ = text.c_str();
}

void QMProjectWindow::SetFolderInfoTip(const QMFolder* folder) { tipText_ = folder != nullptr ? folder->GetName() : ""; }

void QMProjectWindow::SelectedClipBubbleTipShow(const char* text) {
  if (!initialised_) return;
  const int index = GetSelectedItemIndex();
  if (index < 0) return;
  LRectangle item;
  int x = 0;
  // A thumbnail's tip is centred under it: bounds from 100 to 222 give 161. A row spans the list,
  // so its tip starts 20 pixels from the left instead of in the middle.
  if (thumbStyle_) {
    ISLGetItemBounds(kThumbs, index, item);
    x = (item.left + item.right) / 2;
  } else {
    LVGetItemBounds(kDetails, index, item);
    x = item.left + 20;
  }
  TrackableToolTipInit(*this, ActiveView());
  TipShow(text, x, item.bottom, nullptr);
  TimerSet(kTmHideTip, 2500);
}

void QMProjectWindow::EvLVMouseHoverRow(int row, int, LPoint&) {
  // Movement within one item changes nothing; otherwise the delay would begin anew with each small
  // move. Thumbnails show their tip at once, rows after 800 ms.
  if (row == hoveredRow_) return;
  hoveredRow_ = row;
  tipText_ = "";
  if (thumbStyle_)
    EvShowTip();
  else
    TimerSet(kTmShowTip, 800);
}

void QMProjectWindow::EvLVMouseHoverExit() {
  if (hoveredRow_ == -1) return;
  // Stops a tip that is still waiting, which would otherwise look up row -1. Resetting hoveredRow_
  // also lets the same item show its tip on the next visit.
  TimerReset(kTmShowTip);
  tipText_ = "";
  hoveredRow_ = -1;
}

void QMProjectWindow::EvShowTip() {
  const uint32_t item = thumbStyle_ ? ISLGetItemData(kThumbs, hoveredRow_) : LVGetItemData(kDetails, hoveredRow_);
  if (item == 0) return;
  tipText_ = "";
  // The parent is told which item is meant and is expected to set tipText_ before this returns,
  // through SetClipInfoTip or SetFolderInfoTip; the text is read straight afterwards. Clearing it
  // first keeps the previous item's text from showing.
  Send(1040, item);
  if (tipText_.GetString()[0] != 0)
    if (ControlRef view = FindControlHandle(ActiveView())) AddTool(view, tipText_.GetString(), nullptr, nullptr, 0);
}

// ---- Item texts ----

void QMProjectWindow::UpdateClipTextNotProcessing(const QMClip& clip) {
  // The details view also gets its icon set again here, while the thumbnail view changes only the
  // caption.
  const std::string text = ItemText(clip);
  if (thumbStyle_) {
    const int index = ISLFindItemData(kThumbs, clip.handle);
    if (index >= 0) ISLSetString(kThumbs, index, text.c_str());
    return;
  }
  const int row = LVFindItemData(kDetails, clip.handle);
  if (row < 0) return;
  LVSetString(kDetails, row, text.c_str());
  LVSetImage(kDetails, row, LQMGetClipIdentifierFromClip(&clip, true));
}

// Does the same for many clips with one walk of the list. The indices stay right throughout, as
// changing texts neither adds nor removes items, and a clip not shown is passed over.
void QMProjectWindow::UpdateClipsTextNotProcessing(const std::vector<const QMClip*>& clips) {
  if (clips.empty()) return;
  const int count = thumbStyle_ ? ISLGetCount(kThumbs) : LVGetCount(kDetails);
  std::unordered_map<uint32_t, int> at;
  at.reserve(size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    at.emplace(thumbStyle_ ? ISLGetItemData(kThumbs, i) : LVGetItemData(kDetails, i), i);
  for (const QMClip* clip : clips) {
    auto found = at.find(clip->handle);
    if (found == at.end()) continue;
    const std::string text = ItemText(*clip);
    if (thumbStyle_) {
      ISLSetString(kThumbs, found->second, text.c_str());
      continue;
    }
    LVSetString(kDetails, found->second, text.c_str());
    LVSetImage(kDetails, found->second, LQMGetClipIdentifierFromClip(clip, true));
  }
}

// A file's clips are found in one look over the list: searched for one by one, the 40,000
// clips of one file cost the square at every step of its sound job. The first item of a
// handle takes the text, as a search finds it.
void QMProjectWindow::UpdateSoundClipTextProcessingPercent(const QMHandleList& clips, signed char percent) {
  if (clips.IsEmpty()) return;
  const int count = thumbStyle_ ? ISLGetCount(kThumbs) : LVGetCount(kDetails);
  std::unordered_map<uint32_t, int> at;
  at.reserve(size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    at.emplace(thumbStyle_ ? ISLGetItemData(kThumbs, i) : LVGetItemData(kDetails, i), i);
  for (const QMHandle& node : clips) {
    const QMClip* clip = project_.GetProjectClip(node.handle);
    if (clip == nullptr) continue;
    auto found = at.find(clip->handle);
    if (found == at.end()) continue;
    char text[300];
    // Gives for example "Processing (40%): name"; a very long name is cut to fit the buffer, its
    // end mark included.
    snprintf(text, sizeof text, "Processing (%i%%): %s", int(percent), clip->GetName());
    if (thumbStyle_) {
      ISLSetString(kThumbs, found->second, text);
    } else {
      LVSetString(kDetails, found->second, text);
    }
  }
}

// Takes items out of the active view without touching the project. The index is searched for again
// each time, because a deletion moves the items after it.
void QMProjectWindow::RemoveItemsFromList(const QMHandleList& items) {
  const int view = ActiveView();
  if (thumbStyle_) ISLSuspendRedraw(view); else LVSuspendRedraw(view);
  for (const QMHandle& node : items) {
    if (thumbStyle_) {
      const int index = ISLFindItemData(view, node.handle);
      if (index >= 0) ISLDeleteItem(view, index);
    } else {
      const int row = LVFindItemData(view, node.handle);
      if (row >= 0) LVDeleteItem(view, row);
    }
  }
  if (thumbStyle_) ISLResumeRedraw(view); else LVResumeRedraw(view);
}

int QMProjectWindow::GetSelectedItemIndex() { return thumbStyle_ ? ISLGetCurSel(kThumbs) : LVGetCurSel(kDetails); }

void QMProjectWindow::SetSelectedItemIndex(int index) {
  if (thumbStyle_) ISLSetCurSel(kThumbs, index); else LVSetCurSel(kDetails, index);
}

int QMProjectWindow::GetListItemCount() { return thumbStyle_ ? ISLGetCount(kThumbs) : LVGetCount(kDetails); }

// False when no column is chosen, so the caller hears only of a sort the user cannot see in the
// header.
bool QMProjectWindow::IsSortColumnHidden() {
  LListView* list = LListView::GetListView(*this, kDetails);
  return list != nullptr && list->GetSortColumn() >= 0 && !list->IsColumnVisible(list->GetSortColumn());
}

void QMProjectWindow::GetSortState(int& column, bool& descending, int& dateColumn, int& notesColumn) {
  LListView* list = LListView::GetListView(*this, kDetails);
  // Sort order 0 means unsorted and is reported as column -1, whatever column the list still
  // names.
  column = list != nullptr && list->GetSortOrder() != 0 ? list->GetSortColumn() : -1;
  descending = list != nullptr && list->GetSortOrder() == 2;
  dateColumn = 7;
  notesColumn = 8;
}

void QMProjectWindow::ShowDateAndNotesColumns(bool date, bool notes) {
  LListView* list = LListView::GetListView(*this, kDetails);
  if (list == nullptr) return;
  // Showing a column that already shows would rewrite the header for nothing.
  if (list->IsColumnVisible(7) != date) ShowColumnDate(date);
  if (list->IsColumnVisible(8) != notes) ShowColumnNotes(notes);
}

bool QMProjectWindow::Sort(int column, bool ascending) {
  LListView* list = LListView::GetListView(*this, kDetails);
  if (list == nullptr) return false;
  // A negative column keeps the present one, or takes the name column if none is set.
  if (column < 0) column = std::max(list->GetSortColumn(), 0);
  SortDetails(column, ascending);
  // The thumbnails take their order from the details list, so that is sorted first and the reload
  // then reads its new column and direction.
  if (thumbStyle_) UiClipsChangeApply();
  return true;
}

int QMProjectWindow::GetSortColumn() const {
  const LListView* list = LListView::GetListView(*this, kDetails);
  return list != nullptr ? list->GetSortColumn() : 0;
}

// Without a list the answer is 1, ascending, in line with what SortHandles assumes.
int QMProjectWindow::GetSortOrder() const {
  const LListView* list = LListView::GetListView(*this, kDetails);
  return list != nullptr ? list->GetSortOrder() : 1;
}

void QMProjectWindow::SortByFirstColumn() {
  // Changes the column alone; a descending sort stays descending.
  if (LListView* list = LListView::GetListView(*this, kDetails)) SortDetails(0, list->GetSortOrder() != 2);
}
