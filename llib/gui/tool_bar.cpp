/*
 * Builds a window's toolbar from a table of rows and turns clicks on it into the window's
 * commands. The rows are copied into items_, and the native bar is filled from the identifiers
 * derived from them. Later calls find a row by its command and reach the native item through that
 * identifier. Dropdown rows are drawn and tracked here, by callbacks that share one state object
 * per item in dropdowns_. The window carries a pointer to the bar as a property, which is how the
 * static functions get from a window to its bar.
 */
#include "llib/gui/tool_bar.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "llib/gui/application.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/gui_icon.h"
#include "llib/gui/key.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/window_codes.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "platform/paint/desktop_icons.h"
#include "platform/paint/picture_qt.h"
#include "platform/ui/toolbar.h"

namespace ui = platform::ui;

namespace {

constexpr const char* kFlexibleSpace = "space.flexible";
constexpr const char* kSeparator = "separator";
constexpr const char* kFixedSpace = "space.fixed";

// A null text gives an empty string; the copy is released with delete[].
char* CopyText(const char* text) {
  size_t n = text != nullptr ? strlen(text) : 0;
  char* copy = new char[n + 1];
  if (n != 0)
    memcpy(copy, text, n);
  copy[n] = 0;
  return copy;
}

// The four-character system icon types the toolbar tables use, as the desktop names them.
const char* ThemeIconFor(uint32_t type) {
  struct Entry {
    uint32_t type;
    const char* name;
  } static const table[] = {
      {FourCharCode("help"), "help-browser"},  {FourCharCode("trsh"), "user-trash"},
      {FourCharCode("fldr"), "folder"},        {FourCharCode("info"), "dialog-information"},
      {FourCharCode("warn"), "dialog-warning"}, {FourCharCode("prnt"), "document-print"},
  };
  for (const Entry& e : table)
    if (e.type == type)
      return e.name;
  // An empty name sends CreateItem on to the row's own picture.
  return "";
}

// Our stand-in when a row's picture does not load: a plain tile.
platform::paint::Picture FallbackPicture() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(0x70, 0x70, 0x70));
  painter.setBrush(QColor(0xB0, 0xB0, 0xB0));
  // The tile runs from 4.5 to 27.5, centred in the 32 pixels, and the half coordinates put the
  // one-pixel outline on whole pixels.
  painter.drawRoundedRect(QRectF(4.5, 4.5, 23, 23), 4, 4);
  painter.end();
  return platform::paint::PictureFromQImage(image);
}

// The result must hold an image, since CreateDropdownItem dereferences it unchecked. A resource
// that loads but yields no image at 32 pixels therefore gets the plain tile too.
platform::paint::Picture RowPicture(const LToolBar::ToolBarItem& item) {
  LGuiIcon icon;
  if (icon.LoadFromResource(item.image))
    if (auto picture = icon.CreateCGImageRefWithSpecificSize(32); platform::paint::PictureImage(picture) != nullptr)
      return picture;
  return FallbackPicture();
}

QImage Tinted(const QImage& image, double opacity, bool darker) {
  QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setOpacity(opacity);
  painter.drawImage(0, 0, image);
  if (darker) {
    // SourceAtop keeps the alpha already drawn, so the shade darkens the icon and leaves its
    // transparent surroundings alone. Black at 80 of 255 takes an opaque channel of 200 to about
    // 137.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(out.rect(), QColor(0, 0, 0, 80));
  }
  return out;
}

// Drops the low byte of 16-bit channels: 0xA0A0 becomes 0xA0.
QColor ToQColor(const LGuiColorRef& c) { return QColor(c.GetRed() >> 8, c.GetGreen() >> 8, c.GetBlue() >> 8); }

}  // namespace

LToolBar::LToolBar() = default;

LToolBar::~LToolBar() {
  if (toolbar_ != nullptr) {
    // The window may have gone first, or may carry another bar's pointer by now; the property is
    // removed only when it still names this bar.
    if (window_ != nullptr && ui::Window::IsValid(window_->GetWindowRef()) &&
        GetToolBarProperty(window_->GetWindowRef()) == this)
      window_->GetWindowRef()->RemoveProperty(kLPropertyCreator, kLTagToolBar);
    // The native bar goes before the rows and dropdown states, because its callbacks hold pointers
    // to those states.
    toolbar_.reset();
    LSettingsSynchronize();
  }
  for (ToolBarItem* item : items_) {
    // Text is freed only where the row's flag says the bar owns it; the rest belongs to the table
    // the row was copied from.
    if (item->ownsLabel)
      delete[] item->label;
    if (item->ownsHelpText)
      delete[] item->helpText;
    delete item;
  }
}

