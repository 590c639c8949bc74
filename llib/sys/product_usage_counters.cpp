/*
 * Turns each kind of product use into a short counter name and passes it to the usage statistics.
 * Successes and failures build their name with a format and meet in QMAppUsage, which picks the
 * statistics call. Choices skip that step and give a fixed name an integer, either plain, packed
 * from two shorts, or raised to the largest value kept in the user's settings.
 */
#include "llib/sys/product_usage_counters.h"

#include "llib/gen/string_short.h"
#include "llib/sys/usage_statistics.h"
#include "llib/sys/user_setting_values.h"

void QMAppUsage(bool success, const char* name) {
  if (success) {
    LAppUsageStatsSuccess(name);
  } else {
    LAppUsageStatsFailed(name, "");
  }
}

// Nothing separates the prefix from the number, so a sign shows: "spd" with -50 counts under
// "spd-50".
void QMAppUsageSuccess(const char* prefix, int n) {
  LStringShortTemplate<char> name;
  name.sprintf("%s%i", prefix, n);
  QMAppUsage(true, name.GetString());
}

void QMAppUsageSuccess(const char* prefix, const char* text) {
  LStringShortTemplate<char> name;
  name.sprintf("%s.%s", prefix, text);
  QMAppUsage(true, name.GetString());
}

void QMAppUsageFail(const char* prefix, const char* text) {
  LStringShortTemplate<char> name;
  name.sprintf("%s.%s", prefix, text);
  QMAppUsage(false, name.GetString());
}

// Missing entries read as 0, so a first n of 0 or below returns 0 and stores nothing. With 5 kept,
// 3 returns 5 without a write, while 8 is stored and returned.
int QMAppUsageGetMax(const char* name, int n) {
  int kept = LUserSettingGet<int>(kLUsageStatsMaxSection, name, 0);
  if (n <= kept) return kept;
  LUserSettingSet<int>(kLUsageStatsMaxSection, name, n);
  return n;
}

namespace {

void Pair(const char* name, short high, short low) {
  // Going through uint16_t stops a negative low value from spreading its sign bits over the high
  // half: 1 and -1 give 0x0001FFFF. 1920 and 1080 give 1920 * 65536 + 1080 = 125830200.
  LAppUsageStatsChoice(name, int((uint32_t(uint16_t(high)) << 16) | uint16_t(low)));
}

// Reports the kept maximum and not n, so a smaller later count leaves the choice as it was: 3
// tracks and then 2 report 3 both times.
void Maximum(const char* name, int n) { LAppUsageStatsChoice(name, QMAppUsageGetMax(name, n)); }

}  // namespace

void QMAppUsageEffectType(int type) { QMAppUsageSuccess("fx", type); }
void QMAppUsageEffectSpeedChangePercent(int percent) { QMAppUsageSuccess("spd", percent); }
void QMAppUsageTransitionType(int type) { QMAppUsageSuccess("trn", type); }
void QMAppUsageExportType(int type) { QMAppUsageSuccess("xt", type); }
void QMAppUsageExportFileType(const char* extension) { QMAppUsageSuccess("xft", extension); }
void QMAppUsageExportFileTypeFail(const char* extension) { QMAppUsageFail("xft", extension); }
void QMAppUsageExportEffect(int type) { QMAppUsageSuccess("xfx", type); }
void QMAppUsageExportTransition(int type) { QMAppUsageSuccess("xtrn", type); }
void QMAppUsageExportClipType(int type) { QMAppUsageSuccess("xclp", type); }
void QMAppUsageExportSubtitleType(const char* extension) { QMAppUsageSuccess("xsub", extension); }
void QMAppUsageImportClipType(int type) { QMAppUsageSuccess("mclp", type); }
void QMAppUsageImportFileType(const char* extension) { QMAppUsageSuccess("mft", extension); }
void QMAppUsageImportFileTypeFail(const char* extension) { QMAppUsageFail("mft", extension); }
void QMAppUsageImportSubtitleType(const char* extension) { QMAppUsageSuccess("msub", extension); }

void QMAppUsageExportAspectRatio(short a, short b) { Pair("xar", a, b); }
void QMAppUsageExportResolution(short width, short height) { Pair("xrz", width, height); }
void QMAppUsageSettingPreviewAspectRatio(short a, short b) { Pair("par", a, b); }
void QMAppUsageSettingPreviewResolution(short width, short height) { Pair("prz", width, height); }
void QMAppUsageSettingDefaultImageDuration(int ms) { LAppUsageStatsChoice("imgd", ms); }
void QMAppUsageSettingsDefaultTransitionDuration(int ms) { LAppUsageStatsChoice("trnd", ms); }

void QMAppUsageMaxVideoTracks(int n) { Maximum("vtkc", n); }
void QMAppUsageMaxSoundTracks(int n) { Maximum("stkc", n); }
void QMAppUsageMaxSubtitleClips(int n) { Maximum("subc", n); }
void QMAppUsageMaxBinClips(int n) { Maximum("bncc", n); }
void QMAppUsageMaxTrackClips(int n) { Maximum("tkcc", n); }
void QMAppUsageMaxSequences(int n) { Maximum("seqc", n); }
void QMAppUsageMaxCustomBins(int n) { Maximum("cbnc", n); }
void QMAppUsageMaxVideoEffects(int n) { Maximum("vfxc", n); }
void QMAppUsageMaxSoundEffects(int n) { Maximum("sfxc", n); }
void QMAppUsageMaxTransitions(int n) { Maximum("trnc", n); }
void QMAppUsageMaxSequenceDuration(int n) { Maximum("seqd", n); }
void QMAppUsageMaxTextClipLength(int n) { Maximum("txcl", n); }
