// LVideoOutputSettings: the encoding description of one output file: which of the 18
// output file types is written, how the picture is resized and its frame rate changed on
// the way out, and one block of codec and bit-rate choices per type. A plain value: it
// loads from and saves to a section of the settings store ("VideoOutput" for exports), or
// moves through a preset record, the common "EditOutput_" fields and the current type's
// block only; the other blocks keep what they hold. The media writers take the codec data
// of the current type from it. Codec numbers are the stored ones of
// ffmpeg_codec_numbers.h; bit rates are in kbit/s.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/gen/string_long.h"
#include "llib/unix/file.h"

class LRecord;

enum : int {
  kLOutputTypeNone = -1,
  kLOutputTypeAVI = 0,
  kLOutputTypeWindowsMedia = 1,
  kLOutputTypeMPG = 2,
  kLOutputType3GP = 3,
  kLOutputTypeMP4 = 4,
  kLOutputTypeMOV = 5,
  kLOutputTypeFLV = 6,
  kLOutputTypeVOB = 7,
  kLOutputTypeDPG = 8,
  kLOutputTypeSWF = 9,
  kLOutputTypeRM = 10,
  kLOutputTypeGIF = 11,
  kLOutputTypeDV = 12,
  kLOutputTypeM2TS = 13,
  kLOutputTypeHLS = 14,
  kLOutputTypeMKV = 15,
  kLOutputTypeOGG = 16,
  kLOutputTypeWEBM = 17,
  kLOutputTypeCount = 18,
};

// One entry of a list of allowed output formats.
struct LVideoExportResolutionAndFrameRateStruct {
  int Width = 0;
  int Height = 0;
  char ResolutionLabel[260] = {};
  double FrameRate = 0;
  char FrameRateLabel[260] = {};
};

class LVideoOutputSettings {
public:
  // Common to every type.
  struct tagEditOutput {
    bool Resize;
    bool ChangeFramerate;
    // Whether a frame-rate change may be offered and applied; never stored.
    bool AllowFramerateChange;
    bool ResizeKeepRatio;
    // 0 letterbox (fit inside, bars), 1 resize the canvas; anything else acts as 0.
    int ResizeType;
    int Width;
    int Height;
    double Framerate;
    // The rate the output type is fixed to, shown while AllowFramerateChange is false;
    // never stored.
    double FixedFramerate;
  };

  // The H.264 encoder of the system's compression framework (libx264 here), in the AVI,
  // MP4, MOV, FLV, M2TS and MKV blocks under "<prefix>QT_H264_...".
  struct tagQTV {
    uint32_t CodecType;  // 'avc1', set by every load
    // Start-code byte stream rather than length-prefixed frames; set by every load.
    bool ByteStream;
    int Quality;  // 0 least, 256 low, 512 medium, 768 high, 1023 best
    bool UseAverageBitrate;
    int AverageBitrate;
    bool UseKeyFrameInterval;
    int MaxKeyFrameInterval;  // frames
  };

  struct tagAVI {
    int Type;  // 0: the FFmpeg settings below; anything else gives no codec data
    struct tagAVIFFMPEG {
      int Type;  // 0 MPEG-4 part 2, 1 HuffYUV, 2 H.264
      bool CustomBitrate;
      int AverageBitrate;
      int MaximumBitrate;
      int AudioBitrate;
      int Samplerate;
      uint8_t Channels;
      double CRF;  // stored x 10
      tagQTV QTV;
    } FFMPEG;
  };
  struct tagWindowsMedia {
    int Format;  // 1: ".asf"
    int AverageBitrate;
    int MaximumBitrate;
    int AudioBitrate;
    bool LiveSource;
  };
  struct tagMPG {
    int VideoCodec;
    int AverageBitrate;
    int MaximumBitrate;
    int AudioBitrate;
    int Samplerate;
  };
  struct tag3GP {
    int VideoCodec;
    bool CustomBitrate;
    int AverageBitrate;
    int MaximumBitrate;
    int Width;
    int Height;
    int SoundCodec;
    int AudioBitrate;
  };
  // What MP4, MOV, FLV and MKV have in common.
  struct tagCodecBitrates {
    int VideoCodec;
    bool CustomBitrate;
    int AverageBitrate;
    int MaximumBitrate;
    int AudioBitrate;
    double CRF;  // stored x 10; taken with H.264
    tagQTV QTV;
  };
  struct tagMP4 : tagCodecBitrates {
    bool PSPMuxer;
    bool iPodMuxer;
  };
  struct tagMOV : tagCodecBitrates {};
  using tagFLV = tagMOV;
  struct tagSWF {
    bool CustomBitrate;
    int AverageBitrate;
    int MaximumBitrate;
    int AudioBitrate;
  };
  struct tagRM {
    bool CustomBitrate;
    int AverageBitrate;
    int MaximumBitrate;
    int AudioBitrate;  // no key loads or stores it
  };
  struct tagGIF {
    int LoopTimes;
  };
  struct tagVOB {
    int VideoCodec;
    int AverageBitrate;
    int MaximumBitrate;
    int AudioBitrate;
    uint8_t Channels;
    bool PAL;
    bool TwoPass;
    bool Interlaced;
    int Quality;
    bool WideScreen;
    uint8_t VOBNumber;
    char VOBMask[260];
    bool Menu;
  };
  struct tagDPG {
    int AverageBitrate;
    int MaximumBitrate;
  };
  struct tagDV {
    bool PAL;
    bool WideScreen;
  };
  struct tagM2TS {
    bool BDAV;  // H.264 with Blu-ray LPCM; false: MPEG-2 with AC-3
    double CRF;
    bool WideScreen;
    int VideoCodec;
    int AudioCodec;
    LFilePathBuffer Path;  // the stream file; its ".clpi" is named after it
    int FrameRate;         // 1 24p, 3 25i, 4 30i, 5 automatic
    tagQTV QTV;
  };
  struct tagHLS {
    int VideoCodec;
    int AudioCodec;
    int Samplerate;
  };
  struct tagMKV : tagCodecBitrates {
    int AudioCodec;
  };
  struct tagOGG {
    int VideoCodec;
    int AudioCodec;
    int VideoQuality;
    int AudioQuality;
  };
  struct tagWEBM {
    int VideoCodec;
    int AudioCodec;
    int VideoBitRate;
    int VideoQuality;
    int AudioQuality;
  };

