/*
 * Lays out, paints and runs a toolbar whose buttons are grouped under tabs, all within one paint
 * control. Layout decides which buttons fit and sets their drawn flag; painting, button hit tests
 * and the chevron menu go by that flag. Layout runs again on every paint, on a resize and on a
 * change of tab or visibility. A plain button sends its command on release, while dropdown parts
 * and the chevron act on the press. A press, move or exit that comes while a popup is open only
 * starts a timer, which clears the hover and press marks once the popup has gone.
 */
#include "llib/gui/tabbed_tool_bar.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "llib/gui/gui_brush.h"
#include "llib/gui/key.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/tabbed_tool_bar_private.h"
#include "llib/gui/window.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/four_char_code.h"
#include "platform/ui/input_state.h"
#include "platform/ui/window.h"

namespace {

constexpr uint32_t kTagTabbedToolBar = platform::ui::FourCharCode("wtab");
const LGuiColor kLinePen(114, 122, 125);
const LGuiColor kTabStrip(211, 213, 215);
const LGuiColor kHoverOutline(0, 137, 255);
const LGuiColor kHoverFill(85, 170, 255);
constexpr int kHelpSize = 16;
constexpr int kHelpPicture = 302;
constexpr const char* kChevronTip = "Show the hidden options";
constexpr const char* kHelpTip = "Show the program help pages";

// Cuts text to 259 bytes and ends it with a zero, so out must hold at least 260. Null is taken as
// empty text. A text of 300 bytes keeps its first 259, with the terminator at index 259.
void Copy259(char* out, const char* text) {
  const char* from = text != nullptr ? text : "";
  const size_t length = strnlen(from, 259);
  std::memcpy(out, from, length);
  out[length] = '\0';
}

// Overlaps InTabStrip at y 24 to 26. EvLButtonDown tests the tabs first, so a press there goes to
// the tab if one lies under the pointer.
bool InButtonRow(int y) { return y >= 24 && y <= 83; }
bool InTabStrip(int y) { return y >= 2 && y <= 26; }
bool Over(const LToolBarItemInternal& item, int x) { return x >= item.left && x < item.left + item.width; }
// The arrow part starts 19 right of the item's middle, where DrawDropdownArrow draws the dividing
// line. An item with left 100 and width 61 has its middle at 130, so x from 149 to 160 counts as
// the arrow.
bool IsDropdownPart(const LToolBarItemInternal& item, int x) {
  return LToolBar::IsSplitDropdown(item.type) && x >= item.left + item.width / 2 + 19;
}

uint64_t NowMs() {
  using namespace std::chrono;
  // The steady clock does not jump when the system time is changed, so differences between two
  // readings hold. The value means nothing on its own.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---- Items ----

LToolBarItemInternal::LToolBarItemInternal(const LToolBarItem& item) : LToolBarItem(item) {
  // The base copy still points at the caller's texts; this copies them into the item's own buffers
  // and points label and helpText there.
  SetTexts(item.label, item.helpText);
}

// The paint surface is built fresh rather than copied. The assignment then does the rest, so both
// ways of copying follow one set of rules.
LToolBarItemInternal::LToolBarItemInternal(const LToolBarItemInternal& other) : LPaintSurface(), LToolBarItem(other) {
  *this = other;
}

LToolBarItemInternal& LToolBarItemInternal::operator=(const LToolBarItemInternal& other) {
  if (this == &other)
    return *this;
  static_cast<LToolBarItem&>(*this) = other;
  left = other.left, width = other.width, top = other.top, height = other.height;
  // Loaded pictures have a single owner and are not shared. Clearing picturesTried makes
  // DrawButton load them again for this copy.
  pictures.reset();
  picturesTried = false;
  hovered = other.hovered, pressed = other.pressed, dropdownPartPressed = other.dropdownPartPressed;
  toolTipShown = other.toolTipShown, enabled = other.enabled, drawn = other.drawn, hidden = other.hidden;
  chevron = other.chevron, activated = other.activated, checked = other.checked;
  separatorHidden = other.separatorHidden;
  std::memcpy(shortcut, other.shortcut, sizeof shortcut);
  captionWidth = other.captionWidth;
  // Needed after the base assignment, which left label and helpText pointing into the other item's
  // buffers. Those pointers would dangle when a vector moves its items and destroys the old ones.
  // It also marks the caption as unmeasured.
  SetTexts(other.caption_, other.tip_);
  return *this;
}

void LToolBarItemInternal::SetTexts(const char* caption, const char* tip) {
  SetCaption(caption);
  Copy259(tip_, tip);
  helpText = tip_;
  ownsHelpText = true;
}

void LToolBarItemInternal::SetCaption(const char* caption) {
  // The text may already be this item's own buffer; copying it onto itself would be an overlapping
  // memcpy, which is undefined.
  if (caption != caption_)
    Copy259(caption_, caption);
  label = caption_;
  ownsLabel = true;
  // A negative width means not measured yet; MeasureItem fills it in at the next layout.
  captionWidth = -1;
}

// ---- Set-up ----

void LTabbedToolBarPrivate::AppendTabEnd(std::vector<LToolBarItemInternal>& items) {
  // The type 5 item divides the tab: what stands before it is placed from the left edge, what
  // follows from the right. The chevron comes after it and so lands on the right. It starts
  // hidden, and LayoutItems shows it when the buttons do not fit.
  LToolBarItemInternal rightAlign;
  rightAlign.type = 5;
  items.push_back(rightAlign);
  LToolBarItemInternal chevron;
  chevron.SetTexts("", kChevronTip);
  chevron.hidden = true;
  chevron.chevron = true;
  items.push_back(chevron);
}

LTabbedToolBarPrivate::~LTabbedToolBarPrivate() {
  timer.TimerReset();
  // The window may have gone first, hence the test. Removing the property keeps
  // GetTabbedToolBarProperty from handing out a pointer to a destroyed toolbar.
  if (window != nullptr && platform::ui::Window::IsValid(window->GetWindowRef()))
    window->GetWindowRef()->RemoveProperty(kLPropertyCreator, kTagTabbedToolBar);
}

// The order matters: the tabs must exist before InitShortCutKeys writes key texts into their
// items, the control before LPaintControl::Init attaches to it, and the fonts before the objects
// that measure with them. The window property comes last, so a look-up finds a toolbar that is set
// up.
void LTabbedToolBarPrivate::Init(LWindow& w, const LTabbedToolBarTab* table, const LKeyToCommandMap* keys,
                                 int keyCount, int id) {
  window = &w;
  controlId = id;
  helpKey.entries[0].command = id;
  AddTabs(table);
  // A dialog may already have a control with this id; a new one is added only if it has none.
  // TabbedToolBarLayout sets its real width later.
  if (w.FindControlHandle(id) == nullptr)
    w.AddPaintControl(id, 0, 0, 500, LTabbedToolBar::kHeight);
  LPaintControl::Init(w, id);
  tabFont_.CreateFromDialog(&w, 0, false, false);
  buttonFont_.CreateFromDialog(&w, -1, false, false);
  tabMeasure_ = std::make_unique<QMMeasureText>(&w, tabFont_);
  buttonMeasure_ = std::make_unique<QMMeasureText>(&w, buttonFont_);
  w.AddTool(tip_, id, "", nullptr, nullptr, 0);
  if (keys != nullptr)
    InitShortCutKeys(keys, keyCount);
  w.GetWindowRef()->SetProperty(kLPropertyCreator, kTagTabbedToolBar, reinterpret_cast<intptr_t>(&owner_));
}

// The table ends at the first row with a null caption; a null table gives no rows. Three rows make
// five entries: the hidden one at index 0, the caller's tabs at 1 to 3, and an end marker. The
// table's first row is therefore tab 1.
void LTabbedToolBarPrivate::AddTabs(const LTabbedToolBarTab* table) {
  int rows = 0;
  while (table != nullptr && table[rows].caption != nullptr)
    ++rows;
  // Destroys the old items, so a pressedItem pointing at one of them must not be used afterwards.
  tabs_.clear();
  tabs_.resize(rows + 2);
  Copy259(tabs_[0].caption, "File");
  tabs_[0].hidden = true;
  for (int i = 0; i < rows; ++i) {
    LTabbedToolBarTabInternal& tab = tabs_[i + 1];
    tab.command = table[i].command;
    Copy259(tab.caption, table[i].caption);
    for (int k = 0; k < table[i].count; ++k) {
      const LToolBar::ToolBarItem& row = table[i].items[k];
      LToolBarItem item(row);
      item.identifier = nullptr;
      tab.items.emplace_back(item);
    }
    AppendTabEnd(tab.items);
  }
  tabs_.back().endMarker = true;
}

void LTabbedToolBarPrivate::InitShortCutKeys(const LKeyToCommandMap* keys, int keyCount) {
  // Walks backwards so that the first key listed for a command is written last and wins. If
  // entries 2 and 5 both name a command, the tip shows the key of entry 2.
  for (int i = keyCount - 1; i >= 0; --i) {
    char text[260];
    keys[i].key.GetDescription(text);
    for (int t = 0; t < GetTabCount(); ++t)
      if (LToolBarItemInternal* item = GetItemInTab(t, keys[i].command))
        Copy259(item->shortcut, text);
  }
}

// ---- Look-ups and state by command ----

LToolBarItemInternal* LTabbedToolBarPrivate::GetItemInTab(int tab, int command) {
  // A tab out of range gives null, the same result as an unknown command, so callers need one test
  // for both.
  if (tab < 0 || tab >= GetTabCount())
    return nullptr;
  // Separators and the chevron are passed over, since their command value could equal the one
  // looked for. If a command occurs twice in a tab, the first item is returned.
  for (LToolBarItemInternal& item : tabs_[tab].items)
    if (static_cast<int>(item.command) == command && !item.IsSeparator() && !item.chevron)
      return &item;
  return nullptr;
}

// Returns the match in the lowest tab. Callers that must reach a command's items on other tabs too
// loop over GetItemInTab instead, as EnableItem does.
LToolBarItemInternal* LTabbedToolBarPrivate::GetItem(int command) {
  for (int t = 0; t < GetTabCount(); ++t)
    if (LToolBarItemInternal* item = GetItemInTab(t, command))
      return item;
  return nullptr;
}

const LToolBarItemInternal* LTabbedToolBarPrivate::GetItem(int command) const {
  return const_cast<LTabbedToolBarPrivate*>(this)->GetItem(command);
}

// Adds the key in brackets, so a tip "Save" with the shortcut "Ctrl+S" becomes "Save (Ctrl+S)".
// The buffer must hold 260 bytes; a longer result is cut.
void LTabbedToolBarPrivate::GetToolTipText(const LToolBarItemInternal& item, char* out) {
  if (item.shortcut[0] != '\0')
    Copy259(out, (std::string(item.Tip()) + " (" + item.shortcut + ")").c_str());
  else
    Copy259(out, item.Tip());
}

void LTabbedToolBarPrivate::UpdateItem(const LToolBarItemInternal& item) {
  // An item without a width has not been laid out or takes no room, so it has no rectangle to
  // repaint and the whole control is repainted instead.
  if (item.width > 0)
    Update(item.left, item.top, item.width, item.height);
  else
    Update();
}

void LTabbedToolBarPrivate::EnableItem(int command, bool enable) {
  for (int t = 0; t < GetTabCount(); ++t) {
    LToolBarItemInternal* item = GetItemInTab(t, command);
    // Skipping items already in the wanted state avoids a repaint, so this can be called often at
    // little cost.
    if (item == nullptr || item->enabled == enable)
      continue;
    item->enabled = enable;
    // Items on the other tabs are not on screen. Their new state shows when their tab is next
    // painted.
    if (t == currentTab)
      UpdateItem(*item);
  }
}

void LTabbedToolBarPrivate::HideItem(int command, bool hide) {
  for (int t = 0; t < GetTabCount(); ++t)
    if (LToolBarItemInternal* item = GetItemInTab(t, command))
      item->hidden = hide;
  // Hiding an item moves its neighbours and can change which separators show and whether the
  // chevron is needed, so one item's repaint would not do.
  LayoutItems(surfaceWidth);
  Update();
}

void LTabbedToolBarPrivate::SetItemCheck(int command, bool check) {
  for (int t = 0; t < GetTabCount(); ++t) {
    LToolBarItemInternal* item = GetItemInTab(t, command);
    if (item == nullptr)
      continue;
    if (!LToolBar::IsCheck(item->type))
      return;
    if (item->checked == check)
      continue;
    item->checked = check;
    if (t == currentTab)
      UpdateItem(*item);
  }
}

void LTabbedToolBarPrivate::SetItemImage(int command, int image) {
  if (LToolBarItemInternal* item = GetItem(command)) {
    item->image = image;
    // Dropping the pictures and the tried mark makes the next DrawButton load the new image, even
    // if loading the old one had failed.
    item->pictures.reset();
    item->picturesTried = false;
    Update();
  }
}

void LTabbedToolBarPrivate::SetItemText(int command, const char* text) {
  if (LToolBarItemInternal* item = GetItem(command)) {
    // Forgets the measured width too. The repaint lays the row out again through DrawToolbar, so a
    // longer caption gets its room there.
    item->SetCaption(text);
    Update();
  }
}

void LTabbedToolBarPrivate::SetDropdown(int command, int dropdownCommand) {
  for (LTabbedToolBarTabInternal& tab : tabs_)
    for (LToolBarItemInternal& item : tab.items)
      if (static_cast<int>(item.command) == command && !item.IsSeparator())
        item.dropdownCommand = static_cast<uint16_t>(dropdownCommand);
}

void LTabbedToolBarPrivate::SetTabTip(int tab, const char* text) {
  if (tab >= 0 && tab < GetTabCount())
    Copy259(tabs_[tab].tip, text);
}

void LTabbedToolBarPrivate::BubbleTipRun(int command, const char* title, const char* text) {
  const LToolBarItemInternal* item = GetItemInTab(currentTab, command);
  if (item == nullptr || window == nullptr)
    return;
  int sx = 0, sy = 0;
  LWindow::GetControlAbsoluteScreenPositionPixels(GetView(), sx, sy);
  // Aims at the middle of the button: half its width across and 26 + 29 = 55 pixels below the
  // control's top. These are screen pixels, which is why the control's own screen position is
  // added.
  window->_BubbleTipRun(GetView(), text, sx + item->left + item->width / 2, sy + 26 + 59 / 2, 0, title);
}

bool LTabbedToolBarPrivate::GetControlBounds(int command, int& x, int& y, int& width, int& height) const {
  const LToolBarItemInternal* item = const_cast<LTabbedToolBarPrivate*>(this)->GetItemInTab(currentTab, command);
  // On false the four outputs are left unwritten, so the caller must test the result. A command
  // found only on another tab counts as missing.
  if (item == nullptr)
    return false;
  int cx = 0, cy = 0;
  GetPositionRealWindowPixels(cx, cy);
  x = item->left + 1;
  y = cy + 23;
  width = item->width;
  height = 59;
  return true;
}

void LTabbedToolBarPrivate::SetCurrentTab(int tab) {
  // Index 0 is the hidden entry, so it cannot be made current. Choosing the current tab again does
  // nothing.
  if (tab < 1 || tab >= GetTabCount() || tab == currentTab)
    return;
  // Must come before currentTab changes, because it clears the hover and press marks of the
  // current tab's items. Afterwards the old tab would keep them and show them on return.
  LeaveHandling();
  currentTab = tab;
  LayoutItems(surfaceWidth);
  Update();
}

// ---- Layout ----

void LTabbedToolBarPrivate::MeasureItem(LToolBarItemInternal& item) {
  if (item.captionWidth >= 0)
    return;
  // Set before measuring, so that an empty caption, or one met before the measuring object exists,
  // counts as measured with width 0.
  item.captionWidth = 0;
  if (buttonMeasure_ && item.Caption()[0] != '\0') {
    SIZE size;
    buttonMeasure_->Measure(item.Caption(), size);
    item.captionWidth = size.cx;
  }
}

// Hidden items take no room but keep their place in the list. A button is at least 42 wide plus 4,
// or plus 19 with an arrow: a caption of 30 gives 46 or 61, one of 60 gives 64 or 79.
int LTabbedToolBarPrivate::ItemWidth(LToolBarItemInternal& item) {
  if (item.hidden || (item.type == 6 && item.separatorHidden))
    return 0;
  if (item.IsSeparator())
    return 10;
  if (item.chevron)
    return 22;
  MeasureItem(item);
  const bool dropdown = LToolBar::IsSplitDropdown(item.type) || LToolBar::IsWholeDropdown(item.type);
  return std::max(item.captionWidth, 42) + (dropdown ? 19 : 4);
}

// Works in passes that build on each other: separators, the left group, the right group, the
// chevron, and then the drawn flags. Widths depend on separatorHidden, so the separator pass must
// be first.
void LTabbedToolBarPrivate::LayoutItems(int width) {
  if (currentTab < 0 || currentTab >= GetTabCount())
    return;
  std::vector<LToolBarItemInternal>& items = CurrentItems();
  // Leading, trailing and doubled separators go.
  bool seen = false;
  // Going from the end, a separator stays if a visible button was met since the last separator or
  // type 5 item. In A, separator, separator, B the right separator stays and the left one is
  // hidden.
  for (size_t i = items.size(); i-- > 0;) {
    LToolBarItemInternal& item = items[i];
    if (item.type == 5) {
      seen = false;
    } else if (item.type == 6) {
      item.separatorHidden = !seen;
      seen = false;
    } else if (!item.hidden && !item.chevron) {
      seen = true;
    }
  }
  // Without a type 5 item split stays at the list's size, so the whole list is placed from the
  // left and placeRight has nothing to do.
  size_t split = items.size();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].type == 5) {
      split = i;
      break;
    }
  int x = kButtonsInset;
  // The type 5 item itself is placed here too, as the last of the left group, so its width counts
  // in leftEnd.
  for (size_t i = 0; i < items.size() && i <= split; ++i) {
    items[i].left = x;
    items[i].width = ItemWidth(items[i]);
    items[i].top = kButtonTop;
    items[i].height = kButtonAreaHeight;
    x += items[i].width;
  }
  const int leftEnd = x;
  // Places the items after the split from the right edge inwards and returns the left edge of that
  // group. It is called a second time if the chevron appears, since the chevron takes up room.
  const auto placeRight = [&] {
    int rx = width - kButtonsInset;
    for (size_t i = items.size(); i-- > split + 1;) {
      items[i].width = ItemWidth(items[i]);
      items[i].left = rx - items[i].width;
      items[i].top = kButtonTop;
      items[i].height = kButtonAreaHeight;
      rx = items[i].left;
    }
    return rx;
  };
  // The chevron may still be showing from the last layout. It is hidden first so that the test
  // below starts from the width without it, and it goes away again when the control grows.
  for (LToolBarItemInternal& item : items)
    if (item.chevron)
      item.hidden = true;
  int rightStart = placeRight();
  // Overflow: measured as if the chevron were shown.
  if (leftEnd >= rightStart - 22) {
    // The 22 in the test is the chevron's width from ItemWidth, and the two must stay equal. With
    // rightStart at 480, a leftEnd of 457 leaves the chevron hidden, while 458 shows it and moves
    // rightStart to 458.
    for (LToolBarItemInternal& item : items)
      if (item.chevron)
        item.hidden = false;
    rightStart = placeRight();
  }
  for (size_t i = 0; i < items.size(); ++i) {
    LToolBarItemInternal& item = items[i];
    if (i > split) {
      item.drawn = !item.hidden;
      continue;
    }
    // A button must end before the right group starts; one that touches it is left out. Buttons
    // left out this way, but not hidden by the program, are what GetChevronMenuCommands lists.
    item.drawn = !item.hidden && item.left + item.width < rightStart;
    if (!item.drawn && !item.hidden) {
      // A button that has dropped out of the row gets no more mouse handling, so marks left on it
      // would stay until it came back.
      item.pressed = item.dropdownPartPressed = false;
      item.toolTipShown = false;
    }
  }
  LayoutTabs(width);
}

