// The tabbed toolbar's own records: each tab with its copied items, and the painted pane
// that lays out, draws and handles the mouse for the whole toolbar.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "llib/gui/gui_bitmap_enabled_disabled.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/measure_text.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/tabbed_tool_bar.h"
#include "llib/gui/timer_call_back.h"

// The share-link strip beside the help button. No share service is built in: it stays
// inactive and empty, and takes no press or command.
class LToolBarShareLinkBar {
public:
  bool IsActive() const { return active_; }
  void Show(bool show) { active_ = show; }
  int GetWidth() const { return 0; }
  void SetRightTop(int right, int top) { right_ = right, top_ = top; }
  int GetLeft() const { return right_ - GetWidth(); }
  bool HandlePress(int, int) { return false; }
  int HandleCommand(int) { return 0; }

private:
  bool active_ = false;
  int right_ = 0;
  int top_ = 0;
};

class LToolBarItemInternal : public LPaintSurface, public LToolBarItem {
public:
  LToolBarItemInternal() { SetTexts("", ""); }
  explicit LToolBarItemInternal(const LToolBarItem& item);
  LToolBarItemInternal(const LToolBarItemInternal& other);
  LToolBarItemInternal& operator=(const LToolBarItemInternal& other);

  void SetTexts(const char* caption, const char* tip);
  void SetCaption(const char* caption);
  const char* Caption() const { return caption_; }
  const char* Tip() const { return tip_; }
  bool IsSeparator() const { return type == 5 || type == 6; }

  int left = 0, width = 0, top = 0, height = 0;
  std::unique_ptr<LGuiBitmapEnabledDisabled> pictures;
  bool picturesTried = false;
  bool hovered = false;
  bool pressed = false;
  bool dropdownPartPressed = false;
  bool toolTipShown = false;
  bool enabled = true;
  bool drawn = false;
  bool hidden = false;
  bool chevron = false;
  bool activated = false;
  bool checked = false;
  // A separator with no visible button up to the next one.
  bool separatorHidden = false;
  char shortcut[260] = {};
  // Measured when the caption is set; -1 until then.
  int captionWidth = -1;

private:
  char caption_[260] = {};
  char tip_[260] = {};
};

struct LTabbedToolBarTabInternal {
  uint16_t command = 0;
  char caption[260] = {};
  char tip[260] = {};
  std::vector<LToolBarItemInternal> items;
  int x = 0;
  int width = 0;
  // Measured on the first layout; -1 until then.
  int captionWidth = -1;
  bool hidden = false;
  // The end marker has no caption.
  bool endMarker = false;
};

class LTabbedToolBarPrivate : public LPaintControlPrePaint {
public:
  static constexpr int kTabStripHeight = 26;
  static constexpr int kTabTop = 2;
  static constexpr int kTabBottom = 24;
  static constexpr int kMinTabWidth = 74;
  static constexpr int kTabGap = 4;
  static constexpr int kButtonAreaHeight = 59;
  static constexpr int kButtonTop = 26;
  // The buttons keep the tabs' distance from the window's edges.
  static constexpr int kButtonsInset = 4;

  explicit LTabbedToolBarPrivate(LTabbedToolBar& owner) : owner_(owner) {}
  ~LTabbedToolBarPrivate() override;

  void Init(LWindow& window, const LTabbedToolBarTab* tabs, const LKeyToCommandMap* keys, int keyCount, int id);
  void AddTabs(const LTabbedToolBarTab* tabs);
  void InitShortCutKeys(const LKeyToCommandMap* keys, int keyCount);

  // Tab indexes as the interface numbers them: 0 the hidden "File" tab, then the table's.
  int GetTabCount() const { return static_cast<int>(tabs_.size()) - 1; }
  LTabbedToolBarTabInternal& Tab(int index) { return tabs_[index]; }
  const LTabbedToolBarTabInternal& Tab(int index) const { return tabs_[index]; }
  int currentTab = 1;
  int customTab = 0;
  int hoveredTab = -1;

