/*
 * Keeps a page's size and the window it borrows: the sheet sets the size on adding the page, lends
 * its window before layout and has it forgotten on destruction.
 */
#include "llib/gui/property_page.h"

void LPropertyPage::GetClientRect(RECT& rect) { rect = {0, 0, pageWidth_ - 1, pageHeight_ - 1}; }

void LPropertyPage::GetClientSize(int& width, int& height) {
  width = pageWidth_;
  height = pageHeight_;
}

void LPropertyPage::SetPageSize(int width, int height) {
  pageWidth_ = width;
  pageHeight_ = height;
}

void LPropertyPage::UseWindowOf(LWindow& owner) {
  window_ = owner.GetWindowRef();
  root_ = platform::ui::Window::IsValid(window_) ? window_->GetContentView() : nullptr;
}

void LPropertyPage::ForgetWindow() {
  window_ = nullptr;
  root_ = nullptr;
  contentView_ = nullptr;
}
