/*
 * Copies the handles and names of the project's clips when it opens, and rebuilds the list from
 * that copy at each edit of the search field. Open fills the copy before it creates the window,
 * because InitDialog already calls Refill. Each row carries its clip's handle as item data, which
 * CmOk posts to the parent and GetShownClips reads back.
 */
#include "ui/find_clip_dialog.h"

#include <cstring>

#include "llib/gui/charsets_lower_case.h"
#include "llib/gui/list_view.h"
#include "llib/gui/window_codes.h"
#include "project/project.h"
#include "project/project_data.h"

namespace {

const LVColDynamicGlobal kColumns[] = {{"Clip", 30, 0, true}, {nullptr, 0, 0, false}};

// Names are at most 259 bytes, the lower-casing's own limit.
std::string Lower(const std::string& text) {
  char buffer[260];
  snprintf(buffer, sizeof buffer, "%s", text.c_str());
  LCharsetsLowerCase(buffer);
  return buffer;
}

void Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddStatic(QMFindClipDialog::kLabel, "Find:", x + 16, y + 18, 50);
  // The field, the list and Select all end at x + 344 (70 + 274, 16 + 328, 256 + 88), which leaves
  // a margin of 16 in the width of 360.
  dialog.AddInput(QMFindClipDialog::kSearch, x + 70, y + 16, 274);
  dialog.AddList(QMFindClipDialog::kList, x + 16, y + 50, 328, 270, LListFlags{false, false, false, false, true});
  if (standardButtons) {
    dialog.AddCancelButton("Close", x + 160, y + 336, 88);
    dialog.AddOkButton("Select", x + 256, y + 336, 88);
  }
}

}  // namespace

bool QMFindClipDialog::Open(LWindow& parent, const QMProject& project) {
  // A dialog that is already up keeps its copy of the clips and its parent, so clips added since
  // then appear only after it is closed and opened again.
  if (IsWindowValid()) {
    ShowWindow(true);
    return false;
  }
  parent_ = &parent;
  clips_.clear();
  if (const QMProjectData* data = project.GetCurrentData())
    for (const QMClip& clip : data->clips)
      clips_.push_back({clip.handle, clip.GetName()});
  return LDialog::Open(parent, OpenGenData{kWidth, kHeight, "Find Clip", true, Layout});
}

std::vector<const QMFindClipDialog::Clip*> QMFindClipDialog::Match(const std::vector<Clip>& clips,
                                                                   const std::string& text) {
  const std::string wanted = Lower(text);
  // The results point into clips, so they hold only while that vector is neither changed nor
  // destroyed.
  std::vector<const Clip*> out;
  for (const Clip& clip : clips)
    if (wanted.empty() || Lower(clip.name).find(wanted) != std::string::npos)
      out.push_back(&clip);
  return out;
}

void QMFindClipDialog::InitDialog() {
  LVInit(kList, kColumns, nullptr);
  HandleControlEvent(kLNotifyEdit, kSearch, kSearchChanged);
  HandleControlEvent(kLTagListDoubleClick, kList, kChoose);
  Refill();
  CenterToParent();
  SetFocus(kSearch);
}

void QMFindClipDialog::DestroyDialog() { LVDestroy(kList); }

void QMFindClipDialog::Refill() {
  std::string text;
  {
    char buffer[260];
    GetText(kSearch, buffer, sizeof buffer);
    text = buffer;
  }
  LVSuspendRedraw(kList);
  LVClear(kList);
  for (const Clip* clip : Match(clips_, text))
    LVAddString(kList, clip->name.c_str(), -1, clip->handle);
  // The first match is selected at once, so Select has a row to take right after typing.
  if (LVGetCount(kList) > 0)
    LVSetCurSel(kList, 0);
  LVResumeRedraw(kList);
  EnableControl(kLCommandOk, LVGetCount(kList) > 0);
}

std::vector<uint32_t> QMFindClipDialog::GetShownClips() {
  std::vector<uint32_t> out;
  if (!IsWindowValid())
    return out;
  for (int row = 0, count = LVGetCount(kList); row < count; ++row)
    out.push_back(LVGetItemData(kList, row));
  return out;
}

void QMFindClipDialog::Command(int id, int) {
  if (id == kSearchChanged)
    Refill();
  else if (id == kChoose && CmOk())
    Close(kLCommandOk);
}

// Posts the choice and reports whether there was one; on a double click Command closes the dialog
// itself when this returns true.
bool QMFindClipDialog::CmOk() {
  const int row = LVGetCurSel(kList);
  if (row < 0)
    return false;
  // Posted: the window acts on it after this dialog's own event is done.
  if (parent_ != nullptr && parent_->IsWindowValid())
    parent_->PostInterWinMessage(kChosenMessage, intptr_t(LVGetItemData(kList, row)), 0);
  return true;
}
