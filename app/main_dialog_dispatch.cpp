// The main window's commands: every menu item, toolbar button, key and context-menu item
// arrives here as an id and goes to the handler that does the work. The ranges come first
// (their order matters only where a range meets a later test), then the single ids.
#include <cstring>
#include <string>
#include <utility>

#include "app/main_dialog.h"
#include "app/main_menu_table.h"
#include "llib/gui/main_menu.h"
#include "llib/gui/screen.h"
#include "llib/gui/tabbed_tool_bar_sample_tabs.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/user_setting_values.h"
#include "llib/sys/web_pages.h"
#include "platform/ui/menu.h"
#include "project/project.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/track_clip.h"

namespace {

// Both ends belong to the range: DispatchRange tests with >= and <=, so 9021 and 9039 are
// themselves help links.
constexpr int kFirstHelpLink = 9021, kLastHelpLink = 9039;
constexpr int kInfoBarArticle = 10265;

// Video effect types of the commands 1502 to 1545 (0: no effect).
constexpr int kVideoEffects[] = {
    22, 23, 29, 6,  1,  17, 7,  25, 14, 30, 3,  5,  9,  4,  28, 15, 8,  0,  11, 24, 2,  16,
    26, 0,  10, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 49, 50,
};
// The table is indexed by command minus this base, so 1502 reads entry 0 (type 22) and 1545 reads
// entry 43 (type 50).
constexpr int kFirstVideoEffect = 1502;
// Stops the build unless the table has exactly 44 entries, one for each id. The upper end 1545 is
// written out again in DispatchEffectCommand and GetVideoEffectType, so a longer table means
// changing those tests too; otherwise the new ids never reach it.
static_assert(sizeof kVideoEffects / sizeof kVideoEffects[0] == 1545 - kFirstVideoEffect + 1);

// Turns a menu caption into words fit for a message: "Record Video..." becomes "Record Video".
// Just one trailing group of three dots is cut, and the pointer must not be null because it goes
// straight into a std::string.
std::string WithoutEllipsis(const char* text) {
  std::string out(text);
  // The size must exceed 3, so a caption that is nothing but "..." is kept and does not become an
  // empty text, which callers read as "no such command".
  if (out.size() > 3 && out.compare(out.size() - 3, 3, "...") == 0)
    out.resize(out.size() - 3);
  return out;
}

}  // namespace

// Looks in the static menu table first, then the toolbar tabs, then the live menu, and the first
// entry with a text wins. An empty result means that no menu or toolbar names the id, and Command
// relies on this to tell a user's choice from a panel's notification.
std::string MainDialog::GetCommandText(int command) {
  for (const LMenuItem& item : arMainDialogMenu) {
    // An entry with the right id but no text does not end the search, so a later entry or a
    // toolbar label can still supply the words.
    if (item.id == command && item.text != nullptr)
      return WithoutEllipsis(item.text);
  }
  for (const LTabbedToolBarTab& tab : qmsample::kTabs) {
    for (int i = 0; i < tab.count; ++i) {
      if (static_cast<int>(tab.items[i].command) == command && tab.items[i].label != nullptr)
        return WithoutEllipsis(tab.items[i].label);
    }
  }
  // The items the window adds to the bar itself, such as Edit's "Preferences...".
  int index = 0;
  // FindItem gives back the menu that holds the command and sets index to the item's place in it,
  // so index has a meaning only inside this branch.
  if (platform::ui::Menu* menu = LMainMenu::FindItem(command, &index))
    return WithoutEllipsis(menu->GetItemText(index).c_str());
  return {};
}

namespace {

// A call's name as words: "EvSequenceTabBarTabRightClicked(9)" -> "Sequence Tab Bar Tab
// Right Clicked", for a stand-in that no command text names.
std::string CallInWords(const std::string& call) {
  // Drops the argument list. Without a parenthesis, find returns npos and substr keeps the whole
  // string.
  std::string name = call.substr(0, call.find('('));
  // The right clicks whose menus are not built yet, by the menu's name.
  static const std::pair<const char*, const char*> kMenus[] = {
      {"EvSequenceTabBarTabRightClicked", "Sequence Tab Menu"},
      {"EvSelectedTrackRightClick", "Track Menu"},
      {"EvSelectedSequenceRegionRightClick", "Selected Region Menu"},
      {"EvSequenceTimelineRightClick", "Timeline Menu"},
      {"EvPreviewTabBarRightClicked", "Preview Tab Menu"},
  };
  // Whole names are compared before any prefix is cut, so the keys in the table must keep their
  // "Ev". A match returns at once and skips the word splitting below.
  for (const auto& [callName, words] : kMenus) {
    if (name == callName)
      return words;
  }
  // One prefix at most is removed, and only when a capital follows it: "CmGotoStart" loses "Cm",
  // while "Once" keeps its "On" because the next letter is small.
  for (const char* prefix : {"Cm", "Ev", "On"}) {
    if (name.size() > 2 && name.compare(0, 2, prefix) == 0 && isupper(static_cast<unsigned char>(name[2]))) {
      name.erase(0, 2);
      break;
    }
  }
  std::string words;
  // A space goes in only where a capital follows a small letter, so runs of capitals stay
  // together: "AddCDAudio" gives "Add CDAudio". The casts to unsigned char are needed because
  // isupper and islower are undefined for negative values.
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (i > 0 && isupper(c) && islower(static_cast<unsigned char>(name[i - 1])))
      words += ' ';
    words += static_cast<char>(c);
  }
  return words;
}

}  // namespace