void LTabbedToolBarPrivate::LayoutTabs(int width) {
  (void)width;
  int x = kButtonsInset;
  for (int t = 0; t < GetTabCount(); ++t) {
    LTabbedToolBarTabInternal& tab = tabs_[t];
    // Takes no room and moves nothing along, so the first visible tab starts at the inset although
    // index 0 is hidden.
    if (tab.hidden) {
      tab.width = 0;
      continue;
    }
    // Captions are measured once and the width is kept. Without a measuring object the width stays
    // negative, counts as 0 below and is tried again at the next layout.
    if (tab.captionWidth < 0 && tabMeasure_) {
      SIZE size;
      tabMeasure_->Measure(tab.caption, size);
      tab.captionWidth = size.cx;
    }
    tab.x = x;
    tab.width = std::max(std::max(tab.captionWidth, 0) + 8, kMinTabWidth);
    x += tab.width + kTabGap;
  }
}

// ---- Painting ----

void LTabbedToolBarPrivate::DrawHelpButton(LPaintContext& ctx) {
  if (!helpPictureTried_) {
    // Set before loading, so a picture that cannot be loaded is not tried again at every paint;
    // the button is then simply not drawn.
    helpPictureTried_ = true;
    helpPicture_ = std::make_unique<LGuiBitmapEnabledDisabled>();
    if (!LGuiBitmapEnabledDisabledLoadFromBitmapOrIcon(*helpPicture_, kHelpPicture))
      helpPicture_.reset();
  }
  if (!helpPicture_)
    return;
  const LGuiJPG& picture = helpHovered ? helpPicture_->pressed : helpPicture_->normal;
  picture.Draw(ctx.target, helpX + (helpPressed && helpPressedInside ? 1 : 0), helpY, kHelpSize, kHelpSize);
}

