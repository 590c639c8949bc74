// The YouTube sub-panel of the upload settings: encoding preset, frame rate, title,
// description, category, keywords and privacy, held to the service's rules, and the
// sign-in made sure of before the export starts. The category list comes from the
// service on a thread of its own, once per panel.
#pragma once

#include <string>
#include <vector>

#include "export/video_export_settings.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/window.h"
#include "llib/unix/queued_notify.h"
#include "llib/unix/thread.h"

// What the service's category list answered: the assignable categories, ids and titles
// in the same order. Runs once per Start; posts one notification to its handler unless a
// stop came: code 0 when the whole list was read, code 1 with the reason in error when
// not. A request waits at most the setting "WebService_YouTube"/"CategoryTimeoutMs".
class LYouTubeGetCategoriesThread : public LThread, public LQueuedNotifyDataSender {
public:
  explicit LYouTubeGetCategoriesThread(LQueuedNotifyDataHandler* handler) : LQueuedNotifyDataSender(handler) {}
  ~LYouTubeGetCategoriesThread() override { StopThreadNow(); }

  void ThreadFunction() override;

  // Read on the main thread only after the thread was stopped.
  std::vector<std::string> ids;
  std::vector<std::string> titles;
  std::string error;

private:
  void Fail(const std::string& reason);
};

// The text checks of the YouTube settings, apart from the controls so that they can be
// run on any text: 0 when everything passes, with the description and keywords in the
// form they are stored; otherwise the id of the control at fault and the message.
struct LYouTubeTextCheck {
  int control = 0;
  std::string title;  // the headline naming an empty required field, else empty
  std::string message;
  std::string description;
  std::string keywords;
};
int LYouTubeCheckTexts(const char* title, const char* description, const char* keywords,
                       LYouTubeTextCheck& out);

class LVideoExportPanelYoutube : public LEmbeddedWindow, public LQueuedNotifyDataHandler {
public:
  enum : int {
    kFormatLabel = 11715,
    kFormat = 11716,
    kFrameRateLabel = 11717,
    kFrameRate = 11718,
    kLogOut = 11724,
    kTitleLabel = 11707,
    kTitle = 11708,
    kDescriptionLabel = 11709,
    kDescription = 11710,
    kCategoryLabel = 11711,
    kCategory = 11712,
    kKeywordsLabel = 11713,
    kKeywords = 11714,
    kPrivate = 11719,
    kCategoryNote = 11725,
    kFormatChosen = 3000,
    kFrameRateChosen = 3001,
  };
  static constexpr int kContentHeight = 316;

  LVideoExportPanelYoutube(const LVideoExportSettings::tagUpload::tagYoutube& settings, bool flag);
  ~LVideoExportPanelYoutube() override;

  // Loads the category list unless this panel has it.
  void EvShow(LWindow* window);
  // Checks the texts (a popup at the control at fault), makes sure of the sign-in and
  // stores; false leaves the record as it was.
  bool SaveSettings(LVideoExportSettings::tagUpload::tagYoutube& settings);

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int command, int notification) override;
  void LayoutControls(int x, int y, int width, int height) override;
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) override;

  const std::vector<std::string>& GetCategoryIds() const { return ids_; }

private:
  void StopCategories();

  std::vector<std::string> ids_;
  std::vector<std::string> titles_;
  LVideoExportSettings::tagUpload::tagYoutube settings_;
  LYouTubeGetCategoriesThread thread_;
  LToolTip tips_;
};