// Tells the user that the running command has nothing behind it. The caption the user clicked is
// preferred, and the call's name is turned into words only when the command has no caption.
void MainDialog::ReportNotAvailable(const std::string& call) {
  // Messages from the panels come without a user's choice: only a command is told.
  if (dispatching_ == 0)
    return;
  std::string text = GetCommandText(dispatching_);
  if (text.empty())
    text = CallInWords(call);
  ShowNotAvailable(text);
}

// Gives the caption of the command being dispatched, or the caller's words when no command is
// running or the running one has no caption.
std::string MainDialog::ChosenText(const char* words) const {
  std::string text = dispatching_ != 0 ? GetCommandText(dispatching_) : std::string();
  return text.empty() ? std::string(words) : text;
}

void MainDialog::ShowNotAvailable(const std::string& what) {
  ShowStatusNote(what.empty() ? "Not available yet" : "Not available yet: " + what);
}

// Shows a passing note in the first status bar part and starts the timer for its end. The copy in
// statusNoteShown_ is what ClearStatusNote later compares with the bar, so a note written to the
// bar by another route would not be cleared by it.
void MainDialog::ShowStatusNote(const std::string& text) {
  statusNoteShown_ = text;
  StatusBarSetText(statusNoteShown_.c_str(), 0);
  ArmTimer(kStatusNoteTimer, kStatusNoteShownMs);
}

// Takes the note down, and does nothing when none is recorded. The record and the timer are
// dropped even if the bar now shows another text, so that later text is not wiped by this note's
// timer.
void MainDialog::ClearStatusNote() {
  if (statusNoteShown_.empty())
    return;
  // A text shown since then stays.
  if (GetPartCount() > 0 && statusNoteShown_ == GetPart(0).text)
    StatusBarSetTextDefault(0);
  statusNoteShown_.clear();
  CancelTimer(kStatusNoteTimer);
}

// The qualified call goes straight to the base class. An unqualified Command would come back
// through DispatchRange with the same id and never end.
void MainDialog::HandleHelpLinkCommand(int id) { LMainWindow::Command(id, 0); }

// Gives 0 when the project has no current sequence. The project itself must exist, as its pointer
// is used without a test.
uint32_t MainDialog::GetSelectedTrack() {
  const QMSequence* sequence = data_.GetProject()->GetSequence();
  return sequence != nullptr ? sequence->currentTrack : 0;
}

// Gives 0 when there is no sequence; callers such as CmChangeClipVolume and command 1246 take 0 as
// "nothing selected" and turn to the bins instead.
uint32_t MainDialog::GetSequenceMainSelection() {
  const QMSequence* sequence = data_.GetProject()->GetSequence();
  return sequence != nullptr ? sequence->GetMainSelection() : 0;
}

// Offers the id to each dispatcher in turn; the first to return true ends the search, and an id
// that none takes goes to the base window. True means that the id was recognised, not that
// anything happened: many commands quietly do nothing when their clip or sequence is absent.
// dispatching_ holds the id meanwhile, so handlers can report on it by caption.
void MainDialog::Command(int command, int notification) {
  // The user's next choice from the menus or the toolbar takes the place of the last
  // passing note; the panels' own notifications come through here too and are none.
  if (dispatching_ == 0 && !statusNoteShown_.empty() && !GetCommandText(command).empty())
    ClearStatusNote();
  // Handlers may call Command again, so the outer id is kept and put back at the end. Resetting to
  // 0 instead would make the rest of the outer command look like a panel's message, and
  // ReportNotAvailable would stay silent.
  const int outer = dispatching_;
  dispatching_ = command;
  const bool done = DispatchRange(command) || DispatchCommand(command) ||
                    DispatchEffectCommand(command) || DispatchViewCommand(command) ||
                    DispatchContextCommand(command) || DocumentCommand(command) ||
                    CmExportCommand(command);
  // The application's own commands (Preferences among them) are the user's choice too.
  if (!done)
    LMainWindow::Command(command, notification);
  dispatching_ = outer;
}

