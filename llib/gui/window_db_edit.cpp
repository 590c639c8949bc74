// The window's side of its level editors: each call goes to the editor bound to the pane.
#include "llib/gui/db_edit.h"
#include "llib/gui/window.h"

void LWindow::DBEditInit(int id) { LDBEdit::DBEditInit(*this, id); }

void LWindow::SetDBEditRange(int id, const LdB<signed char>& minimum, const LdB<signed char>& maximum) {
  if (LDBEdit* edit = LDBEdit::GetThisProperty(FindControlHandle(id)))
    edit->SetRange(minimum, maximum);
}

void LWindow::SetDBEdit(int id, const LdB<signed char>& level) {
  if (LDBEdit* edit = LDBEdit::GetThisProperty(FindControlHandle(id)))
    edit->SetLevel(level);
}

LdB<signed char> LWindow::GetDBEdit(int id) {
  const LDBEdit* edit = LDBEdit::GetThisPropertyConst(FindControlHandle(id));
  return edit != nullptr ? edit->GetLevel() : LdB<signed char>(0);
}
