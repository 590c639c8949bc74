// The fields of the output settings, described once (key, field, default) and walked by
// the four ways they travel: from the settings store (or their defaults), to the store,
// from a preset record and to one.
#include "llib/media/video_output_settings.h"

#include <cstring>

#include "llib/gen/number_text.h"
#include "llib/gen/record.h"
#include "llib/gen/utf8_text.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {

constexpr uint32_t kCodecTypeAVC1 = 0x61766331;  // 'avc1'
constexpr const char* kDefaultFramerateText = "30.00";

// Indexed by the output type, so the order must follow the type numbers. The array has a fixed
// size: an entry left out would leave a null pointer at the end, which FieldKey would hand to
// strlen. The texts are part of the stored keys, so changing one cuts off the settings and presets
// saved under it.
const char* const kKeyPrefixes[kLOutputTypeCount] = {
    "AVI_", "WindowsMedia_", "MPG_", "3GP_", "MP4_",  "MOV_", "FLV_", "VOB_", "DPG_",
    "SWF_", "RM_",           "GIF_", "DV_",  "M2TS_", "HLS_", "MKV_", "OGG_", "WEBM_"};

// prefix + name, the settings key or record field of a field.
class FieldKey {
public:
  // The length is not checked, so prefix and name together must stay below 64 characters. The
  // longest keys built in this way, such as M2TS_QT_H264_MaxKeyFrameInterval, have 32.
  FieldKey(const char* prefix, const char* name) {
    size_t p = std::strlen(prefix), n = std::strlen(name);
    std::memcpy(key_, prefix, p);
    // One more than the name's length, to take its terminating zero along.
    std::memcpy(key_ + p, name, n + 1);
  }
  // The pointer lives as long as the FieldKey. The visitors pass temporaries, which last until the
  // end of the full call expression.
  operator const char*() const { return key_; }

private:
  char key_[64];
};

// Fields of a block: v.Bool / Int / Byte (an int kept in 8 bits) / CRF (stored x 10) /
// Text / Framerate take (name, field, default); v.Fixed sets a field that is never stored.
template <class Block, class V>
void VisitQTV(Block& q, V& v, bool byteStream) {
  // The loaders assign these two on each load and the savers pass over them, so no stored value
  // can change them.
  v.Fixed(q.CodecType, kCodecTypeAVC1);
  v.Fixed(q.ByteStream, byteStream);
  v.Int("QT_H264_Quality", q.Quality, 768);
  v.Bool("QT_H264_UseAverageBitrate", q.UseAverageBitrate, true);
  v.Int("QT_H264_AverageBitrate", q.AverageBitrate, 5000);
  v.Bool("QT_H264_UseKeyFrameInterval", q.UseKeyFrameInterval, false);
  v.Int("QT_H264_MaxKeyFrameInterval", q.MaxKeyFrameInterval, 300);
}

// The shared part of the MP4, MOV, FLV and MKV blocks.
template <class Block, class V>
void VisitCodecBitrates(Block& b, V& v, int average, int maximum, bool byteStream) {
  v.Int("VideoCodec", b.VideoCodec, 28);
  v.Bool("CustomBitrate", b.CustomBitrate, false);
  v.Int("AverageBitrate", b.AverageBitrate, average);
  v.Int("MaximumBitrate", b.MaximumBitrate, maximum);
  v.Int("AudioBitrate", b.AudioBitrate, 128);
  // In tenths, as stored: 230 becomes 23.0 in the field.
  v.CRF("CRF", b.CRF, 230);
  VisitQTV(b.QTV, v, byteStream);
}

// S is a const type when saving and a plain one when loading. The auto references take on that
// constness, so one description serves both directions.
template <class S, class V>
void VisitEditOutput(S& s, V& v) {
  auto& e = s.EditOutput;
  v.Bool("Resize", e.Resize, false);
  v.Bool("ChangeFramerate", e.ChangeFramerate, false);
  v.Int("ResizeType", e.ResizeType, 0);
  v.Int("Width", e.Width, 768);
  v.Int("Height", e.Height, 576);
  v.Bool("ResizeKeepRatio", e.ResizeKeepRatio, false);
  // No default is passed, since each loader brings its own 30 fps and its own answer to a text
  // that does not scan.
  v.Framerate("Framerate", e.Framerate);
}

