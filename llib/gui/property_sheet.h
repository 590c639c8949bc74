// LPropertySheet: a modal dialog of up to 32 property pages, each laid out by its
// description in a pane of its own under a tab, with OK, Cancel and Help below. The window
// is as wide as the widest page and, once a page shows, as high as that page; OK asks every
// page, and a page that refuses is shown.
#pragma once

#include <string>

#include "llib/gui/property_page.h"
#include "llib/gui/tab_view.h"

class LPropertySheet : public LTabView {
public:
  static constexpr int kMaxPages = 32;

  // A null title takes the description's caption. Pages beyond 32 are ignored. The page
  // and the description must outlive the run.
  void AddPage(LPropertyPage& page, const OpenGenData& data, const char* title = nullptr);
  // True when closed with OK; false when the window cannot be made or exists already.
  bool Open(WindowRef parent, const char* caption);
  int GetPageCount() const { return count_; }
  // The page shown first (from 0).
  void SetStartPage(int index) { startPage_ = index; }
  int GetHeightOfTallestPage() const;
  int GetHeightOfCurrentPage() const;
  LPropertyPage* GetCurrentPage() const;

  void InitDialog() override;
  void DestroyDialog() override;
  bool CmOk() override;
  void CmHelp() override;
  void Command(int command, int notification) override;
  void EnableControls() override;

protected:
  void _SwitchFromTab() override;
  void _SwitchToTab(int tab) override;

private:
  struct PageRecord {
    LPropertyPage* page = nullptr;
    std::string title;
    const OpenGenData* data = nullptr;
  };
  void AddTab(int index, const platform::ui::Rect& pane);

  PageRecord pages_[kMaxPages];
  int count_ = 0;
  int startPage_ = 0;
  int widestWidth_ = 0;
};