// Handles ids that come in blocks, where the id itself carries the choice. Some handlers get an
// offset from the start of the block and others the raw id, so renumbering a block affects the
// handlers that take the raw id as well.
bool MainDialog::DispatchRange(int id) {
  QMMainDialogHandlers& h = *handlers_;
  if (id >= kFirstHelpLink && id <= kLastHelpLink) {
    HandleHelpLinkCommand(id);
    return true;
  }
  if (id >= 1701 && id <= 1745) {
    // The handler gets a zero-based index: 1701 gives 0 and 1745 gives 44.
    h.CmTransitionSet(id - 1701, 0);
    return true;
  }
  if (id >= 13000 && id <= 13999) {
    h.EvJumpToClipInSequence(id, GetSequenceMainSelection());
    return true;
  }
  if (id >= 14000 && id <= 14999) {
    h.EvBookmarksGoto(id);
    return true;
  }
  if (id >= 2150 && id <= 2160) {
    CmSortBins(id);
    return true;
  }
  if (id >= 12000 && id <= 12750) {
    h.CmMoveToFolder(id);
    return true;
  }
  if (id >= 1018 && id <= 1028) {
    // Sources start at 1 here, so 1018 gives 1 and 1028 gives 11. Source 0 is left for the plain
    // screenshot commands in DispatchCommand. The value must be set before CmScreenshot is called,
    // since it is not passed as an argument.
    iScreenshotSource = id - 1017;
    CmScreenshot();
    return true;
  }
  if (id >= 1251 && id <= 1265) {
    // The block holds two groups: 1251 to 1257 pass false and 1258 to 1265 pass true.
    CmSnapshotAtResolution(id, id >= 1258);
    return true;
  }
  return false;
}

// Ids 2150 to 2158 choose what to sort by, as 0 to 8, so 2153 calls Sort with 3. Ids 2159 and 2160
// pass -1 for that and set only the flag, to true and false.
void MainDialog::CmSortBins(int id) {
  QMClipBinsPanel& bins = *bins_;
  bool sorted;
  if (id == 2159 || id == 2160)
    sorted = bins.Sort(-1, id == 2159);
  else
    sorted = bins.Sort(id - 2150, bins.GetSortOrder() != 2);
  if (!sorted)
    ReportNotAvailable("Sort");
}

// Runs one preview operation if the pane exists and otherwise reports it as not available. The
// pane's address tells which of the two previews is named, so callers must pass the member holder
// itself and not a copy.
void MainDialog::PreviewCommand(PreviewHolder& pane, void (QMClipPreviewPanel::*operation)(),
                                const char* name) {
  if (pane.HasInstances())
    ((*pane).*operation)();
  else
    ReportNotAvailable(std::string(&pane == &clipPreview_ ? "clip preview " : "sequence preview ") +
                       name);
}