// The current type's block; false for a type outside 0 to 17.
template <class S, class V>
bool VisitBlock(S& s, int type, V& v) {
  switch (type) {
    case kLOutputTypeAVI: {
      auto& f = s.AVI.FFMPEG;
      v.Int("Type", s.AVI.Type, 0);
      // Names must differ within a block because they share one prefix. The FFMPEG_ part keeps
      // this key apart from the Type above.
      v.Int("FFMPEG_Type", f.Type, 2);
      v.Bool("FFMPEG_CustomBitrate", f.CustomBitrate, false);
      v.Int("FFMPEG_AverageBitrate", f.AverageBitrate, 8192);
      v.Int("FFMPEG_MaximumBitrate", f.MaximumBitrate, 16384);
      v.Int("FFMPEG_AudioBitrate", f.AudioBitrate, 128);
      v.Int("FFMPEG_Samplerate", f.Samplerate, 44100);
      v.Byte("FFMPEG_Channels", f.Channels, 2);
      v.CRF("FFMPEG_CRF", f.CRF, 230);
      VisitQTV(f.QTV, v, true);
      return true;
    }
    case kLOutputTypeWindowsMedia: {
      auto& b = s.WindowsMedia;
      v.Int("Format", b.Format, 0);
      v.Int("AverageBitrate", b.AverageBitrate, 4096);
      v.Int("MaximumBitrate", b.MaximumBitrate, 8192);
      v.Int("AudioBitrate", b.AudioBitrate, 128);
      v.Bool("LiveSource", b.LiveSource, false);
      return true;
    }
    case kLOutputTypeMPG: {
      auto& b = s.MPG;
      v.Int("VideoCodec", b.VideoCodec, 2);
      v.Int("AverageBitrate", b.AverageBitrate, 4000);
      v.Int("MaximumBitrate", b.MaximumBitrate, 9000);
      v.Int("AudioBitrate", b.AudioBitrate, 128);
      v.Int("Samplerate", b.Samplerate, 48000);
      return true;
    }
    case kLOutputType3GP: {
      auto& b = s.ThreeGP;
      v.Int("VideoCodec", b.VideoCodec, 5);
      v.Bool("CustomBitrate", b.CustomBitrate, false);
      v.Int("AverageBitrate", b.AverageBitrate, 128);
      v.Int("MaximumBitrate", b.MaximumBitrate, 256);
      v.Int("Width", b.Width, 176);
      v.Int("Height", b.Height, 144);
      v.Int("SoundCodec", b.SoundCodec, 86018);
      v.Int("AudioBitrate", b.AudioBitrate, 10200);
      return true;
    }
    case kLOutputTypeMP4:
      v.Bool("PSPMuxer", s.MP4.PSPMuxer, false);
      v.Bool("iPodMuxer", s.MP4.iPodMuxer, false);
      // MP4 and MOV pass false for ByteStream; the other blocks with QTV fields pass true.
      VisitCodecBitrates(s.MP4, v, 768, 1024, false);
      return true;
    case kLOutputTypeMOV:
      VisitCodecBitrates(s.MOV, v, 1024, 2048, false);
      return true;
    case kLOutputTypeFLV:
      VisitCodecBitrates(s.FLV, v, 512, 1024, true);
      return true;
    case kLOutputTypeVOB: {
      auto& b = s.VOB;
      v.Int("VideoCodec", b.VideoCodec, 2);
      v.Int("AverageBitrate", b.AverageBitrate, 4000);
      v.Int("MaximumBitrate", b.MaximumBitrate, 9000);
      v.Int("AudioBitrate", b.AudioBitrate, 96);
      v.Byte("Channels", b.Channels, 2);
      v.Bool("PAL", b.PAL, false);
      v.Bool("TwoPass", b.TwoPass, false);
      v.Bool("Interlaced", b.Interlaced, false);
      v.Int("Quality", b.Quality, 0);
      v.Bool("WideScreen", b.WideScreen, false);
      v.Byte("VOBNumber", b.VOBNumber, 1);
      // The size comes from sizeof, which is right only while the field is an array inside the
      // block and not a pointer.
      v.Text("VOBMask", b.VOBMask, sizeof b.VOBMask, "");
      v.Bool("Menu", b.Menu, false);
      return true;
    }
    case kLOutputTypeDPG:
      v.Int("AverageBitrate", s.DPG.AverageBitrate, 256);
      v.Int("MaximumBitrate", s.DPG.MaximumBitrate, 512);
      return true;
    case kLOutputTypeSWF: {
      auto& b = s.SWF;
      v.Bool("CustomBitrate", b.CustomBitrate, false);
      v.Int("AverageBitrate", b.AverageBitrate, 256);
      v.Int("MaximumBitrate", b.MaximumBitrate, 512);
      v.Int("AudioBitrate", b.AudioBitrate, 32);
      return true;
    }
    case kLOutputTypeRM:
      // This block's AudioBitrate is not visited, so loading and saving leave it alone; the
      // constructor sets it.
      v.Bool("CustomBitrate", s.RM.CustomBitrate, false);
      v.Int("AverageBitrate", s.RM.AverageBitrate, 768);
      v.Int("MaximumBitrate", s.RM.MaximumBitrate, 1024);
      return true;
    case kLOutputTypeGIF:
      v.Int("LoopTimes", s.GIF.LoopTimes, -1);
      return true;
    case kLOutputTypeDV:
      v.Bool("PAL", s.DV.PAL, false);
      v.Bool("WideScreen", s.DV.WideScreen, false);
      return true;
    case kLOutputTypeM2TS: {
      auto& b = s.M2TS;
      v.Bool("BDAV", b.BDAV, true);
      v.CRF("CRF", b.CRF, 230);
      v.Bool("WideScreen", b.WideScreen, true);
      v.Int("VideoCodec", b.VideoCodec, 28);
      v.Int("AudioCodec", b.AudioCodec, 65560);
      v.Text("Path", b.Path, sizeof b.Path, "");
      v.Int("FrameRate", b.FrameRate, 5);
      VisitQTV(b.QTV, v, true);
      return true;
    }
    case kLOutputTypeHLS:
      v.Int("VideoCodec", s.HLS.VideoCodec, 28);
      v.Int("AudioCodec", s.HLS.AudioCodec, 86018);
      v.Int("Samplerate", s.HLS.Samplerate, 22050);
      return true;
    case kLOutputTypeMKV:
      v.Int("AudioCodec", s.MKV.AudioCodec, 86018);
      VisitCodecBitrates(s.MKV, v, 768, 1024, true);
      return true;
    case kLOutputTypeOGG: {
      auto& b = s.OGG;
      v.Int("VideoCodec", b.VideoCodec, 31);
      v.Int("AudioCodec", b.AudioCodec, 86021);
      v.Int("VideoQuality", b.VideoQuality, 8);
      v.Int("AudioQuality", b.AudioQuality, 8);
      return true;
    }
    case kLOutputTypeWEBM: {
      auto& b = s.WEBM;
      v.Int("VideoCodec", b.VideoCodec, 141);
      v.Int("AudioCodec", b.AudioCodec, 86021);
      v.Int("VideoBitRate", b.VideoBitRate, 512);
      v.Int("VideoQuality", b.VideoQuality, 1);
      v.Int("AudioQuality", b.AudioQuality, 8);
      return true;
    }
    default:
      return false;
  }
}

