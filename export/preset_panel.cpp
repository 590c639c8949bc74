/*
 * Keeps the preset, file format, resolution and frame rate lists of an export panel in step with
 * one settings block, settings_. A chosen preset goes through CmLoadPreset into settings_ and from
 * there back into the refilled lists. A size or rate picked by hand goes the other way: it turns
 * the preset into "Custom" and reaches settings_ when ApplyListChoices next reads the lists, as it
 * does when the preset is saved. The list indexes and texts remembered in members bring an earlier
 * choice back after a cancelled dialog or a change of format. InitDialog has to run first, since
 * the other methods read the controls it makes.
 */
#include "export/preset_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "export/custom_resolutions.h"
#include "export/detected_format_dialog.h"
#include "export/export_format_detector.h"
#include "export/format_list_items.h"
#include "export/preset_names.h"
#include "export/video_export_settings.h"
#include "llib/gen/utf8_text.h"
#include "llib/gui/alert.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_sink_codec_choices.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/web_pages.h"
#include "ui/encoder_dialog.h"
#include "ui/format_dialogs.h"

namespace {

constexpr const char* kSection = "VideoOutput";
// The order here is the order of the File Format list.
constexpr const char* kFileTypes[] = {".3gp", ".asf", ".avi", ".dv",  ".flv", ".gif", ".mkv", ".mov",
                                      ".mp4", ".mpg", ".ogv", ".rm",  ".swf", ".webm", ".wmv"};
constexpr int kRowHeight = 30;
constexpr int kNoteHeight = 16;

// The bit rates an output type hands on to the next one when the format changes.
struct CarryFields {
  // A null pointer means the type has no such rate to give or take, so each one is tested before
  // use. They point into the settings block itself and see new values once that block is loaded
  // again.
  int* average = nullptr;
  int* maximum = nullptr;
  int* audio = nullptr;
  // The highest maximum bit rate this type accepts from another one.
  int limit = 0;
};

CarryFields CarryFieldsOf(LVideoOutputSettings& s) {
  switch (s.GetType()) {
    case kLOutputTypeAVI:
      // Only an AVI of type 0 uses the FFMPEG block; the others carry nothing.
      if (s.AVI.Type != 0) return {};
      return {&s.AVI.FFMPEG.AverageBitrate, &s.AVI.FFMPEG.MaximumBitrate, &s.AVI.FFMPEG.AudioBitrate, 50000};
    case kLOutputTypeMPG:
      return {&s.MPG.AverageBitrate, &s.MPG.MaximumBitrate, &s.MPG.AudioBitrate, 9000};
    case kLOutputType3GP:
      // With AMR-NB the audio rate is neither handed on nor replaced.
      return {&s.ThreeGP.AverageBitrate, &s.ThreeGP.MaximumBitrate,
              s.ThreeGP.SoundCodec != kLCodecAMR_NB ? &s.ThreeGP.AudioBitrate : nullptr, 2500};
    case kLOutputTypeMP4:
      return {&s.MP4.AverageBitrate, &s.MP4.MaximumBitrate, &s.MP4.AudioBitrate, 50000};
    case kLOutputTypeMOV:
      return {&s.MOV.AverageBitrate, &s.MOV.MaximumBitrate, &s.MOV.AudioBitrate, 50000};
    case kLOutputTypeFLV:
      return {&s.FLV.AverageBitrate, &s.FLV.MaximumBitrate, &s.FLV.AudioBitrate, 9000};
    case kLOutputTypeSWF:
      return {&s.SWF.AverageBitrate, &s.SWF.MaximumBitrate, &s.SWF.AudioBitrate, 9000};
    case kLOutputTypeRM:
      return {&s.RM.AverageBitrate, &s.RM.MaximumBitrate, &s.RM.AudioBitrate, 9000};
    case kLOutputTypeMKV:
      return {&s.MKV.AverageBitrate, &s.MKV.MaximumBitrate, &s.MKV.AudioBitrate, 50000};
    // Types without an entry above keep their own stored rates.
    default:
      return {};
  }
}

// A block that names a sound codec without an encoder here (AMR-NB without opencore-amr)
// takes the type's default, so that an older preset still exports.
void FitToThisBuild(LVideoOutputSettings& settings) {
  // The codec is replaced only if the block cannot be written as it stands, so AMR-NB survives
  // where its encoder is present.
  if (settings.GetType() == kLOutputType3GP && settings.ThreeGP.SoundCodec == kLCodecAMR_NB &&
      !LVideoOutputSettingsCanWrite(settings, nullptr))
    settings.ThreeGP.SoundCodec = kLCodecAAC;
}

// True when the codec dictates the picture size; the resolution list is then locked and its size
// is not treated as the user's choice.
bool IsH263ThreeGP(const LVideoOutputSettings& s) {
  return s.GetType() == kLOutputType3GP && s.ThreeGP.VideoCodec == kLCodecH263;
}

}  // namespace

// The detector may be null; the panel then hides the Detect button and takes the project's format
// from the preview settings. Without notifyParent the parent is never told about the file format.
LPresetPanelBase::LPresetPanelBase(const char* listName, LVideoExportFormatDetector* detector, bool notifyParent)
    : presets_(listName), detector_(detector), notifyParent_(notifyParent) {
  LUTF8CopyCut(listName_, listName ? listName : "", 259);
  settings_.SetSectionName(kSection);
}

// ---- Lists ----

void LPresetPanelBase::ClearLists() {
  // Relies on the list ids being consecutive: the loop clears whatever id lies between the first
  // and the last.
  for (int id = kPresetList; id <= kFramerateList; ++id) PDLClear(id);
}

