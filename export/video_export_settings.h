// LVideoExportSettings: what the export wizard remembers between exports, in the settings
// section "ExportDialog": the export type and, for each kind of export, its output path,
// preset and options. GetVideoOutputSettings turns it into the output settings of an
// export. Access tokens are kept only in the settings store's password form.
#pragma once

#include "llib/media/video_format.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/file.h"
#include "project/export_path.h"

// Export types.
enum : int {
  kLExportDVDMovieDisc = 0,
  kLExportDVDDataDisc = 1,
  kLExportComputerFile = 2,
  kLExportPortableFile = 3,
  kLExportImageSequence = 4,
  kLExportYouTube = 5,
  kLExportStereoscopicFile = 6,
  kLExportUnused = 7,  // the output settings are used as they are; the run refuses it
  kLExportFacebook = 8,
  kLExportFlickr = 9,
  kLExportBlurayMovieDisc = 10,
  kLExportBlurayDataDisc = 11,
  kLExportDropbox = 12,
  kLExportGoogleDrive = 13,
};

inline constexpr const char* kLExportDialogSection = "ExportDialog";

class LVideoExportSettings : public QMExportPathSettings {
public:
  struct tagData {
    LFilePathBuffer FilePath;
    char Preset[260];
  };
  struct tagDisc {
    char Name[260];
    int IDDrive;  // index of the burner; 255 writes an image file
    LFilePathBuffer ImagePath;
    struct tagDVD {
      bool NTSC;
      bool Widescreen;
      bool AutoBitrate;  // compute the video bit rate that fills the disc
      int AverageBitrate;
      int MaximumBitrate;
      int AudioBitrate;
    } DVD;
    char DataPreset[260];
    bool BluRay;  // set by the disc panel for export types 10 and 11; not stored
  };
  struct tagImageSequence {
    LFilePathBuffer FilePath;  // a folder
    int Format;                // 0 JPEG files, anything else PNG files
    int JPGQuality;
    int Width;
    int Height;
  };
  struct tagUpload {
    LFilePathBuffer FilePath;
    bool DeleteFile;  // after a successful upload
    struct tagYoutube {
      char Title[260];
      char Description[5000];
      char Preset[260];
      double FrameRate;
      char AccessToken[260];  // the sign-in's, from its token cache; never stored here
      char Keywords[500];
      char CategoryID[260];
      bool Private;
    } Youtube;
    struct tagFacebook {
      char AccessToken[260];
      char Title[260];
      char Description[260];
      int Privacy;
    } Facebook;
    struct tagFlickr {
      char AuthToken[260];
      char Title[260];
      char Description[260];
      char Tags[260];
      int Safety;
      bool Public;
      bool Friend;
      bool Family;
      bool Hidden;
    } Flickr;
    struct tagCloud {
      LFilePathBuffer FilePath;
      char Preset[260];
      char FileName[260];  // not stored
    } Dropbox, GoogleDrive;
  };
  struct tagStereoscopic {
    LFilePathBuffer FilePath;
    char Preset[260];
    int StereoFormat;
    bool ConvertTo3D;
  };

  // Empty texts, zeros and the computer file type until loaded.
  LVideoExportSettings()
      : Computer(), Portable(), Disc(), ImageSequence(), Upload(), Stereoscopic() {}

  // Every field from "ExportDialog", or its default. A name (the project's) names the
  // output files: the paths keep their folders when those can be written and take the
  // name as their file name.
  void Load(const char* name);
  void Save() const;

  // The output settings of the export and the format of its frames. The settings keep
  // their own section; a preset that cannot be read leaves them as they were.
  void GetVideoOutputSettings(LVideoOutputSettings& settings, LVideoFormat& format) const;

  int GetExportType() const override { return Type; }
  const char* GetExportPath(const char* key) const override;

  tagData Computer;
  tagData Portable;
  tagDisc Disc;
  tagImageSequence ImageSequence;
  tagUpload Upload;
  tagStereoscopic Stereoscopic;
  int Type = kLExportComputerFile;
};

// The preset a list's export types start from (the key a fresh settings file stores for
// them); null for a list no type uses.
const char* LVideoExportDefaultPresetOfList(const char* listName);