// Handles the single ids of the file, edit, clip, track and sequence menus. Ids that share a case
// are different controls for one action. A case returns true even when its precondition fails, so
// the id does not travel on to the later dispatchers.
bool MainDialog::DispatchCommand(int id) {
  QMMainDialogHandlers& h = *handlers_;
  QMProject& project = *data_.GetProject();
  switch (id) {
    // File and project.
    case 1005: case 1424: CmExportVideo(1962, ""); return true;
    case 1006: case 1433: case 2013: case 2206: CmOpenFullscreenPreview(false); return true;
    case 1007: CmAddFiles(); return true;
    case 1009: CmAdd3DFile(); return true;
    case 1010: CmCapture(); return true;
    case 1011: CmOpenRecordAudioDialog(); return true;
    case 1013: case 1017: case 1244:
      // The source outlives the command, so it has to go back to 0 here; otherwise the plain
      // command would repeat the source last picked from 1018 to 1028.
      iScreenshotSource = 0;
      CmScreenshot();
      return true;
    case 1014: CmOpenNarrationDialog(); return true;
    case 1015: CmAudioSetupWizard(); return true;
    case 1029: case 1245: CmAddImageSequence(); return true;
    case 1030: case 1804: CmBatch(); return true;
    case kMenusOpeningCommand: UpdateToolbarAndMenu(true); return true;
    case 10: case 11: case 12: case 13: case 14: case 16: EvTabbedToolbarTabSwitch(id); return true;
    // Edit.
    case 1100: h.CmUndo(); return true;
    case 1101: h.CmRedo(); return true;
    case 1102: h.CmCutCopy(true); return true;
    case 1103: h.CmCutCopy(false); return true;
    case 1104: h.CmPaste(0); return true;
    // The paste modes do not follow the id order: 1110 passes 2 and 1111 passes 1. The context
    // menu's 2703 and 2704 use the same pairing.
    case 1110: h.CmPaste(2); return true;
    case 1111: h.CmPaste(1); return true;
    case 1105: h.CmDelete(true); return true;
    case 1109: case 2102: case 2202: case 2307: h.CmDelete(false); return true;
    case 1106:
      // The focus decides what "all" means: the project's clips while the bins have it, the
      // sequence's in every other case, including when there are no bins.
      if (bins_.HasInstances() && bins_->HasFocus())
        h.CmSelectAllInProject();
      else
        h.CmSelectAllInSequence();
      return true;
    case 1108: CmOpenFindClipDialog(); return true;
    // Clips.
    case 1200: h.CmAddText(); return true;
    case 1201: CmAddBlank(); return true;
    case 1203: CmAddCDAudio(); return true;
    case 1204: CmAddOrvaneLib(); return true;
    case 1249: CmAddClipArt(); return true;
    case 1250: CmTextToSpeech(); return true;
    case 1211: {
      // Without a clip player the handle is 0. If the lookup finds no clip, nothing is saved and
      // the command still counts as handled.
      const uint32_t active = clipPreview_.HasInstances() ? clipPreview_->GetActiveClip() : 0;
      if (const QMClip* clip = project.GetProjectClip(active))
        h.EvClipPreviewSaveNewClip(clip->handle, clip->GetIn(false), clip->GetOut(false));
      return true;
    }
    case 1212: h.EvClipPreviewSplit(); return true;
    case 1213: h.CmClipProperties(); return true;
    case 1214: {
      QMHandleList items;
      bins_->GetSelectedItems(items, true);
      // Renaming needs exactly one selected item; with none or several the command does nothing.
      if (items.GetCount() == 1)
        bins_->CmRename(items.begin()->handle);
      return true;
    }
    case 1215: case 1407: h.EvClipRemoveEffectsAndTransitions(h.GetMainSelectedClip()); return true;
    case 1229: h.AddSelectedClipsToSequence(0, -1, -1, nullptr); return true;
    case 1230: h.AddSelectedClipsToSequence(1, -1, -1, nullptr); return true;
    // The first argument is crossed against the ids here: 1232 passes 2 and 1231 passes 3.
    case 1232: h.AddSelectedClipsToSequence(2, -1, -1, nullptr); return true;
    case 1231: h.AddSelectedClipsToSequence(3, -1, -1, nullptr); return true;
    case 1241: h.EvAddSelectedClipsToSequence(-1); return true;
    case 1234: bins_->CmNewBin(); return true;
    case 1235: bins_->CmDeleteBin(project.GetCurrentData()->currentBin); return true;
    case 1236: bins_->CmNewFolder(); return true;
    case 1238: CmSaveAudioFile(); return true;
    case 1239: bins_->CmUnlinkSelected(); return true;
    case 1240: case 2411: h.EvTrackClipRestoreLinkedAudio(GetSequenceMainSelection()); return true;
    case 1246: {
      // A clip selected in the sequence takes precedence. The bins are asked only when there is
      // none, and then only a single selected item will do.
      if (const uint32_t main = GetSequenceMainSelection()) {
        h.EvClipChangeFile(main);
        return true;
      }
      QMHandleList items;
      bins_->GetSelectedItems(items, true);
      if (items.GetCount() == 1)
        h.EvClipChangeFile(items.begin()->handle);
      return true;
    }
    case 1247: {
      QMHandleList items;
      bins_->GetSelectedItems(items, true);
      if (items.GetCount() == 1)
        bins_->CmBrowseToSelected();
      return true;
    }
    // The clip player.
    case 1216:
      // When both previews share one pane, the clip preview is brought forward before playback
      // starts. If it is already playing, the pane is left as it is and the call below just
      // toggles playback.
      if (IsSinglePreview() && clipPreview_.HasInstances() && !clipPreview_->IsPlayback())
        SelectClipPreview(false);
      clipPreview_->CmPlayPause();
      return true;
    case 1217: PreviewCommand(clipPreview_, &QMClipPreviewPanel::ScrubForward, "ScrubForward"); return true;
    case 1218: PreviewCommand(clipPreview_, &QMClipPreviewPanel::ScrubBack, "ScrubBack"); return true;
    case 1219: PreviewCommand(clipPreview_, &QMClipPreviewPanel::CmGotoStart, "CmGotoStart"); return true;
    case 1220: PreviewCommand(clipPreview_, &QMClipPreviewPanel::CmGotoEnd, "CmGotoEnd"); return true;
    case 1221: PreviewCommand(clipPreview_, &QMClipPreviewPanel::CmShowPrevNext, "CmShowPrevNext"); return true;
    case 1222: PreviewCommand(clipPreview_, &QMClipPreviewPanel::CmSetInPoint, "CmSetInPoint"); return true;
    case 1223: PreviewCommand(clipPreview_, &QMClipPreviewPanel::CmSetOutPoint, "CmSetOutPoint"); return true;
    case 1224: PreviewCommand(clipPreview_, &QMClipPreviewPanel::CmInPoint, "CmInPoint"); return true;
    case 1225: PreviewCommand(clipPreview_, &QMClipPreviewPanel::CmOutPoint, "CmOutPoint"); return true;
    case 1226: PreviewCommand(clipPreview_, &QMClipPreviewPanel::CmZoomIn, "CmZoomIn"); return true;
    case 1227: PreviewCommand(clipPreview_, &QMClipPreviewPanel::CmZoomOut, "CmZoomOut"); return true;
    case 1228: PreviewCommand(clipPreview_, &QMClipPreviewPanel::CmZoomFull, "CmZoomFull"); return true;
    // Tracks.
    case 1300: h.EvToggleTrackOutput(GetSelectedTrack()); return true;
    case 1301: h.EvToggleTrackLocked(GetSelectedTrack()); return true;
    case 1302: h.EvToggleTrackCollapsed(GetSelectedTrack()); return true;
    case 1303: h.EvTrackRename(GetSelectedTrack()); return true;
    case 1304: h.EvTrackMoveUp(GetSelectedTrack(), 1); return true;
    case 1305: h.EvTrackMoveDown(GetSelectedTrack(), 1); return true;
    case 1306: h.EvDeleteTrack(GetSelectedTrack()); return true;
    case 1307: h.EvToggleTrackMute(GetSelectedTrack()); return true;
    case 1308: h.EvToggleTrackSolo(GetSelectedTrack()); return true;
    // The sequence.
    case 1400:
      EvChangeFocusedWindow(sequenceViews_.get());
      h.CmAddNewSequence();
      return true;
    case 1401: h.CmSequenceDeleteSequence(); return true;
    case 1402:
      // Saves the sequence's in and out range as a new clip, through the same handler that command
      // 1211 uses for a clip. Without a sequence nothing is saved.
      if (const QMSequence* sequence = project.GetSequence())
        h.EvClipPreviewSaveNewClip(sequence->handle, sequence->GetIn(false),
                                   sequence->GetOut(false));
      return true;
    case 1408: h.EvSplitClipsSelected(); return true;
    case 1409: h.EvSplitAllTracks(); return true;
    case 1410: h.EvSplitVideoTrack(0); return true;
    case 1411: h.EvSplitAudioTrack(0); return true;
    case 1412: h.EvGroupSelectedTrackClips(); return true;
    case 1413: h.EvUnGroupSelectedTrackClips(true); return true;
    case 1414:
      // Mirrors command 1216 for the sequence preview: bring it forward in single-preview mode
      // unless it is already playing, then toggle playback.
      if (IsSinglePreview() && sequencePreview_.HasInstances() && !sequencePreview_->IsPlayback())
        SelectSequencePreview(false);
      sequencePreview_->CmPlayPause();
      return true;
    case 1415: PreviewCommand(sequencePreview_, &QMClipPreviewPanel::ScrubForward, "ScrubForward"); return true;
    case 1416: PreviewCommand(sequencePreview_, &QMClipPreviewPanel::ScrubBack, "ScrubBack"); return true;
    case 1417: PreviewCommand(sequencePreview_, &QMClipPreviewPanel::CmGotoStart, "CmGotoStart"); return true;
    case 1418: PreviewCommand(sequencePreview_, &QMClipPreviewPanel::CmGotoEnd, "CmGotoEnd"); return true;
    case 1419: PreviewCommand(sequencePreview_, &QMClipPreviewPanel::CmShowPrevNext, "CmShowPrevNext"); return true;
    case 1420: h.CmSequencePlayerGotoPosition(); return true;
    case 1421: h.CmSequencePlayerZoomIn(); return true;
    case 1422: h.CmSequencePlayerZoomOut(); return true;
    case 1423: h.CmSequencePlayerZoomEntire(); return true;
    case 1425: {
      const QMSequence* sequence = project.GetSequence();
      h.CmSequenceBookmarkSet(sequence != nullptr ? sequence->GetTimelinePosition() : 0);
      return true;
    }
    case 1428: h.CmSequenceZoomToSelection(); return true;
    case 1429: h.CmIterateTimeToClipBorder(0); return true;
    case 1430: h.CmIterateTimeToClipBorder(1); return true;
    case 1431: h.CmSequenceBookmarkPrev(); return true;
    case 1432: h.CmSequenceBookmarkNext(); return true;
    case 1434: h.CmNavigateToClipBoundary(true); return true;
    case 1445: h.CmNavigateToClipBoundary(false); return true;
    default:
      return false;
  }
}