void LPresetPanelBase::FillFileFormatList() {
  for (const char* extension : kFileTypes) {
    // A fresh block for each extension, so the answer depends on the type's defaults and not on
    // what the panel holds.
    LVideoOutputSettings probe;
    probe.SetType(LGetSettingsTypeFromExtension(extension));
    if (LVideoOutputSettingsCanWrite(probe, nullptr)) PDLAddString(kFormatList, extension);
  }
}

void LPresetPanelBase::FillResolutionAndFrameRateList(const char* const* resolutions,
                                                      const char* const* frameRates) {
  PDLFill(kResolutionList, resolutions);
  PDLFill(kFramerateList, frameRates);
  // The resolution table has to end with the item that opens the custom size dialog. It is taken
  // off here and put back below the saved sizes. With 8 fixed sizes and 2 saved ones the list ends
  // up as 8 fixed, 2 saved and that item; SetCustomResolution computes its indexes from this
  // layout.
  PDLDeleteItem(kResolutionList, PDLGetCount(kResolutionList) - 1);
  LCustomResolution sizes[kLCustomResolutionCount];
  const int n = LReadCustomResolutions(sizes);
  char text[260];
  for (int i = 0; i < n; ++i) {
    LFormatResolutionText(text, sizes[i].width, sizes[i].height);
    // The item data marks a size as the user's own, which is how SetCustomResolution later finds
    // the ones to remove.
    PDLAddString(kResolutionList, text, kLCustomItemData);
  }
  PDLAddString(kResolutionList, kLCustomListItem);
}

void LPresetPanelBase::FillCustomizedResolutionAndFrameRateList(
    const LVector<LVideoExportResolutionAndFrameRateStruct>& formats) {
  LStringLongTemplate<char> text;
  char rate[260];
  // Entry i of both lists comes from the same format, and its item data is i. The handlers for DV
  // use that number to select the partner in the other list. A size offered at two rates appears
  // twice, since merging would break the pairing.
  for (uint32_t i = 0; i < formats.GetSize(); ++i) {
    const LVideoExportResolutionAndFrameRateStruct& f = formats[i];
    text.sprintf("%d x %d %s", f.Width, f.Height, f.ResolutionLabel);
    PDLAddString(kResolutionList, text.GetString(), intptr_t(i));
    LFormatFramerateText(rate, f.FrameRate, 2);
    text.sprintf("%s %s", rate, f.FrameRateLabel);
    PDLAddString(kFramerateList, text.GetString(), intptr_t(i));
  }
  PDLSetCurSel(kResolutionList, 0);
  PDLSetCurSel(kFramerateList, 0);
}

// Named presets this build cannot write are not offered; "Custom" stays, whatever it
// holds, and loads as missing when it cannot be written.
void LPresetPanelBase::RemoveUnwritablePresets() {
  char name[260], key[260];
  // Backwards, so that a deletion does not shift the entries still to be looked at.
  for (int i = PDLGetCount(kPresetList) - 1; i >= 0; --i) {
    PDLGetText(kPresetList, i, name);
    if (IsCustomPresetName(name) || !GetKeyFromPresetName(key, name)) continue;
    LVideoOutputSettings preset;
    // A preset that fails to load stays in the list; only one that loads and cannot be written is
    // removed.
    if (presets_.LoadPreset(key, preset) && !LVideoOutputSettingsCanWrite(preset, nullptr))
      PDLDeleteItem(kPresetList, i);
  }
}

// Rebuilds the lists for the type now in settings_, so settings_ has to be current before the
// call. The selections are lost with the old items; CmLoadPreset and FormatChanged select the file
// format, size and rate again afterwards.
void LPresetPanelBase::FillListsWith(const char* const* resolutions, const char* const* frameRates,
                                     void (*fillPresets)(LWindow& window, int id)) {
  ClearLists();
  FillFileFormatList();
  LVector<LVideoExportResolutionAndFrameRateStruct> formats;
  // False means the type takes only the fixed pairs returned in formats.
  if (settings_.AllowArbitrarySettings(formats))
    FillResolutionAndFrameRateList(resolutions, frameRates);
  else
    FillCustomizedResolutionAndFrameRateList(formats);
  fillPresets(*this, kPresetList);
  RemoveUnwritablePresets();
}

// ---- Choices ----

bool LPresetPanelBase::SetResolution(int width, int height) {
  // Returns true if the size was not in the list and went in as a custom one.
  const int index = LFindResolutionItem(*this, kResolutionList, width, height);
  if (index < 0) {
    SetCustomResolution(width, height);
    return true;
  }
  PDLSetCurSel(kResolutionList, index);
  resolutionIndex_ = index;
  return false;
}