// Native identifiers and settings keys are built from this name, so it has to be set before the
// bar is created; a later change would leave the existing native items under identifiers that no
// longer match.
void LToolBar::SetToolBarName(const char* name) {
  snprintf(name_, sizeof name_, "%s", name != nullptr ? name : "");
  // The prefix of 22 characters and at most 237 of the name make 259, which with the terminator is
  // 260 bytes.
  snprintf(identifier_, sizeof identifier_, "com.orvanelabs.qumara.%.237s", name_);
}

void LToolBar::SetToolBar(LWindow& window, const ToolBarItem* table, unsigned long count,
                          const LKeyToCommandMap* keys, unsigned long keyCount) {
  // An empty table is ignored, and so is a second call once a native bar exists.
  if (count == 0 || table == nullptr || toolbar_ != nullptr)
    return;
  CreateToolBar(window);
  AddToolBarItems(table, count, keys, keyCount);
  UpdateToolBar();
}

void LToolBar::SetToolBarWithHelp(LWindow& window, const ToolBarItem* table, unsigned long count,
                                  const LKeyToCommandMap* keys, unsigned long keyCount) {
  if (count == 0 || table == nullptr || toolbar_ != nullptr)
    return;
  static const ToolBarItem help[] = {
      {5, 0, 0, nullptr, "", "", false, false},
      {0, FourCharCode("ahlp"), 302, "Help", "Help", "Display the manual", false, false},
  };
  static const LKeyToCommandMap helpKeys[] = {{LKey(0x3002F), int(FourCharCode("ahlp"))}};
  CreateToolBar(window);
  AddToolBarItems(table, count, keys, keyCount);
  // The help rows follow the caller's and bring their own key map, so the tip of the help button
  // names its key whatever keys the caller passed. Both sets must be in items_ before
  // UpdateToolBar fills the bar.
  AddToolBarItems(help, 2, helpKeys, 1);
  UpdateToolBar();
}

void LToolBar::CreateToolBar(LWindow& window) {
  window_ = &window;
  toolbar_ = std::make_unique<ui::Toolbar>(window.GetWindowRef(), 56);
  // The property holds the bare address of this object, so the bar must not move while the window
  // carries it; the destructor takes it out again.
  window.GetWindowRef()->SetProperty(kLPropertyCreator, kLTagToolBar, reinterpret_cast<intptr_t>(this));
}

void LToolBar::AddToolBarItems(const ToolBarItem* table, unsigned long count, const LKeyToCommandMap* keys,
                               unsigned long keyCount) {
  items_.reserve(items_.size() + count);
  for (unsigned long i = 0; i < count; ++i) {
    // The copy is shallow: label, identifier and help text still point into the table, whose
    // strings must outlive the bar.
    auto* copy = new ToolBarItem(table[i]);
    // Cleared whatever the table says, so that the destructor cannot free the table's own strings.
    copy->ownsLabel = copy->ownsHelpText = false;
    if (keys != nullptr && copy->helpText != nullptr && *copy->helpText != 0) {
      for (unsigned long k = 0; k < keyCount; ++k) {
        if (uint32_t(keys[k].command) != copy->command)
          continue;
        LStringLongTemplate<char> key;
        keys[k].key.GetDescription(key);
        if (!key.IsEmpty()) {
          std::string tip = std::string(copy->helpText) + " (" + key.GetString() + ")";
          // A help text "Save" whose key describes itself as Ctrl+S becomes "Save (Ctrl+S)". The
          // old pointer is the table's and is not freed.
          copy->helpText = CopyText(tip.c_str());
          copy->ownsHelpText = true;
        }
        // The first key listed for a command decides, even when it has no description.
        break;
      }
    }
    items_.push_back(copy);
  }
}

std::string LToolBar::NativeIdentifier(const ToolBarItem& item) const {
  return std::string(identifier_) + "." + (item.identifier != nullptr ? item.identifier : "");
}

// Gives the bar's content in table order. An identifier takes precedence over the kind of space a
// row stands for, and a row that has no identifier and is no space or separator is passed over.
std::vector<std::string> LToolBar::GetDefaultIdentifiers() const {
  std::vector<std::string> ids;
  for (const ToolBarItem* item : items_) {
    if (IsLeftOut(item->type))
      continue;
    if (item->identifier != nullptr)
      ids.push_back(NativeIdentifier(*item));
    else if (IsFixedSpace(*item))
      ids.push_back(kFixedSpace);
    else if (IsFlexibleSpace(*item))
      ids.push_back(kFlexibleSpace);
    else if (IsSeparator(*item))
      ids.push_back(kSeparator);
  }
  return ids;
}