void LTabbedToolBarPrivate::DrawTabs(LPaintContext& ctx, int width) {
  (void)width;
  ctx.SetFont(tabFont_);
  // Prepaint has just placed the bar from the new helpX, so this limit fits the present width.
  const int shareLeft = shareLinkBar.GetLeft();
  for (int t = 0; t < GetTabCount(); ++t) {
    const LTabbedToolBarTabInternal& tab = tabs_[t];
    if (tab.hidden)
      continue;
    const bool current = t == currentTab;
    const bool hovered = !current && t == hoveredTab;
    const bool coloured = current || hovered;
    // A tab that would pass its limit is left out whole rather than cut. One at x 300 with width
    // 80 needs 384, so a limit of 384 still draws it and 383 does not.
    if (tab.x + tab.width + 4 > (coloured ? shareLeft : helpX))
      continue;
    if (coloured) {
      // Covers y 3 to 26 and so paints over the line that Prepaint drew at y 25, which opens the
      // tab towards the button row.
      FillRect(ctx, current ? LGuiColor(255, 255, 255) : kHoverFill, tab.x + 1, 3, tab.width - 1, 24);
      const LGuiColor outline = current ? kLinePen : kHoverOutline;
      SetPenColor(ctx, outline);
      DrawLine(ctx, tab.x, kTabBottom, tab.x, kTabTop);
      DrawLine(ctx, tab.x, kTabTop, tab.x + tab.width, kTabTop);
      DrawLine(ctx, tab.x + tab.width, kTabTop, tab.x + tab.width, 25);
    }
    SetTextColor(ctx, hovered ? LGuiColor(255, 255, 255) : LGuiColor(0, 0, 0));
    _DrawText(ctx, tab.caption, tab.x + 2, 4, tab.width - 4, 20, kLAlignCenterX, kLAlignCenterY, kLTextNoWrap,
              kLTextTrimEllipsis, true);
  }
}