// Selects a size among the user's saved ones, or puts it in front of them. The list must still
// have the layout of FillResolutionAndFrameRateList: fixed sizes, saved sizes, custom item.
void LPresetPanelBase::SetCustomResolution(int width, int height) {
  LCustomResolution sizes[kLCustomResolutionCount];
  const int n = LReadCustomResolutions(sizes);
  const int count = PDLGetCount(kResolutionList);
  const LCustomResolution wanted{width, height};
  for (int j = 0; j < n; ++j) {
    if (sizes[j] == wanted) {
      // The saved sizes sit just above the last item. With 12 items and 3 saved sizes they are at
      // 8, 9 and 10, so j = 1 gives 12 - 1 - 3 + 1 = 9.
      resolutionIndex_ = count - 1 - n + j;
      PDLSetCurSel(kResolutionList, resolutionIndex_);
      return;
    }
  }
  // The tail is taken off from the end: first the custom item, then the marked sizes, up to the
  // first fixed one. It is rebuilt below with the new size on top.
  int last = count - 1;
  char text[260];
  if (last >= 0) {
    PDLGetText(kResolutionList, last, text);
    if (std::strcmp(text, kLCustomListItem) == 0) PDLDeleteItem(kResolutionList, last--);
  }
  while (last >= 0 && PDLGetItemData(kResolutionList, last) == kLCustomItemData) PDLDeleteItem(kResolutionList, last--);
  LFormatResolutionText(text, width, height);
  // The index is valid for good, because what follows is only appended below it.
  resolutionIndex_ = PDLAddString(kResolutionList, text, kLCustomItemData);
  PDLSetCurSel(kResolutionList, resolutionIndex_);
  LSettingsWriteBatch batch;
  LWriteCustomResolution(0, wanted);
  // The new size takes slot 0 and the others move down by one. When every slot was in use, the
  // oldest size is dropped.
  const int kept = std::min(n, kLCustomResolutionCount - 1);
  for (int k = 0; k < kept; ++k) {
    LWriteCustomResolution(k + 1, sizes[k]);
    LFormatResolutionText(text, sizes[k].width, sizes[k].height);
    PDLAddString(kResolutionList, text, kLCustomItemData);
  }
  // A pair left behind a damaged one must not come back into the list.
  if (kept + 1 < kLCustomResolutionCount) LWriteCustomResolution(kept + 1, {});
  PDLAddString(kResolutionList, kLCustomListItem);
}

// The counterpart of SetResolution: true if the rate had to be entered as a custom one.
bool LPresetPanelBase::SetFramerate(double rate) {
  const int index = LFindFramerateItem(*this, kFramerateList, rate);
  if (index < 0) {
    SetCustomFramerate(rate);
    return true;
  }
  PDLSetCurSel(kFramerateList, index);
  framerateIndex_ = index;
  return false;
}

void LPresetPanelBase::SetCustomFramerate(double rate) {
  char text[260];
  // Three decimals keep a rate such as 23.976 distinct from 24. Unlike a custom size, the rate is
  // not written to the settings store here.
  LFormatFramerateText(text, rate, 3);
  framerateIndex_ = LReplaceCustomListItem(*this, kFramerateList, text);
}

void LPresetPanelBase::AddH263Resolution() {
  if (IsH263ThreeGP(settings_)) {
    // H.263 knows a few fixed sizes only: the block's size is the one written. The first
    // format of a panel being made is no choice of the user's, so its size is not taken
    // among the user's sizes then.
    if (!initialising_) SetResolution(settings_.ThreeGP.Width, settings_.ThreeGP.Height);
    EnableControl(kResolutionList, false);
  } else {
    // Needed as much as the lock: without it the list would stay disabled after the user leaves
    // H.263.
    EnableControl(kResolutionList, true);
  }
}

bool LPresetPanelBase::IsCustomSelected(int id) { return LIsCustomItemSelected(*this, id); }

void LPresetPanelBase::GetFileExtension(char* text) { PDLGetText(kFormatList, text); }

void LPresetPanelBase::UpdateParentFormat() {
  if (!notifyParent_) return;
  // Reads the list, so the new format must already be selected there.
  GetFileExtension(parentFormat_);
  // Sent, never posted: the text is the panel's own and changes with the next format.
  SendParentInterWinMessage(kFormatChangedMessage, 0, reinterpret_cast<intptr_t>(parentFormat_));
}

// ---- Settings ----

void LPresetPanelBase::ApplyListChoices() {
  char text[260];
  int width = 0, height = 0;
  PDLGetText(kResolutionList, text);
  // A text that is no size, such as the custom item, leaves the stored size as it was; the rate
  // below is treated alike.
  if (LScanResolutionText(text, width, height)) {
    settings_.EditOutput.Width = width;
    settings_.EditOutput.Height = height;
    settings_.EditOutput.Resize = true;
    settings_.EditOutput.ResizeType = 0;
  }
  double rate = 0;
  PDLGetText(kFramerateList, text);
  if (LScanFramerateText(text, rate)) {
    settings_.EditOutput.Framerate = rate;
    settings_.EditOutput.ChangeFramerate = true;
  }
  // For DV the height decides the standard: 576 lines is PAL.
  if (settings_.GetType() == kLOutputTypeDV) settings_.DV.PAL = settings_.EditOutput.Height == 576;
}

