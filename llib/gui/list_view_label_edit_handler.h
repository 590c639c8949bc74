// LListViewLabelEditHandler: the mix-in of a window that takes part when a cell of its list
// is edited in place. The menus are off while the user types (their keys would act), the
// cell keeps its old text unless the window writes the new one, and the change is told only
// when the text really changed.
#pragma once

#include <string>

#include "llib/gui/window.h"

class LListViewLabelEditHandler {
public:
  virtual ~LListViewLabelEditHandler();
  // Found by the list of that id from now on.
  void LVLabelEditInit(LWindow& window, int id);
  void LVLabelEditDestroy();

  void HdlLVStartLabelEdit(ControlRef control, int position, int column);
  void HdlLVEndLabelEdit(ControlRef control);
  bool IsEditing() const { return editPosition >= 0; }

  virtual void EvLVStartLabelEdit(int /*id*/, int /*column*/, int /*position*/) {}
  virtual void EvLVEndLabelEdit(int /*id*/, int /*position*/, int /*column*/, const char* /*text*/) {}
  virtual void EvLVLabelChanged(int /*id*/, const char* /*text*/) {}

  bool firstColumnOnly = false;
  int editPosition = -1;
  int editColumn = 0;
  std::string oldText;

private:
  ControlRef control_ = nullptr;
};