void LTabbedToolBarPrivate::DrawDropdownArrow(LPaintContext& ctx, const LToolBarItemInternal& item) {
  const int c = item.left + item.width / 2;
  int x0 = 0, y0 = 0;
  if (LToolBar::IsWholeDropdown(item.type)) {
    // The arrow moves one pixel right and down together with the pressed frame that DrawButton has
    // drawn behind it.
    x0 = c + 19 + (item.pressed ? 1 : 0);
    y0 = item.top + 16 + (item.pressed ? 1 : 0);
  } else {
    if (item.dropdownPartPressed) {
      FillRectGradientVertical(ctx, LGuiColor(160, 160, 160), LGuiColor(210, 210, 210), c + 21, item.top + 9, 13, 32);
      DrawFrameAA(ctx, LGuiColor(130, 130, 130), float(c + 21), float(item.top + 9), 13, 32, 1);
      x0 = c + 24;
      y0 = item.top + item.height / 2 + 5;
    } else {
      SetPenColor(ctx, LGuiColor::GetSysActiveBorderColor());
      // Marks where the arrow part begins; IsDropdownPart uses the same offset of 19, so change
      // both together.
      DrawLine(ctx, c + 19, item.top + 9, c + 19, item.top + 39);
      x0 = c + 23;
      y0 = item.top + item.height / 2 + 4;
    }
  }
  SetPenColor(ctx, item.enabled ? LGuiColor(0, 0, 0) : kLinePen);
  // Four lines, each one pixel shorter at both ends than the one above, make a triangle pointing
  // down: from x0 to x0 + 7 at the top, from x0 + 3 to x0 + 4 at the bottom.
  for (int i = 0; i < 4; ++i)
    DrawLine(ctx, x0 + i, y0 + i, x0 + 7 - i, y0 + i);
}

