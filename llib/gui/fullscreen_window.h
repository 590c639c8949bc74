// LFullscreenWindow: the mix-in that makes its window cover the whole screen holding it and
// brings it back to where it was. The desktop's full-screen state hides the frame and the
// panels, so no window attribute is changed here: the flags of what was changed stay off.
#pragma once
#include "platform/ui/geometry.h"

class LWindow;

class LFullscreenWindow {
public:
  // Without a readable screen the window covers this much from the origin.
  static constexpr int kFallbackWidth = 1024;
  static constexpr int kFallbackHeight = 768;

  explicit LFullscreenWindow(LWindow& window) : window_(window) {}
  virtual ~LFullscreenWindow();
  LFullscreenWindow(const LFullscreenWindow&) = delete;
  LFullscreenWindow& operator=(const LFullscreenWindow&) = delete;

  void Enter();
  void Exit();
  bool IsInFullScreen() const { return inFullScreen_; }
  // The window's outer bounds before Enter.
  const platform::ui::Rect& GetSavedBounds() const { return saved_; }

protected:
  void _ApplyWindowSettings(bool entering);

private:
  LWindow& window_;
  bool inFullScreen_ = false;
  platform::ui::Rect saved_{};
  // Given back as the content: a frame just left full screen has no margins yet.
  platform::ui::Rect savedContent_{};
  // A screen smaller than the window's minimum is still covered.
  int minimumWidth_ = 0, minimumHeight_ = 0;
  bool removedTitleBar_ = false;
  bool removedResizeBox_ = false;
  int savedClass_ = 0;
};
