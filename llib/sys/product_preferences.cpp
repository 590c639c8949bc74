/*
 * Reads and writes product settings through the typed accessors of the settings store, giving each
 * read its default and correcting some values that later arithmetic could not use. Nothing is
 * cached here, so a changed setting shows at the next call. The folder functions build paths in
 * the caller's buffer; the cache folder is created on the way, while the output folder is only
 * named. Asking for the output folder can also write: a missing or unusable stored folder is
 * replaced by the default.
 */
#include "llib/sys/product_preferences.h"

#include <sys/stat.h>

#include <cstring>

#include "llib/gen/string_long.h"
#include "llib/gen/string_short.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/system_version.h"
#include "llib/sys/user_setting_values.h"
#include "llib/sys/user_warning.h"
#include "llib/sys/variant_assignment.h"

void QMGetPreviewResolution(int& width, int& height) {
  bool high = LSVariantApp("QUMARAHighrespreviewon", "QUMARAHighrespreviewoff");
  width = LUserSettingGet<int>(kQMSettingsSection, "PreviewWidth", high ? 1024 : 512);
  height = LUserSettingGet<int>(kQMSettingsSection, "PreviewHeight", high ? 576 : 288);
  // Applied on reading, since the setter stores what it is given: a stored 0 or -7 comes back as
  // 1, a stored 2 stays 2.
  if (width < 2) width = 1;
  if (height < 2) height = 1;
}

void QMSetPreviewResolution(int width, int height) {
  LUserSettingSet<int>(kQMSettingsSection, "PreviewWidth", width);
  LUserSettingSet<int>(kQMSettingsSection, "PreviewHeight", height);
}

void QMGetPreviewTimebase(LRational& timebase) {
  timebase.num = LUserSettingGet<int>(kQMSettingsSection, "PreviewNum", 1);
  timebase.den = LUserSettingGet<int>(kQMSettingsSection, "PreviewDen", 30);
  // A zero or negative term would make the frame rate infinite or negative.
  if (timebase.num < 1 || timebase.den < 1) timebase = LRational{1, 30};
}

double QMGetPreviewFPS() {
  LRational timebase;
  QMGetPreviewTimebase(timebase);
  // num is at least 1 here, so the division is defined: 2/25 gives 12.5.
  return double(timebase.den) / double(timebase.num);
}

int QMGetStillFrameDuration() { return LUserSettingGet<int>(kQMSettingsSection, "StillFrameDuration", 3000); }
int QMGetTextClipDuration() { return QMGetStillFrameDuration(); }
int QMGetSampleRate() { return LUserSettingGet<int>(kQMSettingsSection, "SampleRate", 48000); }
// The cast keeps the low byte: a stored 0x106 reads as 6.
uint8_t QMGetChannels() { return uint8_t(LUserSettingGet<int>(kQMSettingsSection, "Channels", 2)); }
int QMGetThumbFrameWidth() { return 256; }
int QMGetThumbFrameHeight() { return 144; }

namespace {

LStringShortTemplate<char> PrevNextKey(int index) {
  LStringShortTemplate<char> key;
  key.sprintf("PreviewShowPrevNext%i", index);
  return key;
}

bool IsMavericksOrLater() {
  unsigned char major = 0, minor = 0;
  LGetOSVersion(major, minor);
  // 10.9 and 11.0 pass, 10.8 does not; minor counts only when major is 10.
  return major > 10 || (major == 10 && minor >= 9);
}

}  // namespace

bool QMShowPrevNext(int index) { return LUserSettingGet<bool>(kQMSettingsSection, PrevNextKey(index).GetString(), false); }
void QMShowPrevNext(int index, bool show) {
  LUserSettingSet<bool>(kQMSettingsSection, PrevNextKey(index).GetString(), show);
}
bool QMIsSingleClipPreview() { return LUserSettingGet<bool>(kQMSettingsSection, "SingleClipPreview", true); }
void QMSetSingleClipPreview(bool single) { LUserSettingSet<bool>(kQMSettingsSection, "SingleClipPreview", single); }
bool QMIsNormalizeAudio() { return LUserSettingGet<bool>(kQMSettingsSection, "AudioNormalize", false); }

