// LPropertyPage: one page of a property sheet or a wizard: a dialog described by a layout
// description that lives in its sheet's window, in a pane of its own, and is activated and
// deactivated as the user moves between pages.
#pragma once

#include "llib/gui/dialog.h"

class LPropertyPage : public LDialog {
public:
  virtual void Activate() {}
  virtual void Deactivate() {}
  // (0, 0, width - 1, height - 1).
  virtual void GetClientRect(RECT& rect);
  void GetClientSize(int& width, int& height) override;

  void SetPageSize(int width, int height);
  int GetPageWidth() const { return pageWidth_; }
  int GetPageHeight() const { return pageHeight_; }
  // The pane in the sheet that holds the page's controls.
  ControlRef GetContentView() const { return contentView_; }
  void SetContentView(ControlRef view) { contentView_ = view; }

  // The page works in owner's window: its window, with the content view as root.
  void UseWindowOf(LWindow& owner);
  void ForgetWindow();
  bool IsPageInitialized() const { return pageInitialised_; }
  void SetPageInitialized(bool on) { pageInitialised_ = on; }

private:
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  ControlRef contentView_ = nullptr;
  bool pageInitialised_ = false;
};
