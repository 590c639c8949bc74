// The keyed fields are described once (key, field, default) and walked by the load and
// the save.
#include "export/video_export_settings.h"

#include <cstring>

#include "export/codec_presets.h"
#include "export/export_file_names.h"
#include "llib/gen/number_text.h"
#include "llib/gen/string_long.h"
#include "llib/gen/utf8_text.h"
#include "llib/sys/settings_password.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {

constexpr const char* kSection = kLExportDialogSection;
// Dividing a double keeps the exact quotient, about 29.97003 here and 23.97602 below. Whole-number
// operands would give 29 and 23.
constexpr double kNTSCRate = 30000.0 / 1001;
constexpr double kFilmRate = 24000.0 / 1001;

// These three names serve both as load defaults in VisitFields and as answers of
// LVideoExportDefaultPresetOfList, so the two agree as long as both use the constants.
constexpr const char* kWidescreenTV = "Widescreen TV";
constexpr const char* kPortableDefault = "iPhone 4 / iPad";
constexpr const char* kCloudDefault = "HD 720p";

// The defaults that depend on the name given to Load.
struct Defaults {
  LFilePathBuffer file = {};    // default folder / name
  LFilePathBuffer image = {};   // default folder / (name or "mydvd") ".iso"
  LFilePathBuffer upload = {};  // default folder / name ".flv"
  // Stays an empty text, not null, when Load gets no name, because VisitFields reads its first
  // character.
  const char* name = "";
};

// S is deduced as the plain class in Load and as the const class in Save. V must offer Int, Bool,
// Text, Rate and Token. A key changed here changes for reading and writing at once, so a value
// already stored under the former key is no longer picked up. The keys mix "Youtube_" and
// "YouTube_"; keep each as spelled.
template <class S, class V>
void VisitFields(S& s, V& v, const Defaults& d) {
  v.Int("Type", s.Type, kLExportComputerFile);
  v.Text("Computer_FilePath", s.Computer.FilePath, d.file);
  v.Text("Computer_Preset", s.Computer.Preset, kWidescreenTV);
  v.Text("Portable_FilePath", s.Portable.FilePath, d.file);
  v.Text("Portable_Preset", s.Portable.Preset, kPortableDefault);

  auto& disc = s.Disc;
  // An unnamed disc still gets a title, while Youtube_Title below stays empty without a name.
  v.Text("Disc_Name", disc.Name, d.name[0] ? d.name : "DiscName");
  v.Int("Disc_IDDrive", disc.IDDrive, -1);
  v.Text("Disc_ImagePath", disc.ImagePath, d.image);
  v.Bool("Disc_DVD_NTSC", disc.DVD.NTSC, true);
  v.Bool("Disc_DVD_Widescreen", disc.DVD.Widescreen, true);
  v.Bool("Disc_DVD_AutoBitrate", disc.DVD.AutoBitrate, true);
  v.Int("Disc_DVD_AverageBitrate", disc.DVD.AverageBitrate, 4000);
  v.Int("Disc_DVD_MaximumBitrate", disc.DVD.MaximumBitrate, 9000);
  v.Int("Disc_DVD_AudioBitrate", disc.DVD.AudioBitrate, 96);
  v.Text("Disc_Data_Preset", disc.DataPreset, kWidescreenTV);

  auto& images = s.ImageSequence;
  v.Text("ImageSequence_FilePath", images.FilePath, d.file);
  v.Int("ImageSequence_Format", images.Format, 0);
  v.Int("ImageSequence_JPG_Quality", images.JPGQuality, 85);
  v.Int("ImageSequence_Width", images.Width, 1024);
  v.Int("ImageSequence_Height", images.Height, 576);

  auto& upload = s.Upload;
  v.Text("Upload_FilePath", upload.FilePath, d.upload);
  v.Bool("Upload_DeleteFile", upload.DeleteFile, true);
  auto& youtube = upload.Youtube;
  v.Text("Youtube_Title", youtube.Title, d.name);
  v.Text("Youtube_Description", youtube.Description, "");
  v.Text("YouTube_Preset", youtube.Preset, "YouTube 480p");
  // No default is passed, since Loader::Rate supplies its own.
  v.Rate("YouTube_FrameRate", youtube.FrameRate);
  v.Text("Youtube_Keywords", youtube.Keywords, "");
  v.Text("Youtube_CategoryID", youtube.CategoryID, "");
  v.Bool("Youtube_Private", youtube.Private, false);
  auto& facebook = upload.Facebook;
  // Tokens have no default either: one that was not stored loads as an empty text.
  v.Token("Facebook_AccessToken", facebook.AccessToken);
  v.Text("Facebook_Title", facebook.Title, "");
  v.Text("Facebook_Description", facebook.Description, "");
  v.Int("Facebook_Privacy", facebook.Privacy, 1);
  auto& flickr = upload.Flickr;
  v.Token("Flickr_AuthToken", flickr.AuthToken);
  v.Text("Flickr_Title", flickr.Title, "");
  v.Text("Flickr_Description", flickr.Description, "");
  v.Text("Flickr_Tags", flickr.Tags, "");
  v.Int("Flickr_Safety", flickr.Safety, 1);
  v.Bool("Flickr_Public", flickr.Public, true);
  v.Bool("Flickr_Friend", flickr.Friend, true);
  v.Bool("Flickr_Family", flickr.Family, true);
  v.Bool("Flickr_Hidden", flickr.Hidden, false);
  v.Text("Dropbox_FilePath", upload.Dropbox.FilePath, d.file);
  v.Text("Dropbox_Preset", upload.Dropbox.Preset, kCloudDefault);
  v.Text("GoogleDrive_FilePath", upload.GoogleDrive.FilePath, d.file);
  v.Text("GoogleDrive_Preset", upload.GoogleDrive.Preset, kCloudDefault);

  auto& stereo = s.Stereoscopic;
  v.Text("Stereoscopic_FilePath", stereo.FilePath, d.file);
  v.Text("Stereoscopic_Preset", stereo.Preset, kWidescreenTV);
  v.Int("Stereoscopic_StereoFormat", stereo.StereoFormat, 7);
  v.Bool("Stereoscopic_ConvertTo3D", stereo.ConvertTo3D, true);
}