// Moves settings_ to the file format now selected in the list. With carry, the bit rates of the
// old type are taken along.
void LPresetPanelBase::UpdateSettings(bool carry) {
  // The rates are copied out by value before Load, because the pointers lead into settings_, which
  // Load fills anew. Zero stands for nothing to carry.
  int average = 0, maximum = 0, audio = 0;
  if (carry) {
    CarryFields from = CarryFieldsOf(settings_);
    if (from.average) average = *from.average;
    if (from.maximum) maximum = *from.maximum;
    if (from.audio) audio = *from.audio;
  }
  // The old type's block is stored first, or its changes would be lost when the new one is loaded.
  settings_.Save();
  char format[260];
  GetFileExtension(format);
  settings_.Load(LGetSettingsTypeFromExtension(format), kSection);
  FitToThisBuild(settings_);
  if (carry) {
    CarryFields to = CarryFieldsOf(settings_);
    // The rates are kept between 24 and the type's limit, with the average no higher than the
    // maximum. Going from MP4 with 20000 and 30000 to FLV, whose limit is 9000, the maximum
    // becomes 9000 and then the average 9000 too. The maximum has to be settled first.
    if (to.average && to.maximum) {
      if (average != 0) *to.average = average;
      if (maximum != 0) *to.maximum = maximum;
      *to.average = std::max(*to.average, 24);
      *to.maximum = std::min(std::max(*to.maximum, 24), to.limit);
      *to.average = std::min(*to.average, *to.maximum);
    }
    if (to.audio && audio != 0) *to.audio = audio;
  }
  // Two extensions share this type, so the type alone cannot tell which one was chosen.
  if (settings_.GetType() == kLOutputTypeWindowsMedia)
    settings_.WindowsMedia.Format = std::strcmp(format, ".asf") == 0 ? 1 : 0;
  // After Load, which brings the size and rate stored with the block; what the lists show takes
  // precedence.
  ApplyListChoices();
  AddH263Resolution();
}

bool LPresetPanelBase::CmLoadPreset(const char* key) {
  // Works on a copy: if the preset is missing or cannot be written, the lists stay as they are and
  // the caller can try another.
  LVideoOutputSettings loaded = settings_;
  bool found = presets_.LoadPreset(key, loaded);
  if (found) {
    // Before the check, so that a preset whose only obstacle is the AMR-NB codec is repaired
    // instead of refused.
    FitToThisBuild(loaded);
    found = LVideoOutputSettingsCanWrite(loaded, nullptr);
  }
  if (!found) {
    if (!IsCustomPresetKey(key)) settings_.MP4.PSPMuxer = false;
    return false;
  }
  settings_ = loaded;
  // The lists depend on the type in settings_, so they are rebuilt after the assignment and before
  // anything is selected.
  FillLists();
  ShowFormatButtons();
  char name[260];
  GetPresetNameFromKey(name, key);
  PDLSetCurSel(kPresetList, name);
  PDLSetCurSel(kFormatList, settings_.GetExtension());
  // A size the list lacks is added to the user's saved sizes on the way.
  if (settings_.EditOutput.Resize) SetResolution(settings_.EditOutput.Width, settings_.EditOutput.Height);
  if (settings_.EditOutput.ChangeFramerate) SetFramerate(settings_.EditOutput.Framerate);
  AddH263Resolution();
  UpdateParentFormat();
  EnableControls();
  UpdateWrittenNote();
  return true;
}

// Loads the preset with this key and falls back to others if it cannot be used. The key is both
// input and output: the caller's buffer receives the key of the preset taken instead, so it needs
// room for 260 bytes. The result tells whether the panel now counts as modified.
bool LPresetPanelBase::SetActivePreset(char* key) {
  char name[260];
  GetPresetNameFromKey(name, key);
  // A key without a name, or one whose preset is not offered here, gives way to the first entry.
  if (!name[0] || PDLFindString(kPresetList, name) < 0) {
    PDLGetText(kPresetList, 0, name);
    GetKeyFromPresetName(key, name);
  }
  PDLSetCurSel(kPresetList, name);
  if (!CmLoadPreset(key)) {
    // Left as it is, the panel would show the first file format (.3gp) with the settings
    // that format was last used with, perhaps by another export type: a phone's.
    std::vector<std::string> candidates;
    // The list's own default is tried first, then the presets shown from top to bottom. "Custom"
    // is not among those taken from the list.
    if (const char* fallback = LVideoExportDefaultPresetOfList(listName_)) candidates.emplace_back(fallback);
    for (int i = 0; i < PDLGetCount(kPresetList); ++i) {
      char listed[260], listedKey[260];
      PDLGetText(kPresetList, i, listed);
      if (!IsCustomPresetName(listed) && GetKeyFromPresetName(listedKey, listed)) candidates.emplace_back(listedKey);
    }
    for (const std::string& candidate : candidates) {
      char tried[260];
      GetPresetNameFromKey(tried, candidate.c_str());
      if (PDLFindString(kPresetList, tried) < 0 || !CmLoadPreset(candidate.c_str())) continue;
      // Key and name change only once a candidate has loaded; if none does, they keep the preset
      // first asked for.
      LUTF8CopyCut(key, candidate.c_str(), 259);
      LUTF8CopyCut(name, tried, 259);
      break;
    }
  }
  // Uses the name of the preset that was loaded in the end. It comes before the proposal, which
  // may set modified_ itself.
  modified_ = IsCustomPresetName(name);
  // The key stays the stored one: a page shown again proposes from the same start.
  if (detector_ && detector_->ProposesSequenceFormat()) ProposeProjectFormat();
  UpdateWrittenNote();
  return modified_;
}

void LPresetPanelBase::CmSavePreset() {
  // Save and Load concern the same type here as long as the format list matches settings_; the
  // point of the call is to bring the size and rate of the lists into the block.
  UpdateSettings(true);
  if (settings_.GetType() == kLOutputTypeDV) {
    char text[260];
    PDLGetText(kResolutionList, text);
    // The item text ends with the format's label, and for DV that label decides the standard
    // saved.
    settings_.DV.PAL = std::strstr(text, "PAL") != nullptr;
  }
  presets_.SavePreset(kLCustomPresetKey, settings_);
}

