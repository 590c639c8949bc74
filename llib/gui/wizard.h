// LWizard: a modal dialog that shows a sequence of pages one at a time under a common
// header (title and subtitle), with Help, Cancel, Back and Next along the bottom; Next
// reads Finish on the last page. Pages that are not valid now are skipped both ways. Each
// page is an LWizardPage that shares the wizard's window and is built the first time it
// shows. Open answers true when the wizard finished.
#pragma once

#include <string>

#include "llib/gen/owning_list.h"
#include "llib/gui/control_handle_listable.h"
#include "llib/gui/property_page.h"

class LWizard;

class LWizardPage : public LPropertyPage {
public:
  // The page's area in the wizard's window: (10, 69) to (width + 9, height + 68).
  void GetClientRect(RECT& rect) override;
  // Pages that answer false are passed over.
  virtual bool IsPageValid() { return true; }

  // Replaces this page's title in its wizard.
  void SetHeaderTitle(const char* text);
  // The page works in the wizard's window.
  void SetUseParentWindow(LWizard& wizard);
  LWizard* GetWizard() const { return wizard_; }
  bool AreControlsCreated() const { return created_; }
  void SetControlsCreated(bool created) { created_ = created; }
  void ForgetWizard() { wizard_ = nullptr; }

private:
  LWizard* wizard_ = nullptr;
  bool created_ = false;
};

// The layout of a blank page: adds nothing.
void DlgGendlgBLANK(LDialog& dialog, int x, int y, bool standardButtons);

class LWizard : public LDialog {
public:
  static constexpr int kMaxPages = 32;
  static constexpr int kTitleId = 78;
  static constexpr int kSubtitleId = 79;
  static constexpr int kHeaderLineId = 76;
  static constexpr int kButtonLineId = 77;
  static constexpr int kFirstAreaId = 80;
  static constexpr int kFirstRadioGroupId = 600;
  static constexpr int kBackId = static_cast<int>(FourCharCode("Back"));
  static constexpr int kNextId = static_cast<int>(FourCharCode("Nexf"));

  LWizard() = default;
  ~LWizard() override = default;

  // An empty page of width by height dialog units (twice that in pixels).
  void AddPage(LWizardPage& page, const char* title, const char* subtitle, int width, int height,
               bool showHelp = true);
  // A page laid out by the description, which must outlive the run.
  void AddPage(LWizardPage& page, const OpenGenData& data, const char* title, const char* subtitle,
               bool showHelp = true);
  // True when the wizard finished; false when cancelled, or when the window exists already
  // (it is shown) or cannot be made.
  bool Open(WindowRef parent, const char* caption = nullptr);

  void SetPageTitle(const LWizardPage& page, const char* text);
  // Back is enabled on every page but the first; Next as asked.
  void EnableChangePage(bool enableNext);
  void ShowNextButton(bool show);
  void SetNextText(const char* text);
  // Cancel and Back off, Next on: Next finishes at once.
  void EnableFinishOnly();
  bool IsFinishOnly() const { return finishOnly_; }
  // Help at the left, Next, Back and Cancel from the right, each as wide as its text.
  void LayoutHelpCancelBackNext(int x, int y, int width, int height);
  void LayoutHelpCancelBackNext();
  // A description of that size in pixels, captioned "Caption", that adds nothing.
  static OpenGenData CreateBlankDialog(int width, int height);

  int GetPageCount() const { return count_; }
  int GetCurrentPageIndex() const { return current_; }
  LWizardPage* GetCurrentPage() const;

  // What Next does: in finish-only mode Finish; otherwise the current page's CmOk (false
  // keeps it), its Deactivate and the first valid page after it, or the end with OK.
  // Pages call it too, so it works while Next is hidden.
  void NextOrFinish();
  // The current page's CmOk and, when it accepts, its Deactivate and the end with OK.
  void Finish();

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int command, int notification) override;
  bool CmCancel() override;
  void CmHelp() override;

private:
  struct LWizardPageInternal {
    LWizardPage* page = nullptr;
    std::string title;
    std::string subtitle;
    const OpenGenData* data = nullptr;
    OpenGenData ownData;
    bool ownsData = false;
    bool showHelp = true;
    ControlRef radioGroup = nullptr;
  };
  LWizardPageInternal* AddRecord(LWizardPage& page, const char* title, const char* subtitle, bool showHelp);
  // The first valid page from index on; -1 when none.
  int ValidPageFrom(int index);
  void ShowCurrentPage();
  void CreatePageControls(int index);
  bool IsWizardControl(ControlRef control) const;
  bool IsPageArea(ControlRef control) const;

  LWizardPageInternal pages_[kMaxPages];
  int count_ = 0;
  int maxWidth_ = 0;
  int maxHeight_ = 0;
  int windowHeight_ = 0;
  int current_ = 0;
  bool finishOnly_ = false;
  LList<LControlHandleListable> controls_;
};
