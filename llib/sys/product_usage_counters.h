// The product's usage counters, one call per kind of use: a success counter named by a
// prefix and a number ("fx12") or a text ("xft.mp4"), a failure noted under the same name,
// a choice that keeps its last value, and a maximum that keeps the largest value seen.
// They live in the product layer's lowest folder so that the library and the project
// model can count too. Kept in the user's settings only (usage_statistics.h).
#pragma once

void QMAppUsage(bool success, const char* name);
// "%s%i" of prefix and n.
void QMAppUsageSuccess(const char* prefix, int n);
// "%s.%s" of prefix and text.
void QMAppUsageSuccess(const char* prefix, const char* text);
void QMAppUsageFail(const char* prefix, const char* text);
// The largest value kept for name ("MaxUsageStats"), raised to n and stored when n is larger.
int QMAppUsageGetMax(const char* name, int n);

void QMAppUsageEffectType(int type);                  // "fx" n
void QMAppUsageEffectSpeedChangePercent(int percent);  // "spd" n
void QMAppUsageTransitionType(int type);              // "trn" n
void QMAppUsageExportType(int type);                  // "xt" n
void QMAppUsageExportFileType(const char* extension);      // "xft" . text
void QMAppUsageExportFileTypeFail(const char* extension);  // failure "xft" . text
void QMAppUsageExportEffect(int type);                // "xfx" n
void QMAppUsageExportTransition(int type);            // "xtrn" n
void QMAppUsageExportClipType(int type);              // "xclp" n
void QMAppUsageExportSubtitleType(const char* extension);  // "xsub" . text
void QMAppUsageImportClipType(int type);              // "mclp" n
void QMAppUsageImportFileType(const char* extension);      // "mft" . text
void QMAppUsageImportFileTypeFail(const char* extension);  // failure "mft" . text
void QMAppUsageImportSubtitleType(const char* extension);  // "msub" . text

// Choices of two 16-bit numbers: the first in the high half, the second in the low half.
void QMAppUsageExportAspectRatio(short a, short b);          // "xar"
void QMAppUsageExportResolution(short width, short height);  // "xrz"
void QMAppUsageSettingPreviewAspectRatio(short a, short b);  // "par"
void QMAppUsageSettingPreviewResolution(short width, short height);  // "prz"
void QMAppUsageSettingDefaultImageDuration(int ms);          // "imgd"
void QMAppUsageSettingsDefaultTransitionDuration(int ms);    // "trnd"

// Maximum choices: the choice holds the largest value seen so far.
void QMAppUsageMaxVideoTracks(int n);       // "vtkc"
void QMAppUsageMaxSoundTracks(int n);       // "stkc"
void QMAppUsageMaxSubtitleClips(int n);     // "subc"
void QMAppUsageMaxBinClips(int n);          // "bncc"
void QMAppUsageMaxTrackClips(int n);        // "tkcc"
void QMAppUsageMaxSequences(int n);         // "seqc"
void QMAppUsageMaxCustomBins(int n);        // "cbnc"
void QMAppUsageMaxVideoEffects(int n);      // "vfxc"
void QMAppUsageMaxSoundEffects(int n);      // "sfxc"
void QMAppUsageMaxTransitions(int n);       // "trnc"
void QMAppUsageMaxSequenceDuration(int n);  // "seqd"
void QMAppUsageMaxTextClipLength(int n);    // "txcl"