// The common fields, then the type's block, each under its own key prefix.
template <class S, class V>
void VisitFields(S& s, int type, V& v) {
  // The visitors build their keys from v.prefix, so it must be set before each group of fields.
  // This group has the same prefix for all types, so within one section they share the size and
  // frame rate settings.
  v.prefix = "EditOutput_";
  VisitEditOutput(s, v);
  // An unknown type still has its common fields loaded or saved. The test must come before the
  // prefix table is indexed.
  if (type < 0 || type >= kLOutputTypeCount) return;
  v.prefix = kKeyPrefixes[type];
  VisitBlock(s, type, v);
}

// A stored text that does not fit its field counts as unset rather than being cut.
void TakeText(char* field, size_t size, const char* stored, const char* fallback) {
  // The strict comparison leaves room for the terminating zero: a field of 260 bytes takes at most
  // 259. The fallback is not measured and has to fit.
  const char* text = stored && std::strlen(stored) < size ? stored : fallback;
  std::memmove(field, text, std::strlen(text) + 1);
}

// Truncated, as stored; a factor that no int holds is stored as 0.
int CRFTimesTen(double crf) {
  double scaled = crf * 10;
  // The range is tested before the cast, as converting a double that no int holds is undefined.
  // NaN fails the comparisons and gives 0 too. Within the range 23.57 becomes 235.
  return scaled > -2147483648.0 && scaled < 2147483648.0 ? int(scaled) : 0;
}

