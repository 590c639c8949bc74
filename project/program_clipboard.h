// The program's own clipboard: what the last cut or copy saved, on one of two sides (the
// timeline's track clips, or bin items), and the marker on the system clipboard, the
// custom format "OrvaneQumaraClipboardFormat" holding one zero byte, that says the
// program's own content is the current one. The marker goes through a narrow seam: the
// program puts it on the desktop's clipboard (system_clipboard_marker.h), model tests keep
// it in the process.
#pragma once

#include "llib/gen/owning_list.h"
#include "project/project_clipboard_item.h"
#include "project/sequence_copy_insert.h"

inline constexpr char kQMClipboardFormatName[] = "OrvaneQumaraClipboardFormat";

// The system clipboard's side of the marker.
class QMClipboardMarker {
public:
  virtual ~QMClipboardMarker() = default;
  // The clipboard's content becomes the marker (this program its owner).
  virtual void Put() = 0;
  virtual bool IsPresent() const = 0;
};

// A marker no other program sees; whatever else is copied has to say so with Forget.
class QMInProcessClipboardMarker : public QMClipboardMarker {
public:
  void Put() override { present_ = true; }
  bool IsPresent() const override { return present_; }
  void Forget() { present_ = false; }

private:
  bool present_ = false;
};

class QMProgramClipboard {
public:
  explicit QMProgramClipboard(QMClipboardMarker& marker) : marker_(marker) {}
  QMProgramClipboard(const QMProgramClipboard&) = delete;
  QMProgramClipboard& operator=(const QMProgramClipboard&) = delete;

  // Both sides emptied and the side cleared: every cut or copy starts here, so only one
  // side holds anything.
  void Clear();
  // After a cut or copy filled a side.
  void MarkSystemClipboard() { marker_.Put(); }
  // The system clipboard holds the program's own content, so paste takes it from here.
  bool HoldsOwnContent() const { return marker_.IsPresent(); }

  LList<QMProjectClipboardItem> bins;
  QMSequenceCopyInsertObject timeline;
  bool fromSequence = false;  // the last cut or copy came from the timeline

private:
  QMClipboardMarker& marker_;
};
