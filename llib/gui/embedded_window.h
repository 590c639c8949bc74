// LEmbeddedWindow: a window object whose root is a pane inside another window (its host),
// or the content of a scroll view there: controls by id, commands, timers and messages as
// any window, laid out by the host through MovePixels. The panels of the main window and
// of the effects dialog are embedded windows; so are the pages of property sheets.
#pragma once

#include "llib/gui/dialog.h"
#include "llib/gui/scroll_view.h"

class LPropertyPage;

class LEmbeddedWindow : public LDialog {
public:
  LEmbeddedWindow(bool horizontalScroll = false, bool verticalScroll = false, bool flag = false);
  // Disposes of the views still there, without DestroyDialog.
  ~LEmbeddedWindow() override;

  // Every embedded window lays its controls out in the area given.
  virtual void LayoutControls(int x, int y, int width, int height) = 0;
  virtual void EnableWindow(bool enable);

  // Builds the pane (or scroll view) in the host and initialises the window; false when
  // the host has no root to put it in.
  bool Init(LWindow& host);
  // The same, laid out by a description (no standard buttons) and sized to it.
  bool Init(LWindow& host, const OpenGenData& data);
  // Inside the content view of a property page.
  bool Init(LPropertyPage& page);
  void Destroy();

  // In the host's coordinates; the layout area loses 16 pixels for a scroll bar that the
  // content needs.
  void MovePixels(int x, int y, int width, int height);
  void MoveWindowPixels(int x, int y, int width, int height) override { MovePixels(x, y, width, height); }
  void SetContentSize(int width, int height);
  void GetContentSize(int& width, int& height);
  // LayoutControls again, the content moved by the scroll position.
  void RelayoutWindow();
  void ScrollY(int y);
  void SetScrollPositionY(int y);
  void SetAlwaysShowScrollbarY(bool on);
  void GetPositionPixels(int& x, int& y);
  int GetClientAreaWidth();
  int GetClientAreaHeight();
  // The scroll offset (0, 0 without scrolling).
  void GetScrollPosition(int& x, int& y) const;
  LWindow* GetHost() const { return host_; }
  bool IsScrolling() const { return horizontalScroll_ || verticalScroll_; }
  // The third constructor flag, kept for the panels that give it; the window core does not
  // read it.
  bool GetFlag() const { return flag_; }
  LScrollView& GetScrollView() { return scrollView_; }

  void GetWindowPosition(int& x, int& y) override;
  void GetWindowSize(int& width, int& height) override;
  void GetClientSize(int& width, int& height) override;
  bool IsWindowEnabled() override;
  void ShowWindow(bool show) override;
  void GetCaption(char* buffer, int size) override;
  // Help is the host's.
  void CmHelp() override;

private:
  bool CreateRoot(LWindow& host);
  void InitCommonEmbedded();
  platform::ui::EventStatus ActivationHandler(platform::ui::Event& event);

  LWindow* host_ = nullptr;
  LScrollView scrollView_;
  bool horizontalScroll_;
  bool verticalScroll_;
  bool flag_;
  platform::ui::EventHandlerRef commandHandler_ = 0;
  platform::ui::EventHandlerRef activationHandler_ = 0;
};