// Checks format, size and rate in that order and stops at the first that is invalid, with a
// message at its control. The key is written only after all three have passed.
bool LPresetPanelBase::SaveSettings(char* key) {
  char text[260];
  int width = 0, height = 0;
  double rate = 0;
  GetFileExtension(text);
  if (!text[0]) {
    PopupControlDataInvalid(kFormatList, "Please select a valid file format.", "Invalid file format");
    return false;
  }
  PDLGetText(kResolutionList, text);
  if (!LScanResolutionText(text, width, height)) {
    PopupControlDataInvalid(kResolutionList, "Please select a valid resolution.", "Invalid video resolution");
    return false;
  }
  PDLGetText(kFramerateList, text);
  if (!LScanFramerateText(text, rate)) {
    PopupControlDataInvalid(kFramerateList, "Please select a valid framerate.", "Invalid video framerate");
    return false;
  }
  PDLGetText(kPresetList, text);
  GetKeyFromPresetName(key, text);
  // Only "Custom" needs storing: ListChanged switches to it when a size or rate is changed by
  // hand.
  if (IsCustomPresetKey(key)) CmSavePreset();
  return true;
}

void LPresetPanelBase::ShowFormatButtons() {
  const bool dv = settings_.GetType() == kLOutputTypeDV;
  ShowControl(kEncoderOptions, !dv && LVideoEncoderDialogAvailable(settings_.GetType()));
  // Without a detector there is nothing for the button to do.
  ShowControl(kDetect, !dv && detector_ != nullptr);
}

void LPresetPanelBase::FormatChanged() {
  char format[260];
  GetFileExtension(format);
  // The old state is read before anything changes; SelectCustomPreset below would make wasCustom
  // true in every case.
  const int oldType = settings_.GetType();
  const bool wasH263 = IsH263ThreeGP(settings_);
  const int newType = LGetSettingsTypeFromExtension(format);
  const bool wasCustom = IsCustomSelected(kPresetList);
  SelectCustomPreset();
  if (newType == kLOutputTypeDV) {
    // DV bypasses UpdateSettings, which would write the size and rate of the old lists into the DV
    // block.
    settings_.Save();
    settings_.Load(kLOutputTypeDV, kSection);
  } else {
    // Coming from a named preset, the bit rates are carried over. Coming from "Custom", the new
    // type keeps its own stored ones.
    UpdateSettings(!wasCustom);
  }
  if (wasCustom) settings_.MP4.PSPMuxer = false;
  modified_ = true;
  UpdateParentFormat();
  // The lists differ only on the way into or out of DV; between other types they stay and so do
  // their selections.
  if (newType == kLOutputTypeDV || oldType == kLOutputTypeDV) {
    FillLists();
    PDLSetCurSel(kFormatList, format);
    // A choice the new lists do not offer gives way to the entry nearest the project's,
    // never to the first entry. DV's pairs are no choice of size or rate to carry on.
    int width = 0, height = 0;
    double rate = 0;
    GetProjectFormat(width, height, rate);
    if (newType == kLOutputTypeDV) {
      double before = 0;
      // The rate shown before wins over the project's if DV offers it: after 25 the 25 entry is
      // taken, even for a project at 30.
      if (LScanFramerateText(lastFramerate_, before) && LFindFramerateItem(*this, kFramerateList, before) >= 0)
        rate = before;
      SelectNearestFramerate(rate);
      // The item data of a DV rate is the index of the size it belongs to.
      PDLSetCurSel(kResolutionList, int(PDLGetItemData(kFramerateList, PDLGetCurSel(kFramerateList))));
    } else {
      // Command noted these texts before the lists were refilled.
      if (PDLFindString(kResolutionList, lastResolution_) >= 0)
        PDLSetCurSel(kResolutionList, lastResolution_);
      else
        SelectNearestResolution(width, height);
      if (PDLFindString(kFramerateList, lastFramerate_) >= 0)
        PDLSetCurSel(kFramerateList, lastFramerate_);
      else
        SelectNearestFramerate(rate);
    }
    resolutionIndex_ = PDLGetCurSel(kResolutionList);
    framerateIndex_ = PDLGetCurSel(kFramerateList);
    // The settings were taken from the lists before these came.
    ApplyListChoices();
    ShowFormatButtons();
    // The refill removed the selection made at the start, so "Custom" is selected again.
    SelectCustomPreset();
  } else if (wasH263 && !IsH263ThreeGP(settings_)) {
    // H.263's one size was no choice either: the size before it comes back.
    if (PDLFindString(kResolutionList, lastResolution_) >= 0) {
      PDLSetCurSel(kResolutionList, lastResolution_);
      resolutionIndex_ = PDLGetCurSel(kResolutionList);
    } else {
      int width = 0, height = 0;
      double rate = 0;
      GetProjectFormat(width, height, rate);
      SelectNearestResolution(width, height);
    }
    ApplyListChoices();
  }
  AddH263Resolution();
}

// ---- The project's format ----

void LPresetPanelBase::GetProjectFormat(int& width, int& height, double& rate) {
  // The detector's answer counts only if all three values are positive. Otherwise the preview
  // settings overwrite whatever it left in them.
  if (detector_ && GetHost() && detector_->GetSequenceFormat(*GetHost(), width, height, rate) && width > 0 &&
      height > 0 && rate > 0)
    return;
  QMGetPreviewResolution(width, height);
  rate = QMGetPreviewFPS();
}