void LTabbedToolBarPrivate::DrawButton(LPaintContext& ctx, LToolBarItemInternal& item) {
  if (item.hidden || item.type == 5)
    return;
  const int cx = item.left + item.width / 2;
  if (item.type == 6) {
    if (item.separatorHidden)
      return;
    SetPenColor(ctx, kLinePen);
    DrawLine(ctx, cx, item.top + 4, cx, item.top + item.height - 4);
    return;
  }
  if (item.chevron) {
    const int cy = item.top + item.height / 2;
    const LGuiColor colours[3] = {LGuiColor(255, 255, 255), LGuiColor(0, 0, 0), LGuiColor(96, 96, 128)};
    // Draws the double arrow three times, one pixel further right and one taller each time, so
    // later colours lie over earlier ones. With cx 20 the tips are at 20 and 24, then 21 and 25,
    // then 22 and 26.
    for (int k = 0; k < 3; ++k) {
      const int half = 3 + k;
      SetPenColor(ctx, colours[k]);
      for (int tip : {cx + k, cx + 4 + k}) {
        DrawLine(ctx, tip - 4, cy - half, tip, cy);
        DrawLine(ctx, tip, cy, tip - 4, cy + half);
      }
    }
    return;
  }
  // A checked button looks held down even when the mouse is not on it.
  const bool down = item.pressed || item.checked;
  if (LToolBar::IsWholeDropdown(item.type) && item.pressed) {
    FillRectGradientVertical(ctx, LGuiColor(160, 160, 160), LGuiColor(210, 210, 210), cx - 18, item.top + 6, 48, 38);
    DrawFrameAA(ctx, LGuiColor(130, 130, 130), float(cx - 18), float(item.top + 6), 48, 38, 1);
  }
  if (!item.picturesTried) {
    // Set before loading, so an image that is missing or 0 is not looked for again at every paint.
    // SetItemImage clears the mark.
    item.picturesTried = true;
    item.pictures = std::make_unique<LGuiBitmapEnabledDisabled>();
    if (item.image == 0 || !LGuiBitmapEnabledDisabledLoadFromBitmapOrIcon(*item.pictures, std::abs(item.image)))
      item.pictures.reset();
  }
  if (item.pictures) {
    // Tested before down, so a checked button that is disabled still shows the disabled picture.
    // The pressed picture is drawn one pixel right and down.
    if (!item.enabled)
      item.pictures->disabled.Draw(ctx.target, cx - 16, item.top + 8, 32, 32);
    else if (down)
      item.pictures->pressed.Draw(ctx.target, cx - 15, item.top + 9, 32, 32);
    else
      item.pictures->normal.Draw(ctx.target, cx - 16, item.top + 8, 32, 32);
  }
  if (LToolBar::IsDropdown(item.type))
    DrawDropdownArrow(ctx, item);
  ctx.SetFont(buttonFont_);
  SetTextColor(ctx, item.enabled ? LGuiColor::GetSysButtonTextColor() : LGuiColor(128, 128, 128));
  _DrawText(ctx, item.Caption(), item.left + (down ? 1 : 0), item.top + 42, item.width,
            item.height - 42 - 2, kLAlignCenterX, kLAlignBottom, kLTextWrap, kLTextNoTrimming, true);
}

