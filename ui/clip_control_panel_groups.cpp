// The panel's control groups: which groups a pane and clip show, the layout table of each,
// and the culling that drops whole groups, those of higher id first, when the strip is
// too narrow.
#include <algorithm>

#include "llib/gui/cool_button_container.h"
#include "project/clip.h"
#include "project/clip_blank.h"
#include "ui/clip_control_panel.h"

namespace {

// Sizes in pixels. The transport and In/Out groups both stack a time row of 16 on a button row of
// 36, so their rows line up across the strip.
constexpr int kTransportButton = 36, kZoomButton = 22, kDropDownHeight = 48, kTimeWidth = 96, kTimeHeight = 16;

using Table = std::unique_ptr<LGUILayoutTable>;

}  // namespace

// The group tables are built afresh when the groups shown change, and only laid out again
// otherwise; the words' widths are measured once.
namespace {

// A control of the panel's table, which the panel keeps and lays out again at every width:
// moved only when its place changes.
class PanelControl : public LGUILayoutControl {
public:
  using LGUILayoutControl::LGUILayoutControl;
  // Skips the move when the place is the same as last time. It knows only the moves made through
  // this object, so a control in a table must not be moved by other code, or an unchanged layout
  // won't bring it back.
  void Layout(LWindow& window, int x, int y, int width, int height) override {
    if (placed_ && x == x_ && y == y_ && width == width_ && height == height_) return;
    LGUILayoutControl::Layout(window, x, y, width, height);
    placed_ = true;
    x_ = x, y_ = y, width_ = width, height_ = height;
  }

private:
  // Needed because the stored place starts as all zeros: without it, a first layout at 0, 0 with
  // no size would pass for unchanged.
  bool placed_ = false;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

// The two weights say how much of the spare room the control takes: 0 keeps it at its least size.
void AddPanelControl(LGUILayoutTable& table, int id, int minWidth, int minHeight, int weightX, int weightY,
                     LGUILayoutHAlign alignX, LGUILayoutVAlign alignY) {
  table.AddControl(new PanelControl(id), minWidth, minHeight, weightX, weightY, alignX, alignY);
}

}  // namespace

int QMClipControlPanel::TextWidth(const char* word) {
  auto found = textWidths_.find(word);
  if (found != textWidths_.end()) return found->second;
  const int width = MeasureStaticTextWidthPixels(word);
  textWidths_.emplace(word, width);
  return width;
}

// Room for the word, the arrow zone and 15 pixels of margin: a word 40 wide gives 55 plus the
// arrow zone.
int QMClipControlPanel::DropDownWidth(const char* word) {
  return TextWidth(word) + LCoolButtonContainer::kArrowZoneWidth + 15;
}

// Rows: an elastic space, the control, an elastic space.
Table QMClipControlPanel::ElasticAround(int before, int id, int width, int height, int after) {
  // before and after are the least heights of the two spaces, which share the spare height by
  // equal weights. Unequal values shift the control from the middle: 7 above and 3 below set it
  // slightly low.
  auto t = std::make_unique<LGUILayoutTable>();
  t->StartTable(*this);
  t->AddVSpaceRowElastic(before, 100);
  t->StartRow();
  AddPanelControl(*t, id, width, height, 0, 0, kLGUILayoutHCenter, kLGUILayoutVCenter);
  t->EndRow();
  t->AddVSpaceRowElastic(after, 100);
  // The table has to be complete when it is returned, as CullControlGroups reads its minWidth with
  // no layout in between.
  t->EndTable(*this);
  return t;
}

Table QMClipControlPanel::GroupTransportControlsCreate() {
  // The buttons get a table of their own, so that the time stands centred over the whole row
  // instead of over one button's column.
  auto buttons = std::make_unique<LGUILayoutTable>();
  buttons->StartTable(*this);
  buttons->StartRow();
  const bool sequence = pane_ != nullptr && pane_->GetPreviewInstance() == 2;
  for (int id : {kGoStart, kPreviousEdge, kPreviousFrame, kPlay, kNextFrame, kNextEdge, kGoEnd}) {
    // Only the sequence pane has the edge buttons: seven buttons take 252 pixels there, five take
    // 180 elsewhere.
    if (!sequence && (id == kPreviousEdge || id == kNextEdge)) continue;
    AddPanelControl(*buttons, id, kTransportButton, kTransportButton, 0, 0, kLGUILayoutHCenter, kLGUILayoutVCenter);
  }
  buttons->EndRow();
  buttons->EndTable(*this);
  auto t = std::make_unique<LGUILayoutTable>();
  t->StartTable(*this);
  t->AddVSpaceRowElastic(3, 100);
  t->StartRow();
  AddPanelControl(*t, kCursorTime, kTimeWidth, kTimeHeight, 0, 0, kLGUILayoutHCenter, kLGUILayoutVCenter);
  t->EndRow();
  t->StartRow();
  t->AddTable(buttons.release());
  t->EndRow();
  t->AddVSpaceRowElastic(3, 100);
  t->EndTable(*this);
  return t;
}

Table QMClipControlPanel::GroupZoomInOutCreate() {
  auto t = std::make_unique<LGUILayoutTable>();
  t->StartTable(*this);
  t->AddVSpaceRowElastic(3, 100);
  for (auto [left, right] : {std::pair{kZoomOut, kZoomIn}, std::pair{kShowAll, kShowInOut}}) {
    t->StartRow();
    AddPanelControl(*t, left, kZoomButton, kZoomButton, 0, 0, kLGUILayoutHCenter, kLGUILayoutVCenter);
    // kShowInOut has its cell in every pane, which keeps the grid's shape;
    // UpdateZoomInOutButtonVisible decides after the layout whether the button is seen.
    AddPanelControl(*t, right, kZoomButton, kZoomButton, 0, 0, kLGUILayoutHCenter, kLGUILayoutVCenter);
    t->EndRow();
    if (left == kZoomOut) t->AddVSpaceRow(4);
  }
  t->AddVSpaceRowElastic(3, 100);
  t->EndTable(*this);
  return t;
}

Table QMClipControlPanel::GroupTextInputCreate() {
  auto t = std::make_unique<LGUILayoutTable>();
  t->StartTable(*this);
  t->AddVSpaceRowElastic(7, 100);
  t->StartRow();
  // The weight of 5000 against 100 for a spacer gives the frame nearly all the spare width. The
  // text box itself is in no table: PlaceTextBox sets it inside this frame.
  AddPanelControl(*t, kTextFrame, 60, 48, 5000, 100, kLGUILayoutHCenter, kLGUILayoutVCenter);
  t->EndRow();
  t->AddVSpaceRowElastic(3, 100);
  t->EndTable(*this);
  return t;
}

Table QMClipControlPanel::GroupAddToSequenceCreate() {
  return ElasticAround(7, kPlace, DropDownWidth("Place"), kDropDownHeight, 3);
}

Table QMClipControlPanel::GroupClipSplitCreate() {
  // This button has no arrow, so it takes the plain text width plus 20 instead of DropDownWidth.
  return ElasticAround(7, kClipSplit, TextWidth("Split") + 20, kDropDownHeight, 3);
}

Table QMClipControlPanel::GroupSplitCreate() {
  return ElasticAround(7, kSplit, DropDownWidth("Split"), kDropDownHeight, 3);
}

Table QMClipControlPanel::GroupInOutCreate() {
  // Both buttons get the width of the longer word: with words 30 and 24 wide, each is 66.
  const int button =
      std::max(TextWidth("Start"), TextWidth("End")) + kTransportButton;
  auto t = std::make_unique<LGUILayoutTable>();
  t->StartTable(*this);
  t->AddVSpaceRowElastic(3, 100);
  t->StartRow();
  AddPanelControl(*t, kStartTime, kTimeWidth, kTimeHeight, 0, 0, kLGUILayoutHCenter, kLGUILayoutVCenter);
  AddPanelControl(*t, kDash, TextWidth("-"), kTimeHeight, 0, 0, kLGUILayoutHCenter,
                kLGUILayoutVCenter);
  t->AddHSpaceStandard();
  AddPanelControl(*t, kEndTime, kTimeWidth, kTimeHeight, 0, 0, kLGUILayoutHCenter, kLGUILayoutVCenter);
  t->EndRow();
  t->StartRow();
  AddPanelControl(*t, kSetStart, button, kTransportButton, 0, 0, kLGUILayoutHCenter, kLGUILayoutVCenter);
  // An empty cell under the dash. It keeps the columns of both rows in step, so that the End
  // button stands under the end time.
  t->AddHSpace(0);
  t->AddHSpaceStandard();
  AddPanelControl(*t, kSetEnd, button, kTransportButton, 0, 0, kLGUILayoutHCenter, kLGUILayoutVCenter);
  t->EndRow();
  t->AddVSpaceRowElastic(3, 100);
  t->EndTable(*this);
  return t;
}

Table QMClipControlPanel::GroupInOutDurationCreate() {
  auto t = std::make_unique<LGUILayoutTable>();
  t->StartTable(*this);
  t->AddVSpaceRowElastic(3, 100);
  t->StartRow();
  t->AddHSpace(6);
  AddPanelControl(*t, kInOutLength, 112, kTimeHeight, 0, 0, kLGUILayoutHCenter, kLGUILayoutVCenter);
  t->EndRow();
  // Stands in for the button row of the In/Out group, so the length is level with the start and
  // end times beside it.
  t->AddVSpaceRow(kTransportButton);
  t->AddVSpaceRowElastic(3, 100);
  t->EndTable(*this);
  return t;
}

Table QMClipControlPanel::GroupSequenceCurrent() {
  return ElasticAround(19, kLevelMeter, TextWidth("Current:") + 96, 24, 0);
}

Table QMClipControlPanel::GroupColourCreate() {
  // Both radio buttons take the wider word's width, which puts the two pickers in one column.
  const int radio =
      std::max(TextWidth("Color:"), TextWidth("Gradient:")) + 24;
  auto t = std::make_unique<LGUILayoutTable>();
  t->StartTable(*this);
  t->AddVSpaceRowElastic(3, 100);
  for (auto [r, picker] : {std::pair{kSolidRadio, kSolidPicker}, std::pair{kGradientRadio, kGradientPicker}}) {
    t->StartRow();
    AddPanelControl(*t, r, radio, 20, 0, 0, kLGUILayoutLeft, kLGUILayoutVCenter);
    AddPanelControl(*t, picker, 28, 22, 0, 0, kLGUILayoutHCenter, kLGUILayoutVCenter);
    t->EndRow();
  }
  t->AddVSpaceRowElastic(3, 100);
  t->EndTable(*this);
  return t;
}

Table QMClipControlPanel::GroupTakeSnapshotCreate() {
  return ElasticAround(7, kSnapshot, DropDownWidth("Snapshot"), kDropDownHeight, 3);
}

Table QMClipControlPanel::GroupDurationCreate() {
  return ElasticAround(7, kDurationTime, kTimeWidth, kTimeHeight, 3);
}

Table QMClipControlPanel::GroupChevronCreate() { return ElasticAround(5, kChevron, 28, kDropDownHeight, 0); }

// Builds a new table at each call, which the caller then owns. An id without a table, such as
// kQMGroupSpacer, gives null, so callers test the result.
Table QMClipControlPanel::CreateGroupLayoutFromGroupId(int id) {
  switch (id) {
    case kQMGroupTransport: return GroupTransportControlsCreate();
    case kQMGroupZoomInOut: return GroupZoomInOutCreate();
    case kQMGroupTextInput: return GroupTextInputCreate();
    case kQMGroupAddToSequence: return GroupAddToSequenceCreate();
    case kQMGroupClipSplit: return GroupClipSplitCreate();
    case kQMGroupSplit: return GroupSplitCreate();
    case kQMGroupInOut: return GroupInOutCreate();
    case kQMGroupInOutDuration: return GroupInOutDurationCreate();
    case kQMGroupSequenceCurrent: return GroupSequenceCurrent();
    case kQMGroupColour: return GroupColourCreate();
    case kQMGroupTakeSnapshot: return GroupTakeSnapshotCreate();
    case kQMGroupDuration: return GroupDurationCreate();
    case kQMGroupChevron: return GroupChevronCreate();
    default: return nullptr;
  }
}

// ---- the group list ----

void QMClipControlPanel::InitControlGroups() {
  // The outer table goes too: its groups are compared only as a set of ids, and the same set could
  // come up for another pane or clip.
  groups_.clear();
  cullOrder_.clear();
  outer_.reset();
  // With no pane the kind is 0, which leaves transport, zoom and chevron.
  const int kind = pane_ != nullptr ? pane_->GetPreviewInstance() : 0;
  std::vector<int> ids{kQMGroupTransport, kQMGroupSpacer};
  switch (kind) {
    // A video clip that is not on a track gets, from left to right: transport, spacer, In/Out, its
    // length, spacer, place, clip split, snapshot, zoom, chevron.
    case 1: {
      bool clipSplit = false;
      switch (type_) {
        case kQMClipBlank: ids.insert(ids.end(), {kQMGroupColour, kQMGroupDuration}); break;
        case kQMClipImage: ids.push_back(kQMGroupDuration); break;
        case kQMClipText: ids.insert(ids.end(), {kQMGroupTextInput, kQMGroupDuration}); break;
        case kQMClipVideo: case kQMClipSound: case kQMClipSequence:
          ids.insert(ids.end(), {kQMGroupInOut, kQMGroupInOutDuration});
          clipSplit = true;
          break;
        default: break;
      }
      ids.push_back(kQMGroupSpacer);
      // A clip already on a track is not offered for placing.
      if (!trackClip_) ids.push_back(kQMGroupAddToSequence);
      if (clipSplit) ids.push_back(kQMGroupClipSplit);
      // A sound has no picture to take.
      if (type_ != kQMClipSound) ids.push_back(kQMGroupTakeSnapshot);
      break;
    }
    case 2: ids.insert(ids.end(), {kQMGroupSequenceCurrent, kQMGroupSpacer, kQMGroupSplit, kQMGroupTakeSnapshot}); break;
    case 3: ids.insert(ids.end(), {kQMGroupInOut, kQMGroupInOutDuration, kQMGroupSpacer}); break;
    case 4: ids.insert(ids.end(), {kQMGroupSequenceCurrent, kQMGroupSpacer}); break;
    default: break;
  }
  if (kind != 2) ids.push_back(kQMGroupZoomInOut);
  // Must stay last: CullControlGroups takes the last record as the chevron.
  ids.push_back(kQMGroupChevron);
  for (int id : ids) {
    ControlGroup g;
    g.id = id;
    // This table serves for its least width in the culling; ResetLayoutTable builds separate ones
    // for the window.
    g.table = CreateGroupLayoutFromGroupId(id);
    g.visible = id != kQMGroupChevron;
    groups_.push_back(std::move(g));
  }
}

// Takes groups in id order while they fit. Once one is dropped and the chevron is on, the rest are
// dropped too, even narrow ones. With 400 available and widths of 180, 120, 150 and 60, the first
// two use 300, the third would reach 450, and the fourth goes with it although 360 would fit.
void QMClipControlPanel::CullControlGroups(int width) {
  if (groups_.empty()) return;
  // The chevron's room is held back even when it stays hidden, so its appearing can't push out a
  // group already accepted.
  const int available = width - kChevronReserve;
  ControlGroup& chevron = groups_.back();
  chevron.visible = false;
  const int chevronWidth = chevron.table ? chevron.table->minWidth : 0;
  // The groups in id order, kept while the records stay (this runs on every resize).
  if (cullOrder_.empty()) {
    // Leaves out the chevron at the end, and spacers have no table. The entries are indices into
    // groups_, so this list must be cleared whenever the records are rebuilt.
    for (size_t i = 0; i + 1 < groups_.size(); ++i)
      if (groups_[i].table) cullOrder_.push_back(i);
    std::stable_sort(cullOrder_.begin(), cullOrder_.end(),
                     [this](size_t a, size_t b) { return groups_[a].id < groups_[b].id; });
  }
  int used = 0;
  for (size_t i = 0; i < cullOrder_.size(); ++i) {
    ControlGroup& g = groups_[cullOrder_[i]];
    const int w = g.table->minWidth;
    const bool last = i + 1 == cullOrder_.size();
    // The comparison is strict, so a group that would fill the room exactly is dropped. The last
    // group may stay without fitting if it is narrower than the chevron that would replace it.
    g.visible = !chevron.visible && (w + used < available || (last && w < chevronWidth));
    if (g.visible)
      used += w;
    else if (g.id != kQMGroupInOutDuration)
      chevron.visible = true;
  }
}

// ---- layout ----

void QMClipControlPanel::HideAllControls() {
  // With no group marked as shown, the next ResetLayoutTable shows its controls again. Dropping
  // outer_ matters as well, because laying out a kept table shows nothing.
  shownGroups_ = 0;
  outer_.reset();
  // Relies on the group ids running without a break from transport to chevron. Each table is built
  // just to reach its controls and then thrown away.
  for (int id = kQMGroupTransport; id <= kQMGroupChevron; ++id)
    if (Table t = CreateGroupLayoutFromGroupId(id)) t->SetVisible(*this, false);
  ShowControl(kTextBox, false);
  ShowControl(kTextAttributes, false);
}

// Leaves groups_ empty, which makes the next LayoutControls build the list again. It is needed
// after a change of pane kind, clip type or trackClip_, since a filled list is kept as it is.
void QMClipControlPanel::ResetControls() {
  if (made_) HideAllControls();
  groups_.clear();
  cullOrder_.clear();
}

// Builds the groups if there are none, culls them to the width, then places what is left. Below
// kMinimumWidth the controls stay where they were.
void QMClipControlPanel::LayoutControls(int, int, int width, int height) {
  if (!made_ || width < kMinimumWidth || handle_ == 0) return;
  if (groups_.empty()) InitControlGroups();
  CullControlGroups(width);
  ResetLayoutTable(width, height);
}

void QMClipControlPanel::ResetLayoutTable(int width, int height) {
  // One bit per group id, so a group with id 3 adds 8; ids must stay below 32.
  uint32_t visible = 0;
  for (const ControlGroup& g : groups_)
    if (g.visible && g.id != kQMGroupSpacer) visible |= 1u << g.id;
  // The same groups as last time: the table measured then only takes the new size.
  if (outer_ && visible == outerGroups_) {
    outer_->Layout(*this, 0, 0, width, height);
    // The text box and the edit field are in no table, so both paths through this method have to
    // place them after the layout.
    PlaceTextBox();
    PlaceInlineEdit();
    UpdateZoomInOutButtonVisible();
    return;
  }
  outerGroups_ = visible;
  outer_ = std::make_unique<LGUILayoutTable>();
  outer_->StartTable(*this);
  outer_->AddVSpaceRowElastic(3, 100);
  outer_->StartRow();
  outer_->AddHSpace(3);
  std::vector<LGUILayoutTable*> shown;
  for (const ControlGroup& g : groups_) {
    if (g.id == kQMGroupSpacer) {
      outer_->AddHSpaceElastic(3, 100);
      continue;
    }
    const uint32_t bit = 1u << g.id;
    if (g.visible) {
      Table fresh = CreateGroupLayoutFromGroupId(g.id);
      if (!fresh) continue;
      // The outer table owns the added one; the pointer kept here is used only while outer_ lives.
      LGUILayoutTable* added = outer_->AddTable(fresh.release());
      // Controls already shown are only moved.
      if (!(shownGroups_ & bit)) shown.push_back(added);
      shownGroups_ |= bit;
    } else if (shownGroups_ & bit) {
      // The outer table that held these controls has already been replaced, so a temporary one is
      // built to hide them.
      if (Table fresh = CreateGroupLayoutFromGroupId(g.id)) fresh->SetVisible(*this, false);
      shownGroups_ &= ~bit;
    }
  }
  outer_->AddHSpace(3);
  outer_->EndRow();
  outer_->AddVSpaceRowElastic(3, 100);
  outer_->EndTable(*this);
  outer_->Layout(*this, 0, 0, width, height);
  // Done after the layout, so that new controls appear in their final places.
  for (LGUILayoutTable* t : shown) t->SetVisible(*this, true);
  PlaceTextBox();
  // Has to follow SetVisible, which may have shown the display being edited; the same goes for
  // kShowInOut in the next call.
  PlaceInlineEdit();
  UpdateZoomInOutButtonVisible();
}

void QMClipControlPanel::PlaceTextBox() {
  const bool text = type_ == kQMClipText &&
                    std::any_of(groups_.begin(), groups_.end(),
                                [](const ControlGroup& g) { return g.id == kQMGroupTextInput && g.visible; });
  ShowControl(kTextBox, text);
  if (text) {
    int x = 0, y = 0, w = 0, h = 0;
    GetControlPixels(kTextFrame, x, y, w, h);
    // Leaves the frame's border of one pixel visible on each side: a frame of 200 by 48 gives a
    // box of 198 by 46. The limit at 0 covers a frame narrower than 2.
    MoveControlPixels(kTextBox, x + 1, y + 1, std::max(0, w - 2), std::max(0, h - 2));
  }
}

void QMClipControlPanel::UpdateZoomInOutButtonVisible() {
  const int kind = pane_ != nullptr ? pane_->GetPreviewInstance() : 0;
  const bool zoomShown = std::any_of(groups_.begin(), groups_.end(),
                                     [](const ControlGroup& g) { return g.id == kQMGroupZoomInOut && g.visible; });
  // True for the same panes and clip types that InitControlGroups gives the In/Out group, so the
  // two conditions have to change together.
  const bool inOut =
      (kind == 1 && (type_ == kQMClipVideo || type_ == kQMClipSound || type_ == kQMClipSequence)) || kind == 3;
  ShowControl(kShowInOut, zoomShown && inOut);
}