// Selects the size with the smallest sum of the differences in width and height. For 1900 x 1000,
// 1920 x 1080 is 20 + 80 = 100 away and 1280 x 720 is 620 + 280 = 900, so the first is taken. On a
// tie the earlier entry stays. If no entry is a size, the selection is left alone and the result
// is -1.
int LPresetPanelBase::SelectNearestResolution(int width, int height) {
  int best = -1;
  int64_t bestDistance = 0;
  char text[260];
  for (int i = 0; i < PDLGetCount(kResolutionList); ++i) {
    int w = 0, h = 0;
    PDLGetText(kResolutionList, i, text);
    if (!LScanResolutionText(text, w, h)) continue;
    // Computed in 64 bits so that extreme sizes cannot overflow the differences.
    const int64_t distance = std::llabs(int64_t(w) - width) + std::llabs(int64_t(h) - height);
    if (best < 0 || distance < bestDistance) best = i, bestDistance = distance;
  }
  if (best >= 0) {
    PDLSetCurSel(kResolutionList, best);
    resolutionIndex_ = best;
  }
  return best;
}

int LPresetPanelBase::SelectNearestFramerate(double rate) {
  int best = -1;
  double bestDistance = 0;
  char text[260];
  for (int i = 0; i < PDLGetCount(kFramerateList); ++i) {
    double r = 0;
    PDLGetText(kFramerateList, i, text);
    if (!LScanFramerateText(text, r)) continue;
    const double distance = std::fabs(r - rate);
    // The margin keeps rounding noise from deciding a tie: at 27.5 both 25 and 30 are 2.5 away,
    // and the earlier entry stays.
    if (best < 0 || distance < bestDistance - 1e-9) best = i, bestDistance = distance;
  }
  if (best >= 0) {
    PDLSetCurSel(kFramerateList, best);
    framerateIndex_ = best;
  }
  return best;
}

// Finds the preset of the current file type whose size is nearest, and writes its key. Nothing is
// loaded into the panel.
bool LPresetPanelBase::FindNearestPreset(int width, int height, char* key) {
  const int type = settings_.GetType();
  const bool psp = type == kLOutputTypeMP4 && settings_.MP4.PSPMuxer;
  auto distance = [&](const LVideoOutputSettings& s) {
    return std::llabs(int64_t(s.EditOutput.Width) - width) + std::llabs(int64_t(s.EditOutput.Height) - height);
  };
  char name[260], candidate[260];
  PDLGetText(kPresetList, name);
  // The preset shown starts as the best, measured by the size in settings_, so another one must be
  // strictly nearer to replace it. With 1920 x 1080 shown and a 1280 x 720 project the start is
  // 640 + 360 = 1000, and a 1280 x 720 preset of the same type wins with 0.
  bool found = settings_.EditOutput.Resize && GetKeyFromPresetName(key, name);
  int64_t best = found ? distance(settings_) : 0;
  for (int i = 0; i < PDLGetCount(kPresetList); ++i) {
    PDLGetText(kPresetList, i, name);
    if (IsCustomPresetName(name) || !GetKeyFromPresetName(candidate, name)) continue;
    LVideoOutputSettings preset = settings_;
    // A preset of another type would change the file format, so it is passed over, as is one
    // without a size or with a different PSP setting.
    if (!presets_.LoadPreset(candidate, preset) || preset.GetType() != type || !preset.EditOutput.Resize ||
        (type == kLOutputTypeMP4 && preset.MP4.PSPMuxer != psp))
      continue;
    if (!found || distance(preset) < best) {
      found = true;
      best = distance(preset);
      LUTF8CopyCut(key, candidate, 259);
    }
  }
  return found;
}

void LPresetPanelBase::ProposeProjectFormat() {
  int width = 0, height = 0;
  double rate = 0;
  GetProjectFormat(width, height, rate);
  // The PSP's players take one size and one rate.
  if (settings_.GetType() == kLOutputTypeMP4 && settings_.MP4.PSPMuxer) return;
  char key[260], name[260];
  // "Custom" is the user's own and is not exchanged for a named preset.
  if (!IsCustomSelected(kPresetList) && FindNearestPreset(width, height, key)) {
    GetPresetNameFromKey(name, key);
    char shown[260];
    PDLGetText(kPresetList, shown);
    if (std::strcmp(name, shown) != 0) {
      PDLSetCurSel(kPresetList, name);
      CmLoadPreset(key);
    }
  }
  // Noted after the possible change of preset, so that this change alone does not count as a
  // modification.
  const int resolution = PDLGetCurSel(kResolutionList), framerate = PDLGetCurSel(kFramerateList);
  if (settings_.GetType() == kLOutputTypeDV) {
    SelectNearestFramerate(rate);
    PDLSetCurSel(kResolutionList, int(PDLGetItemData(kFramerateList, PDLGetCurSel(kFramerateList))));
  } else {
    // A named preset keeps its size; only under "Custom" does the size follow the project.
    if (IsCustomSelected(kPresetList) && !IsH263ThreeGP(settings_)) SelectNearestResolution(width, height);
    char text[260];
    double shownRate = 0;
    PDLGetText(kFramerateList, text);
    // The tolerance treats 29.97 and 30000/1001 as equal, while 23.976 and 24, which are 0.024
    // apart, count as different.
    if (!LScanFramerateText(text, shownRate) || std::fabs(shownRate - rate) >= 0.01) SetFramerate(rate);
  }
  resolutionIndex_ = PDLGetCurSel(kResolutionList);
  framerateIndex_ = PDLGetCurSel(kFramerateList);
  // If neither selection moved, the named preset stays selected.
  if (resolutionIndex_ != resolution || framerateIndex_ != framerate) {
    ApplyListChoices();
    SelectCustomPreset();
    modified_ = true;
  }
}