void LTabbedToolBarPrivate::DrawToolbar(LPaintContext& ctx, int width) {
  const LGuiColor base = LGuiColor::GetSysControlBackgroundColor();
  // Takes 87 percent of the background colour for the lower end of the gradient. The product is
  // worked out as int before the cast, so it does not overflow: 240 gives 20880 / 100 = 208.
  const LGuiColor bottom(uint8_t(base.GetRed() * 87 / 100), uint8_t(base.GetGreen() * 87 / 100),
                         uint8_t(base.GetBlue() * 87 / 100));
  FillRectGradientVertical(ctx, LGuiColor(255, 255, 255), bottom, 0, kButtonTop, width, kButtonAreaHeight);
  SetPenColor(ctx, LGuiColor(0, 0, 0));
  DrawLine(ctx, 0, 84, width, 84);
  // Must come before the drawing loop, which goes by the drawn flags set here. It also picks up
  // captions changed since the last paint.
  LayoutItems(width);
  std::vector<LToolBarItemInternal>& items = CurrentItems();
  for (size_t i = items.size(); i-- > 0;)
    if (items[i].drawn)
      DrawButton(ctx, items[i]);
}

void LTabbedToolBarPrivate::Prepaint(LPaintContext& ctx) {
  const int width = surfaceWidth;
  FillRect(ctx, kTabStrip, 0, 0, width, kTabStripHeight);
  // Worked out at each paint and kept, because the mouse handlers test against it. With a width of
  // 600 the button starts at 600 - 16 - 8 = 576, and the share bar ends 8 before that, at 568.
  helpX = width - kHelpSize - kHelpSize / 2;
  helpY = (kTabStripHeight - kHelpSize) / 2;
  DrawHelpButton(ctx);
  shareLinkBar.SetRightTop(helpX - 8, 5);
  SetPenColor(ctx, kLinePen);
  // Drawn before the tabs, so that a coloured tab can paint over its stretch of the line.
  DrawLine(ctx, 0, 25, width, 25);
  DrawTabs(ctx, width);
  DrawToolbar(ctx, width);
}

// ---- Mouse ----

bool LTabbedToolBarPrivate::IsAPopupOpen() const {
  // An inactive window, or none at all, counts as an open popup too, so the handlers that ask
  // leave the buttons alone then.
  return LWindow::bIsUsingPopupMenu || window == nullptr || !window->GetWindowRef()->IsActive();
}

void LTabbedToolBarPrivate::SetTip(const char* text, int x, int y, int width, int height) {
  if (window == nullptr)
    return;
  const RECT rect{x, y, x + width, y + height};
  // The control has one tool tip, whose text and rectangle are replaced as the pointer moves.
  // Empty text with an empty rectangle takes the tip away.
  window->UpdateTool(tip_, controlId, text, &rect, nullptr, 0);
}

void LTabbedToolBarPrivate::tmntfTimer() {
  if (IsAPopupOpen()) {
    // Starts itself again as long as the popup is open, so the marks are cleared soon after it
    // closes even if no further mouse event arrives.
    timer.TimerSet(10, this);
    return;
  }
  LeaveHandling();
  Update();
}

void LTabbedToolBarPrivate::LeaveHandling() {
  if (hoveredTab != -1) {
    hoveredTab = -1;
    Update(0, 0, surfaceWidth, kTabStripHeight);
  }
  for (LToolBarItemInternal& item : CurrentItems()) {
    bool changed = item.hovered || item.toolTipShown;
    item.hovered = false;
    item.toolTipShown = false;
    // An activated item is one whose press is still being carried out in EvLButtonDown; it keeps
    // its pressed look until that is done.
    if (!item.activated && (item.pressed || item.dropdownPartPressed)) {
      item.pressed = item.dropdownPartPressed = false;
      changed = true;
    }
    if (changed)
      UpdateItem(item);
  }
  SetTip("", 0, 0, 0, 0);
}

void LTabbedToolBarPrivate::EvMouseOut() {
  if (IsAPopupOpen()) {
    timer.TimerSet(10, this);
    return;
  }
  LeaveHandling();
}

void LTabbedToolBarPrivate::EvLButtonDown(int x, int y) {
  if (IsAPopupOpen()) {
    timer.TimerSet(10, this);
    return;
  }
  hoveredTab = -1;
  for (int t = 0; t < GetTabCount(); ++t) {
    const LTabbedToolBarTabInternal& tab = tabs_[t];
    if (!tab.hidden && x >= tab.x && x <= tab.x + tab.width && InTabStrip(y)) {
      if (t != currentTab) {
        // The tab is switched before its command runs, so the command's handler already sees the
        // new current tab.
        SetCurrentTab(t);
        if (window != nullptr)
          window->RunCommand(tab.command);
      }
      Update();
      return;
    }
  }
  if (x >= helpX && x <= helpX + kHelpSize && y >= helpY && y <= helpY + kHelpSize) {
    helpPressed = helpPressedInside = true;
    SetCapture();
    Update(helpX, helpY, kHelpSize + 1, kHelpSize + 1);
  }
  if (InButtonRow(y)) {
    for (LToolBarItemInternal& item : CurrentItems()) {
      if (!item.drawn || item.hidden || !item.enabled || item.IsSeparator() || !Over(item, x))
        continue;
      const bool wholeDropdown = LToolBar::IsWholeDropdown(item.type);
      if (!item.chevron && !wholeDropdown && !IsDropdownPart(item, x)) {
        item.pressed = true;
        // Points into the tab's item vector, so no items may be added to or removed from that
        // vector while the button is held. The capture brings the release here even if the pointer
        // has left the control.
        pressedItem = &item;
        SetCapture();
        UpdateItem(item);
        return;
      }
      if (item.chevron || wholeDropdown)
        item.pressed = true;
      else
        item.dropdownPartPressed = true;
      // Keeps LeaveHandling from lifting the button while the menu is being opened, as mouse and
      // timer handling can run in between.
      item.activated = true;
      UpdateItem(item);
      LWindow::LProcessClearEventQueue();
      if (item.chevron)
        ShowChevronMenu();
      else if (window != nullptr)
        window->PostCommand(wholeDropdown ? static_cast<int>(item.command) : item.dropdownCommand);
      // Nothing lifts the button directly here: the timer's LeaveHandling does it, which works
      // because activated is cleared right after.
      timer.TimerSet(300, this);
      item.activated = false;
      return;
    }
  }
  if (shareLinkBar.IsActive() && shareLinkBar.HandlePress(x, y))
    SetCapture();
}

