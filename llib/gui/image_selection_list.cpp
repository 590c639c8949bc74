#include "llib/gui/image_selection_list.h"

#include <QPoint>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "llib/gen/utf8_text.h"
#include "llib/gui/dropped_file_data.h"
#include "llib/gui/gui_icon.h"
#include "llib/gui/image_painter.h"
#include "llib/gui/list_view.h"
#include "llib/gui/list_view_hover_handler.h"
#include "llib/gui/text_layout_manager.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/event.h"
#include "platform/ui/input_state.h"
#include "platform/ui/native_widgets.h"

namespace ui = platform::ui;

namespace {

constexpr int kKeyHome = 0x73;
constexpr int kKeyPageUp = 0x74;
constexpr int kKeyEnd = 0x77;
constexpr int kKeyPageDown = 0x79;
constexpr int kKeyLeft = 0x7B;
constexpr int kKeyRight = 0x7C;
constexpr int kKeyDown = 0x7D;
constexpr int kKeyUp = 0x7E;
// Navigation spreads a group over at most this many rows.
constexpr int kMaxRows = 124;

bool Meets(const LRectangle& a, const LRectangle& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const LRectangle& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// LVDisplayText made in the text's own store: a refill of thousands makes no copies.
void MakeDisplayText(std::string& text) {
  text.resize(LUTF8CutLength(text.c_str(), std::strlen(text.c_str()), kLVMaxCellText));
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
}

}  // namespace

LImageSelectionList::LImageSelectionList(LWindow& window, LImageSelectionListFlags flags)
    : window_(window), flags_(flags), captionFont_(11), headingFont_(13, true) {
  groups_.push_back(LImageSelectionListGroup{});
  LPaintContext scratch;
  scratch.SetFont(captionFont_);
  int w = 0, h = 0;
  _MeasureText(scratch, " ", 0, w, h);
  captionLineHeight_ = h;
  maxCaptionHeight_ = 2 * h;
}

LImageSelectionList::~LImageSelectionList() {
  Destroy();
  if (disposeHandler_ != 0)
    ui::EventTarget::RemoveHandler(disposeHandler_);
  for (ControlRef control : {pane_, scrollView})
    if (ui::View::IsValid(control) &&
        control->GetPropertyOr(kLPropertyCreator, kLTagImageSelectionList, 0) == reinterpret_cast<intptr_t>(this))
      control->RemoveProperty(kLPropertyCreator, kLTagImageSelectionList);
}

void LImageSelectionList::DeleteWithPane(ControlRef pane) {
  if (!ui::View::IsValid(pane) || disposeHandler_ != 0)
    return;
  pane_ = pane;
  disposeHandler_ = pane->InstallHandler({{ui::kEventClassControl, ui::kEventControlDispose}}, [this](ui::Event&) {
    disposeHandler_ = 0;
    pane_ = nullptr;
    delete this;
    return ui::EventStatus::kNotHandled;
  });
}

bool LImageSelectionList::Init(LWindow& window, int id) {
  if (!LPaintControlScrollable::Init(window, id))
    return false;
  InitKeyHandler(window);
  TimerInit(window);
  inited_ = true;
  return true;
}

void LImageSelectionList::Destroy() {
  if (!inited_)
    return;
  inited_ = false;
  TimerReset(kLISLAutoscrollTimer);
  TimerDestroy(window_);
  DestroyKeyHandler();
  if (drag_ != nullptr)
    drag_->ISLDragDestroy();
}

LImageSelectionList* LImageSelectionList::GetImageSelectionList(ControlRef control) {
  if (!ui::View::IsValid(control))
    return nullptr;
  return reinterpret_cast<LImageSelectionList*>(control->GetPropertyOr(kLPropertyCreator, kLTagImageSelectionList, 0));
}

LImageSelectionList* LImageSelectionList::GetImageSelectionList(LWindow& window, int id) {
  return GetImageSelectionList(window.FindControlHandle(id));
}

void LImageSelectionList::AddDerivedThisPointerToControl() {
  LPaintControlScrollable::AddDerivedThisPointerToControl();
  if (ControlRef control = window_.FindControlHandle(GetId()))
    control->SetProperty(kLPropertyCreator, kLTagImageSelectionList, reinterpret_cast<intptr_t>(this));
}

// ---- Pictures ----

void LImageSelectionList::SetImages(const int* resources, int count) {
  images_.clear();
  for (int i = 0; i < count && resources != nullptr; ++i) {
    LGuiIcon icon(resources[i]);
    LGuiImage picture;
    int side = std::max(imageWidth_, 1);
    if (icon.HasIcon())
      picture.AssignAndRetain(icon.CreateCGImageRefWithSpecificSize(unsigned(side)));
    images_.push_back(picture);
  }
  SetCurrentSelectionNone();
}

int LImageSelectionList::AddImage(const LGuiImage& picture) {
  images_.push_back(picture);
  return int(images_.size()) - 1;
}

void LImageSelectionList::ReplaceImage(int index, const LGuiImage& picture) {
  const LImageSelectionListItem* item = ItemAt(index);
  if (item == nullptr || item->image < 0 || item->image >= int(images_.size()))
    return;
  images_[size_t(item->image)] = picture;
  if (IsItemVisible(index))
    LPaintControl::Update();
}

const LGuiImage* LImageSelectionList::GetImage(int poolIndex) const {
  if (poolIndex < 0 || poolIndex >= int(images_.size()) || images_[size_t(poolIndex)].IsEmpty())
    return nullptr;
  return &images_[size_t(poolIndex)];
}

void LImageSelectionList::SetBackgroundWatermark(int resource) {
  watermark_.Release();
  if (resource >= 1 && !watermark_.LoadFromResource(resource))
    watermark_.Release();
}

// ---- Items ----

LImageSelectionListItem* LImageSelectionList::ItemAt(int index) {
  return const_cast<LImageSelectionListItem*>(std::as_const(*this).ItemAt(index));
}

const LImageSelectionListItem* LImageSelectionList::ItemAt(int index) const {
  if (index < 0)
    return nullptr;
  for (const LImageSelectionListGroup& group : groups_) {
    if (index < int(group.items.size()))
      return &group.items[size_t(index)];
    index -= int(group.items.size());
  }
  return nullptr;
}

template <typename F> void LImageSelectionList::ForEachItem(F&& f) {
  int index = 0;
  for (LImageSelectionListGroup& group : groups_)
    for (LImageSelectionListItem& item : group.items)
      f(item, index++);
}

void LImageSelectionList::AddGroup(int32_t key, const char* heading) {
  LImageSelectionListGroup group;
  group.key = key;
  group.heading = LVDisplayText(heading);
  groups_.push_back(std::move(group));
}

int LImageSelectionList::AddItem(int image, const char* caption, uint32_t data, int32_t groupKey) {
  for (LImageSelectionListGroup& group : groups_) {
    if (group.key != groupKey)
      continue;
    LImageSelectionListItem item;
    item.image = image;
    item.caption = LVDisplayText(caption);
    item.data = data;
    group.items.push_back(std::move(item));
    return count_++;
  }
  return -1;
}

void LImageSelectionList::RemoveItem(int index) {
  for (LImageSelectionListGroup& group : groups_) {
    if (index >= 0 && index < int(group.items.size())) {
      group.items.erase(group.items.begin() + index);
      --count_;
      break;
    }
    index -= int(group.items.size());
  }
  hovered_ = -1;
  SetCurrentSelectionNone();
}

void LImageSelectionList::RemoveAllItems() {
  for (LImageSelectionListGroup& group : groups_)
    group.items.clear();
  count_ = 0;
  hovered_ = -1;
  SetCurrentSelectionNone();
}

void LImageSelectionList::SetItems(std::vector<LImageSelectionListEntry> entries, int32_t groupKey) {
  LImageSelectionListGroup* group = nullptr;
  for (LImageSelectionListGroup& each : groups_)
    if (each.key == groupKey && group == nullptr)
      group = &each;
  if (group == nullptr)
    return;
  if (groups_.size() != 1) {
    // Other groups' items may share pool entries: the pool only grows.
    RemoveAllItems();
    for (LImageSelectionListEntry& entry : entries)
      AddItem(entry.picture.IsEmpty() ? -1 : AddImage(entry.picture), entry.caption.c_str(), entry.data, groupKey);
    return;
  }
  const bool wasSelected = current_ >= 0;
  current_ = -1;
  hovered_ = -1;
  std::vector<LImageSelectionListItem>& items = group->items;
  bool same = items.size() == entries.size();
  for (size_t i = 0; same && i < items.size(); ++i)
    same = items[i].data == entries[i].data;
  if (same) {
    for (size_t i = 0; i < items.size(); ++i) {
      LImageSelectionListItem& item = items[i];
      LImageSelectionListEntry& entry = entries[i];
      item.selected = false;
      item.insideBand = false;
      MakeDisplayText(entry.caption);
      if (entry.caption != item.caption) {
        item.caption = std::move(entry.caption);
        item.measuredPitch = -1;
      }
      if (item.image < 0 || size_t(item.image) >= images_.size()) {
        item.image = entry.picture.IsEmpty() ? -1 : AddImage(entry.picture);
        continue;
      }
      LGuiImage& shown = images_[size_t(item.image)];
      // Pictures never change once made: the same data is the same picture.
      if (shown.GetPicture().GetData() != entry.picture.GetPicture().GetData() ||
          shown.drawWidth != entry.picture.drawWidth || shown.drawHeight != entry.picture.drawHeight)
        shown = std::move(entry.picture);
    }
  } else {
    images_.clear();
    items.clear();
    items.reserve(entries.size());
    for (LImageSelectionListEntry& entry : entries) {
      LImageSelectionListItem item;
      item.image = entry.picture.IsEmpty() ? -1 : AddImage(entry.picture);
      MakeDisplayText(entry.caption);
      item.caption = std::move(entry.caption);
      item.data = entry.data;
      items.push_back(std::move(item));
    }
    count_ = int(items.size());
  }
  if (wasSelected)
    Changed();
}

void LImageSelectionList::SetItemCaption(int index, const char* caption) {
  LImageSelectionListItem* item = ItemAt(index);
  if (item == nullptr)
    return;
  item->caption = LVDisplayText(caption);
  item->measuredPitch = -1;
  if (IsItemVisible(index))
    LPaintControl::Update();
}

void LImageSelectionList::SetCurrentSelectionCaption(const char* caption) { SetItemCaption(current_, caption); }

uint32_t LImageSelectionList::GetItemData(int index) const {
  const LImageSelectionListItem* item = ItemAt(index);
  return item != nullptr ? item->data : 0;
}

int LImageSelectionList::FindItem(const std::function<bool(const LImageSelectionListItem&)>& matches) const {
  int index = 0;
  for (const LImageSelectionListGroup& group : groups_)
    for (const LImageSelectionListItem& item : group.items) {
      if (matches(item))
        return index;
      ++index;
    }
  return -1;
}

int LImageSelectionList::FindItemData(uint32_t value) const {
  return FindItem([value](const LImageSelectionListItem& item) { return item.data == value; });
}

int LImageSelectionList::FindItemCaption(const char* caption) const {
  const std::string wanted = LVDisplayText(caption);
  return FindItem([&wanted](const LImageSelectionListItem& item) { return item.caption == wanted; });
}

int LImageSelectionList::GetItemImageIndex(int index) const {
  const LImageSelectionListItem* item = ItemAt(index);
  return item != nullptr ? item->image : -1;
}

const char* LImageSelectionList::GetItemCaption(int index) const {
  const LImageSelectionListItem* item = ItemAt(index);
  return item != nullptr ? item->caption.c_str() : nullptr;
}

const char* LImageSelectionList::GetCurrentSelectionCaption() const { return GetItemCaption(current_); }

bool LImageSelectionList::IsItemCaptionCut(int index) const {
  const LImageSelectionListItem* item = ItemAt(index);
  return item != nullptr && item->captionCut;
}

void LImageSelectionList::GetItemBounds(int index, LRectangle& bounds) const {
  const LImageSelectionListItem* item = ItemAt(index);
  if (item == nullptr)
    return;
  bounds = item->itemRect;
  bounds.top -= scrollY;
  bounds.bottom -= scrollY;
}

int LImageSelectionList::GetItemAtPoint(int x, int y) const {
  int index = 0;
  for (const LImageSelectionListGroup& group : groups_)
    for (const LImageSelectionListItem& item : group.items) {
      if (Contains(item.itemRect, x, y))
        return index;
      ++index;
    }
  return -1;
}

// ---- Selection ----

bool LImageSelectionList::IsItemSelected(int index) const {
  const LImageSelectionListItem* item = ItemAt(index);
  return item != nullptr && item->selected;
}

int LImageSelectionList::GetSelectionCount() const {
  int n = 0;
  for (const LImageSelectionListGroup& group : groups_)
    for (const LImageSelectionListItem& item : group.items)
      n += item.selected ? 1 : 0;
  return n;
}

void LImageSelectionList::Send(int command) {
  if (command != -1)
    window_.RunCommand(command);
}

void LImageSelectionList::EnableWindowControls() { window_.EnableControls(); }

void LImageSelectionList::Changed() {
  LPaintControl::Update();
  Send(selectionCommand);
  EnableWindowControls();
}

void LImageSelectionList::SetCurrentSelection(int index) {
  if (index == -1) {
    SetCurrentSelectionNone();
    return;
  }
  if (index == current_ || !IsItemValid(index))
    return;
  ForEachItem([index](LImageSelectionListItem& item, int i) { item.selected = i == index; });
  current_ = index;
  EnsureVisible(index);
  Changed();
}

void LImageSelectionList::SetCurrentSelectionNone() {
  if (current_ < 0)
    return;
  ForEachItem([](LImageSelectionListItem& item, int) { item.selected = false; });
  current_ = -1;
  Changed();
}

void LImageSelectionList::SetCurrentSelectionAll(int index) {
  ForEachItem([](LImageSelectionListItem& item, int) { item.selected = true; });
  current_ = IsItemValid(index) ? index : -1;
  ScrollTo(0);
  Changed();
}

void LImageSelectionList::SetItemSelection(int index, bool toggle, bool select) {
  LImageSelectionListItem* item = ItemAt(index);
  if (item == nullptr)
    return;
  bool now = toggle ? !item->selected : select;
  bool changed = now != item->selected;
  if (!toggle && !changed)
    return;
  item->selected = now;
  if (now && (current_ < 0 || index < current_)) {
    current_ = index;
    EnsureVisible(index);
  }
  if (!now && index == current_) {
    current_ = -1;
    for (int i = index + 1; i < count_; ++i)
      if (IsItemSelected(i)) {
        current_ = i;
        break;
      }
  }
  if (toggle || changed)
    Send(selectionCommand);
  LPaintControl::Update();
  EnableWindowControls();
}

void LImageSelectionList::GetNumberOfColumnsAndRows(int& columns, int& rows, int32_t groupKey) const {
  int n = 0;
  for (const LImageSelectionListGroup& group : groups_)
    if (group.key == groupKey) {
      n = int(group.items.size());
      break;
    }
  int width = GetWidthPixels() - 10;
  if (pitch_ <= 0 || width < pitch_) {
    columns = 1;
    rows = n;
    return;
  }
  columns = width / pitch_;
  if (columns >= n) {
    columns = n;
    rows = 1;
    return;
  }
  rows = (n + columns - 1) / columns;
  if (rows >= kMaxRows + 1) {
    rows = kMaxRows;
    columns = (n + kMaxRows - 1) / kMaxRows;
  }
}

void LImageSelectionList::GetCurrentSelectionCoordinates(int& column, int& row) const {
  column = row = 0;
  int index = current_;
  int rowsBefore = 0;
  for (const LImageSelectionListGroup& group : groups_) {
    if (group.items.empty())
      continue;
    int columns = 1, rows = 0;
    GetNumberOfColumnsAndRows(columns, rows, group.key);
    columns = std::max(columns, 1);
    if (index < int(group.items.size())) {
      column = index % columns;
      row = index / columns + rowsBefore;
      return;
    }
    index -= int(group.items.size());
    rowsBefore += rows;
  }
}

void LImageSelectionList::SetCurrentSelection(int column, int row) {
  int before = 0;
  for (const LImageSelectionListGroup& group : groups_) {
    if (group.items.empty())
      continue;
    int columns = 1, rows = 0;
    GetNumberOfColumnsAndRows(columns, rows, group.key);
    columns = std::max(columns, 1);
    if (row < rows) {
      int c = std::clamp(column, 0, columns - 1);
      int r = std::clamp(row, 0, std::max(rows - 1, 0));
      int index = before + std::min(c + columns * r, int(group.items.size()) - 1);
      if (index != current_)
        SetCurrentSelection(index);
      return;
    }
    row -= rows;
    before += int(group.items.size());
  }
}

// ---- View ----

void LImageSelectionList::ScrollTo(int offset) {
  if (content == nullptr) {
    scrollY = 0;
    return;
  }
  SetScrollOffsetY(offset);
}

void LImageSelectionList::EnsureVisible(int index) {
  const LImageSelectionListItem* item = ItemAt(index);
  int page = GetPageHeightPixels();
  if (item == nullptr || contentHeight <= page)
    return;
  if (item->itemRect.bottom > scrollY + page)
    ScrollTo(item->itemRect.bottom - page);
  else if (item->itemRect.top < scrollY)
    ScrollTo(item->itemRect.top);
}

bool LImageSelectionList::IsItemVisible(int index) const {
  const LImageSelectionListItem* item = ItemAt(index);
  if (item == nullptr)
    return false;
  LRectangle page;
  GetPageRectangle(page);
  return Meets(item->itemRect, page);
}

void LImageSelectionList::GetPageRectangle(LRectangle& page) const {
  auto* self = const_cast<LImageSelectionList*>(this);
  page = LRectangle(0, scrollY, surfaceWidth, scrollY + self->GetPageHeightPixels());
}

int LImageSelectionList::GetMaxNumberOfColumns(bool) const {
  // Measured or painted, the items wrap to the width that shows: the content's width
  // follows the view's, never the other way round.
  int width = GetWidthPixels();
  return pitch_ > 0 && width >= pitch_ ? width / pitch_ : 1;
}

void LImageSelectionList::SetPaintingEnabled(bool on) {
  paintingEnabled_ = on;
  if (on)
    LPaintControl::Update();
}

void LImageSelectionList::SetIconSpacing(int pitch, int spacing) {
  pitch_ = pitch;
  spacing_ = spacing;
  Update();
}

void LImageSelectionList::SetMaxCaptionLines(int lines) {
  maxCaptionHeight_ = std::max(lines, 1) * captionLineHeight_;
  Update();
}

void LImageSelectionList::SetImageSize(int width, int height) {
  imageWidth_ = width;
  imageHeight_ = height;
}

void LImageSelectionList::Update() {
  if (GetView() == nullptr)
    return;
  if (ControlRef control = window_.FindControlHandle(GetId())) {
    ui::Rect frame = control->GetFrame();
    MoveControlPixels(frame.x, frame.y, frame.width, frame.height);
  }
  LPaintControlScrollable::Update();
}

void LImageSelectionList::InvalidateHoverHandler() {
  hover_ = nullptr;
  hovered_ = -1;
}

// ---- Painting ----

void LImageSelectionList::PaintScrolled(LPaintContext& ctx, int& height, int& width, bool measuring) {
  PaintScrolledEx(ctx, height, width, measuring ? kLISLMeasure : 0);
}

void LImageSelectionList::MeasureCaption(LPaintContext& ctx, LImageSelectionListItem& item) {
  if (item.measuredPitch == pitch_)
    return;
  // The caption font never changes; the pitch sets the wrap width. A cache that outgrows
  // the items by far holds mostly captions gone: it starts again.
  if (measuredSizesPitch_ != pitch_ || measuredSizes_.size() > size_t(std::max(2 * count_, 4096))) {
    measuredSizes_.clear();
    measuredSizesPitch_ = pitch_;
  }
  if (auto known = measuredSizes_.find(item.caption); known != measuredSizes_.end()) {
    item.captionWidth = known->second.width;
    item.captionHeight = known->second.height;
    item.measuredPitch = pitch_;
    return;
  }
  int cw = 0, ch = 0, unused = 0;
  const int wrap = std::max(pitch_ - 12, 1);
  // Most captions fit on one line: one measure without wrapping tells them, where a wrapped
  // caption takes two.
  _MeasureText(ctx, item.caption.c_str(), 0, cw, ch);
  if (cw >= wrap) {
    _MeasureText(ctx, item.caption.c_str(), wrap, cw, unused);
    ch = 0;
    if (cw > 0)
      _MeasureText(ctx, item.caption.c_str(), cw, unused, ch);
  }
  item.captionWidth = cw;
  item.captionHeight = ch;
  item.measuredPitch = pitch_;
  measuredSizes_[item.caption] = {cw, ch};
}

void LImageSelectionList::PaintScrolledEx(LPaintContext& ctx, int& height, int& width, int flags) {
  const bool measuring = (flags & kLISLMeasure) != 0;
  const bool dragImage = (flags & kLISLDragImage) != 0;
  const bool draw = !measuring && ctx.target != nullptr;
  // The context's fonts and colour as they were, whatever was drawn.
  struct TextState {
    LPaintContext& ctx;
    LGuiFont font, previous;
    LGuiColorAlpha colour;
    ~TextState() {
      ctx.font = font;
      ctx.previousFont = previous;
      ctx.textColor = colour;
    }
  } keepText{ctx, ctx.font, ctx.previousFont, ctx.textColor};
  int W = GetWidthPixels();
  if (dragImage)
    W = std::max(surfaceWidth - (contentHeight > GetPageHeightPixels() ? kLScrollBarRoom : 0), 1);
  const int P = pitch_, S = spacing_, w = imageWidth_, h = imageHeight_, C2 = maxCaptionHeight_;
  const int page = GetPageHeightPixels();
  const int top = dragImage || measuring ? 0 : scrollY;
  LRectangle visible(0, top, std::max(W, surfaceWidth), top + page);
  if (!measuring) {
    if (!paintingEnabled_) {
      height = contentHeight_;
      width = W;
      return;
    }
    if (draw) {
      if ((flags & kLISLTransparent) != 0)
        ctx.target->ClearRect({0, 0, float(std::max(W, surfaceWidth)), float(std::max(page, surfaceHeight))});
      else
        FillRect(ctx, background_, 0, 0, std::max(W, surfaceWidth) + kLScrollBarRoom, page + kLScrollBarRoom);
      int ww = 0, wh = 0;
      if (!dragImage && watermark_.GetSize(ww, wh))
        watermark_.Draw(ctx.target, W - ww, page - wh);
    }
    if (count_ == 0 && !defaultText_.IsEmpty()) {
      if (draw)
        defaultText_.Draw(ctx, W);
      height = contentHeight_ = 0;
      width = W;
      return;
    }
  }
  const int columns = P > 0 && W >= P ? W / P : 1;
  const int inset = (P - w) / 2;
  const int offset = -top;
  const bool active = window_.IsWindowEnabled() && GetView() != nullptr && GetView()->IsEnabled();
  int y = 0;
  int k = 0;
  // The caption font is set once for all the captions measured and drawn.
  bool captionFontSet = false;
  for (LImageSelectionListGroup& group : groups_) {
    if (group.items.empty())
      continue;
    if (groupsEnabled_ && y > 0 && draw && !dragImage)
      FillRect(ctx, LGuiColorRef(200, 200, 200), 0, y + offset, W, 1);
    if (!group.heading.empty()) {
      if (draw && !dragImage) {
        ctx.SetFont(headingFont_);
        captionFontSet = false;
        ctx.SetTextColor(LGuiColorRef(128, 128, 128));
        _DrawText(ctx, group.heading.c_str(), 7, y + 7 + offset, W, 18, kLAlignLeft, kLAlignTop, kLTextNoWrap,
                  kLTextTrimEllipsis, true);
      }
      y += 25;
    } else {
      y += 7;
    }
    int rowTop = y + 10;
    int rowHeight = S;
    if (groupsEnabled_)
      k = 0;
    int lastRow = -1;
    for (LImageSelectionListItem& item : group.items) {
      int x = (k % columns) * P + 10;
      int row = k / columns;
      if (lastRow >= 0 && row != lastRow) {
        rowTop += rowHeight + 10;
        rowHeight = S;
      }
      lastRow = row;
      ++k;
      // Measured as painted, so that the content's height is the height the rows take.
      if (!captionFontSet && item.measuredPitch != pitch_) {
        ctx.SetFont(captionFont_);
        captionFontSet = true;
      }
      MeasureCaption(ctx, item);
      const int captionHeight = std::min(item.captionHeight, C2);
      item.captionCut = item.captionHeight > C2;
      item.height = captionHeight + h + 7;
      rowHeight = std::max(rowHeight, item.height);
      item.itemRect = LRectangle(x, rowTop - 5, x + P, rowTop + h + captionHeight + 7);
      item.pictureRect = LRectangle(x + inset, rowTop, x + inset + w, rowTop + h);
      item.captionRect = LRectangle(x, rowTop + h + 7, x + P, rowTop + h + 7 + captionHeight);
      if (!draw)
        continue;
      if (dragImage ? !item.selected : !Meets(item.itemRect, visible))
        continue;
      bool lit = item.selected || (bandActive_ && item.selected != item.insideBand);
      int dy = offset;
      if (lit)
        FillRoundedRect(ctx, LGuiSolidBrush(LGuiColorRef(204, 204, 204)), float(item.pictureRect.left - 5),
                        float(item.pictureRect.top - 5 + dy), float(item.pictureRect.right + 5),
                        float(item.pictureRect.bottom + 5 + dy), 5);
      if (const LGuiImage* picture = GetImage(item.image))
        picture->Draw(ctx.target, item.pictureRect.left, item.pictureRect.top + dy, w, h);
      if (item.caption.empty())
        continue;
      int cw = item.captionWidth;
      int left = x + (P - 12 - cw) / 2;
      int captionTop = item.captionRect.top + dy;
      if (lit) {
        LGuiColorRef box = active ? LGuiColorRef(56, 117, 215) : LGuiColorRef(128, 128, 128);
        FillRoundedRect(ctx, LGuiSolidBrush(box), float(left + 4), float(captionTop), float(left + 8 + cw),
                        float(captionTop + captionHeight), 2);
      }
      if (!captionFontSet) {
        ctx.SetFont(captionFont_);
        captionFontSet = true;
      }
      ctx.SetTextColor(lit ? LGuiColorRef(255, 255, 255) : LGuiColorRef(0, 0, 0));
      _DrawText(ctx, item.caption.c_str(), left + 6, captionTop, cw, captionHeight, kLAlignCenterX, kLAlignTop,
                kLTextWrap, kLTextTrimEllipsis, true);
    }
    if (lastRow >= 0)
      y = rowTop + rowHeight;
  }
  if (draw && bandActive_ && !dragImage) {
    LRectangle r(std::max(band_.left, visible.left), std::max(band_.top, visible.top),
                 std::min(band_.right, visible.right), std::min(band_.bottom, visible.bottom));
    if (r.right > r.left && r.bottom > r.top) {
      int bx = r.left, by = r.top + offset, bw = r.right - r.left, bh = r.bottom - r.top;
      FillRect(ctx, LGuiSolidBrush(LGuiColorAlpha(128, 128, 128, 80)), float(bx + 1), float(by + 1),
               float(bw - 2), float(bh - 2));
      DrawFrameAA(ctx, LGuiColorRef(128, 128, 128), float(bx), float(by), float(bw), float(bh), 1);
    }
  }
  height = y;
  width = W;
  contentHeight_ = y;
}

bool LImageSelectionList::MakeDragImage(LGuiImage& image, int pointerX, int pointerY, int& offsetX, int& offsetY) {
  LRectangle box;
  bool any = false;
  ForEachItem([&](LImageSelectionListItem& item, int) {
    if (!item.selected)
      return;
    const LRectangle& r = item.itemRect;
    if (!any)
      box = r;
    box = LRectangle(std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                     std::max(box.bottom, r.bottom));
    any = true;
  });
  if (!any)
    return false;
  // Whatever the list's full size, only the selection's box is painted (and never more
  // than a screenful or two of it).
  int px = pointerX, py = pointerY + scrollY;
  int w = std::min(box.right - box.left, kLISLMaxDragImageSide);
  int h = std::min(box.bottom - box.top, kLISLMaxDragImageSide);
  int left = std::clamp(px - w / 2, box.left, box.right - w);
  int top = std::clamp(py - h / 2, box.top, box.bottom - h);
  {
    LImagePainter painter(image, w, h);
    LPaintContext& ctx = painter.GetContext();
    if (ctx.target != nullptr) {
      LPaintSurfaceCTMRestoreScope keep(ctx);
      TransformTranslate(ctx, float(-left), float(-top));
      int ch = 0, cw = 0;
      PaintScrolledEx(ctx, ch, cw, kLISLDragImage | kLISLTransparent);
    }
  }
  offsetX = left - px;
  offsetY = top - py;
  return !image.IsEmpty();
}

// ---- Mouse ----

bool LImageSelectionList::ShiftOrCommand() const {
  return (ui::GetCurrentKeyModifiers() & (ui::kShiftKey | ui::kCmdKey)) != 0;
}

bool LImageSelectionList::LeftButtonDown() const {
  return (ui::GetCurrentMouseButtons() & ui::kMouseButtonLeftBit) != 0;
}

void LImageSelectionList::EvLButtonDown(int x, int y) {
  y += scrollY;
  pressed_ = -1;
  if (window_.GetFocus() != GetView())
    LWindow::_SetFocus(GetView());
  int index = GetItemAtPoint(x, y);
  bool anchored = false;
  const bool bandAllowed = (flags_.options & kLISLRubberBand) != 0;
  if (!ShiftOrCommand()) {
    if (index >= 0 && !IsItemSelected(index)) {
      pressed_ = index;
      SetCurrentSelection(index);
    } else if (index < 0) {
      SetCurrentSelectionNone();
      if (bandAllowed)
        anchored = true;
    }
  } else {
    if (index >= 0 && !IsItemSelected(index)) {
      pressed_ = index;
      SetItemSelection(index, true, true);
    } else if (index < 0 && bandAllowed) {
      anchored = true;
    }
  }
  if (anchored) {
    anchor_ = LPoint(x, y);
    band_ = LRectangle(x, y, x, y);
  } else if (drag_ != nullptr) {
    drag_->EvPress(*this, x, y - scrollY);
  }
  window_.BubbleTipHide();
  hovered_ = -1;
}

void LImageSelectionList::MarkBand() {
  ForEachItem([this](LImageSelectionListItem& item, int) { item.insideBand = Meets(item.itemRect, band_); });
}

void LImageSelectionList::EvMouseMove(int x, int y) {
  int cy = y + scrollY;
  if (hovered_ >= 0 && !Contains(hoveredRect_, x, cy)) {
    window_.BubbleTipHide();
    hovered_ = -1;
    if (hover_ != nullptr)
      hover_->EvLVMouseHoverListView();
  }
  if (LeftButtonDown() && anchor_.x != -1) {
    bandActive_ = true;
    band_ = LRectangle(std::min(anchor_.x, x), std::min(anchor_.y, cy), std::max(anchor_.x, x) + 1,
                       std::max(anchor_.y, cy) + 1);
    MarkBand();
    LPaintControl::Update();
    return;
  }
  anchor_ = LPoint(-1, -1);
  bandActive_ = false;
  if (LeftButtonDown() && drag_ != nullptr)
    drag_->EvMove(*this, x, y);
}

void LImageSelectionList::DragSelectionFinish() {
  anchor_ = LPoint(-1, -1);
  bandActive_ = false;
  TimerReset(kLISLAutoscrollTimer);
  int firstSelected = -1;
  bool flipped = false;
  ForEachItem([&](LImageSelectionListItem& item, int index) {
    if (!item.insideBand)
      return;
    item.insideBand = false;
    item.selected = !item.selected;
    flipped = true;
    if (item.selected && firstSelected < 0)
      firstSelected = index;
  });
  if (firstSelected >= 0 && (current_ < 0 || firstSelected < current_))
    current_ = firstSelected;
  if (current_ >= 0 && !IsItemSelected(current_)) {
    int next = -1;
    for (int i = current_ + 1; i < count_ && next < 0; ++i)
      if (IsItemSelected(i))
        next = i;
    current_ = next;
  }
  if (flipped)
    Send(selectionCommand);
  LPaintControl::Update();
}

void LImageSelectionList::EvLButtonUp(int x, int y) {
  y += scrollY;
  if (!bandActive_ && ShiftOrCommand()) {
    int index = GetItemAtPoint(x, y);
    if (index >= 0 && IsItemSelected(index) && index != pressed_)
      SetItemSelection(index, true, false);
  }
  if (bandActive_)
    DragSelectionFinish();
  else if (drag_ != nullptr)
    drag_->EndDrag();
  anchor_ = LPoint(-1, -1);
  Send(clickCommand);
  EnableWindowControls();
}

void LImageSelectionList::EvMouseIn() {
  pointerOutside_ = false;
  if (bandActive_)
    TimerReset(kLISLAutoscrollTimer);
}

void LImageSelectionList::EvMouseOut() {
  if (hover_ != nullptr)
    hover_->EvLVMouseHoverExit();
  hovered_ = -1;
  pointerOutside_ = true;
  if (bandActive_)
    TimerSet(kLISLAutoscrollTimer, 0);
  else if (drag_ != nullptr && !drag_->IsDragging())
    drag_->Disarm();
  window_.BubbleTipHide();
}

void LImageSelectionList::ContentPointer(int& x, int& y) const {
  x = y = 0;
  QWidget* widget = ui::NativeWidget(GetView());
  if (widget == nullptr)
    return;
  ui::Point screen = ui::GetCurrentMouseLocation();
  QPoint local = widget->mapFromGlobal(QPoint(screen.x, screen.y));
  x = local.x();
  y = local.y() + scrollY;
}

void LImageSelectionList::EvTimer(int id) {
  if (id != kLISLAutoscrollTimer)
    return;
  if (!LeftButtonDown()) {
    if (bandActive_) {
      DragSelectionFinish();
      Send(clickCommand);
      EnableWindowControls();
    }
    return;
  }
  if (anchor_.x == -1)
    return;
  int x = 0, y = 0;
  ContentPointer(x, y);
  int pageTop = scrollY, pageBottom = scrollY + GetPageHeightPixels();
  int before = scrollY;
  if (y < pageTop - 1)
    ScrollTo(scrollY - (pageTop - y - 1));
  else if (y > pageBottom)
    ScrollTo(scrollY + (y - pageBottom));
  y += scrollY - before;
  bandActive_ = true;
  band_ = LRectangle(std::min(anchor_.x, x), std::min(anchor_.y, y), std::max(anchor_.x, x) + 1,
                     std::max(anchor_.y, y) + 1);
  MarkBand();
  LPaintControl::Update();
  if (pointerOutside_)
    TimerSet(kLISLAutoscrollTimer, kLISLAutoscrollMilliseconds);
}

void LImageSelectionList::ShowCaptionTip(const LImageSelectionListItem& item) {
  QWidget* widget = ui::NativeWidget(GetView());
  if (widget == nullptr)
    return;
  QPoint screen = widget->mapToGlobal(QPoint(item.captionRect.left, item.captionRect.top - scrollY));
  window_._BubbleTipRun(GetView(), item.caption.c_str(), screen.x(), screen.y(), 0, "");
}

void LImageSelectionList::EvMouseHover(int x, int y) {
  if (bandActive_)
    return;
  y += scrollY;
  int index = 0;
  for (LImageSelectionListGroup& group : groups_)
    for (LImageSelectionListItem& item : group.items) {
      if (Contains(item.itemRect, x, y)) {
        if (hover_ != nullptr && hovered_ != index) {
          hovered_ = index;
          hoveredRect_ = item.itemRect;
          // On the screen, as list views report their rows.
          QWidget* widget = ui::NativeWidget(GetView());
          QPoint screen = widget != nullptr ? widget->mapToGlobal(QPoint(x, y - scrollY)) : QPoint(x, y);
          LPoint point(screen.x(), screen.y());
          hover_->EvLVMouseHoverRow(index, 0, point);
        }
        if (toolTips_ && Contains(item.captionRect, x, y)) {
          hovered_ = index;
          hoveredRect_ = item.itemRect;
          if (item.captionCut)
            ShowCaptionTip(item);
        }
        return;
      }
      ++index;
    }
  window_.BubbleTipHide();
  if (hover_ != nullptr)
    hover_->EvLVMouseHoverListView();
}

void LImageSelectionList::EvDoubleClick(int, int) {
  Send(doubleClickCommand);
  EnableWindowControls();
}

void LImageSelectionList::EvRButtonDown(int x, int y) {
  int index = GetItemAtPoint(x, y + scrollY);
  if (index < 0)
    SetCurrentSelectionNone();
  else if (!IsItemSelected(index))
    SetCurrentSelection(index);
}

void LImageSelectionList::EvRButtonUp(int, int) {
  Send(rightClickCommand);
  EnableWindowControls();
}

void LImageSelectionList::EvMouseWheel(int x, int y, int delta) {
  (void)x;
  if (y < 0 || y >= GetPageHeightPixels())
    return;
  int most = std::max(contentHeight - GetPageHeightPixels(), 0);
  ScrollTo(std::clamp(scrollY - delta, 0, most));
  consumed = true;
}

// ---- Keys ----

void LImageSelectionList::MoveByKey(int keyCode) {
  if (current_ < 0) {
    SetCurrentSelection(0);
    return;
  }
  int column = 0, row = 0;
  GetCurrentSelectionCoordinates(column, row);
  switch (keyCode) {
    case kKeyLeft: --column; break;
    case kKeyRight: ++column; break;
    case kKeyUp: --row; break;
    default: ++row; break;
  }
  SetCurrentSelection(column, row);
}

bool LImageSelectionList::EvKeyDown(LKey key) {
  ControlRef view = GetView();
  if (view == nullptr || !view->IsVisible() || window_.GetFocus() != view)
    return false;
  int code = int(key.GetKeyCode());
  int page = GetPageHeightPixels();
  int most = std::max(contentHeight - page, 0);
  switch (code) {
    case kKeyHome:
    case kKeyEnd:
    case kKeyPageUp:
    case kKeyPageDown:
      if (contentHeight <= page)
        return true;
      if (code == kKeyHome)
        ScrollTo(0);
      else if (code == kKeyEnd)
        ScrollTo(most);
      else if (code == kKeyPageUp)
        ScrollTo(std::max(scrollY - page, 0));
      else
        ScrollTo(std::min(most, scrollY + page));
      return true;
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown:
      if (count_ == 0)
        return true;
      MoveByKey(code);
      EnableWindowControls();
      return true;
    default:
      return false;
  }
}

// ---- Dragging ----

LImageSelectionListDragHandler::~LImageSelectionListDragHandler() { ISLDragDestroy(); }

void LImageSelectionListDragHandler::ISLDragInit(LWindow& window, int id) {
  ISLDragDestroy();
  LImageSelectionList* list = LImageSelectionList::GetImageSelectionList(window, id);
  if (list == nullptr)
    return;
  dragWindow = &window;
  dragControlId = id;
  list_ = list;
  list->SetDragHandler(this);
}

void LImageSelectionListDragHandler::ISLDragDestroy() {
  if (list_ != nullptr && list_->GetDragHandler() == this)
    list_->SetDragHandler(nullptr);
  list_ = nullptr;
  dragWindow = nullptr;
  dragControlId = -1;
  armed_ = dragging_ = false;
}

void LImageSelectionListDragHandler::EvPress(LImageSelectionList& list, int, int) {
  armed_ = list.GetSelectionCount() > 0;
}

void LImageSelectionListDragHandler::EvMove(LImageSelectionList& list, int x, int y) {
  if (!armed_ || dragging_)
    return;
  int index = list.GetItemAtPoint(x, y + list.GetScrollOffset());
  if (index < 0 || !list.IsItemSelected(index))
    return;
  dragging_ = true;
  ui::DragStart drag;
  drag.flavors.emplace_back(kLDragFlavorImageSelectionList, list.GetDragToken());
  LGuiImage image;
  int ox = 0, oy = 0;
  if (list.MakeDragImage(image, x, y, ox, oy)) {
    drag.image = image.GetPicture();
    drag.offset = {ox, oy};
  }
  ui::RunDrag(list.GetView(), drag);
  dragging_ = false;
  armed_ = false;
}