// Unlike the defaults, this includes rows that are left out of the bar, and it offers the three
// spacing items whether or not the table uses them.
std::vector<std::string> LToolBar::GetAllowedIdentifiers() const {
  std::vector<std::string> ids;
  for (const ToolBarItem* item : items_)
    if (item->identifier != nullptr)
      ids.push_back(NativeIdentifier(*item));
  ids.insert(ids.end(), {kFlexibleSpace, kSeparator, kFixedSpace});
  return ids;
}

std::vector<std::string> LToolBar::GetSelectableIdentifiers() const {
  std::vector<std::string> ids;
  // While some item is checked the list is empty.
  if (!anyItemSelected_)
    for (const ToolBarItem* item : items_)
      if (item->type == 7 && item->identifier != nullptr)
        ids.push_back(NativeIdentifier(*item));
  return ids;
}

// Joins the identifiers as the table gives them, without the bar's prefix, with single spaces
// between them.
void LToolBar::GetKnownItemList(LStringLongTemplate<char>& list) const {
  std::string text;
  for (const ToolBarItem* item : items_) {
    if (IsLeftOut(item->type) || item->identifier == nullptr)
      continue;
    if (!text.empty())
      text += ' ';
    text += item->identifier;
  }
  list = text.c_str();
}

void LToolBar::ResetToolBarItems() {
  if (toolbar_ == nullptr)
    return;
  // The native items go before the states, because the dropdown callbacks point into them.
  toolbar_->RemoveAll();
  dropdowns_.clear();
  for (const std::string& id : GetDefaultIdentifiers()) {
    if (id == kFlexibleSpace) {
      toolbar_->AddFlexibleSpace();
    } else if (id == kSeparator) {
      toolbar_->AddSeparator();
    } else if (id == kFixedSpace) {
      toolbar_->AddFixedSpace();
    } else {
      // The row whose native identifier is asked for, compared without case.
      for (ToolBarItem* item : items_)
        if (item->identifier != nullptr && strcasecmp(NativeIdentifier(*item).c_str(), id.c_str()) == 0) {
          CreateItem(*item);
          break;
        }
    }
  }
}

void LToolBar::UpdateToolBar() {
  if (toolbar_ == nullptr)
    return;
  LStringLongTemplate<char> known;
  GetKnownItemList(known);
  // Qt's toolbar keeps no arrangement of the user's: the items are the table's defaults at
  // every creation, and the known list is kept for the next start all the same.
  ResetToolBarItems();
  // Read after the reset, which is what fills dropdowns_. GetToolBarHeight makes the same choice
  // between 56 and 64, and the two must agree.
  toolbar_->SetHeight(dropdowns_.empty() ? 56 : 64);
  LUserSettingSetString("ToolBar", name_, known.GetString());
  // A bar with no stored state is shown; one stored as hidden is simply not shown here.
  if (window_ != nullptr && LUserSettingGet<bool>("ToolBarState", name_, true))
    toolbar_->SetShown(true);
}

void LToolBar::CreateItem(ToolBarItem& item) {
  if (IsDropdown(item.type)) {
    CreateDropdownItem(item);
    return;
  }
  platform::paint::Picture picture;
  // Four characters from the space (0x20) upwards pack to at least 0x20202020, so a value above
  // this bound can be an icon type, while a resource number such as 302 lies far below it.
  if (MayHaveSystemIcon(item.type) && uint32_t(item.image) > 0x2020201Fu)
    if (const char* theme = ThemeIconFor(uint32_t(item.image)); *theme != 0)
      picture = platform::paint::LoadThemeIcon(theme, 32);
  // Reached with no picture for an ordinary resource number, for a type the table does not know
  // and for a theme icon that did not load.
  if (platform::paint::PictureImage(picture) == nullptr)
    picture = RowPicture(item);
  // Command and window are captured by value, so a click needs neither the row nor this object;
  // the window has to outlive the button.
  uint32_t command = item.command;
  LWindow* window = window_;
  toolbar_->AddButton(NativeIdentifier(item), item.label != nullptr ? item.label : "",
                      item.helpText != nullptr ? item.helpText : "", picture, "", IsCheck(item.type),
                      [window, command] {
                        if (window != nullptr)
                          window->Command(int(command), 0);
                      });
}