  LToolBarItemInternal* GetItem(int command);
  const LToolBarItemInternal* GetItem(int command) const;
  LToolBarItemInternal* GetItemInTab(int tab, int command);
  // The text the item's tip shows: with the shortcut "%s (%s)".
  static void GetToolTipText(const LToolBarItemInternal& item, char* out);
  void SetCurrentTab(int tab);

  void EnableItem(int command, bool enable);
  void HideItem(int command, bool hide);
  void SetItemCheck(int command, bool check);
  void SetItemImage(int command, int image);
  void SetItemText(int command, const char* text);
  void SetDropdown(int command, int dropdownCommand);
  void SetTabTip(int tab, const char* text);
  void BubbleTipRun(int command, const char* title, const char* text);
  bool GetControlBounds(int command, int& x, int& y, int& width, int& height) const;

  // The custom tab.
  int CustomTabAdd(int command, const char* name);
  void CustomTabUpdate();
  void CustomTabEdit();
  void AddItemToTab(int tab, const LToolBarItemInternal& item);
  void AddSeparatorToTab(int tab);
  static bool IsItemOKForCustomTab(const LToolBarItemInternal& item);
  // Every tab ends with the right-aligned separator and the (hidden) chevron.
  static void AppendTabEnd(std::vector<LToolBarItemInternal>& items);
  // What the customise dialog offers: the other tabs' buttons, each command once.
  std::vector<const LToolBarItemInternal*> GetCustomTabCandidates() const;

  // Places the current tab's buttons for the width, as the next paint draws them.
  void LayoutItems(int width);
  void ShowChevronMenu();
  // The chevron menu's entries: a command id, or 0 for a separator.
  std::vector<int> GetChevronMenuCommands() const;
  bool IsAPopupOpen() const;
  void tmntfTimer();

  void Prepaint(LPaintContext& ctx) override;
  void EvSize() override;
  void EvMouseMove(int x, int y) override;
  void EvMouseOut() override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvDoubleClick(int x, int y) override { EvLButtonDown(x, y); }
  void EvRButtonDown(int x, int y) override;

  LWindow* window = nullptr;
  int controlId = 0;
  LTabbedToolbarKeyToCommandMapList helpKey;
  LToolBarShareLinkBar shareLinkBar;
  LTimerCallBack<LTabbedToolBarPrivate> timer;
  bool helpHovered = false, helpPressed = false, helpPressedInside = false, helpTipShown = false;
  int helpX = 0, helpY = 5;
  LToolBarItemInternal* pressedItem = nullptr;

private:
  void MeasureItem(LToolBarItemInternal& item);
  int ItemWidth(LToolBarItemInternal& item);
  void LayoutTabs(int width);
  void DrawTabs(LPaintContext& ctx, int width);
  void DrawToolbar(LPaintContext& ctx, int width);
  void DrawButton(LPaintContext& ctx, LToolBarItemInternal& item);
  void DrawDropdownArrow(LPaintContext& ctx, const LToolBarItemInternal& item);
  void DrawHelpButton(LPaintContext& ctx);
  void UpdateItem(const LToolBarItemInternal& item);
  void LeaveHandling();
  void SetTip(const char* text, int x, int y, int width, int height);
  std::vector<LToolBarItemInternal>& CurrentItems() { return tabs_[currentTab].items; }

  LTabbedToolBar& owner_;
  std::vector<LTabbedToolBarTabInternal> tabs_;
  LGuiFont tabFont_;
  LGuiFont buttonFont_;
  std::unique_ptr<QMMeasureText> tabMeasure_;
  std::unique_ptr<QMMeasureText> buttonMeasure_;
  LToolTip tip_;
  std::unique_ptr<LGuiBitmapEnabledDisabled> helpPicture_;
  bool helpPictureTried_ = false;
  uint64_t lastChevronMenuMs_ = 0;
};
