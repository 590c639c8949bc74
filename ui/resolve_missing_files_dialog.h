// QMResolveMissingFilesDialog: "Resolve Missing Files", shown when a project being opened
// names media files that are gone. One item a missing clip; "Resolve" picks a replacement
// of the clip's kind, for every clip of that file at once. "Finish" fills the map from each
// missing path to its replacement, or to "" for a clip left out; Cancel (confirmed) stops
// the loading of the project.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "llib/gen/owning_list.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/paint_background.h"
#include "llib/unix/file.h"
#include "project/project_load_job.h"

class QMClipFile;
class QMMissingFileScrollItem;

class QMMissingFileScrollItemNotifyee {
public:
  virtual ~QMMissingFileScrollItemNotifyee() = default;
  virtual void EvScrollItemDelete(QMMissingFileScrollItem& item) = 0;
  virtual void EvScrollItemResolve(QMMissingFileScrollItem& item) = 0;
};

class QMMissingFileScrollViewNotifyee : public QMMissingFileScrollItemNotifyee {};

// One missing clip: its file, name, type, times and notes, and the file chosen for it.
class QMMissingFileScrollItem : public LEmbeddedWindow, public LPaintBackgroundCustom {
public:
  enum : int {
    kResolve = 3001, kFileLabel = 3003, kNameLabel, kTypeLabel, kDurationLabel, kStartLabel, kEndLabel,
    kNotesLabel, kFile, kName, kType, kDuration, kStart, kEnd, kNotes
  };
  QMMissingFileScrollItem(const QMClipFile& clip, QMMissingFileScrollItemNotifyee& notifyee);

  void InitDialog() override;
  void DestroyDialog() override;
  void LayoutControls(int x, int y, int width, int height) override;
  void Command(int id, int notification) override;
  void PaintBackground(LPaintContext& ctx) override;

  // Stored cut at 259 bytes, and shown.
  void SetNewFilePath(const char* path);
  void Refresh();
  const char* GetMissingPath() const;
  const std::string& GetNewPath() const { return newPath_; }
  const QMClipFile& GetClip() const { return clip_; }
  // Seven rows of text and 20 pixels.
  int GetHeightPixels();

  bool resolved = false;
  bool deleted = false;

private:
  const QMClipFile& clip_;
  QMMissingFileScrollItemNotifyee& notifyee_;
  std::string newPath_;
};

// The items, one a missing clip, stacked in a view that scrolls up and down.
class QMMissingFileScrollView : public LEmbeddedWindow, public QMMissingFileScrollItemNotifyee {
public:
  QMMissingFileScrollView(LList<QMClipFile>& missing, QMMissingFileScrollViewNotifyee& notifyee);
  ~QMMissingFileScrollView() override;

  void InitDialog() override;
  void DestroyDialog() override;
  void LayoutControls(int x, int y, int width, int height) override;
  void EvScrollItemDelete(QMMissingFileScrollItem& item) override;
  void EvScrollItemResolve(QMMissingFileScrollItem& item) override;

  void SetNewFilePath(const char* missing, const char* path);
  void MarkAllAsResolved(const char* missing, bool flag);
  void MarkAllAsDeleted(const char* missing, bool flag);
  // The content as wide as given (the view less its bar) and as high as the items need,
  // laid out again; without a width, the last one given.
  void Relayout(int width = -1);
  // In the order shown: the last missing clip first.
  const std::vector<std::unique_ptr<QMMissingFileScrollItem>>& GetItems() const { return items_; }

private:
  LList<QMClipFile>& missing_;
  QMMissingFileScrollViewNotifyee& notifyee_;
  std::vector<std::unique_ptr<QMMissingFileScrollItem>> items_;
  int contentWidth_ = 0;
};

class QMResolveMissingFilesDialog : public LDialog, public QMMissingFileScrollViewNotifyee {
public:
  enum : int { kText = 3002 };
  // filter: the open panel's table of media file types (pairs of texts ending in NUL,
  // held, not copied).
  QMResolveMissingFilesDialog(LList<QMClipFile>& missing, QMRelocatedPaths& replacements, const char* filter);
  bool Open(WindowRef parent);

  void InitDialog() override;
  void DestroyDialog() override;
  bool CmOk() override;
  bool CmCancel() override;
  void CmHelp() override;
  void LayoutControls(int x, int y, int width, int height);
  void EvScrollItemDelete(QMMissingFileScrollItem&) override {}
  void EvScrollItemResolve(QMMissingFileScrollItem& item) override;

  QMMissingFileScrollView& GetScrollView() { return scrollView_; }

protected:
  // The open panel "Choose a New File"; false when cancelled.
  virtual bool ChooseFile(LFilePathBuffer& path, LFilePathBuffer& folder);
  virtual void Warn(const char* message, const char* headline);
  // True for the first button.
  virtual bool Ask(const char* message, const char* headline, const char* first, const char* second);

private:
  QMRelocatedPaths& replacements_;
  const char* filter_;
  QMMissingFileScrollView scrollView_;
};

// True when closed with "Finish", the map then holding every missing path.
bool QMOpenResolveMissingFilesDialog(WindowRef parent, LList<QMClipFile>& missing, QMRelocatedPaths& replacements,
                                     const char* filter);