void LToolBar::CreateDropdownItem(ToolBarItem& item) {
  auto state = std::make_unique<DropdownToolBarItem>();
  // The callbacks keep this raw pointer. It stays good when dropdowns_ grows, because the vector
  // moves the unique_ptrs and not the states, but it ends when the state is erased.
  DropdownToolBarItem* s = state.get();
  s->item = &item;
  // Both parts send the same command until HandleToolBarItemDropdown gives the menu part another.
  s->dropdownCommand = int(item.command);
  platform::paint::Picture picture = RowPicture(item);
  const QImage& image = *platform::paint::PictureImage(picture);
  s->normal.AssignAndRetain(picture);
  // The darkened picture is for a pressed icon, the half-transparent one for a disabled item.
  s->selected.AssignAndRetain(platform::paint::PictureFromQImage(Tinted(image, 1.0, true)));
  s->disabled.AssignAndRetain(platform::paint::PictureFromQImage(Tinted(image, 0.5, false)));
  dropdowns_.insert(dropdowns_.begin(), std::move(state));

  bool split = IsSplitDropdown(item.type);
  std::string id = NativeIdentifier(item);
  ui::ToolbarCustomItem custom;
  custom.width = split ? kDropdownWidth : kWholeDropdownWidth;
  custom.height = kDropdownHeight;
  int width = custom.width;
  custom.press = [this, s, split, width, id](int x, int) {
    // An undivided dropdown counts as menu part wherever it is pressed; a split one only in the
    // arrow strip at its right edge.
    s->menuPart = !split || x >= width - kArrowWidth;
    s->pressed = s->enabled && s->enabledByWindow;
    s->tracking = s->pressed;
    toolbar_->Redraw(id);
  };
  // The part chosen at the press stays chosen only while the mouse stays in it.
  auto stillInPart = [s, split, width](int x, bool inside) {
    if (!inside)
      return false;
    return !split || (x >= width - kArrowWidth) == s->menuPart;
  };
  custom.drag = [this, s, stillInPart, id](int x, int, bool inside) {
    // Leaving the part cancels the press for good: tracking is now off, so coming back with the
    // button still down does not revive it.
    if (s->tracking && !stillInPart(x, inside)) {
      s->pressed = s->tracking = s->menuPart = false;
      toolbar_->Redraw(id);
    }
  };
  custom.release = [this, s, stillInPart, id](int x, int, bool inside) {
    bool hit = s->tracking && stillInPart(x, inside);
    // Kept in a local, because the state is shared with the other callbacks and is cleared below.
    bool menuPart = s->menuPart;
    s->tracking = false;
    // The hit comes before pressed and menuPart are cleared, so a repaint while the command runs
    // can still show the item held down.
    if (hit)
      DropdownHit(*s, menuPart);
    s->pressed = false;
    s->menuPart = false;
    toolbar_->Redraw(id);
  };
  custom.leave = [this, s, id] {
    // During a tracked press the drag and release callbacks decide instead.
    if (!s->tracking) {
      s->pressed = false;
      s->menuPart = false;
      toolbar_->Redraw(id);
    }
  };
  custom.paint = [this, s, split](QPainter& painter) {
    bool enabled = IsDropdownDrawnEnabled(*s);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The dividing line gives way to the shaded zone while the arrow part is down.
    if (split && !s->menuPart) {
      painter.setPen(ToQColor(LGuiColor::GetSysActiveBorderColor()));
      painter.drawLine(38, 4, 38, 34);
    }
    if (s->menuPart) {
      QRectF zone = split ? QRectF(40, 5, 13, 32) : QRectF(1, 2, 48, 38);
      QLinearGradient gradient(zone.topLeft(), zone.bottomLeft());
      gradient.setColorAt(0, QColor(0xA0, 0xA0, 0xA0));
      gradient.setColorAt(1, QColor(0xD2, 0xD2, 0xD2));
      painter.setRenderHint(QPainter::Antialiasing, true);
      painter.setPen(QColor(0x82, 0x82, 0x82));
      painter.setBrush(gradient);
      // Half a pixel in on each side centres the one-pixel outline on pixels: the split zone from
      // 40 to 53 is outlined from 40.5 to 52.5.
      painter.drawRect(zone.adjusted(0.5, 0.5, -0.5, -0.5));
      painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // Disabled comes first. A split item darkens its icon only when the icon part is pressed; an
    // undivided one has menuPart set on a press, so there pressed alone decides.
    const LGuiImage& icon = !enabled ? s->disabled : (s->pressed && (!split || !s->menuPart)) ? s->selected : s->normal;
    if (const QImage* image = platform::paint::PictureImage(icon.GetPicture()))
      painter.drawImage(QRect(split ? 3 : 8, 4, 32, 32), *image);
    // The arrow moves one pixel right and down while its part is held. In a split item it spans 42
    // to 49 across and 29 to 33 down at rest, and 43 to 50 and 30 to 34 when held.
    int shift = s->menuPart ? 1 : 0;
    int x = (split ? 42 : 38) + shift, y = (split ? 29 : 12) + shift;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QPointF triangle[] = {QPointF(x, y), QPointF(x + 7, y), QPointF(x + 3.5, y + 4)};
    painter.drawPolygon(triangle, 3);
  };
  toolbar_->AddCustom(id, item.label != nullptr ? item.label : "", item.helpText != nullptr ? item.helpText : "",
                      std::move(custom));
}

// Affects the drawing only: a press and DropdownHit test the two flags and not which window is in
// front. An item in a window behind another looks disabled, unless a modal window is running or no
// window is in front.
bool LToolBar::IsDropdownDrawnEnabled(const DropdownToolBarItem& state) const {
  if (!state.enabled || !state.enabledByWindow || window_ == nullptr)
    return false;
  ui::Window* front = ui::Window::GetFrontWindow();
  return front == window_->GetWindowRef() || LApplication::GetModalWindowCount() > 0 || front == nullptr;
}

void LToolBar::DropdownHit(DropdownToolBarItem& state, bool menuPart) {
  if (window_ == nullptr || !state.enabled || !state.enabledByWindow)
    return;
  window_->Command(menuPart ? state.dropdownCommand : int(state.item->command), 0);
  // The command may have changed what is possible, so the window's controls are brought up to date
  // at once.
  window_->EnableControls();
}

// Changes the view without recording it; StoreToolbarState writes the setting that UpdateToolBar
// reads at the next creation.
void LToolBar::ShowToolBar(bool show) {
  if (toolbar_ != nullptr)
    toolbar_->SetShown(show);
}

void LToolBar::StoreToolbarState(bool shown) { LUserSettingSet<bool>("ToolBarState", name_, shown); }

// Returns the first row with the command; index is written only when one is found. Spacing rows
// may carry command 0, so a caller has to refuse 0 or check the identifier of what it gets.
LToolBar::ToolBarItem* LToolBar::GetItemByCommandId(const std::vector<ToolBarItem*>& items, unsigned long command,
                                                    size_t* index) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]->command == command) {
      if (index != nullptr)
        *index = i;
      return items[i];
    }
  return nullptr;
}