// The size counts the closing zero, so a 260-byte field holds at most 259 characters and a text of
// 260 leaves it empty. Neither pointer may be null.
void CopyText(char* field, size_t size, const char* text) {
  size_t n = std::strlen(text);
  if (n >= size) n = 0;  // never cut: too long is unset
  std::memmove(field, text, n);
  field[n] = 0;
}

// Reads each field from the store. Loading can also write: Token moves a plain value into the
// password form, so a mere Load may change the settings file.
struct Loader {
  void Int(const char* key, int& field, int fallback) {
    field = LUserSettingGet<int>(kSection, key, fallback);
  }
  void Bool(const char* key, bool& field, bool fallback) {
    field = LUserSettingGet<bool>(kSection, key, fallback);
  }
  // Whole, at the field's own size; a stored text that does not fit is taken as unset.
  template <size_t N>
  void Text(const char* key, char (&field)[N], const char* fallback) {
    // N is deduced from the array, so path buffers, the 5000-byte description and the 260-byte
    // texts each pass their own limit. A field turned into a pointer would no longer compile here.
    LUserSettingGetText(kSection, key, fallback, field, N);
  }
  // Empty reads as 30; '.' or ',' as written on any machine.
  void Rate(const char* key, double& field) {
    LStringLongTemplate<char> text;
    _LUserSettingGetString(kSection, key, "", text);
    // Set first, so that an empty or absent value keeps it. "25,0" gives 25, and a text that
    // LScanDecimal rejects gives 0, not 30.
    field = 30.0;
    if (!text.IsEmpty() && !LScanDecimal(text.GetString(), field)) field = 0.0;
  }
  // Only in the password form. A token that an older version kept in the clear is read
  // once, moved into that form and deleted.
  template <size_t N>
  void Token(const char* key, char (&field)[N]) {
    LStringLongTemplate<char> token;
    LUserSettingGetPassword(kSection, key, "", token);
    // The test sees only a plain entry; a token held in the password form alone skips this block
    // and is left untouched in the store.
    if (LUserSettingTestExists(kSection, key)) {
      LStringLongTemplate<char> plain;
      _LUserSettingGetString(kSection, key, "", plain);
      // A plain token wins over the one in the password form, while an empty plain entry leaves
      // the password one in force.
      if (!plain.IsEmpty()) token.Assign(plain);
      // The token has to be read before this and written back after it, because the deletion takes
      // the password form along.
      LUserSettingDeleteItem(kSection, key);  // both forms
      LUserSettingSetPassword(kSection, key, token.GetString());
    }
    CopyText(field, N, token.GetString());
  }
};