// Handles the effect, transition and fade commands. The two numeric ranges are tested before the
// switch, so a case for an id from 1502 to 1545 or from 1607 to 1615 would never be reached.
bool MainDialog::DispatchEffectCommand(int id) {
  QMMainDialogHandlers& h = *handlers_;
  if (id >= kFirstVideoEffect && id <= 1545) {
    // A 0 in the table opens nothing but still counts as handled: 1519 reads entry 17, which is 0,
    // and 1525 reads entry 23, also 0.
    if (const int type = kVideoEffects[id - kFirstVideoEffect])
      h.AddVideoEffectAndOpenDialog(type);
    return true;
  }
  if (id >= 1607 && id <= 1615) {
    // Audio effect types start at 1001, so 1607 gives 1001 and 1615 gives 1009.
    h.AddAudioEffectAndOpenDialog(1001 + (id - 1607));
    return true;
  }
  switch (id) {
    case 1500: h.CmEffectsDialog(true, 0); return true;
    case 1600: h.CmEffectsDialog(false, 0); return true;
    // A toolbar effects button itself opens its list, as its arrow does.
    case 2001: case 2100: case 2200: case 2304: h.CmEffectPopupWindow(id, true); return true;
    case 2011: case 2104: case 2204: case 2301: h.CmEffectPopupWindow(id, false); return true;
    // These ids pass the id of another button, so they end in the same call as that button. The
    // partner is usually one lower, but 2303 belongs to 2301, which is why the pairs are written
    // out.
    case 2002: h.CmEffectPopupWindow(2001, true); return true;
    case 2101: h.CmEffectPopupWindow(2100, true); return true;
    case 2201: h.CmEffectPopupWindow(2200, true); return true;
    case 2305: h.CmEffectPopupWindow(2304, true); return true;
    case 2012: h.CmEffectPopupWindow(2011, false); return true;
    case 2105: h.CmEffectPopupWindow(2104, false); return true;
    case 2205: h.CmEffectPopupWindow(2204, false); return true;
    case 2303: h.CmEffectPopupWindow(2301, false); return true;
    case 2003: h.TransitionSelectionMenu(true); return true;
    case 1799: h.CmTransitionProperties(); return true;
    case 1603: h.EvClipFadeIn(); return true;
    case 1604: h.EvClipFadeOut(); return true;
    case 1605: h.EvTrackClipRemoveFadePoints(); return true;
    case 1606: CmChangeClipVolume(); return true;
    case 2559: case 2560: h.EvClipSpeedChange(h.GetMainSelectedClip()); return true;
    case 2308: CmToggleAudioScrubbing(); return true;
    // By now 1501, 1602 and 1616 are the only ids left for these tests to accept; they are
    // swallowed so that they do not reach the base window. Other ids, 1601 among them, go on to
    // the next dispatcher.
    default:
      // The rest of the effect ranges have no effect behind them.
      return (id >= 1501 && id <= 1545) || (id >= 1602 && id <= 1616);
  }
}

