// The encoder option dialogs of the output types: their base, the bit-rate lists they share,
// the helpers that pick list entries from stored values, and the opener that picks the dialog
// of a settings object's type. The export panels, the capture dialog and the image sequence
// dialog reach them from here, the lowest folder all of them see.
#pragma once

#include <cstdint>

#include "llib/gui/dialog.h"
#include "llib/media/video_output_settings.h"

class LVideoEncoderDialog : public LDialog {
public:
  // Modal; true when the user closed it with OK.
  virtual bool Open(LWindow& parent) = 0;
};

// Kbit/s texts in list order, each list ending with a null.
extern const char* const VideoBitRateItemsMPEG4[];
extern const char* const FLVVideoBitRateItems[];
extern const char* const FLVAudioBitRateItems[];
extern const char* const kLAACBitRateItems[];
extern const char* const kLDVDVideoBitRateItems[];
// Numbers ending with a 0.
extern const int MPEGAudioFreqHigh[];
extern const int MPEGAudioBitRateHigh[];
extern const int MPEGAudioFreqLow[];
extern const int MPEGAudioBitRateLow[];

inline constexpr const char* kLToolTipMaximumBitrate =
    "A higher maximum bitrate will increase the picture quality and file size.";
inline constexpr const char* kLToolTipAverageBitrate =
    "Higher values increase the quality and file size, but cannot exceed the max bitrate.";
inline constexpr const char* kLToolTipAudioBitrate =
    "This is the bitrate of the soundtrack. Lower values will decrease audio quality.";
inline constexpr const char* kLToolTipVideoCodec = "The video codec to encode the video with.";
inline constexpr const char* kLToolTipAudioCodec = "The audio codec to encode the soundtrack with.";
inline constexpr const char* kLAverageAboveMaximum =
    "Wrong average video bitrate specified, should be less or equal to the maximum bitrate";

// "Wrong video bitrate specified, must be from %d to %d" in a bubble at the control.
void PopupBoxInvalidBitrate(LWindow& window, int id, int minimum, int maximum);
// The bit rates of a dialog's OK: each in minimum..maximum, then the average not above the
// maximum; false after the message at the control at fault.
bool LCheckVideoBitrates(LWindow& window, int averageId, int average, int maximumId, int maximum, int minimumRate,
                         int maximumRate);

// Settings of the type in "VideoOutput" holding the type's defaults, none read from the store.
LVideoOutputSettings LVideoEncoderDefaults(int type);

// A text as a decimal integer; text that is no number reads as 0.
int LDecimalTextNumber(const char* text);
// The pull-down's first entry whose item value is value, else its first entry.
void LSelectByItemValue(LWindow& window, int id, intptr_t value);
// The pull-down's entry whose text is "%d" of value; the selection stays when none is.
void LSelectByText(LWindow& window, int id, int value);
// The pull-down's first entry whose text reads as value; its first entry when none does,
// or when orKeep is set, no change. False when none matched.
bool LSelectByNumber(LWindow& window, int id, int value, bool orKeep = false);
// The selected entry's text as a number.
int LSelectedNumber(LWindow& window, int id);
// The selected entry's item value (the first entry's when none is selected).
intptr_t LSelectedItemValue(LWindow& window, int id);

// Whether this build offers an options dialog for the type: every type it can write.
bool LVideoEncoderDialogAvailable(int type);
// Runs the dialog of the settings' type on a copy of them; only an OK copies the edited
// block back and saves the settings to their section, so Cancel, also after an OK that a
// check refused, leaves them as they were.
bool LVideoEncoderDialogOpen(LWindow& parent, LVideoOutputSettings& settings);