// Mirrors Loader's method names and argument order so that VisitFields compiles with either. The
// defaults are accepted and ignored: a field is written even when it equals its default.
struct Saver {
  void Int(const char* key, int field, int) { LUserSettingSet<int>(kSection, key, field); }
  void Bool(const char* key, bool field, bool) { LUserSettingSet<bool>(kSection, key, field); }
  void Text(const char* key, const char* field, const char*) {
    LUserSettingSetString(kSection, key, field);
  }
  // Sixteen decimals and '.', whatever the locale.
  void Rate(const char* key, double field) {
    char text[260];
    // 29.97 is written as "29.9699999999999989", which scans back to the same double.
    ftotl(text, field, 16);
    LUserSettingSetString(kSection, key, text);
  }
  void Token(const char* key, const char* field) { LUserSettingSetPassword(kSection, key, field); }
};

// The preset lists and keys of the export types that take their settings from a preset.
struct PresetSource {
  const char* list;
  const char* key;
};

// Names the list and the preset for the current type. The key may point into s, so source must not
// outlive it or be used after that field changes. On false, source is not written.
bool GetPresetSource(const LVideoExportSettings& s, PresetSource& source) {
  switch (s.Type) {
    case kLExportDVDDataDisc:
      source = {"DVDDataDiscPresets", s.Disc.DataPreset};
      return true;
    case kLExportComputerFile:
      source = {"ComputerPresets", s.Computer.Preset};
      return true;
    case kLExportPortableFile:
      source = {"PortablePresets", s.Portable.Preset};
      return true;
    // YouTube has a preset field of its own but looks it up in the computer list.
    case kLExportYouTube:
      source = {"ComputerPresets", s.Upload.Youtube.Preset};
      return true;
    case kLExportStereoscopicFile:
      source = {"StereoscopicPresets", s.Stereoscopic.Preset};
      return true;
    // Facebook and Flickr have no preset field; their presets are fixed, whatever is chosen for
    // computer files.
    case kLExportFacebook:
      source = {"ComputerPresets", "YouTube 480p"};
      return true;
    case kLExportFlickr:
      source = {"ComputerPresets", "Widescreen TV"};
      return true;
    case kLExportBlurayDataDisc:
      source = {"BlurayDataDiscPresets", s.Disc.DataPreset};
      return true;
    case kLExportDropbox:
      source = {"DropboxPresets", s.Upload.Dropbox.Preset};
      return true;
    case kLExportGoogleDrive:
      source = {"GoogleDrivePresets", s.Upload.GoogleDrive.Preset};
      return true;
    // Reached by the movie discs, the image sequence, kLExportUnused and unknown numbers.
    default:
      return false;
  }
}

// Leaves the pixel format and the row layout alone, so callers follow it with SetDefaultAlignment.
void SetFormatSize(LVideoFormat& format, int width, int height, double rate) {
  format.imageFormat.width = width;
  format.imageFormat.height = height;
  format.frameRate = rate;
}

}  // namespace

