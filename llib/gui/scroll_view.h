// LScrollView: one content view shown inside a scroll view of a window, with the scroll
// position and the content size in pixels. The content answers the scroll view's questions
// from these fields, keeps scroll requests inside 0 .. content size - page size, and fires
// 'Scrh' and 'Scrv' on itself when the position changes across or down. The base of the
// scrolling embedded windows and of the scrollable painted controls.
#pragma once

#include "llib/gui/window.h"

class LScrollView {
public:
  LScrollView() = default;
  LScrollView(const LScrollView&) = delete;
  LScrollView& operator=(const LScrollView&) = delete;
  // The views stay (Destroy disposes of them); they no longer ask this object.
  virtual ~LScrollView();

  // Runs whenever the position changes; here it shows the content from the position.
  virtual void UpdateScroll();

  // Once, while there is no content: remembers the window and makes the scroll view with
  // the id (a and b are kept for the caller).
  void Init(LWindow& window, int id, int a, int b);
  // In the window's content view; nothing when a control with the id exists already. An id
  // of 0 or below makes an empty content view at once.
  void CreateScrollView(ControlRef root, int id);
  // An id below 1: a new empty content view; otherwise the control with the id becomes the
  // content and the scroll view takes its place.
  void EmbedSubControl(int id);
  void Destroy();

  void SetScrollBarsAutoHide(bool on);
  void MoveScrollViewPixels(int x, int y, int width, int height);
  // In the content's coordinates.
  void _MoveControlPixels(ControlRef control, int x, int y, int width, int height);
  // Keeps the position inside the new range; a position that must move fires as a scroll.
  void SetContentSize(int width, int height);
  // Kept inside the range; fires nothing.
  void SetScrollPosition(int x, int y);
  void SetScrollPositionY(int y);
  // As if the user scrolled there (kept inside the range, notifications fired); 0, or -1
  // without content.
  int ScrollToPixels(int x, int y);
  // Tells the scroll view that sizes or position changed.
  void Update();
  int GetPageWidthPixels();
  int GetPageHeightPixels();
  // Content less page, 0 when that is below 1.
  int GetHScrollbarMaxPosition();
  int GetVScrollbarMaxPosition();

  static LScrollView* GetThisProperty(ControlRef control);

  LWindow* owner = nullptr;
  int scrollX = 0;
  int scrollY = 0;
  int contentWidth = 0;
  int contentHeight = 0;
  bool hasVerticalBar = false;
  bool hasHorizontalBar = false;
  bool wheelScrolling = false;
  ControlRef scrollView = nullptr;
  ControlRef content = nullptr;
  int valueA = 0;
  int valueB = 0;

private:
  platform::ui::EventStatus ContentHandler(platform::ui::Event& event);
  void ScrollTo(int x, int y);

  platform::ui::EventHandlerRef contentHandler_ = 0;
};