void LPresetPanelBase::UpdateWrittenNote() {
  char text[260];
  int width = 0, height = 0;
  double rate = 0;
  bool shown = false;
  PDLGetText(kResolutionList, text);
  const bool sized = LScanResolutionText(text, width, height);
  PDLGetText(kFramerateList, text);
  if (sized && LScanFramerateText(text, rate) && settings_.GetType() != kLOutputTypeDV) {
    // The call below changes the values in place, so it gets copies to compare with the wanted
    // ones.
    int writtenWidth = width, writtenHeight = height;
    double writtenRate = rate;
    LFFMPEGGetWrittenFrame(settings_, writtenWidth, writtenHeight, writtenRate);
    if (writtenWidth != width || writtenHeight != height || std::fabs(writtenRate - rate) >= 0.01) {
      char rateText[260], note[520];
      // Whole rates are shown without decimals: 25 reads "25", while 23.976 is 0.024 from a whole
      // number and keeps three.
      LFormatFramerateText(rateText, writtenRate, std::fabs(writtenRate - std::round(writtenRate)) < 0.0005 ? 0 : 3);
      snprintf(note, sizeof note, "Written as %d x %d at %s fps, the nearest this file format holds.", writtenWidth,
               writtenHeight, rateText);
      SetText(kWrittenNote, note);
      shown = true;
    }
  }
  // Runs in both cases, so a note from an earlier choice disappears when it no longer applies.
  ShowControl(kWrittenNote, shown);
}

// ---- Commands ----

void LPresetPanelBase::ListChanged() {
  SelectCustomPreset();
  // A PSP file allows one size and one rate, so a choice by hand ends that mode.
  settings_.MP4.PSPMuxer = false;
  // Tells Command to store these choices as "Custom" before a named preset replaces them.
  modified_ = true;
}

void LPresetPanelBase::ResolutionChosen() {
  if (settings_.GetType() == kLOutputTypeDV) {
    // The DV combinations move together.
    PDLSetCurSel(kFramerateList, int(PDLGetItemData(kResolutionList, PDLGetCurSel(kResolutionList))));
    return;
  }
  if (IsCustomSelected(kResolutionList)) {
    LCustomResolutionDlg dialog(640, 480, false);
    if (!dialog.Open(*GetHost())) {
      // The custom item is already selected when the dialog opens; cancelling goes back to the
      // last real choice.
      PDLSetCurSel(kResolutionList, resolutionIndex_);
      return;
    }
    SetCustomResolution(dialog.GetWidth(), dialog.GetHeight());
  } else {
    resolutionIndex_ = PDLGetCurSel(kResolutionList);
  }
  ListChanged();
}

void LPresetPanelBase::FramerateChosen() {
  if (settings_.GetType() == kLOutputTypeDV) {
    PDLSetCurSel(kResolutionList, int(PDLGetItemData(kFramerateList, PDLGetCurSel(kFramerateList))));
    return;
  }
  if (IsCustomSelected(kFramerateList)) {
    LCustomFramerateDlg dialog(25);
    if (!dialog.Open(*GetHost())) {
      PDLSetCurSel(kFramerateList, framerateIndex_);
      return;
    }
    // Sets framerateIndex_ itself, as SetCustomResolution does for the size.
    SetCustomFramerate(dialog.GetFrameRate());
  } else {
    framerateIndex_ = PDLGetCurSel(kFramerateList);
  }
  ListChanged();
}

void LPresetPanelBase::Detect() {
  if (!detector_) return;
  if (IsH263ThreeGP(settings_)) {
    const char* message =
        "The output option you have chosen (.3gp file with H263 Compressor) does not support changing output "
        "resolution. The 'Detect' feature will change your output resolution. \n\n"
        "If you want to create a .3gp file and use the 'Detect' feature, you need to use MPEG4 Compressor. \n\n"
        "Would you like to change to MPEG4 Compressor? It can be changed later by clicking Encoder Options.";
    if (!LAlertWithButtonText::DisplayOkCancel(GetWindowRef(), message, "Detect", "Use MPEG4 Compressor", "Cancel"))
      return;
    // This stays even if the detection below fails or is cancelled.
    settings_.ThreeGP.VideoCodec = kLCodecMPEG4;
    SelectCustomPreset();
    modified_ = true;
    // The codec has changed, so the resolution list is unlocked before the detected size is set.
    AddH263Resolution();
  }
  int width = 0, height = 0;
  double rate = 0;
  if (!detector_->DetectFormat(*GetHost(), width, height, rate)) return;
  SelectCustomPreset();
  LDetectedFormatDlg dialog(width, height, rate, kLResolutionsComputer, kLFrameratesComputer);
  if (!dialog.Open(*GetHost())) return;
  SetResolution(dialog.GetWidth(), dialog.GetHeight());
  SetFramerate(dialog.GetFrameRate());
  SelectCustomPreset();
  modified_ = true;
}