  // What the media writers receive for the current type; zero where the type gives
  // nothing (a sample rate or channel count of 0 is the encoder's choice).
  struct tagCodecData {
    int VideoCodecId;
    int AudioCodecId;
    double CRF;
    int VideoQuality;
    int AudioQuality;
    int VideoBitrate;
    int AudioBitrate;
    int SampleRate;
    uint8_t Channels;
    // The AAC decoder configuration travels in the container's stream header.
    bool AudioConfigInHeader;
    uint32_t QTCodecType;
    bool QTByteStream;
    int QTQuality;
    bool QTUseAverageBitrate;
    int QTAverageBitrate;
    bool QTUseKeyFrameInterval;
    int QTMaxKeyFrameInterval;

    // Samples per audio frame: MP3 1152 (576 below 32000 Hz), AMR-NB 160, AAC 1024,
    // AC-3 256, any other codec 0.
    int GetSoundFrameSize() const;
  };

  // No type, no section; every block holds its defaults.
  LVideoOutputSettings();
  // Type and section (cut at 259), then loaded from the store.
  LVideoOutputSettings(int type, const char* section);

  // The common fields and the current type's block from the section, or their defaults
  // with reset. Nothing happens without a section.
  void Load(bool reset = false);
  void Load(int type, const char* section);
  void ResetToDefault() { Load(true); }
  // Writes the common fields and the current type's block; nothing without a section,
  // only the common fields for a type outside 0 to 17.
  void Save() const;
  // The same fields through a preset record; the section stays, the type becomes type.
  // The type itself is not written: the preset list keeps it ("Type").
  void LoadPreset(int type, const LRecord& record);
  void SavePreset(LRecord& record) const;

  int GetType() const { return type_; }
  void SetType(int type) { type_ = type; }
  const char* GetSectionName() const { return section_; }
  void SetSectionName(const char* section);

  // The type's file extension with its dot (".avi" for 7, 8, 14 and unknown types).
  const char* GetExtension() const;
  // Any letter case; -1 for an extension no file export of this kind writes (".m2ts",
  // ".dpg" among them).
  static int GetTypeFromExtension(const char* extension);

  // False for types 8 and 11, for AVI with "AVI_Type" not 0 and for unknown types; the
  // data is then all zero.
  bool GetFFMPEGCodecData(tagCodecData& data) const;

  // The frame-rate rules of the writers: a fixed rate (MPG, SWF, RM, DV, MP4 for the PSP,
  // a Blu-ray stream, a GIF at a rate of the user's), a limited one (H.264 in AVI, MP4, MOV, FLV) and a minimum (all but GIF).
  bool IsFixedFramerateRequired() const;
  bool IsLimitFramerateRequired() const;
  bool IsMinimumFramerateRequired() const;
  // True when any size and rate will do; DV answers false with its two formats.
  bool AllowArbitrarySettings(LVector<LVideoExportResolutionAndFrameRateStruct>& formats) const;
  bool Validate(LStringLongTemplate<char>& message) const;
  bool IsSettingsDialog() const { return true; }

  tagEditOutput EditOutput;
  tagAVI AVI;
  tagWindowsMedia WindowsMedia;
  tagMPG MPG;
  tag3GP ThreeGP;
  tagMP4 MP4;
  tagMOV MOV;
  tagFLV FLV;
  tagSWF SWF;
  tagRM RM;
  tagGIF GIF;
  tagVOB VOB;
  tagDPG DPG;
  tagDV DV;
  tagM2TS M2TS;
  tagHLS HLS;
  tagMKV MKV;
  tagOGG OGG;
  tagWEBM WEBM;

private:
  int type_ = kLOutputTypeNone;
  char section_[260] = {};
};

// The type of an extension as the file panels name it: case-sensitive, and knowing
// ".dpg" and ".m2ts" too; -1 otherwise.
int LGetSettingsTypeFromExtension(const char* extension);

// Whether this build can write a file of these settings: false, with the reason the export
// would fail with, for a sound codec without an encoder here (AMR-NB when the opencore-amr
// library is not installed). reason may be null.
inline constexpr const char* kLAudioCodecNotAvailable = "The audio codec of this preset is not available.";
bool LVideoOutputSettingsCanWrite(const LVideoOutputSettings& settings, const char** reason);