// The name must match exactly. A null name gives null as well, and the returned text is a literal
// that the caller need not free or copy.
const char* LVideoExportDefaultPresetOfList(const char* listName) {
  static constexpr const char* kLists[][2] = {
      {"ComputerPresets", kWidescreenTV},   {"DVDDataDiscPresets", kWidescreenTV},
      {"BlurayDataDiscPresets", kWidescreenTV}, {"StereoscopicPresets", kWidescreenTV},
      {"PortablePresets", kPortableDefault}, {"DropboxPresets", kCloudDefault},
      {"GoogleDrivePresets", kCloudDefault}};
  for (const auto& row : kLists)
    if (listName && std::strcmp(listName, row[0]) == 0) return row[1];
  return nullptr;
}

void LVideoExportSettings::Load(const char* name) {
  // Null and "" both count as no name.
  bool named = name && name[0];
  Defaults d;
  d.name = named ? name : "";
  LFilePathBuffer folder;
  LVideoExportGetDefaultFolder(folder);
  // The three paths are built before VisitFields runs, because it hands them out as fallbacks.
  // With "Trip" they end in Trip, Trip.iso and Trip.flv; without a name in movie, mydvd.iso and
  // movie.flv.
  LFile::MakeFilePath(d.file, folder, named ? name : "movie");
  LFile::MakeFilePath(d.image, folder, named ? name : "mydvd", ".iso");
  LFile::MakeFilePath(d.upload, folder, named ? name : "movie", ".flv");

  Loader loader;
  VisitFields(*this, loader, d);

  const char* cloudName = named ? name : "";
  // These names are not stored, so they are set on each load, and an earlier name is cleared when
  // none is given.
  CopyText(Upload.Dropbox.FileName, sizeof Upload.Dropbox.FileName, cloudName);
  CopyText(Upload.GoogleDrive.FileName, sizeof Upload.GoogleDrive.FileName, cloudName);
  if (named) {
    // Runs after the fields are loaded, since it works on the stored folders. The empty extension
    // also applies to fresh defaults: Holiday.iso becomes Holiday. The two cloud paths are left
    // out on purpose of this list and keep the file name they were stored with.
    for (LFilePathBuffer* path :
         {&Computer.FilePath, &Portable.FilePath, &Disc.ImagePath, &ImageSequence.FilePath,
          &Upload.FilePath, &Stereoscopic.FilePath}) {
      ApplyNewFileNameAndExtension(*path, name, "");
    }
  }
  // The YouTube sign-in's token cache belongs to the web clients, which this system does
  // not have: no token comes from it.
  Upload.Youtube.AccessToken[0] = 0;
}

void LVideoExportSettings::Save() const {
  // The folders written to need no bookmark: without a sandbox every path stays open.
  Saver saver;
  // The empty Defaults only fills the parameter, as Saver uses none of it. What VisitFields does
  // not list, such as the cloud file names, Disc.BluRay and the YouTube access token, is not
  // saved.
  VisitFields(*this, saver, Defaults());
}

// Takes the same key texts as VisitFields, but only these six; the cloud keys, unknown keys and
// null give "". The result points into this object, so it changes with the field and ends with the
// object.
const char* LVideoExportSettings::GetExportPath(const char* key) const {
  struct KeyPath {
    const char* key;
    const char* path;
  } paths[] = {
      {"Computer_FilePath", Computer.FilePath}, {"Portable_FilePath", Portable.FilePath},
      {"Disc_ImagePath", Disc.ImagePath},       {"ImageSequence_FilePath", ImageSequence.FilePath},
      {"Upload_FilePath", Upload.FilePath},     {"Stereoscopic_FilePath", Stereoscopic.FilePath}};
  for (const KeyPath& p : paths)
    if (key && std::strcmp(key, p.key) == 0) return p.path;
  return "";
}

