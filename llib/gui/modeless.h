// LModeless: the mix-in that runs a window without a modal loop: the window is set up,
// shown and enabled, and stays open beside the other windows until it is closed; its own
// event handler takes OK, Cancel and the close box, activation and the focus coming and
// going. LModelessDialog: a dialog run so, that can close itself when it loses the focus
// (unless the window in front was opened from it).
#pragma once

#include "llib/gui/dialog.h"
#include "platform/ui/event_target.h"

class LModeless {
public:
  LModeless() = default;
  LModeless(const LModeless&) = delete;
  LModeless& operator=(const LModeless&) = delete;
  virtual ~LModeless();

  // Makes window modeless and puts the modeless handler on it.
  void InitWindowModeless(LWindow& window);
  // InitDialog, then the window shown (when the show-on-run flag is set) and enabled; true
  // at once.
  bool _Run();

  // The window while it is run modeless; null once closed.
  LWindow* GetModelessWindow() const { return modelessWindow_; }
  void SetShowOnRun(bool show) { showOnRun_ = show; }

protected:
  platform::ui::EventHandlerRef handler_ = 0;
  LWindow* modelessWindow_ = nullptr;
  bool showOnRun_ = true;
  bool hasFocus_ = false;

private:
  platform::ui::EventStatus ModelessEventHandler(platform::ui::Event& event);
  // OK or Cancel from a button, a key or a posted command.
  platform::ui::EventStatus CloseCommand(int command);
};

class LModelessDialog : public LModeless, public LDialog {
public:
  LModelessDialog() = default;
  // Closes the dialog when its window is still up (the destroyed parts of a derived
  // dialog get no DestroyDialog then).
  ~LModelessDialog() override;

  bool _Run() override;
  // Destroys the window; the object may be run again.
  void Close(int code) override;
  void Close() override;
  void EvDeactivate() override;
  // While on, the window has no title bar and closes when it loses the focus to a window
  // that was not opened from it.
  void SetAutoCloseOnFocusLost(bool on);
  bool IsAutoCloseOnFocusLost() const { return autoClose_; }

private:
  bool autoClose_ = false;
  bool classChanged_ = false;
  platform::ui::WindowClass savedClass_ = platform::ui::kDocumentWindowClass;
};