void LTabbedToolBarPrivate::EvMouseMove(int x, int y) {
  if (IsAPopupOpen()) {
    timer.TimerSet(10, this);
    return;
  }
  // While a button is held it lifts when the pointer leaves it and goes down again on return, and
  // nothing else reacts. EvLButtonUp needs pressed to be set, so letting go outside cancels the
  // click.
  if (pressedItem != nullptr) {
    const bool inside = InButtonRow(y) && Over(*pressedItem, x);
    if (inside != pressedItem->pressed) {
      pressedItem->pressed = inside;
      UpdateItem(*pressedItem);
    }
    return;
  }
  for (LToolBarItemInternal& item : CurrentItems()) {
    if (!item.pressed && !item.hovered && !item.dropdownPartPressed)
      continue;
    // The pointer is still on the marked item, so its hover state and tip stand as they are.
    if (InButtonRow(y) && Over(item, x))
      return;
    item.hovered = false;
    item.toolTipShown = false;
    if (!(LToolBar::IsCheck(item.type) && item.checked))
      item.pressed = false;
    item.dropdownPartPressed = false;
    UpdateItem(item);
  }
  if (InTabStrip(y)) {
    int hovered = -1;
    for (int t = 0; t < GetTabCount(); ++t) {
      const LTabbedToolBarTabInternal& tab = tabs_[t];
      if (!tab.hidden && t != currentTab && x >= tab.x && x <= tab.x + tab.width)
        hovered = t;
    }
    // The tip and the strip are touched only when another tab is reached, not at each small move.
    if (hovered != hoveredTab) {
      hoveredTab = hovered;
      if (hovered >= 0)
        SetTip(tabs_[hovered].tip, tabs_[hovered].x, 2, tabs_[hovered].width, 24);
      Update(0, 0, surfaceWidth, kTabStripHeight);
    }
  } else if (hoveredTab != -1) {
    hoveredTab = -1;
    Update(0, 0, surfaceWidth, kTabStripHeight);
  }
  const bool overHelp = x >= helpX && x <= helpX + kHelpSize && y >= helpY && y <= helpY + kHelpSize;
  if (helpPressed) {
    helpPressedInside = overHelp;
  } else if (overHelp != helpHovered) {
    helpHovered = overHelp;
    if (overHelp) {
      char key[260] = {};
      helpKey.entries[0].key.GetDescription(key);
      SetTip((std::string(kHelpTip) + " (" + key + ")").c_str(), helpX, helpY, kHelpSize, kHelpSize);
    } else {
      SetTip("", 0, 0, 0, 0);
    }
    Update(helpX, helpY, kHelpSize + 1, kHelpSize + 1);
  }
  if (InButtonRow(y)) {
    for (LToolBarItemInternal& item : CurrentItems()) {
      if (!item.enabled || !item.drawn || item.hidden || item.IsSeparator() || !Over(item, x))
        continue;
      // With a mouse button down no new item lights up, so dragging across the row leaves it
      // quiet.
      if (!item.hovered && !item.pressed && platform::ui::GetCurrentMouseButtons() == 0) {
        item.hovered = true;
        if (!item.toolTipShown && item.Tip()[0] != '\0') {
          char text[260];
          GetToolTipText(item, text);
          SetTip(text, item.left, item.top, item.width, item.height);
          item.toolTipShown = true;
        }
        UpdateItem(item);
      }
      return;
    }
  }
  // Reached when no usable button lies under the pointer. Tabs and the help button have set their
  // own tips above, so those are left alone.
  if (!InTabStrip(y) && !overHelp)
    SetTip("", 0, 0, 0, 0);
}

void LTabbedToolBarPrivate::EvLButtonUp(int x, int y) {
  LToolBarItemInternal* pressed = pressedItem;
  // Cleared before the command is sent, so that mouse events handled while it runs find no held
  // button.
  pressedItem = nullptr;
  ReleaseCapture();
  if (!IsAPopupOpen()) {
    if (helpPressed && helpPressedInside && window != nullptr)
      window->CmHelp();
    helpPressed = helpPressedInside = false;
    if (InButtonRow(y) && pressed != nullptr) {
      for (LToolBarItemInternal& item : CurrentItems()) {
        // The release counts only on the same item, still pressed and on its main part. Pressing a
        // split button's main part and letting go on its arrow sends nothing.
        if (&item != pressed || !item.drawn || !item.enabled || !item.pressed || item.IsSeparator() ||
            LToolBar::IsWholeDropdown(item.type) || !Over(item, x) || IsDropdownPart(item, x))
          continue;
        if (LToolBar::IsCheck(item.type)) {
          // Switched before the command is sent, so the handler finds the new state.
          item.checked = !item.checked;
          item.pressed = false;
        }
        // Copied first, and the marks are cleared before sending, so the item is not touched after
        // the handler has run.
        const int command = static_cast<int>(item.command);
        LeaveHandling();
        Update();
        if (window != nullptr)
          window->SendCommand(command);
        return;
      }
    }
  }
  LeaveHandling();
  Update();
}

void LTabbedToolBarPrivate::EvRButtonDown(int, int) { SetTip("", 0, 0, 0, 0); }

void LTabbedToolBarPrivate::EvSize() {
  LayoutItems(surfaceWidth);
  Update();
}

