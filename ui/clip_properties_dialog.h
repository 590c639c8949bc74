// QMClipPropertiesDlg: "Clip Properties", a clip's type, name, file, properties and notes;
// the user renames it, edits its notes and, for a 3D image or video, chooses its
// stereoscopic layout and whether each eye is squeezed to half the frame. Opened for a
// track clip it shows the project clip behind it, read-only apart from the list. A change
// sends the parent 90 with "Change Clip Properties" (the undo step) before it is written,
// and 995 (reload the clip preview) after.
#pragma once

#include <cstdint>

#include "llib/gui/dialog.h"
#include "llib/gui/list_view_alternate_color_handler.h"

class QMClip;
class QMProject;

class QMClipPropertiesDlg : public LDialog, public LListViewAlternateColorHandler {
public:
  enum : int {
    kTypeLabel = 1000,
    kType = 1001,
    kNameLabel = 1002,
    kName = 1003,
    kFileLabel = 1004,
    kFile = 1005,
    kShow = 1006,
    kStereoLabel = 1007,
    kStereoLayout = 1008,
    kStereoSize = 1009,
    kNotesGroup = 1010,
    kNotes = 1011,
    kList = 1013,
  };
  enum : int { kLayoutChosen = 3000, kSizeChosen = 3001 };
  static constexpr int kUndoMessage = 90, kReloadPreviewMessage = 995;
  // Dialog units: twice that in pixels.
  static constexpr int kWidth = 350, kHeight = 280;

  QMClipPropertiesDlg(QMProject& project, uint32_t clipHandle) : project_(project), clipHandle_(clipHandle) {}
  bool Open(LWindow& parent);

  void InitDialog() override;
  void DestroyDialog() override;
  bool CmOk() override;
  void CmHelp() override;
  void Command(int id, int notification) override;

private:
  // The project clip behind the handle (a track clip's shown clip); null when gone.
  QMClip* ProjectClip();
  bool HasStereoControls();
  void FillSizes();
  void RefreshDimensions();

  QMProject& project_;
  uint32_t clipHandle_;
  LWindow* parent_ = nullptr;
  bool halfSize_ = false;
};

// False when the handle names no clip, or the clip is being processed or in error (the user
// is told); else the dialog's answer: true when closed with OK.
bool QMClipPropertiesDlgOpen(LWindow& parent, QMProject& project, uint32_t clipHandle);
