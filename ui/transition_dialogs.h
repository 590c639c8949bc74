// The properties dialogs of transitions: the duration dialog of every transition and the
// dialogs of Blinds, Doors, Cube Spin, Tile Flip and Zoom, which also edit the transition's
// settings. Each runs modally over its parent; the caller's values are written only on OK.
// Durations are ms: the field shows seconds from 0.1 up to the maximum and OK stores 0 up to
// the maximum.
#pragma once

#include <cstdint>

#include "llib/effects/transition_settings.h"
#include "llib/gui/decimal_input_control.h"
#include "llib/gui/dialog.h"

class LVideoTransitionPropertiesDialogBase : public LDialog, public LDecimalInputControlNotify {
public:
  static constexpr int kDurationArrows = 101;

  // parent may be null (the dialog opens in the middle of the screen).
  LVideoTransitionPropertiesDialogBase(LWindow* parent, int& duration, int maximum,
                                       int durationControlId = kDurationArrows);

  // Digits after the point the duration shows; 0 means 3.
  void SetDecimalFormat(int digits) { decimals_ = digits; }
  // Caption and duration field; every dialog's InitDialog calls it.
  void Init(const char* caption);

  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;
  void dinEnter() override;
  void dinChanged() override {}

  // Runs the dialog from the layout description; true on OK.
  bool Run(const OpenGenData& data);

protected:
  int durationControlId_;
  LDecimalInputControl durationInput_;
  int& duration_;
  int maximum_;
  int decimals_ = 3;
  LWindow* parent_;
};

class LVideoTransitionPropertiesDialogBlinds : public LVideoTransitionPropertiesDialogBase {
public:
  LVideoTransitionPropertiesDialogBlinds(LWindow* parent, bool& horizontal, uint32_t& count, int& duration,
                                         int maximum);
  void InitDialog() override;
  bool CmOk() override;

private:
  bool& horizontal_;
  uint32_t& count_;
};

class LVideoTransitionPropertiesDialogDoors : public LVideoTransitionPropertiesDialogBase {
public:
  LVideoTransitionPropertiesDialogDoors(LWindow* parent, bool& sideDoors, bool& zoom, bool& closing, int& duration,
                                        int maximum);
  void InitDialog() override;
  bool CmOk() override;

private:
  bool& sideDoors_;
  bool& zoom_;
  bool& closing_;
};

class LVideoTransitionPropertiesDialogCubeSpin : public LVideoTransitionPropertiesDialogBase {
public:
  LVideoTransitionPropertiesDialogCubeSpin(LWindow* parent, float& distance, int& direction, bool& sineCurve,
                                           int& duration, int maximum);
  void InitDialog() override;
  bool CmOk() override;

private:
  float& distance_;
  int& direction_;
  bool& sineCurve_;
};

class LVideoTransitionPropertiesDialogTileFlip : public LVideoTransitionPropertiesDialogBase {
public:
  LVideoTransitionPropertiesDialogTileFlip(LWindow* parent, uint32_t& columns, uint32_t& rows, uint32_t& order,
                                           bool& jitter, bool& perspective, int& duration, int maximum);
  void InitDialog() override;
  bool CmOk() override;

private:
  uint32_t& columns_;
  uint32_t& rows_;
  uint32_t& order_;
  bool& jitter_;
  bool& perspective_;
};

class LVideoTransitionPropertiesDialogZoom : public LVideoTransitionPropertiesDialogBase {
public:
  LVideoTransitionPropertiesDialogZoom(LWindow* parent, LVideoTransitionZoomProperties& properties, int& duration,
                                       int maximum);
  void InitDialog() override;
  bool CmOk() override;

private:
  LVideoTransitionZoomProperties& properties_;
};

// The layouts, relative to (x, y); standardButtons adds Help, Cancel and OK.
void LVideoTransitionPropertiesDialogBaseLayout(LDialog& dialog, int x, int y, bool standardButtons);
void LVideoTransitionPropertiesDialogBlindsLayout(LDialog& dialog, int x, int y, bool standardButtons);
void LVideoTransitionPropertiesDialogDoorsLayout(LDialog& dialog, int x, int y, bool standardButtons);
void LVideoTransitionPropertiesDialogCubeSpinLayout(LDialog& dialog, int x, int y, bool standardButtons);
void LVideoTransitionPropertiesDialogTileFlipLayout(LDialog& dialog, int x, int y, bool standardButtons);
void LVideoTransitionPropertiesDialogZoomLayout(LDialog& dialog, int x, int y, bool standardButtons);

// Each builds its dialog, runs it and answers true on OK.
bool LVideoTransitionPropertiesDialogBaseOpen(LWindow* parent, int& duration, int maximum);
bool LVideoTransitionPropertiesDialogBlindsOpen(LWindow* parent, bool& horizontal, uint32_t& count, int& duration,
                                                int maximum);
bool LVideoTransitionPropertiesDialogDoorsOpen(LWindow* parent, bool& sideDoors, bool& zoom, bool& closing,
                                               int& duration, int maximum);
bool LVideoTransitionPropertiesDialogCubeSpinOpen(LWindow* parent, float& distance, int& direction, bool& sineCurve,
                                                  int& duration, int maximum);
bool LVideoTransitionPropertiesDialogTileFlipOpen(LWindow* parent, uint32_t& columns, uint32_t& rows,
                                                  uint32_t& order, bool& jitter, bool& perspective, int& duration,
                                                  int maximum);
bool LVideoTransitionPropertiesDialogZoomOpen(LWindow* parent, LVideoTransitionZoomProperties& properties,
                                              int& duration, int maximum);
