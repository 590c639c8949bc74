// A dockable panel of the main window (the clip bins and the two previews) exists twice:
// one instance embedded in the main window, one inside a floating frame window. The
// holder of the pair (QMDockableEmbeddedWindowHolder) decides which one is in use; each
// instance knows its holder only through QMDockableEmbeddedWindowInterface, so that it can
// dock or undock itself and always report to the main window, docked or floating.
#pragma once

#include <cstdint>

#include "llib/gui/embedded_window.h"

class QMDockableEmbeddedWindowInterface {
public:
  virtual ~QMDockableEmbeddedWindowInterface() = default;
  virtual bool IsDocked() const = 0;
  virtual void UnDock() = 0;
  virtual void Dock() = 0;
  // The window both instances report to.
  virtual LWindow* GetOwnerWindow() const = 0;
};

class QMDockableEmbeddedWindow : public LEmbeddedWindow, public QMDockableEmbeddedWindowInterface {
public:
  using LEmbeddedWindow::LEmbeddedWindow;

  void SetInterface(QMDockableEmbeddedWindowInterface* holder) { holder_ = holder; }
  QMDockableEmbeddedWindowInterface* GetInterface() const { return holder_; }

  // True without a holder.
  bool IsDocked() const override { return holder_ == nullptr || holder_->IsDocked(); }
  void UnDock() override;
  void Dock() override;
  LWindow* GetOwnerWindow() const override { return holder_ != nullptr ? holder_->GetOwnerWindow() : GetHost(); }

  // To the holder's owner when there is a holder, else to the window's own parent.
  bool SendParentInterWinMessage(int id, intptr_t value1, intptr_t value2);
  bool PostParentInterWinMessage(int id, intptr_t value1, intptr_t value2);
  WindowRef GetDockableParentHandle() const;

private:
  QMDockableEmbeddedWindowInterface* holder_ = nullptr;
};