void LVideoExportSettings::GetVideoOutputSettings(LVideoOutputSettings& settings,
                                                  LVideoFormat& format) const {
  // The starting point for all types: no size yet, YUV 4:2:0 and 30 frames a second.
  format = LVideoFormat(LImageFormat(LPF_YUV420P, 0, 0), 30.0);
  // A reference, so what Load or LoadPreset puts into the settings is seen through e afterwards.
  auto& e = settings.EditOutput;
  switch (Type) {
    case kLExportDVDMovieDisc: {
      settings.SetType(kLOutputTypeVOB);
      // Loading comes before the assignments, which then override whatever it brought in.
      settings.Load();
      e.Resize = false;
      e.ChangeFramerate = false;
      auto& vob = settings.VOB;
      vob.PAL = !Disc.DVD.NTSC;
      vob.WideScreen = Disc.DVD.Widescreen;
      vob.Channels = 2;
      vob.VideoCodec = 2;
      vob.AverageBitrate = Disc.DVD.AverageBitrate;
      vob.MaximumBitrate = Disc.DVD.MaximumBitrate;
      vob.AudioBitrate = Disc.DVD.AudioBitrate;
      if (vob.PAL) {
        // Widths are for square pixels: 576 lines give 1024 at 16:9 and 768 at 4:3. Below, 480
        // lines give 853 (853.3 cut down) and 640.
        SetFormatSize(format, vob.WideScreen ? 1024 : 768, 576, 25.0);
      } else {
        SetFormatSize(format, vob.WideScreen ? 853 : 640, 480, kNTSCRate);
      }
      format.imageFormat.SetDefaultAlignment();
      return;
    }
    case kLExportBlurayMovieDisc: {
      settings.SetType(kLOutputTypeM2TS);
      settings.Load();
      // Size and rate are fixed for this type; nothing from Disc is read here.
      e.Resize = true;
      e.ChangeFramerate = true;
      e.Width = 1920;
      e.Height = 1080;
      e.Framerate = kFilmRate;
      auto& m2ts = settings.M2TS;
      m2ts.BDAV = true;
      m2ts.WideScreen = true;
      m2ts.VideoCodec = 28;
      m2ts.AudioCodec = 65560;
      m2ts.FrameRate = 1;
      m2ts.QTV.Quality = 1023;
      m2ts.QTV.UseAverageBitrate = true;
      m2ts.QTV.AverageBitrate = 10000;
      m2ts.QTV.UseKeyFrameInterval = true;
      m2ts.QTV.MaxKeyFrameInterval = 30;
      SetFormatSize(format, 1920, 1080, e.Framerate);
      format.imageFormat.SetDefaultAlignment();
      return;
    }
    // The output type and its codec settings stay as the caller passed them; only size, rate and
    // pixel format are decided.
    case kLExportImageSequence:
      e.Resize = true;
      e.Width = ImageSequence.Width;
      e.Height = ImageSequence.Height;
      e.ChangeFramerate = true;
      e.Framerate = 30.0;
      // Formats other than 0 and 1 keep the YUV 4:2:0 set at the top.
      if (ImageSequence.Format == 0) format.imageFormat.pf = LPF_B8G8R8A8;
      if (ImageSequence.Format == 1) format.imageFormat.pf = LPF_B8G8R8;
      break;
    default: {
      PresetSource source;
      // A type without a source skips the loading and goes on with the settings as passed in.
      if (GetPresetSource(*this, source))
        LCodecPresetsList(source.list).LoadPreset(source.key, settings);
      // Must follow LoadPreset, or the preset's rate would replace the user's.
      if (Type == kLExportYouTube) e.Framerate = Upload.Youtube.FrameRate;
      break;
    }
  }
  // Without Resize the format keeps 0 x 0 here.
  if (e.Resize) {
    format.imageFormat.width = e.Width;
    format.imageFormat.height = e.Height;
  }
  // Taken even when ChangeFramerate is off, so the initial 30 does not survive for these types.
  format.frameRate = e.Framerate;
  // This codec brings its own frame size, which wins over the resize size above.
  if (settings.GetType() == kLOutputType3GP && settings.ThreeGP.VideoCodec == 5) {
    format.imageFormat.width = settings.ThreeGP.Width;
    format.imageFormat.height = settings.ThreeGP.Height;
  }
  // Comes last, because the layout depends on the final size and pixel format.
  format.imageFormat.SetDefaultAlignment();
}