LToolBar::DropdownToolBarItem* LToolBar::GetDropdown(unsigned long command) const {
  for (const auto& state : dropdowns_)
    if (state->item->command == command)
      return state.get();
  return nullptr;
}

void LToolBar::EnableToolBarItem(unsigned long command, bool enable) {
  if (command == 0 || toolbar_ == nullptr)
    return;
  ToolBarItem* item = GetItemByCommandId(items_, command, nullptr);
  if (item == nullptr || item->identifier == nullptr)
    return;
  toolbar_->SetEnabled(NativeIdentifier(*item), enable);
  if (DropdownToolBarItem* state = GetDropdown(command)) {
    // Both flags are set, so this call also overrides what UpdateDropdownItems last decided for
    // the window. Once enabled is false, that function passes the item over until it is enabled
    // here again.
    state->enabled = state->enabledByWindow = enable;
    toolbar_->Redraw(NativeIdentifier(*item));
  }
}

void LToolBar::SetToolBarItemCheck(unsigned long command, bool check) {
  if (toolbar_ == nullptr)
    return;
  ToolBarItem* item = GetItemByCommandId(items_, command, nullptr);
  if (item == nullptr || item->identifier == nullptr)
    return;
  toolbar_->SetChecked(NativeIdentifier(*item), check);
  // A check settles the flag at once, while an uncheck has to ask the other items: with A and B
  // checked, unchecking A leaves it true because of B.
  anyItemSelected_ = check;
  if (!check)
    for (const ToolBarItem* other : items_)
      anyItemSelected_ |= other->identifier != nullptr && toolbar_->IsChecked(NativeIdentifier(*other));
}