// The volume belongs to the sound: a video clip (or a track clip showing one) with linked
// audio gives way to that audio clip.
void MainDialog::CmChangeClipVolume() {
  QMProject& project = *data_.GetProject();
  uint32_t handle = GetSequenceMainSelection();
  // With nothing selected in the sequence, the first item selected in the bins is used, even if
  // several are selected.
  if (handle == 0) {
    QMHandleList items;
    bins_->GetSelectedItems(items, true);
    if (items.GetCount() != 0)
      handle = items.begin()->handle;
  }
  const QMClip* clip = project.GetClip(handle);
  if (clip == nullptr)
    return;
  // A track clip is looked through to the project clip it shows, because the test below concerns
  // the kind of media. The lookup may give null, and then the original handle is kept.
  const QMClip* shown =
      clip->GetType() == kQMClipTrackClip
          ? project.GetProjectClip(static_cast<const QMTrackClip*>(clip)->shownClip)
          : clip;
  // The link followed is that of the selected clip, not of the one it shows. For example, track
  // clip 20 showing a video and linked to 21 opens the volume of 21. If 21 no longer resolves to a
  // clip, 20 is used.
  if (shown != nullptr && shown->GetType() == kQMClipVideo && clip->GetLinkedClip() != 0 &&
      project.GetClip(clip->GetLinkedClip()) != nullptr)
    handle = clip->GetLinkedClip();
  handlers_->EvClipVolume(handle, false);
}

void MainDialog::ToggleDock(QMDockableEmbeddedWindowInterface& holder) {
  if (holder.IsDocked())
    holder.UnDock();
  else
    holder.Dock();
}