bool QMShowWelcomeDialog() {
  return !IsMavericksOrLater() || LUserSettingGet<bool>(kQMSettingsSection, "ShowWelcomeDialog", true);
}

void QMShowWelcomeDialog(bool show) {
  if (IsMavericksOrLater()) LUserSettingSet<bool>(kQMSettingsSection, "ShowWelcomeDialog", show);
}

namespace {

// "QumaraCache" in folder, made private when this call made it.
bool MakeCacheFolder(LFilePathBuffer& out, const char* folder) {
  if (!LFile::_MakeFilePath(out, folder, "QumaraCache")) return false;
  if (!LFile::IsFolder(out) && LFile::CreateFolderTree(out)) chmod(out, 0700);
  // Judged by the folder being there, not by whether this call made it, so an existing folder also
  // passes, with its mode left alone.
  return LFile::IsFolder(out);
}

}  // namespace

bool QMGetCacheFolder(LFilePathBuffer& out) {
  LFilePathBuffer temporary;
  if (!LFile::GetTempFolder(temporary)) temporary[0] = 0;
  LStringLongTemplate<char> stored;
  _LUserSettingGetString(kQMSettingsSection, "DefaultCacheFolder", temporary, stored);
  // A setting stored as empty text counts as not set.
  if (stored.IsEmpty()) stored = temporary;
  bool made = MakeCacheFolder(out, stored.GetString());
  // Tries again in the temporary folder, unless the stored folder is that same one, by file or by
  // text, when a second try would repeat the first.
  if ((!made || !LFile::TestFolderWritable(out)) && !LFile::IsSameFile(stored.GetString(), temporary) &&
      stored.CompareTo(temporary) != 0)
    made = MakeCacheFolder(out, temporary);
  if (!made) out[0] = 0;
  return made;
}

bool QMGetCacheManagerDataFilePath(LFilePathBuffer& out) {
  LFilePathBuffer folder;
  if (!LFile::GetUserDataFolderApp(folder) || !LFile::_MakeFilePath(out, folder, "cache.cmdt")) {
    out[0] = 0;
    return false;
  }
  return true;
}

// A null subFolder adds nothing to the path. Each step builds on the one before, and a failure in
// one of them empties out.
bool QMGetDefaultOutputFolder(LFilePathBuffer& out, const char* subFolder) {
  LFilePathBuffer movies, free;
  if (!LFile::GetUserVideoFolderNonSandboxed(movies) ||
      !LFile::_MakeFilePath(free, movies, "Qumara Video Editor Free/") ||
      !LFile::_MakeFilePath(out, free, subFolder ? subFolder : "")) {
    out[0] = 0;
    return false;
  }
  return true;
}

bool QMGetMacAppStoreOutputFolder(LFilePathBuffer& out, const char* section, const char* key, const char* subFolder,
                                  bool check) {
  LFilePathBuffer fallback;
  // The default is worked out first, since the comparison, the warning and the replacement need
  // it; without it even a stored folder is not answered.
  if (!QMGetDefaultOutputFolder(fallback, subFolder)) {
    out[0] = 0;
    return false;
  }
  LStringLongTemplate<char> stored;
  _LUserSettingGetString(section, key, "", stored);
  if (!stored.IsEmpty()) {
    if (!check || LFile::TestFolderWritable(stored.GetString()))
      return LFile::_MakeFilePath(out, "", stored.GetString());
    // The default itself, not made yet: there is nothing else to use instead.
    if (strcmp(stored.GetString(), fallback) == 0)
      return LFile::_MakeFilePath(out, "", fallback);
    LStringLongTemplate<char> text;
    text.sprintf(
        "Can't write to the following folder:\r\n\r\n\"%s\"\r\n\r\nUsing the following folder instead:\r\n\r\n\"%s\"",
        stored.GetString(), fallback);
    LUserWarningShow("Write Access Problem", text.GetString(), "Continue");
  }
  // Stored after the warning, so the next call finds the default under the key and the user is not
  // warned again about the old folder.
  LUserSettingSetString(section, key, fallback);
  return LFile::_MakeFilePath(out, "", fallback);
}
