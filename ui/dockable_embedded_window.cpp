/*
 * Passes a panel's dock requests and messages on to its holder, so that both instances of a pair
 * reach the same owner window. Without a holder, dock requests do nothing and messages go the
 * embedded window's usual way.
 */
#include "ui/dockable_embedded_window.h"

void QMDockableEmbeddedWindow::UnDock() {
  if (holder_ != nullptr)
    holder_->UnDock();
}

void QMDockableEmbeddedWindow::Dock() {
  if (holder_ != nullptr)
    holder_->Dock();
}

bool QMDockableEmbeddedWindow::SendParentInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  LWindow* owner = holder_ != nullptr ? holder_->GetOwnerWindow() : nullptr;
  // Null means either no holder or a holder that has no owner yet.
  if (owner == nullptr)
    return LEmbeddedWindow::SendParentInterWinMessage(id, value1, value2);
  return owner->SendInterWinMessage(id, value1, value2);
}

bool QMDockableEmbeddedWindow::PostParentInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  LWindow* owner = holder_ != nullptr ? holder_->GetOwnerWindow() : nullptr;
  if (owner == nullptr)
    return LEmbeddedWindow::PostParentInterWinMessage(id, value1, value2);
  return owner->PostInterWinMessage(id, value1, value2);
}

WindowRef QMDockableEmbeddedWindow::GetDockableParentHandle() const {
  LWindow* owner = holder_ != nullptr ? holder_->GetOwnerWindow() : nullptr;
  return owner != nullptr ? owner->GetWindowRef() : GetWindowRef();
}