// The part both loaders share. The cast lets one template set fields of different types, here a
// codec type and a flag.
struct Loader {
  const char* prefix = "";
  template <class T, class U>
  void Fixed(T& field, U value) {
    field = T(value);
  }
};

// From the settings store, or only the defaults with reset.
struct StoreLoader : Loader {
  const char* section;
  bool reset;

  void Bool(const char* name, bool& field, bool fallback) {
    // Only the chosen side is evaluated, so a reset never asks the store. The constructor relies
    // on this, having no section yet.
    field = reset ? fallback : LUserSettingGet<bool>(section, FieldKey(prefix, name), fallback);
  }
  void Int(const char* name, int& field, int fallback) {
    field = reset ? fallback : LUserSettingGet<int>(section, FieldKey(prefix, name), fallback);
  }
  void Byte(const char* name, uint8_t& field, int fallback) {
    // Needs no starting value, since Int assigns it on both paths.
    int value;
    Int(name, value, fallback);
    // Keeps the low 8 bits, so a stored 258 becomes 2.
    field = uint8_t(value);
  }
  void CRF(const char* name, double& field, int fallback) {
    int value;
    Int(name, value, fallback);
    field = value / 10.0;
  }
  void Text(const char* name, char* field, size_t size, const char* fallback) {
    if (reset) {
      // The fallback stands in for the stored text as well, so a reset takes the same copying path
      // as a preset.
      TakeText(field, size, fallback, fallback);
    } else {
      LUserSettingGetText(section, FieldKey(prefix, name), fallback, field, size);
    }
  }
  // Scanned as "%lf" was: a text that does not scan leaves 0.0.
  void Framerate(const char* name, double& field) {
    LStringLongTemplate<char> stored;
    if (!reset)
      _LUserSettingGetString(section, FieldKey(prefix, name), kDefaultFramerateText, stored);
    field = 0.0;
    LScanDecimal(reset ? kDefaultFramerateText : stored.GetString(), field);
  }
};

// Takes the same calls as the loaders, so that one walk serves both, and ignores the defaults and
// sizes. A field equal to its default is written like the others.
struct StoreSaver {
  const char* prefix = "";
  const char* section;

  template <class T, class U>
  void Fixed(const T&, U) {}
  void Bool(const char* name, bool field, bool) {
    LUserSettingSet<bool>(section, FieldKey(prefix, name), field);
  }
  void Int(const char* name, int field, int) {
    LUserSettingSet<int>(section, FieldKey(prefix, name), field);
  }
  // Widened to int without loss; the 0 only fills the place of the unused default.
  void Byte(const char* name, uint8_t field, int) { Int(name, field, 0); }
  void CRF(const char* name, double field, int) { Int(name, CRFTimesTen(field), 0); }
  void Text(const char* name, const char* field, size_t, const char*) {
    LUserSettingSetString(section, FieldKey(prefix, name), field);
  }
  // Always with '.', so that the setting reads back on any machine.
  void Framerate(const char* name, double field) {
    char text[260];
    ftotl(text, field);
    LUserSettingSetString(section, FieldKey(prefix, name), text);
  }
};

// Holds a reference, so the record must outlive the loader. A field the record lacks takes its
// default instead of keeping the value from before the load.
struct RecordLoader : Loader {
  const LRecord& record;
  explicit RecordLoader(const LRecord& r) : record(r) {}

  void Bool(const char* name, bool& field, bool fallback) {
    field = record.GetBool(FieldKey(prefix, name), fallback);
  }
  void Int(const char* name, int& field, int fallback) {
    field = record.GetInt(FieldKey(prefix, name), fallback);
  }
  void Byte(const char* name, uint8_t& field, int fallback) {
    field = uint8_t(record.GetInt(FieldKey(prefix, name), fallback));
  }
  void CRF(const char* name, double& field, int fallback) {
    field = record.GetInt(FieldKey(prefix, name), fallback) / 10.0;
  }
  void Text(const char* name, char* field, size_t size, const char* fallback) {
    const LRecordField* stored = record.FindField(FieldKey(prefix, name));
    // A missing field is passed on as null, which TakeText treats like a text that is too long:
    // both give the fallback.
    TakeText(field, size, stored ? stored->GetValue().GetString() : nullptr, fallback);
  }
  // A record's rate that does not scan is the default rate.
  void Framerate(const char* name, double& field) {
    const LRecordField* stored = record.FindField(FieldKey(prefix, name));
    // Set before the lookup, so a preset without the field also ends at 30.
    field = 30.0;
    if (stored) LScanDecimal(stored->GetValue().GetString(), field);
  }
};

