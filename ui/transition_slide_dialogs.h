// The properties dialogs of the Slide and Bounce transitions: where clip A ends and clip B
// starts, chosen from a list of presets or dragged in a diagram per clip, the duration, and
// the ease mode (Slide) or the number of bounces (Bounce). The positions reach the caller
// only on OK; the ease mode is written into the caller's record as soon as it is chosen.
#pragma once

#include "llib/effects/transition_settings.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/key_handler.h"
#include "ui/transition_dialogs.h"
#include "ui/transition_slide_control.h"

// The preset of the diagram's position: 0 Top, 1 Bottom, 2 Left, 3 Right, 4 Center, 5 Custom.
int ConvertToTransitionPreset(const LVideoTransitionSlideControl& diagram);

// The dialog takes the keys for both diagrams: one key handler per window, since a modifier
// change is told as a change of the keys held process-wide, to the first handler only.
class LVideoTransitionPropertiesDialogSlide : public LVideoTransitionPropertiesDialogBase,
                                              public LInterWinMessageHandler,
                                              public LKeyHandler {
public:
  static constexpr int kDurationArrows = 119;
  static constexpr int kMessageId = 4000;

  LVideoTransitionPropertiesDialogSlide(LWindow* parent, LVideoTransitionSlideProperties& properties, int& duration,
                                        int maximum);

  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;
  void Command(int command, int notification) override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;
  bool EvKeyDown(LKey key) override { return clipA_.EvKeyDown(key) || clipB_.EvKeyDown(key); }
  bool EvKeyUp(LKey key) override { return clipA_.EvKeyUp(key) || clipB_.EvKeyUp(key); }
  // The diagram's list shows its preset, with "Custom" only when the position is none.
  void EvTransitionSlideControlFrameMoved(LVideoTransitionSlideControl& diagram);

  // Appends "Custom" (data 5) when show is set and the list lacks it; removes it otherwise.
  void ShowCustomPDLItem(int listId, bool show);

  LVideoTransitionSlideControl& GetDiagram(bool firstClip) { return firstClip ? clipA_ : clipB_; }

protected:
  LVideoTransitionSlideProperties& properties_;
  LVideoTransitionSlideControl clipA_;
  LVideoTransitionSlideControl clipB_;
};

class LVideoTransitionPropertiesDialogBounce : public LVideoTransitionPropertiesDialogSlide {
public:
  static constexpr int kBouncesSlider = 2000;

  LVideoTransitionPropertiesDialogBounce(LWindow* parent, LVideoTransitionSlideProperties& properties, int& bounces,
                                         int& duration, int maximum);
  void InitDialog() override;
  bool CmOk() override;

private:
  int& bounces_;
};

void LVideoTransitionPropertiesDialogSlideLayout(LDialog& dialog, int x, int y, bool standardButtons);

// Each runs its dialog and answers true on OK.
bool LVideoTransitionPropertiesDialogSlideOpen(LWindow* parent, LVideoTransitionSlideProperties& properties,
                                               int& duration, int maximum, int decimals);
bool LVideoTransitionPropertiesDialogBounceOpen(LWindow* parent, LVideoTransitionSlideProperties& properties,
                                                int& bounces, int& duration, int maximum, int decimals);