// Handles the view, layout and tool commands, and the toolbar buttons that open a menu.
bool MainDialog::DispatchViewCommand(int id) {
  switch (id) {
    case 1800: case 2004: case 2207: CmSubtitles(); return true;
    case 1801: CmSnapshot(false); return true;
    case 1802: CmSnapshot(true); return true;
    case 1803: case 2005: CmSettings(); return true;
    case 1900: bins_->SetThumbStyle(false); return true;
    case 1901: bins_->SetThumbStyle(true); return true;
    case 1902:
    case 1903: {
      const char* key = id == 1902 ? "ColumnDate" : "ColumnNotes";
      // Flips the stored setting. A column never set before reads as false, so the first use turns
      // it on.
      LUserSettingSet<bool>("MainWindow", key, !LUserSettingGet<bool>("MainWindow", key, false));
      return true;
    }
    case 2103: CmDisplaySortListPopup(); return true;
    case 1904: ToggleDock(bins_); return true;
    case 1905: ToggleDock(clipPreview_); return true;
    case 1906: ToggleDock(sequencePreview_); return true;
    case 1907: EvSequenceModeStoryboard(); return true;
    case 1908: EvSequenceModeTimeline(); return true;
    case 1909: CmLayoutRestoreDefault(); return true;
    case 1911:
      // The setting is flipped before the refreshes, so that the toolbar, the menus and the layout
      // are all brought up to date after the change.
      QMSetSingleClipPreview(!IsSinglePreview());
      UpdateToolbarAndMenu(false);
      RelayoutControls(*this);
      return true;
    case 2780: case 1912: ShowExportQueue(); return true;
    // The id serves twice in ShowToolbarMenu: it selects which menu to build and which button to
    // place it under.
    case 2000: case 2300: case 2203: case 2306: case 2316: case 2317: ShowToolbarMenu(id); return true;
    default:
      return false;
  }
}

// Handles the context menu items and the notifications that panels and tab bars send as commands.
// The latter usually have no caption, and Command uses that to leave a status note standing.
bool MainDialog::DispatchContextCommand(int id) {
  QMMainDialogHandlers& h = *handlers_;
  switch (id) {
    case 2400: h.EvDeleteSelectedTrackClips(true); return true;
    case 2401: h.EvDeleteSelectedTrackClips(false); return true;
    case 2402: h.EvSelectedTrackClipEffect(false); return true;
    case 2403: h.EvSelectedTrackClipEffect(true); return true;
    case 2404: h.EvSelectedTrackClipUnlink(); return true;
    case 2405: h.EvSelectedTrackClipMuteUnmute(); return true;
    case 2406: h.EvGroupSelectedTrackClips(); return true;
    case 2407: h.EvUnGroupSelectedTrackClips(true); return true;
    case 2408: h.EvRemoveFromGroup(); return true;
    case 2409: h.EvGoToOriginalClip(); return true;
    // The clip the menu was opened on, which need not be the main selection.
    case 2410: h.EvClipSpeedChange(hContextMenuClip ? hContextMenuClip : GetSequenceMainSelection()); return true;
    case 2412: h.EvSplitClipsSelected(); return true;
    case 2413: h.EvUnSplitClips(); return true;
    case 2414: h.CmReverseClip(hContextMenuClip); return true;
    case 2700: h.CmCutCopyInSequence(true); return true;
    case 2701: h.CmCutCopyInSequence(false); return true;
    case 2702: h.CmPasteInSequence(0); return true;
    case 2703: h.CmPasteInSequence(2); return true;
    case 2704: h.CmPasteInSequence(1); return true;
    case 2550: CmDevicePluggedIn(nullptr); return true;
    case 2551: CheckProjectFilesExist(); return true;
    case 2552: bins_->CmGoBack(); return true;
    case 2553:
      // The command carries no tab, so the tab is read from the bar's own state. With no tab
      // selected the notification is dropped.
      if (sequenceTabs_.pSelectedTab != nullptr)
        EvSequenceTabBarTabSelected(*sequenceTabs_.pSelectedTab);
      return true;
    case 2554:
      if (sequenceTabs_.pSelectedTab != nullptr)
        h.EvSequenceTabBarTabCloseRequested(sequenceTabs_.pSelectedTab->dataTag);
      return true;
    case 2555:
      // A right click need not select the tab, so this reads the tab last right-clicked and not
      // the selected one.
      if (sequenceTabs_.pTabLastRightClicked != nullptr)
        EvSequenceTabBarTabRightClicked(sequenceTabs_.pTabLastRightClicked->dataTag);
      return true;
    case 2556: h.EvRightClickRenameSequence(); return true;
    case 2557: h.DeleteSequence(hContextMenuSequence); return true;
    case 2561: ArmTimer(2508, 2000); return true;
    case 2562: h.EvVolumeSliderPopupWindowClosed(); return true;
    case 2563: h.EvTransitionPopupWindowClosed(); return true;
    case 2564:
      if (previewTabs_.pSelectedTab != nullptr)
        EvPreviewTabBarTabSelected(*previewTabs_.pSelectedTab);
      return true;
    case 2565: EvPreviewTabBarRightClicked(); return true;
    case 2600: GetInfoBar().Hide(); return true;
    case 2605: OpenKnowledgeBaseArticle(kInfoBarArticle); return true;
    default:
      return false;
  }
}

