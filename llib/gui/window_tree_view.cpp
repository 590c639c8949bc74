// The window side of trees: creating the control, binding the tree and the by-id operations.
#include "llib/gui/text_cut.h"
#include "llib/gui/tree_view.h"
#include "llib/gui/window.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/view.h"

ControlRef LWindow::AddTreeView(int id, int x, int y, int width, int height, LTreeFlags flags) {
  ControlRef control = _CreateControl(kLKindDataBrowser, id, x, y, width, height);
  if (control == nullptr)
    return nullptr;
  // The flags are only noted on the control here; the tree is bound to it separately, by TVInit.
  if (flags & 0x8)
    control->SetProperty(kLPropertyCreator, kLTagTreeEditLabels, 1);
  if (flags & 0x10)
    control->SetProperty(kLPropertyCreator, kLTagTreeSorted, 1);
  return control;
}

void LWindow::TVInit(int id) { LTreeView::Init(*this, id); }

void LWindow::TVSetImages(int id, const int* icons) {
  if (LTreeView* tree = LTreeView::GetTreeView(*this, id))
    tree->SetImages(icons);
}

// Returns the new item, or 0 if there is no tree or the string could not be added. A negative icon
// leaves the item's icon unset, and the unnamed int parameter is ignored.
int LWindow::TVAddItem(int id, const char* text, int icon, uint32_t data, int, int parent) {
  LTreeView* tree = LTreeView::GetTreeView(*this, id);
  if (tree == nullptr)
    return 0;
  int item = tree->AddString(text, parent);
  if (item == 0)
    return 0;
  if (icon >= 0)
    tree->SetIcon(item, icon);
  tree->SetUserData(item, data);
  return item;
}

// Here and in the getters below, 0 stands for no item and is also the answer when the id has no
// tree, so callers cannot tell the two apart.
int LWindow::TVGetRoot(int id) {
  LTreeView* tree = LTreeView::GetTreeView(*this, id);
  return tree != nullptr ? tree->GetRoot() : 0;
}

int LWindow::TVGetSel(int id) {
  LTreeView* tree = LTreeView::GetTreeView(*this, id);
  return tree != nullptr ? tree->GetSelection() : 0;
}

void LWindow::TVSelectItem(int id, int item) {
  if (LTreeView* tree = LTreeView::GetTreeView(*this, id))
    tree->SelectItem(item);
}

int LWindow::TVGetParent(int id, int item) {
  LTreeView* tree = LTreeView::GetTreeView(*this, id);
  return tree != nullptr ? tree->GetParent(item) : 0;
}

int LWindow::TVGetFirstChild(int id, int item) {
  LTreeView* tree = LTreeView::GetTreeView(*this, id);
  return tree != nullptr ? tree->GetFirstChild(item) : 0;
}

void LWindow::TVGetText(int id, int item, char* buffer) {
  if (buffer == nullptr)
    return;
  // Emptied first, so that the caller gets an empty string when the id has no tree. The buffer
  // must have room for 260 bytes, and longer text is cut to fit.
  buffer[0] = 0;
  if (LTreeView* tree = LTreeView::GetTreeView(*this, id))
    LCopyTextCut(buffer, 260, tree->GetString(item, 0));
}
