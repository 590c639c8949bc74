/*
 * Writes the built-in presets into a named list. One settings object is loaded for an output type
 * from the user's "VideoOutput" section, then each row overwrites the fields that the preset fixes
 * and the result is saved under the row's key. Whatever a row does not set therefore keeps the
 * loaded value. Saving under an existing key renews that preset, and other keys in the list are
 * left alone.
 */
#include "export/default_presets.h"

#include "export/codec_presets.h"

namespace {

constexpr const char* kSection = "VideoOutput";
// About 29.97003 frames a second; preset files hold it as 29.970030.
constexpr double kNTSCRate = 30000.0 / 1001;

// Without resize, width and height are ignored and the settings keep the size and resize type they
// had. The frame rate is fixed in either case.
void SetEditOutput(LVideoOutputSettings& settings, bool resize, int width, int height,
                   double rate) {
  auto& e = settings.EditOutput;
  e.Resize = resize;
  if (resize) {
    e.ResizeType = 0;
    e.Width = width;
    e.Height = height;
  }
  e.ChangeFramerate = true;
  e.Framerate = rate;
}

struct Row {
  const char* key;
  int width, height;
  double rate;
  int average, maximum, audio;
};

// Sets the same fields for every row, because the settings object is reused and a field skipped
// for one row would keep the value of the row before. CustomBitrate is not among them and stays as
// loaded unless the caller sets it.
void SetMP4(LVideoOutputSettings::tagMP4& mp4, bool psp, bool iPod, int codec, const Row& row) {
  mp4.PSPMuxer = psp;
  mp4.iPodMuxer = iPod;
  mp4.VideoCodec = codec;
  mp4.AverageBitrate = row.average;
  mp4.MaximumBitrate = row.maximum;
  mp4.AudioBitrate = row.audio;
  // Presets store this in tenths, so 23.0 appears in the file as 230.
  mp4.CRF = 23.0;
}

}  // namespace

void CreateDefaultComputerPresets(const char* listName) {
  LCodecPresetsList list(listName);
  LVideoOutputSettings settings(kLOutputTypeFLV, kSection);
  for (const Row& row : {Row{"YouTube 480p", 854, 480, kNTSCRate, 1024, 3072, 320},
                         Row{"YouTube 720p", 1280, 720, kNTSCRate, 2048, 5120, 320},
                         Row{"YouTube 1080p", 1920, 1080, kNTSCRate, 4096, 8192, 320},
                         Row{"YouTube 1440p (2K)", 2560, 1440, kNTSCRate, 8192, 16384, 320},
                         Row{"YouTube 2160p (4K)", 3840, 2160, kNTSCRate, 16384, 32768, 320}}) {
    SetEditOutput(settings, true, row.width, row.height, row.rate);
    auto& flv = settings.FLV;
    flv.CustomBitrate = false;
    flv.AverageBitrate = row.average;
    flv.MaximumBitrate = row.maximum;
    flv.AudioBitrate = row.audio;
    flv.CRF = 23.0;
    list.SavePreset(row.key, settings);
  }

  // Switches the same object to the next output type. This has to come before the fields are set,
  // since a preset is saved with the fields of the current type.
  settings.Load(kLOutputTypeSWF, kSection);
  SetEditOutput(settings, true, 320, 240, kNTSCRate);
  settings.SWF.AverageBitrate = 384;
  settings.SWF.MaximumBitrate = 512;
  settings.SWF.AudioBitrate = 32;
  list.SavePreset("Internet Video", settings);

  settings.Load(kLOutputTypeGIF, kSection);
  SetEditOutput(settings, true, 320, 240, 15.0);
  settings.GIF.LoopTimes = 0;
  list.SavePreset("Animated GIF", settings);

  settings.Load(kLOutputTypeMP4, kSection);
  for (const Row& row : {Row{"TV NTSC", 640, 480, kNTSCRate, 3072, 8192, 128},
                         Row{"TV PAL", 768, 576, 25.0, 3072, 8192, 128},
                         Row{"Widescreen TV", 1024, 576, kNTSCRate, 3072, 8192, 128},
                         Row{"HD 720p", 1280, 720, kNTSCRate, 8192, 10240, 320},
                         Row{"HD 1080p", 1920, 1080, kNTSCRate, 8192, 16384, 320},
                         Row{"HD 1440p (2K)", 2560, 1440, kNTSCRate, 12288, 16384, 320},
                         Row{"HD 2160p (4K)", 3840, 2160, kNTSCRate, 16384, 32768, 320}}) {
    SetEditOutput(settings, true, row.width, row.height, row.rate);
    SetMP4(settings.MP4, false, false, 28, row);
    list.SavePreset(row.key, settings);
  }

  // Starts the PS3 rows from freshly loaded MP4 settings. Unlike the TV and HD rows above, they
  // also fix CustomBitrate.
  settings.Load(kLOutputTypeMP4, kSection);
  for (const Row& row : {Row{"PS3 HD 720", 1280, 720, kNTSCRate, 4096, 8192, 320},
                         Row{"PS3 HD 1080", 1920, 1080, kNTSCRate, 8192, 10240, 320}}) {
    SetEditOutput(settings, true, row.width, row.height, row.rate);
    SetMP4(settings.MP4, false, false, 28, row);
    settings.MP4.CustomBitrate = false;
    list.SavePreset(row.key, settings);
  }
}

void CreateDefaultPortablePresets(const char* listName) {
  LCodecPresetsList list(listName);
  LVideoOutputSettings settings(kLOutputTypeMP4, kSection);
  // Adds what differs between the portable MP4 presets, the muxer switches and the codec, to the
  // common row.
  struct PortableRow {
    Row row;
    bool psp, iPod;
    int codec;
  };
  for (const PortableRow& p :
       {PortableRow{{"iPod Classic", 320, 240, kNTSCRate, 512, 768, 64}, false, true, 13},
        PortableRow{{"iPhone 4 / iPad", 1024, 768, kNTSCRate, 512, 768, 64}, false, true, 28},
        PortableRow{{"PSP", 320, 240, kNTSCRate, 512, 768, 64}, true, false, 13}}) {
    SetEditOutput(settings, true, p.row.width, p.row.height, p.row.rate);
    SetMP4(settings.MP4, p.psp, p.iPod, p.codec, p.row);
    list.SavePreset(p.row.key, settings);
  }

  // AMR-NB at 10.2 kbit/s, encoded through opencore-amr; without that library the panels
  // do not offer the preset and the export refuses it clearly.
  settings.Load(kLOutputType3GP, kSection);
  // The zeros are not stored, because resize is off; the picture size of this preset goes into the
  // 3GP block's own Width and Height.
  SetEditOutput(settings, false, 0, 0, kNTSCRate);
  auto& gp = settings.ThreeGP;
  gp.VideoCodec = 5;
  gp.SoundCodec = 73728;
  gp.Width = 352;
  gp.Height = 288;
  gp.CustomBitrate = false;
  gp.AverageBitrate = 512;
  gp.MaximumBitrate = 768;
  // In bits per second: 10200 is the 10.2 kbit/s named above.
  gp.AudioBitrate = 10200;
  list.SavePreset("Mobile Phone", settings);
}