// Gives the type behind a video effect command from the table that DispatchEffectCommand uses, so
// both agree. 0 stands both for an id outside the range and for a table entry without an effect.
int MainDialog::GetVideoEffectType(int command) {
  if (command < kFirstVideoEffect || command > 1545)
    return 0;
  return kVideoEffects[command - kFirstVideoEffect];
}

void MainDialog::OpenKnowledgeBaseArticle(int article) { LOpenKBWebPage(article); }

// ---- Toolbar drop-downs ----

bool MainDialog::GetToolbarPopupPoint(int buttonId, LPoint& point) const {
  int x = 0, y = 0, width = 0, height = 0;
  if (!GetTabbedToolBarControlBounds(buttonId, x, y, width, height))
    return false;
  // The menu hangs from the button's lower left corner: a button at 40, 10 with height 24 gives
  // the point 40, 34. When the bounds cannot be had, the function has already returned false and
  // point is untouched.
  point.x = x;
  point.y = y + height;
  return true;
}

void MainDialog::ShowPopupMenuAt(const LPopupMenu& menu, const LPoint& point) {
  DisplayPopupMenuAtPointLeftAlign(menu, point);
}

void MainDialog::DisplayPopupMenuOnToolbar(int buttonId, LPopupMenu& menu) {
  // The start value matters: if the button has no bounds, the point keeps 0, 0 and the menu is
  // still shown there.
  LPoint point{0, 0};
  GetToolbarPopupPoint(buttonId, point);
  ShowPopupMenuAt(menu, point);
}

int MainDialog::GetMonitorCount() { return LScreen::GetNumberOfMonitors(); }

// Builds the drop-down for one toolbar button and shows it under that button. The items carry
// ordinary command ids, so an entry added here needs a case in one of the dispatchers.
void MainDialog::ShowToolbarMenu(int buttonId) {
  LPopupMenu menu(arMainDialogKeyMap, kMainKeyMapCount);
  switch (buttonId) {
    case 2000: {
      menu.AppendMenuItem(1010, "Record Video...");
      const int monitors = GetMonitorCount();
      // One monitor needs no choice, so a single item with id 1017 is offered, which uses source
      // 0. Several monitors get a submenu of sources, and a count of 0 adds no screenshot entry.
      if (monitors == 1) {
        menu.AppendSeparator();
        menu.AppendMenuItem(1017, "Capture Screenshot");
      } else if (monitors > 1) {
        menu.AppendSeparator();
        auto sources = std::make_unique<LPopupMenu>();
        PopulateScreenshotMenu(*sources);
        // The menu takes over ownership of the submenu, so it has to be filled before this call;
        // sources is empty afterwards.
        menu.AppendSubMenu(std::move(sources), "Capture Screenshot");
      }
      menu.AppendSeparator();
      menu.AppendMenuItem(1011, "Record Audio...");
      menu.AppendMenuItem(1014, "Narrate...");
      break;
    }
    case 2300:
      menu.AppendMenuItem(1011, "Record Audio...");
      menu.AppendMenuItem(1014, "Narrate...");
      break;
    case 2203: {
      // Without sequence views the timeline is treated as the current mode.
      const bool storyboard = sequenceViews_ != nullptr && sequenceViews_->IsStoryboard();
      // The third argument is true only for the mode that is not current, while the check mark
      // goes to the current one.
      menu.AppendMenuItem(1908, "Timeline", storyboard);
      menu.CheckMenuItem(1908, !storyboard);
      menu.AppendMenuItem(1907, "Storyboard", !storyboard);
      menu.CheckMenuItem(1907, storyboard);
      break;
    }
    case 2306:
      menu.AppendMenuItem(1603, "Fade In");
      menu.AppendMenuItem(1604, "Fade Out");
      menu.AppendMenuItem(1605, "Remove Fade Effect");
      break;
    case 2316:
      menu.AppendMenuItem(1952, "Blu-ray Movie Disc");
      menu.AppendMenuItem(1954, "Blu-ray Data Disc");
      break;
    case 2317:
      menu.AppendMenuItem(1951, "DVD Movie Disc");
      menu.AppendMenuItem(1953, "DVD Data Disc");
      break;
    // An unknown button leaves before the display call, so an empty menu never appears.
    default:
      return;
  }
  DisplayPopupMenuOnToolbar(buttonId, menu);
}

// With separate previews this is true at once. In single-preview mode it depends on the selected
// tab carrying the sequence preview's tag, and no selected tab gives false.
bool MainDialog::IsSequencePreviewVisible() const {
  return !IsSinglePreview() || (previewTabs_.pSelectedTab != nullptr &&
                                previewTabs_.pSelectedTab->dataTag == kSequencePreviewTag);
}