// ---- The chevron menu ----

std::vector<int> LTabbedToolBarPrivate::GetChevronMenuCommands() const {
  std::vector<int> commands;
  bool separator = false;
  for (const LToolBarItemInternal& item : tabs_[currentTab].items) {
    if (item.drawn || item.hidden || item.chevron || item.type == 5 || (item.type == 6 && item.separatorHidden))
      continue;
    if (item.type == 6) {
      // Only noted here and added when another command follows, so the menu does not start or end
      // with a separator or show two in a row. Separator, 7, separator, separator, 9, separator
      // gives 7, 0, 9.
      separator = !commands.empty();
      continue;
    }
    if (separator)
      commands.push_back(0);
    separator = false;
    commands.push_back(static_cast<int>(item.command));
  }
  return commands;
}

void LTabbedToolBarPrivate::ShowChevronMenu() {
  const std::vector<int> commands = GetChevronMenuCommands();
  // lastChevronMenuMs_ is taken after the display call returns, so a press less than 2 ms later
  // does not bring the menu straight back.
  if (commands.empty() || window == nullptr || NowMs() - lastChevronMenuMs_ < 2)
    return;
  LPopupMenu menu;
  for (int command : commands) {
    if (command == 0) {
      menu.AppendSeparator();
      continue;
    }
    // Not tested for null: the commands have just been gathered from this same tab.
    const LToolBarItemInternal* item = GetItemInTab(currentTab, command);
    // Holds the longest caption of 259 bytes, the three dots and the terminator, 263 bytes in all.
    char text[270];
    std::snprintf(text, sizeof text, LToolBar::IsDropdown(item->type) ? "%s..." : "%s", item->Caption());
    menu.AppendMenuItem(command, text, item->enabled);
  }
  int x = 0, y = 0;
  GetPositionRealWindowPixels(x, y);
  // The point is the lower right corner of the toolbar, so the menu hangs below it and extends to
  // the left, under the chevron.
  window->DisplayPopupMenuAtPointRightAlign(menu, LPoint(x + surfaceWidth, y + LTabbedToolBar::kHeight));
  lastChevronMenuMs_ = NowMs();
}

// ---- The toolbar ----

LTabbedToolBar::LTabbedToolBar() : private_(std::make_unique<LTabbedToolBarPrivate>(*this)) {}
// Defined here, where the private class is complete, because unique_ptr needs the full type to
// delete it.
LTabbedToolBar::~LTabbedToolBar() = default;

void LTabbedToolBar::TabbedToolBarInit(LWindow& window, const LTabbedToolBarTab* tabs, const LKeyToCommandMap* keys,
                                       int keyCount, int id) {
  private_->Init(window, tabs, keys, keyCount, id);
}

void LTabbedToolBar::TabbedToolBarLayout(int& y, int width, int height) {
  (void)height;
  if (private_->window != nullptr)
    private_->window->MoveControlPixels(private_->controlId, 0, y, width, kHeight);
  // Moves y on to the toolbar's lower edge, so the caller can place the next control there. This
  // happens even before the toolbar has a window.
  y += kHeight;
  private_->Update();
}

int LTabbedToolBar::GetCurrentTab() const { return private_->currentTab; }
void LTabbedToolBar::EnableToolBarItem(int command, bool enable) { private_->EnableItem(command, enable); }
void LTabbedToolBar::HideToolBarItem(int command, bool hide) { private_->HideItem(command, hide); }
bool LTabbedToolBar::IsToolBarItemEnabled(int command) const {
  const LToolBarItemInternal* item = private_->GetItem(command);
  // An unknown command counts as disabled. If several tabs have the command, the lowest tab
  // answers, and EnableItem keeps the others in step.
  return item != nullptr && item->enabled;
}
void LTabbedToolBar::SetToolBarItemCheck(int command, bool check) { private_->SetItemCheck(command, check); }
void LTabbedToolBar::SetToolBarItemImage(int command, int image) { private_->SetItemImage(command, image); }
void LTabbedToolBar::SetToolBarItemText(int command, const char* text) { private_->SetItemText(command, text); }
void LTabbedToolBar::HandleToolBarItemDropdown(LWindow& window, int command, int dropdownCommand) {
  (void)window;
  private_->SetDropdown(command, dropdownCommand);
}
void LTabbedToolBar::TabbedToolBarTipSet(int tab, const char* text) { private_->SetTabTip(tab, text); }
void LTabbedToolBar::TabbedToolBarBubbleTipRun(int command, const char* title, const char* text) {
  private_->BubbleTipRun(command, title, text);
}
bool LTabbedToolBar::GetTabbedToolBarControlBounds(int command, int& x, int& y, int& width, int& height) const {
  return private_->GetControlBounds(command, x, y, width, height);
}
int LTabbedToolBar::CustomTabAdd(int command, const char* name) { return private_->CustomTabAdd(command, name); }
void LTabbedToolBar::CustomTabUpdate() { private_->CustomTabUpdate(); }
void LTabbedToolBar::CustomTabEdit() { private_->CustomTabEdit(); }
void LTabbedToolBar::ShareLinkBarShow() {
  private_->shareLinkBar.Show(true);
  private_->Update();
}
void LTabbedToolBar::ShareLinkBarHide() {
  private_->shareLinkBar.Show(false);
  private_->Update();
}

LTabbedToolBar* LTabbedToolBar::GetTabbedToolBarProperty(WindowRef window) {
  if (!platform::ui::Window::IsValid(window))
    return nullptr;
  // Init stored the pointer as this same type, so the cast gives it back unchanged. A window
  // without a toolbar gives 0, hence null. The caller does not own the result, which ends with the
  // toolbar.
  return reinterpret_cast<LTabbedToolBar*>(window->GetPropertyOr(kLPropertyCreator, kTagTabbedToolBar, 0));
}