// The counterpart of RecordLoader: it builds the same keys, so what is saved under a type is found
// again when loaded with that type.
struct RecordSaver {
  const char* prefix = "";
  LRecord& record;
  explicit RecordSaver(LRecord& r) : record(r) {}

  template <class T, class U>
  void Fixed(const T&, U) {}
  void Bool(const char* name, bool field, bool) {
    // Written as 1 or 0 and read back through GetBool.
    record.SetInt(FieldKey(prefix, name), field ? 1 : 0);
  }
  void Int(const char* name, int field, int) { record.SetInt(FieldKey(prefix, name), field); }
  void Byte(const char* name, uint8_t field, int) { Int(name, field, 0); }
  void CRF(const char* name, double field, int) { Int(name, CRFTimesTen(field), 0); }
  void Text(const char* name, const char* field, size_t, const char*) {
    record.SetString(FieldKey(prefix, name), field);
  }
  void Framerate(const char* name, double field) {
    char text[260];
    ftotl(text, field);
    record.SetString(FieldKey(prefix, name), text);
  }
};

}  // namespace

LVideoOutputSettings::LVideoOutputSettings() {
  StoreLoader defaults;
  defaults.section = "";
  defaults.reset = true;
  // Fills the blocks of all types, not just the current one, because a later Load touches only its
  // own type's block. The common fields are set again on each round, to the same values.
  for (int type = 0; type < kLOutputTypeCount; ++type) VisitFields(*this, type, defaults);
  // This value, the fixed rate and the audio rate below are not among the visited fields, so
  // loading a section or a preset does not change them.
  EditOutput.AllowFramerateChange = true;
  EditOutput.FixedFramerate = 0.0;
  // RealAudio 1.0 runs at this one rate; no key holds it.
  RM.AudioBitrate = 8;
}

// The delegated constructor runs first, so the other types' blocks hold defaults. A null or empty
// section ends the load at once and leaves the defaults in this type's block as well.
LVideoOutputSettings::LVideoOutputSettings(int type, const char* section) : LVideoOutputSettings() {
  type_ = type;
  SetSectionName(section);
  Load(false);
}

void LVideoOutputSettings::SetSectionName(const char* section) {
  // Passing the object's own buffer is allowed and changes nothing. Null is taken as an empty
  // name, with which Load and Save do nothing.
  if (section != section_) LUTF8CopyCut(section_, section ? section : "", 259);
}

void LVideoOutputSettings::Load(bool reset) {
  // Applies to a reset too: without a section name the fields keep their values.
  if (!section_[0]) return;
  StoreLoader loader;
  loader.section = section_;
  loader.reset = reset;
  VisitFields(*this, type_, loader);
}

// Turns an existing object to another type. Unlike the constructor it sets no defaults first, so
// with an empty section the fields keep what they held.
void LVideoOutputSettings::Load(int type, const char* section) {
  type_ = type;
  SetSectionName(section);
  Load(false);
}

void LVideoOutputSettings::Save() const {
  if (!section_[0]) return;
  // One block, one write of the settings file.
  LSettingsWriteBatch batch;
  StoreSaver saver;
  saver.section = section_;
  // Only the common fields and the current type's block are written; changes made in other blocks
  // stay in memory.
  VisitFields(*this, type_, saver);
}

// Neither needs nor changes the section name, so a later Save writes the preset's values to the
// section set before.
void LVideoOutputSettings::LoadPreset(int type, const LRecord& record) {
  type_ = type;
  RecordLoader loader(record);
  VisitFields(*this, type_, loader);
}

// The type itself is not put into the record, so the caller has to know it to pass it to
// LoadPreset.
void LVideoOutputSettings::SavePreset(LRecord& record) const {
  RecordSaver saver(record);
  VisitFields(*this, type_, saver);
}

bool LVideoOutputSettings::Validate(LStringLongTemplate<char>& message) const {
  // What the export would fail on is refused before it starts.
  const char* reason = "";
  const bool writable = LVideoOutputSettingsCanWrite(*this, &reason);
  // Done on success as well, when the reason is empty, so the caller's message does not keep an
  // earlier text. The reason is not null here, as the check sets it either way.
  message.AssignSubString(reason, 0, strlen(reason));
  return writable;
}