void LPresetPanelBase::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    case kPresetChosen: {
      char name[260], key[260];
      PDLGetText(kPresetList, name);
      // The changes are still in the lists and settings_ here; CmLoadPreset below would overwrite
      // them. Once stored, they can be had back by choosing "Custom".
      if (!IsCustomPresetName(name) && modified_) {
        CmSavePreset();
        modified_ = false;
      }
      GetKeyFromPresetName(key, name);
      CmLoadPreset(key);
      break;
    }
    case kFormatChosen:
      if (settings_.GetType() != kLOutputTypeDV) {
        // Has to happen before FormatChanged refills the lists. The sizes of DV and H.263 are
        // dictated by the format, so they do not replace the last size the user had.
        if (!IsH263ThreeGP(settings_)) PDLGetText(kResolutionList, lastResolution_);
        PDLGetText(kFramerateList, lastFramerate_);
      }
      FormatChanged();
      break;
    case kResolutionChosen:
      ResolutionChosen();
      break;
    case kFramerateChosen:
      FramerateChosen();
      break;
    case kEncoderOptions:
      if (LVideoEncoderDialogOpen(*GetHost(), settings_)) {
        SelectCustomPreset();
        modified_ = true;
        AddH263Resolution();
      }
      break;
    case kDetect:
      Detect();
      break;
    case kFormatHelp:
    case kResolutionHelp:
    case kFramerateHelp:
      // The page follows from the distance between the ids, so the help ids and the pages have to
      // be in the same order.
      LOpenKBWebPage(10230 + (command - kFormatHelp));
      // Nothing in the settings changed, so the note needs no update.
      return;
    default:
      return;
  }
  UpdateWrittenNote();
}

void LPresetPanelBase::EnableControls() {
  // ShowFormatButtons decides whether the button is visible, this whether it can be used.
  EnableControl(kEncoderOptions, settings_.IsSettingsDialog() && LVideoEncoderDialogAvailable(settings_.GetType()));
}

// ---- Window ----

void LPresetPanelBase::InitDialog() {
  if (!GetParent() && GetHost()) SetParent(GetHost());
  AddStatic(kPresetLabel, "Preset:");
  AddPullDownList(kPresetList);
  AddButton(kDetect, "Detect...");
  AddStatic(kFormatLabel, "File Format:");
  AddPullDownList(kFormatList);
  AddHyperLink(kFormatHelp, "What's this?");
  AddStatic(kResolutionLabel, "Resolution:");
  AddPullDownList(kResolutionList);
  AddHyperLink(kResolutionHelp, "What's this?");
  AddStatic(kFramerateLabel, "Maximum Frame Rate:");
  AddPullDownList(kFramerateList);
  AddHyperLink(kFramerateHelp, "What's this?");
  AddStatic(kWrittenNote, "");
  ShowControl(kWrittenNote, false);
  AddButton(kEncoderOptions, "Encoder Options...");
  for (int id : {kFormatHelp, kResolutionHelp, kFramerateHelp}) HLInit(id, "");
  HandleControlEvent(kLNotifyPullDownChosen, kPresetList, kPresetChosen);
  HandleControlEvent(kLNotifyPullDownChosen, kFormatList, kFormatChosen);
  HandleControlEvent(kLNotifyPullDownChosen, kResolutionList, kResolutionChosen);
  HandleControlEvent(kLNotifyPullDownChosen, kFramerateList, kFramerateChosen);
  // UpdateSettings reads the format list, so the lists must be filled before it.
  FillLists();
  ShowFormatButtons();
  // Keeps AddH263Resolution from adding a size to the user's saved ones while the panel is being
  // made.
  initialising_ = true;
  // No carrying: no earlier format was chosen whose bit rates should be handed on.
  UpdateSettings(false);
  initialising_ = false;
  UpdateWrittenNote();
}

// Places the four rows, the note and the encoder button, and returns the height used: 4 x 30 for
// the rows, 16 for the note and 34 for the button, 170 in all.
int LPresetPanelBase::LayoutRows(int x, int y, int width) {
  int labelWidth = 0;
  for (int id : {kPresetLabel, kFormatLabel, kResolutionLabel, kFramerateLabel})
    labelWidth = std::max(labelWidth, MeasureStaticTextWidthPixels(id) + 8);
  int rightWidth = MeasureButtonWidthPixels(kDetect);
  for (int id : {kFormatHelp, kResolutionHelp, kFramerateHelp})
    rightWidth = std::max(rightWidth, MeasureStaticTextWidthPixels(id) + 8);
  // The list takes what the outer columns leave, but at least 60 pixels. With a width of 400,
  // labels of 120 and a right column of 80 it gets 180; the right column then starts at 310 and
  // ends at 390.
  const int listWidth = std::max(60, width - labelWidth - rightWidth - 20);
  const int rows[][3] = {{kPresetLabel, kPresetList, kDetect},
                         {kFormatLabel, kFormatList, kFormatHelp},
                         {kResolutionLabel, kResolutionList, kResolutionHelp},
                         {kFramerateLabel, kFramerateList, kFramerateHelp}};
  int top = y;
  for (const auto& row : rows) {
    MoveControlPixels(row[0], x, top + 3, labelWidth, 18);
    MoveControlPixels(row[1], x + labelWidth, top, listWidth, 22);
    MoveControlPixels(row[2], x + labelWidth + listWidth + 10, top + (row[2] == kDetect ? 0 : 3), rightWidth,
                      row[2] == kDetect ? 22 : 18);
    top += kRowHeight;
  }
  // Pulled up by 6 into the gap below the last list, so that it reads as belonging to it.
  MoveControlPixels(kWrittenNote, x + labelWidth, top - 6, listWidth + 10 + rightWidth, 18);
  top += kNoteHeight;
  const int buttonWidth = MeasureButtonWidthPixels(kEncoderOptions);
  MoveControlPixels(kEncoderOptions, x + (width - buttonWidth) / 2, top + 4, buttonWidth, 22);
  return top + kRowHeight + 4 - y;
}

void LPresetPanelBase::LayoutControls(int x, int y, int width, int height) {
  (void)height;
  // Leaves a margin of 10 at the left, top and right.
  LayoutRows(x + 10, y + 10, width - 20);
}