void LToolBar::SetToolBarItemIcon(unsigned long command, const char* iconName) {
  if (toolbar_ == nullptr || iconName == nullptr)
    return;
  ToolBarItem* item = GetItemByCommandId(items_, command, nullptr);
  LGuiIcon icon;
  if (item == nullptr || item->identifier == nullptr || !icon.LoadFromResource(iconName))
    return;
  toolbar_->SetPicture(NativeIdentifier(*item), icon.CreateCGImageRefWithSpecificSize(32));
}

void LToolBar::SetToolBarItemImage(unsigned long command, int image) {
  // The longest 32-bit number, -2147483648, needs 12 bytes with its terminator.
  char name[16];
  snprintf(name, sizeof name, "%d", image);
  SetToolBarItemIcon(command, name);
}

// The row itself stays in items_, so a later ResetToolBarItems adds the item again.
void LToolBar::HideToolBarItem(unsigned long command) {
  if (toolbar_ == nullptr)
    return;
  ToolBarItem* item = GetItemByCommandId(items_, command, nullptr);
  if (item == nullptr || item->identifier == nullptr)
    return;
  std::erase_if(dropdowns_, [item](const auto& state) { return state->item == item; });
  toolbar_->Remove(NativeIdentifier(*item));
}

// Answers for dropdown rows alone, and a frame of no width counts as not found. The rectangle is
// emptied first, so a false result leaves it empty.
bool LToolBar::GetToolBarItemBounds(unsigned long command, RECT& rect) const {
  rect = {};
  DropdownToolBarItem* state = GetDropdown(command);
  if (state == nullptr || toolbar_ == nullptr || window_ == nullptr)
    return false;
  ui::Rect frame = toolbar_->GetItemFrame(NativeIdentifier(*state->item));
  if (frame.width == 0)
    return false;
  bool small = toolbar_->GetSizeMode() == ui::ToolbarSizeMode::kSmall;
  int bottom = 56;
  switch (toolbar_->GetDisplayMode()) {
    case ui::ToolbarDisplayMode::kIconOnly: bottom = small ? 32 : 40; break;
    case ui::ToolbarDisplayMode::kLabelOnly: bottom = small ? 19 : 20; break;
    case ui::ToolbarDisplayMode::kIconAndLabel: bottom = small ? 47 : 56; break;
  }
  // Four pixels are added on either side: a frame at 100 that is 54 wide gives 96 to 158. Top and
  // bottom span the bar's height for its display mode and not the item's own frame.
  rect.left = frame.x - 4;
  rect.top = 0;
  rect.right = rect.left + frame.width + 8;
  rect.bottom = bottom;
  return true;
}

// Changes what the menu part sends; the row is still found by its own command. ResetToolBarItems
// builds new states, so the setting has to be made again after it.
void LToolBar::HandleToolBarItemDropdown(LWindow& window, int command, int dropdownCommand) {
  (void)window;
  if (DropdownToolBarItem* state = GetDropdown(unsigned(command)))
    state->dropdownCommand = dropdownCommand;
}

LToolBar* LToolBar::GetToolBarProperty(WindowRef window) {
  if (!ui::Window::IsValid(window))
    return nullptr;
  // A window without the property gives 0, hence a null bar.
  return reinterpret_cast<LToolBar*>(window->GetPropertyOr(kLPropertyCreator, kLTagToolBar, 0));
}

void LToolBar::UpdateDropdownItems(WindowRef window, bool enable) {
  LToolBar* bar = GetToolBarProperty(window);
  if (bar == nullptr || bar->toolbar_ == nullptr)
    return;
  for (const auto& state : bar->dropdowns_) {
    // An item disabled through EnableToolBarItem stays so, whatever happens to the window.
    if (!state->enabled)
      continue;
    // Worked out before the fields change, so that a press cancelled here is also redrawn.
    bool redraw = state->enabledByWindow != enable || state->pressed;
    state->enabledByWindow = enable;
    state->pressed = state->tracking = state->menuPart = false;
    if (redraw)
      bar->toolbar_->Redraw(bar->NativeIdentifier(*state->item));
  }
}

int LToolBar::GetToolBarHeight(WindowRef window) {
  LToolBar* bar = GetToolBarProperty(window);
  // A hidden bar takes no height, the same as a window without one.
  if (bar == nullptr || bar->toolbar_ == nullptr || !bar->toolbar_->IsShown())
    return 0;
  return bar->dropdowns_.empty() ? 56 : 64;
}
