// Project texts of versions 0 to 6 converted into the current model. Those files had one
// storyboard sequence, media files listed apart from the clips cut from them, effects as
// objects of their own, titles and overlays as clip kinds of their own, and sound on
// numbered audio tracks cut from lists of samples.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "llib/effects/colour_effect_records.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_field_table.h"
#include "llib/effects/geometry_effect_records.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "llib/effects/sound_effect_records.h"
#include "llib/effects/text_title_settings.h"
#include "llib/effects/transition.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/gen/hash_table.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/gen/utf8_text.h"
#include "llib/graphics/image.h"
#include "llib/graphics/image_buffer.h"
#include "llib/unix/file.h"
#include "project/add_files_log.h"
#include "project/clip_blank.h"
#include "project/clip_file.h"
#include "project/clip_legacy_path.h"
#include "project/clip_speed.h"
#include "project/clip_text.h"
#include "project/colour_int.h"
#include "project/folder.h"
#include "project/handle_list.h"
#include "project/media_import.h"
#include "project/project.h"
#include "project/project_data.h"
#include "project/project_load_job.h"
#include "project/project_load_rules.h"
#include "project/project_text_lines.h"
#include "project/sequence.h"
#include "project/subtitle_clip.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

// Longest text in bytes that still leaves room for the terminator in a 260-byte buffer. Title
// texts, font faces and overlay texts are cut to it.
constexpr size_t kTextCut = 259;

// The count of a "name=%d" header; 0 when the line is no such header.
int HeaderCount(const LStringLongTemplate<char>& line, const char* prefix) {
  // A negative count also comes out as 0, so callers can use the result as a loop bound without a
  // test of their own.
  int count = 0;
  if (!QMParseHeaderCount(line, prefix, count) || count < 0) return 0;
  return count;
}

// The cast to unsigned char matters: bytes of UTF-8 text can be negative as plain char, and
// tolower is undefined for such values.
std::string Lower(const char* text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Gives an empty text when no file part can be taken from the path, so callers can compare or copy
// the result without checking a return value.
void LastComponent(const char* path, LFilePathBuffer& out) {
  if (!LFile::_GetFileFromPath(out, path)) out[0] = 0;
}

// The colour a blank record keeps in its path field ("255%20128%200", or "255 128 0"
// after the legacy rewrite); values outside 0..255 are held to it.
LGuiColorRef BlankColour(const char* path) {
  // The text goes through three steps: "%20" becomes a space, runs of spaces shrink to one, and a
  // text too long to be a bare colour is cut to its last path component. "255%20128%200" becomes
  // "255 128 0", which gives red 255, green 128, blue 0.
  std::string text;
  for (const char* at = path; *at;) {
    if (std::strncmp(at, "%20", 3) == 0) {
      text += ' ';
      at += 3;
    } else {
      text += *at++;
    }
  }
  std::string condensed;
  for (char c : text) {
    if (c == ' ' && !condensed.empty() && condensed.back() == ' ') continue;
    condensed += c;
  }
  // The longest bare colour, "255 255 255", has 11 characters, so 12 or more means that a folder
  // stands in front of it.
  if (condensed.size() >= 12) {
    LFilePathBuffer last;
    LastComponent(condensed.c_str(), last);
    condensed = last;
  }
  int r = 0, g = 0, b = 0;
  // The shortest colour, "0 0 0", has 5 characters. A text outside 5 to 11 characters, or without
  // three numbers, gives the default colour.
  if (condensed.size() < 5 || condensed.size() > 11 || std::sscanf(condensed.c_str(), "%i %i %i", &r, &g, &b) != 3)
    return LGuiColorRef();
  auto byte = [](int v) { return uint8_t(std::clamp(v, 0, 255)); };
  return LGuiColorRef(byte(r), byte(g), byte(b));
}

// The cast is unchecked: T must be the class that belongs to the number given to LEffectCreate, so
// the number and the class have to be changed together.
template <class T>
T* As(LPtr<LEffectItem>& item) {
  return static_cast<T*>(item.Get());
}

// Each pair is a position and the value there. The positions passed in this file lie between 0 and
// 1.
void Keys(LAnimation<double>& value, std::initializer_list<std::pair<double, double>> keys) {
  for (const auto& [at, v] : keys) value.AddKey(at, v);
}

// Old sound effects by name; 1000 for any other.
int SoundEffectType(const char* name) {
  static const std::pair<const char*, int> kNames[] = {
      {"Amplify", 1001}, {"Chorus", 1002},   {"Compressor", 1003}, {"Distortion", 1004},
      {"Echo", 1005},    {"Flanger", 1006},  {"High Pass", 1007},  {"Reverb", 1008},
  };
  for (const auto& [text, type] : kNames) {
    if (strcasecmp(text, name) == 0) return type;
  }
  // SoundEffect has no case for 1000, so an effect with an unknown name gets no parameters from
  // the record.
  return 1000;
}

// A field the record lacks leaves the value that the new effect was created with, instead of
// setting it to 0.
void TakeNumber(LEffectFieldTable& fields, const char* name, LAnimation<double>& value) {
  if (fields.Exists(name)) value.SetConstant(fields.GetNumber(name));
}

// Builds one effect from one entry of a track's sound chain. The "type" name picks the number, the
// number picks the class, and the switch copies the old fields into it. The result is null when
// the effect cannot be created, which AudioTracks tests for.
LPtr<LEffectItem> SoundEffect(const char* data) {
  LEffectFieldTable fields(data);
  const int type = SoundEffectType(fields.GetText("type"));
  LPtr<LEffectItem> item = LEffectCreate(type);
  if (!item) return item;
  switch (type) {
    case 1001: TakeNumber(fields, "Gain", As<LSoundEffectAmplify>(item)->amplify); break;
    case 1002: {
      auto* e = As<LSoundEffectChorus>(item);
      TakeNumber(fields, "Delay", e->delay);
      TakeNumber(fields, "Modulation", e->modulation);
      TakeNumber(fields, "Depth", e->depth);
      TakeNumber(fields, "Gain", e->gain);
      break;
    }
    case 1003: {
      auto* e = As<LSoundEffectCompressor>(item);
      TakeNumber(fields, "Limit", e->limit);
      TakeNumber(fields, "Ratio", e->ratio);
      TakeNumber(fields, "Threshold", e->threshold);
      break;
    }
    case 1004: {
      auto* e = As<LSoundEffectDistortion>(item);
      TakeNumber(fields, "Level", e->level);
      TakeNumber(fields, "Degree", e->degree);
      break;
    }
    case 1005: {
      auto* e = As<LSoundEffectEcho>(item);
      TakeNumber(fields, "Gain", e->gain);
      // The old "Delay" field fills time here, whereas chorus and flanger have a member called
      // delay for it.
      TakeNumber(fields, "Delay", e->time);
      break;
    }
    case 1006: {
      auto* e = As<LSoundEffectFlanger>(item);
      TakeNumber(fields, "Gain", e->gain);
      TakeNumber(fields, "Depth", e->depth);
      TakeNumber(fields, "Modulation", e->modulation);
      TakeNumber(fields, "Delay", e->delay);
      break;
    }
    case 1007: TakeNumber(fields, "Frequency", As<LSoundEffectHighPass>(item)->frequency); break;
    case 1008: {
      auto* e = As<LSoundEffectReverb>(item);
      TakeNumber(fields, "Decay", e->decay);
      TakeNumber(fields, "DBDry", e->drygain);
      TakeNumber(fields, "DBWet", e->wetgain);
      TakeNumber(fields, "Diffusion", e->diffusion);
      break;
    }
    default: break;
  }
  return item;
}

// Converts one project text in a single pass. Each section method takes its own lines from the
// shared cursor lines_, so Run must call them in file order. Later sections find earlier records
// by handle: cuts look up files, transitions look up storyboard clips, and sound clips look up
// tracks and their chains. Some work waits until its data is complete: effects are stored as text
// and applied after the storyboard is laid out.
class QMLegacyProjectLoader {
public:
  QMLegacyProjectLoader(QMProject& project, LProcessInterface& process, QMProjectLoadProcessData& data)
      : project_(project), process_(process), data_(data), lines_(data.text) {}

  LProcessResult Run();

private:
  bool Stop() { return process_.IsToStop(); }
  // Each record of the section (at most as many as lines are left); 1 on a stop request.
  template <class Body>
  LProcessResult Records(int count, Body body) {
    // The body gets the parsed fields, while the raw text of the same record stays in line_ until
    // the next step. Bodies that need the whole line read it from there.
    for (int i = 0; i < count && !lines_.AtEnd(); ++i) {
      // A stop leaves the cursor in the middle of a section. The section methods that return void
      // drop this result, so Run asks Stop again between groups of sections.
      if (Stop()) return kLProcessStopped;
      lines_.NextLine(line_);
      LEffectFieldTable fields(line_.GetString());
      body(fields);
    }
    return kLProcessCompleted;
  }
  // Uses up one line whatever it holds. A line with another prefix counts as an empty section, and
  // its text stays in line_, which Storyboard relies on.
  int NextHeader(const char* prefix) {
    lines_.NextLine(line_);
    return HeaderCount(line_, prefix);
  }
  // The stored path joined to the project's folder when relative, then relocated.
  void ResolvePath(const char* stored, bool relative, LFilePathBuffer& file) const;
  LProcessResult Files();
  LProcessResult FileRecord(LEffectFieldTable& fields, bool relative);
  void Clips();
  void SequenceClips();
  void Transitions();
  void Titles();
  void Overlays();
  void Storyboard();
  void EffectObjects();
  void ConvertEffect(QMClip& clip, int oldType, const char* data);
  void AudioTracks();
  void SoundClips();
  void Bookmarks();
  void CleanUp();
  QMTrack* FirstVideoTrack() {
    QMTrack* first = nullptr;
    for (QMTrack& track : sequence_->tracks) {
      if (track.type == kQMTrackVideo) return &track;
    }
    return first;
  }
  QMTrack* NewVideoTrack() { return sequence_->GetTrack(sequence_->AddTrack(kQMTrackVideo)); }
  // The project's own look-ups walk every clip; a converted file of thousands of records
  // asks them thousands of times, so the placed clips are indexed here.
  void Place(QMTrack& track, QMTrackClip* clip) {
    // The clip must have its final handle by now, because both indexes are keyed on it. It is
    // appended without regard to its offset, so the track has to be sorted afterwards.
    track.clips.AddBottom(clip);
    placed_[clip->handle] = clip;
    used_.insert(clip->handle);
  }
  // Starts from nothing because clips may have been deleted, and their old pointers must not stay
  // in the map. used_ is left as it was, so the handle of a clip that has gone still counts as
  // taken.
  void IndexPlaced() {
    placed_.clear();
    for (QMTrack& track : sequence_->tracks) {
      for (QMTrackClip& clip : track.clips) placed_.emplace(clip.handle, &clip);
    }
  }
  QMTrackClip* PlacedClip(uint32_t handle) {
    auto found = placed_.find(handle);
    return found == placed_.end() ? nullptr : found->second;
  }
  // The clip list's index answers a handle it does not hold by walking the list.
  bool Taken(uint32_t handle) { return used_.count(handle) != 0; }
  QMClip* ProjectClip(uint32_t handle) { return used_.count(handle) ? project_.GetProjectClip(handle) : nullptr; }
  // Clips on tracks and clips of the project share one range of handles, and old records do not
  // say which kind they mean. The placed clip is tried first.
  QMClip* AnyClip(uint32_t handle) {
    if (QMClip* clip = PlacedClip(handle)) return clip;
    return ProjectClip(handle);
  }
  // Set the handle before this call: used_ records it as it stands, and a later change would make
  // ProjectClip and Taken answer for the wrong number.
  void AddProjectClip(QMClip* clip) {
    used_.insert(clip->handle);
    project_.AddClip(clip);
  }

  QMProject& project_;
  LProcessInterface& process_;
  QMProjectLoadProcessData& data_;
  // A cursor that can be copied, which lets Titles look one line ahead and go back.
  QMProjectTextLines lines_;
  // The line read last. It is shared by the section methods, so a header's count must be taken
  // before the next record overwrites it.
  LStringLongTemplate<char> line_;
  // Null until Run has set up the project's first data. The section methods use it without a test.
  QMSequence* sequence_ = nullptr;
  // Handles made from the "clips=" section, both halves of a linked pair included. CleanUp
  // considers these clips alone for deletion.
  std::vector<uint32_t> cutClips_;
  // Pairs of clip handle and raw record text, kept from the effects section until the clips they
  // name have their places.
  std::vector<std::pair<uint32_t, std::string>> effects_;
  // The sound effect chain of each audio track of the file, in its order.
  std::vector<LEffectChain> trackChains_;
  // Number of the next text overlay's name, counted from 0.
  int textOverlays_ = 0;
  std::unordered_map<uint32_t, QMTrackClip*> placed_;
  // Every handle of a project clip or a placed clip.
  std::unordered_set<uint32_t> used_;
  // Lower-case names of the sound clips imported.
  std::unordered_set<std::string> soundNames_;
};

void QMLegacyProjectLoader::ResolvePath(const char* stored, bool relative, LFilePathBuffer& file) const {
  // An empty result means that no path could be formed. FileRecord and SoundClips both skip the
  // record then.
  if (!LFile::_MakeFilePath(file, relative ? project_.GetProjectFolder() : "", stored)) file[0] = 0;
  if (!data_.relocated || !file[0]) return;
  static const LMapStringKeyTemplate<char> kNone;
  // A missing key hands back kNone itself, so comparing addresses tells "no entry" from an entry
  // whose text is empty. kNone is static because the returned reference must stay valid.
  const LMapStringKeyTemplate<char>& to = data_.relocated->GetValue(static_cast<const char*>(file), kNone);
  if (&to != &kNone && !LFile::_MakeFilePath(file, "", to.GetString())) file[0] = 0;
}

// Empties the project first and then fills it section by section. A stop therefore leaves a partly
// loaded project behind, and the caller learns of it from kLProcessStopped.
LProcessResult QMLegacyProjectLoader::Run() {
  project_.ClearProject();
  lines_.NextLine(line_);  // the version, read by the read job
  lines_.NextLine(line_);
  int last = 0;
  // The handle counter is set before a clip is made, so that new handles, such as those of linked
  // partners in Clips, do not repeat numbers that later records bring along. A value outside 1 to
  // kLast - 1 is ignored.
  if (QMParseHeaderCount(line_, "hindex=", last) && last > 0 && uint32_t(last) < QMHandle::kLast)
    QMHandle::SetLast(uint32_t(last));
  sequence_ = project_.InitFirstData();
  if (!sequence_) sequence_ = project_.AddSequence();
  // The clips that come with a new project, the sequence among them, hold handles too. Without
  // this step a record could take one of those numbers.
  for (const QMClip& clip : project_.GetCurrentData()->clips) used_.insert(clip.handle);
  QMHandleList audio;
  sequence_->GetAudioTrackHandles(audio);
  // AudioTracks adds the file's own tracks and SoundClips finds them by their index. A starting
  // track left ahead of them would shift every trackno by one.
  if (!audio.IsEmpty()) {
    // The handles list is newest first: its last node is the first track.
    uint32_t first = 0;
    for (const QMHandle& node : audio) first = node.handle;
    sequence_->DeleteTrack(first);
  }
  if (Stop()) return kLProcessStopped;

  QMProjectData* data = project_.GetCurrentData();
  lines_.NextLine(line_);
  // Both bin sections have the same record form. Unmarshal wants the whole text, so the parsed
  // fields go unused and line_ is read instead.
  auto bins = [&](int count) {
    return Records(count, [&](LEffectFieldTable&) {
      if (QMFolder* bin = data->AddFolder(false)) bin->Unmarshal(line_.GetString());
    });
  };
  // This section is optional. The line is tested first, and the next one is read only after a
  // match; otherwise the line at hand is already the "folders=" header.
  if (StartsWith(line_.GetString(), "filefolders=")) {
    if (bins(HeaderCount(line_, "filefolders=")) != kLProcessCompleted) return kLProcessStopped;
    lines_.NextLine(line_);
  }
  if (bins(HeaderCount(line_, "folders=")) != kLProcessCompleted) return kLProcessStopped;

  if (Files() != kLProcessCompleted) return kLProcessStopped;
  if (Stop()) return kLProcessStopped;
  process_.SetStatus("Loading clips...", 0);
  Clips();
  SequenceClips();
  if (Stop()) return kLProcessStopped;
  process_.SetStatus("Loading transitions...", 0);
  Transitions();
  process_.SetStatus("Loading effects...", 0);
  effects_.clear();
  if (Records(NextHeader("effects="), [&](LEffectFieldTable& fields) {
        // The text is copied because line_ is overwritten by the next record. Records that name no
        // clip are dropped here.
        if (uint32_t h = uint32_t(fields.GetInt("hclip", 0))) effects_.emplace_back(h, line_.GetString());
      }) != kLProcessCompleted)
    return kLProcessStopped;
  // Older texts are read without these two sections. Asking for them there would use up the lines
  // that follow, the storyboard's among them.
  if (data_.version >= 3) {
    Titles();
    Overlays();
  }
  if (Stop()) return kLProcessStopped;
  // The layout comes before the effects, because a speed effect changes a clip's length and moves
  // the clips behind it, which needs their offsets to be set.
  Storyboard();
  process_.SetStatus("Loading effects...", 0);
  EffectObjects();
  if (Stop()) return kLProcessStopped;
  process_.SetStatus("Loading audio...", 0);
  AudioTracks();
  SoundClips();
  // SoundClips appends in file order, which need not be the order in time.
  for (QMTrack& track : sequence_->tracks) track.SortClips();
  if (Stop()) return kLProcessStopped;
  Bookmarks();
  CleanUp();
  QMRaiseHandleCounter(project_);
  return kLProcessCompleted;
}

// Has its own loop instead of Records because it reports progress and because an import can itself
// be stopped halfway through a record.
LProcessResult QMLegacyProjectLoader::Files() {
  process_.SetStatus("Loading files...", 0);
  lines_.NextLine(line_);
  LEffectFieldTable header(line_.GetString());
  const int count = std::max(0, header.GetInt("files", 0));
  // One flag in the header holds for every path of the section.
  const bool relative = header.GetFlag("relativepath", false);
  for (int i = 0; i < count && !lines_.AtEnd(); ++i) {
    if (Stop()) return kLProcessStopped;
    // With 4 files this reports 0, 0.25, 0.5 and 0.75. count cannot be 0 inside the loop.
    process_.SetProgress(double(i) / double(count));
    lines_.NextLine(line_);
    LEffectFieldTable fields(line_.GetString());
    if (FileRecord(fields, relative) == kLProcessStopped) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

// Anything but a stop counts as completed: a record with no path, of an unknown type or with a
// failed import is passed over and the load goes on.
LProcessResult QMLegacyProjectLoader::FileRecord(LEffectFieldTable& fields, bool relative) {
  // The legacy rewrite works in place on at least 260 bytes.
  LFilePathBuffer stored;
  LUTF8CopyCut(stored, fields.GetText("path"), sizeof stored - 1);
  // Without a type field the kind is worked out from the path, and stored may be rewritten on the
  // way. ResolvePath must therefore come after this step.
  const int legacy = fields.GetInt("type", -1);
  const int type = legacy == -1 ? QMGetClipTypeFromLegacyPath(stored) : QMClip::GetTypeFromLegacyType(legacy);
  LFilePathBuffer file;
  ResolvePath(stored, relative, file);
  if (!stored[0] || !file[0]) return kLProcessCompleted;
  const uint32_t handle = uint32_t(fields.GetInt("h", 0));
  uint32_t bin = uint32_t(fields.GetInt("folder", 0));
  if (type == 0) {
    QMAddFilesLog::AddLogEntry(file, "Unrecognised clip type");
    return kLProcessCompleted;
  }
  if (type == kQMClipBlank) {
    auto* blank = new QMClipBlank;
    // With no handle in the record, the new clip keeps the one it was made with.
    if (handle) blank->handle = handle;
    blank->SetName("Blank Clip");
    const int length = std::max(1, fields.GetInt("duration", 3000));
    blank->SetSourceOut(length);
    blank->SetSourceDuration(length);
    // Reads the field again rather than stored, which may have been rewritten. BlankColour
    // understands both forms.
    blank->colour = BlankColour(fields.GetText("path"));
    // The two stops a blank record without stops reads into, so a saved copy reads back equal.
    LList<QMClipBlankGradientStopColor> stops;
    stops.AddBottom(new QMClipBlankGradientStopColor(blank->colour, 0.0f));
    stops.AddBottom(new QMClipBlankGradientStopColor(blank->colour, 1.0f));
    blank->SetGradientColors(stops);
    // A bin number that names no existing folder falls back to the default bin for blank clips.
    blank->SetFolder(bin && project_.GetFolder(bin) ? bin : project_.GetDefaultBin(kQMClipBlank));
    AddProjectClip(blank);
    return kLProcessCompleted;
  }
  if (type != kQMClipImage && type != kQMClipVideo && type != kQMClipSound) return kLProcessCompleted;
  if (type == kQMClipVideo) {
    // The picture of a file whose sound was listed first is already imported with it.
    LFilePathBuffer name;
    LastComponent(file, name);
    // The key is the last path component in lower case, matched against the names of the sound
    // clips imported so far.
    if (soundNames_.count(Lower(name))) return kLProcessCompleted;
  }
  // A missing file never fails the load: it is noted for the opener's log, and the records
  // that name its clips find none and are skipped.
  if (!LFile::TestFileExists(file)) {
    QMNoteMissingFile(data_, file);
    return kLProcessCompleted;
  }
  QMProcessAddMediaFile import(project_, data_.engine, file, handle, 0, bin);
  import.loadingProject = true;
  LProcessInterfaceSubProcess sub(process_, 0, 1);
  const LProcessResult result = Process(sub, import);
  if (result == kLProcessStopped) return kLProcessStopped;
  if (result != kLProcessCompleted) return kLProcessCompleted;
  // The import gives a video file's handle to its sound; the old records name the picture.
  QMClip* main = project_.GetProjectClip(import.lastAdded);
  // Example: the record has handle 7, and the import gave 7 to the sound and 12 to the picture.
  // After the swap the picture is 7, the sound is 12, and each links to the other's new number.
  // The test on the link makes sure that the two really are a pair.
  if (handle && main && main->GetType() == kQMClipVideo && main->handle != handle) {
    QMClip* sound = project_.GetProjectClip(handle);
    if (sound && sound->GetType() == kQMClipSound && sound->GetLinkedClip() == main->handle) {
      const uint32_t fresh = main->handle;
      // The clip list looks clips up by handle. It has to forget what it knows on both sides of
      // the change, or a later look-up could return the other clip of the pair.
      project_.GetCurrentData()->clips.ForgetHandles();
      main->handle = handle;
      sound->handle = fresh;
      main->SetLinkedClip(fresh);
      sound->SetLinkedClip(handle);
      project_.GetCurrentData()->clips.ForgetHandles();
    }
  }
  // The import reports the clip it added last; a video's sound is the clip linked to it.
  if (main) {
    // The import added these clips without AddProjectClip, so used_ is brought up to date here.
    // This must follow the swap, since the handles and the link are read anew.
    for (QMClip* clip : {main, main->GetLinkedClip() ? project_.GetProjectClip(main->GetLinkedClip()) : nullptr}) {
      if (!clip) continue;
      used_.insert(clip->handle);
      if (clip->GetType() == kQMClipSound) soundNames_.insert(Lower(clip->GetName()));
    }
  }
  return kLProcessCompleted;
}

// Each record is a named range of a file already imported. The file's clip is cloned and cut to
// the range, and a linked sound or picture is cloned and cut alongside it. Records with no handle,
// an out point of 0, an unknown file or a handle in use are skipped.
void QMLegacyProjectLoader::Clips() {
  Records(NextHeader("clips="), [&](LEffectFieldTable& fields) {
    const uint32_t h = uint32_t(fields.GetInt("h", 0));
    const int out = fields.GetInt("out", 0);
    QMClip* file = ProjectClip(uint32_t(fields.GetInt("hfile", 0)));
    if (!h || out == 0 || !file || !file->IsClipFile() || Taken(h)) return;
    const char* path = static_cast<const QMClipFile*>(file)->GetFilePath();
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    // The stored name gets the file's extension: "Intro" cut from "/m/take.mp4" becomes
    // "Intro.mp4". A dot before the last slash belongs to a folder, so for "/m.x/take" nothing is
    // added.
    std::string name = std::string(fields.GetText("name")) + (dot && (!slash || dot > slash) ? dot : "");
    const uint32_t bin = uint32_t(fields.GetInt("hfolder", 0));
    // Used for both halves of a pair, so that they cover the same range and carry the same name.
    // The range is clamped last, once both ends are set.
    auto cut = [&](QMClip& clip) {
      clip.SetSourceIn(std::max(0, fields.GetInt("in", 0)));
      clip.SetSourceOut(out);
      clip.SetName(name.c_str());
      project_.ClampClipPositions(clip);
    };
    QMClip* clone = file->Clone();
    clone->handle = h;
    if (bin && project_.GetFolder(bin)) clone->SetFolder(bin);
    cut(*clone);
    QMClip* partner = file->GetLinkedClip() ? ProjectClip(file->GetLinkedClip()) : nullptr;
    QMClip* linked = nullptr;
    if (partner && partner != file) {
      linked = partner->Clone();
      // The record has a handle for one clip only, so the partner needs a fresh one.
      linked->handle = QMHandle::New();
      cut(*linked);
      linked->LinkClip(clone);
      clone->LinkClip(linked);
    } else {
      // The clone must not stay linked to a partner of the whole-file clip.
      clone->SetLinkedClip(0);
    }
    // The sound of a pair first, as a project file lists them.
    if (linked && linked->GetType() == kQMClipSound) std::swap(clone, linked);
    AddProjectClip(clone);
    // After the swap above, clone may be either half, so the handle is read from the clip and not
    // from the record.
    cutClips_.push_back(clone->handle);
    if (linked) {
      AddProjectClip(linked);
      cutClips_.push_back(linked->handle);
    }
  });
}

// Puts every storyboard clip on the first video track at offset 0. The real offsets come from the
// order list that Storyboard reads later.
void QMLegacyProjectLoader::SequenceClips() {
  QMTrack* track = FirstVideoTrack();
  if (!track) track = NewVideoTrack();
  Records(NextHeader("sequenceclips="), [&](LEffectFieldTable& fields) {
    const uint32_t h = uint32_t(fields.GetInt("h", 0));
    const int out = fields.GetInt("out", 0);
    const QMClip* shown = ProjectClip(uint32_t(fields.GetInt("hfile", 0)));
    // A clip that shows a sequence is refused, as are unknown files, empty ranges and handles
    // already in use.
    if (!h || out == 0 || !shown || shown->GetType() == kQMClipSequence || Taken(h)) return;
    auto* clip = new QMTrackClip(*shown, 0);
    clip->handle = h;
    clip->SetLinkedClip(0);
    clip->SetSourceIn(std::max(0, fields.GetInt("in", 0)));
    clip->SetSourceOut(out);
    // A still has no length of its own, so its source is made as long as the out point asks,
    // before the positions are clamped.
    if (shown->IsClipStill()) clip->SetSourceDuration(clip->GetOut(false));
    project_.ClampClipPositions(*clip);
    Place(*track, clip);
  });
}

void QMLegacyProjectLoader::Transitions() {
  Records(NextHeader("transitions="), [&](LEffectFieldTable& fields) {
    const uint32_t a = uint32_t(fields.GetInt("hclipA", 0)), b = uint32_t(fields.GetInt("hclipB", 0));
    const int durationA = fields.GetInt("durationA", 0), durationB = fields.GetInt("durationB", 0);
    const int type = fields.GetInt("type", 0);
    // The second clip is optional: hclipB 0 means a transition on clip A alone, and durationB is
    // then ignored. If a second clip is named, it must exist and have a duration of at least 1.
    if (!a || !AnyClip(a) || (b && !AnyClip(b)) || durationA < 1 || (b && durationB < 1) || type == 0) return;
    // Only the storyboard's track clips lie on a track yet.
    QMTrack* track = PlacedClip(a) ? sequence_->GetTrack(sequence_->GetTrackForClip(a)) : nullptr;
    if (!track) return;
    LPtr<QMTransitionBase> transition = QMTransitionCreate(type);
    if (!transition) return;
    transition->hclipa = a;
    transition->hclipb = b;
    transition->durationa = durationA;
    transition->durationb = b ? durationB : 0;
    // The address is kept because the track takes over the object. Afterwards hclipb is written
    // again on the object in the track's list. Addresses are compared first, so nothing is written
    // through the pointer if the track did not keep it.
    QMTransitionBase* made = transition.Get();
    track->SetTransition(a, transition);
    for (QMTransitionBase& kept : track->transitions) {
      if (&kept == made) kept.hclipb = b;
    }
  });
}

void QMLegacyProjectLoader::Titles() {
  LStringLongTemplate<char> header;
  lines_.NextLine(line_);
  // The section goes by either of two names with the same record form, so the prefix is tested
  // before the count is read.
  const int count = StartsWith(line_.GetString(), "titleclips=") ? HeaderCount(line_, "titleclips=")
                                                                 : HeaderCount(line_, "subtitleclips=");
  Records(count, [&](LEffectFieldTable& fields) {
    const uint32_t h = uint32_t(fields.GetInt("h", 0));
    if (!h) return;
    auto* subtitle = new QMSubtitleClip;
    subtitle->handle = h;
    LTextTitleEffectSettings style("VideoEffects");
    // The colour is set just when the record has one, so that a missing field keeps the default of
    // the style instead of turning into colour 0.
    if (fields.Exists("color")) style.textColor = QMInt2Color(fields.GetInt("color", 0));
    style.heightPercent = fields.GetInt("height", 12);
    style.weight = fields.GetInt("weight", 400);
    style.underline = fields.GetInt("underline", 0) == 1;
    style.italic = fields.GetInt("italic", 0) == 1;
    style.strikeOut = fields.GetInt("strikeout", 0) == 1;
    style.wrap = fields.GetInt("wrap", 0) == 1;
    char face[260];
    LUTF8CopyCut(face, fields.Exists("face") ? fields.GetText("face") : "Arial", kTextCut);
    style.SetFace(face);
    style.charSet = fields.GetInt("charset", style.charSet);
    if (fields.Exists("outline")) style.borderColor = QMInt2Color(fields.GetInt("outline", 0));
    style.border = true;
    style.verticalAlign = fields.GetInt("valign", 0);
    style.horizontalAlign = fields.GetInt("halign", 0);
    subtitle->SetSettings(style);
    LStringLongTemplate<char> text;
    char cut[kTextCut + 1];
    LUTF8CopyCut(cut, fields.GetText("text"), kTextCut);
    subtitle->SetText(cut);
    // A negative position is held to 0 and the duration to at least 1, so a damaged record still
    // gives a title with some length.
    subtitle->startOffset = std::max(0, fields.GetInt("position", 0));
    subtitle->SetDuration(std::max(1, fields.GetInt("duration", 3000)));
    sequence_->subtitleTrack.clips.AddTop(subtitle);
  });
  // Styles of titles follow them in some files; nothing here reads them.
  QMProjectTextLines ahead = lines_;
  LStringLongTemplate<char> next;
  ahead.NextLine(next);
  // lines_ moves on only if the line ahead is this header. Otherwise it stays in front of that
  // line, which is then the header that Overlays expects.
  if (StartsWith(next.GetString(), "titlestyles=")) {
    lines_ = ahead;
    lines_.SkipLines(HeaderCount(next, "titlestyles="));
  }
}

// Turns each overlay into a clip on a video track of its own. A text overlay also becomes a
// project clip; an image overlay shows a file clip that is already in the project. Either way the
// placed clip takes the handle of the record, so that effect records can find it.
void QMLegacyProjectLoader::Overlays() {
  Records(NextHeader("overlayclips="), [&](LEffectFieldTable& fields) {
    const uint32_t h = uint32_t(fields.GetInt("h", 0));
    const int duration = fields.GetInt("duration", 0);
    if (!h || duration <= 0 || Taken(h)) return;
    LFilePathBuffer text;
    LUTF8CopyCut(text, fields.GetText("text"), kTextCut);
    // For an image overlay the text names its file, so a moved file has to be looked up under its
    // new path.
    if (data_.relocated && text[0]) {
      static const LMapStringKeyTemplate<char> kNone;
      const LMapStringKeyTemplate<char>& to = data_.relocated->GetValue(static_cast<const char*>(text), kNone);
      if (&to != &kNone) LUTF8CopyCut(text, to.GetString(), kTextCut);
    }
    const int position = std::max(0, fields.GetInt("position", 0));
    const int hscroll = fields.GetInt("hscrollrate", 0), vscroll = fields.GetInt("vscrollrate", 0);
    QMTrackClip* placed = nullptr;
    std::vector<LPtr<LEffectItem>> added;
    if (fields.GetInt("image", 0) < 1) {
      auto* clip = new QMClipText;
      // The text clip reads its settings from a hash table, so the raw line is parsed a second
      // time in that form.
      LHashTable record;
      record.LoadHTTPStringUTF8(line_.GetString());
      clip->LoadPlainTextFormat(record);
      clip->LoadSettings(record);
      char name[64];
      std::snprintf(name, sizeof name, "Text Overlay Clip %i", textOverlays_++);
      clip->SetName(name);
      clip->SetText(text);
      clip->SetSourceOut(duration);
      clip->SetSourceDuration(duration);
      uint32_t bin = project_.GetDefaultBin(kQMClipText);
      if (!bin) bin = project_.CreateDefaultBin(kQMClipText);
      clip->SetFolder(bin);
      // Horizontal scrolling wins over vertical: a horizontal rate of -5 with a vertical rate of 3
      // gives mode 4. The size of the rate is not used, just its sign.
      clip->settings.scrollingMode = hscroll > 0 ? 3 : hscroll < 0 ? 4 : vscroll > 0 ? 1 : vscroll < 0 ? 2 : 0;
      AddProjectClip(clip);
      placed = new QMTrackClip(*clip, position);
    } else {
      const QMClip* shown = nullptr;
      for (const QMClip& clip : project_.GetCurrentData()->clips) {
        if (!clip.IsClipFile() || clip.GetType() == kQMClipSound) continue;
        const char* path = static_cast<const QMClipFile&>(clip).GetFilePath();
        LFilePathBuffer last;
        LastComponent(path, last);
        // The text may be a bare file name or a full path. The first matching picture or video in
        // the list is taken; without a match the record is dropped.
        if (std::strcmp(last, text) == 0 || std::strcmp(path, text) == 0) {
          shown = &clip;
          break;
        }
      }
      if (!shown) return;
      placed = new QMTrackClip(*shown, position);
      LPtr<LEffectItem> opacity = LEffectCreate(28);
      As<LEffectOpacity>(opacity)->SetConstant(fields.GetInt("opacity", 100));
      LPtr<LEffectItem> motion = LEffectCreate(30);
      auto* m = As<LEffectMotion>(motion);
      // A height of 72 stands for full size, so 36 gives s = 50 and a scale of 0.5. With align 0
      // and margin 5 the position is -25 + 5 = -20, with align 2 it is 25 - 5 = 20, and with other
      // values it is 0 and the margin has no effect.
      const double s = fields.GetInt("height", 72) / 72.0 * 100.0;
      auto place = [&](int align, int margin) {
        return align == 0 ? -(100 - s) / 2 + margin : align == 2 ? (100 - s) / 2 - margin : 0.0;
      };
      m->positionX.SetConstant(place(fields.GetInt("halign", 1), fields.GetInt("hmargin", 0)));
      m->positionY.SetConstant(place(fields.GetInt("valign", 1), fields.GetInt("vmargin", 0)));
      m->scale.SetConstant(s / 100.0);
      if (hscroll != 0) {
        // A positive rate runs from -100 to 100 and a negative one the other way. Vertical
        // scrolling is looked at only when there is no horizontal rate.
        Keys(m->positionX, {{0.0, hscroll > 0 ? -100.0 : 100.0}, {1.0, hscroll > 0 ? 100.0 : -100.0}});
      } else if (vscroll != 0) {
        Keys(m->positionY, {{0.0, vscroll > 0 ? -100.0 : 100.0}, {1.0, vscroll > 0 ? 100.0 : -100.0}});
      }
      added.push_back(std::move(opacity));
      added.push_back(std::move(motion));
    }
    placed->handle = h;
    placed->SetLinkedClip(0);
    placed->SetSourceIn(0);
    placed->SetSourceDuration(duration);
    placed->SetSourceOut(duration);
    if (fields.GetInt("fade", 0) == 1) {
      LPtr<LEffectItem> fade = LEffectCreate(28);
      Keys(*As<LEffectOpacity>(fade), {{0.2, 0.0}, {0.3, 100.0}, {0.7, 100.0}, {0.8, 0.0}});
      added.push_back(std::move(fade));
    }
    LList<LEffectItem>& chain = placed->GetEffectChain().effects;
    // Walking backwards while adding at the top keeps the order of the list: opacity first, then
    // motion, then the fade. Detach hands each effect over to the chain.
    for (auto at = added.rbegin(); at != added.rend(); ++at) chain.AddTop(at->Detach());
    placed->SetChanged(true);
    // With a track for each overlay, overlays that overlap in time do not cut into each other or
    // into the storyboard.
    QMTrack* track = NewVideoTrack();
    if (!track) {
      // No track has taken the clip yet, so it is deleted here. The project clip of a text overlay
      // stays in the project.
      delete placed;
      return;
    }
    Place(*track, placed);
  });
}

void QMLegacyProjectLoader::Storyboard() {
  // If the overlay section is absent, its header read has already brought this line into line_,
  // and reading again would lose the order list.
  if (!std::strstr(line_.GetString(), "sequence=")) lines_.NextLine(line_);
  LEffectFieldTable fields(line_.GetString());
  QMHandleList listed;
  QMUnmarshalHandlesList(fields.GetText("sequence"), listed);
  QMHandleList laid;
  int offset = 0;
  std::unordered_set<uint32_t> seen;
  for (const QMHandle& node : listed) {
    QMTrackClip* clip = PlacedClip(node.handle);
    // Skips handles with no placed clip, clips whose project clip is gone, and repeats. A repeated
    // handle would otherwise move the same clip a second time.
    if (!clip || !ProjectClip(clip->shownClip) || !seen.insert(node.handle).second) continue;
    clip->offset = offset;
    // Clips are laid end to end: lengths of 3000 and 2000 give offsets 0 and 3000, and the next
    // clip starts at 5000. The sum is made in 64 bits and held to INT32_MAX, so that a long list
    // cannot overflow.
    offset = int(std::min<int64_t>(INT32_MAX, int64_t(offset) + clip->GetDuration(false)));
    laid.AddHandle(node.handle);
  }
  // Storyboard clips that the list leaves out still have the offset 0 they were made with, so they
  // can overlap the laid ones until the conflicts are resolved.
  for (QMTrack& track : sequence_->tracks) track.SortClips();
  // In list order: the list adds at its head.
  QMHandleList ordered;
  for (const QMHandle& node : laid) ordered.AddHandle(node.handle);
  project_.ResolveTrackClipConflicts(ordered, sequence_);
  // The overwrite rule may have cut, split or deleted placed clips.
  IndexPlaced();
  sequence_->UpdateDuration(false);
}

// Applies the stored records to whichever clips still exist. One record can hold several objects
// as numbered fields, such as type0 with data0, and a gap in the numbers is passed over.
void QMLegacyProjectLoader::EffectObjects() {
  for (const auto& [handle, record] : effects_) {
    QMClip* clip = AnyClip(handle);
    if (!clip) continue;
    LEffectFieldTable fields(record.c_str());
    const int n = fields.GetCount("effectobjects");
    clip->SetChanged(true);
    for (int i = 0; i < n; ++i) {
      if (!fields.Exists("type", i)) continue;
      ConvertEffect(*clip, fields.GetInt("type", i, 0), fields.GetText("data", i));
    }
  }
}

void QMLegacyProjectLoader::ConvertEffect(QMClip& clip, int oldType, const char* text) {
  LEffectFieldTable data(text);
  LEffectChain& chain = clip.GetEffectChain();
  // Four old effects become the motion effect 30. The switch below goes by the new number, and its
  // case 30 asks for oldType to tell them apart.
  const int type = (oldType == 13 || oldType == 19 || oldType == 21 || oldType == 27) ? 30 : oldType;
  // Old rectangles are in source pixels and the new ones in percent. Without a width and height
  // above 0 they cannot be converted, and the effect is left out.
  auto dimensions = [&](int& width, int& height) {
    project_.GetLegacySourceDimensions(clip, width, height, data_.engine);
    return width > 0 && height > 0;
  };
  // Speed is a property of the clip's chain and not an effect of its own, so this branch returns
  // before an item is created.
  if (type == 20) {
    // A factor of 0 would divide every timeline value later.
    const int s = data.GetInt("s", 100);
    if (s == 0) return;
    const int before = clip.GetDuration(true);
    QMSetClipSpeed(clip, s / 100.0, false);
    // If a speed of 200 takes a clip from 4000 to 2000, shift is -2000 and the clips that start
    // after it on the first video track move 2000 earlier. This keeps the storyboard free of gaps
    // and overlaps. Project clips have no place on a track, so nothing moves for them.
    const int shift = clip.GetDuration(true) - before;
    auto* placed = clip.GetType() == kQMClipTrackClip ? static_cast<QMTrackClip*>(&clip) : nullptr;
    QMTrack* first = FirstVideoTrack();
    if (!placed || !first || shift == 0) return;
    for (QMTrackClip& other : first->clips) {
      if (&other != placed && other.offset > placed->offset) other.offset += shift;
    }
    return;
  }
  LPtr<LEffectItem> item = LEffectCreate(type);
  if (!item) return;
  int width = 0, height = 0;
  switch (type) {
    // The text of these types is loaded as it stands. The cases below have other fields or units
    // and are converted one by one.
    case 1: case 2: case 3: case 4: case 7: case 8: case 9: case 10: case 11: case 14: case 500:
      item->LoadFromString(text);
      break;
    // The old value is a fraction and the new one a percentage: 0.25 becomes 25.
    case 5: As<LEffectNoise>(item)->SetConstant(data.GetNumber("n") * 100); break;
    case 6: {
      auto* e = As<LEffectBCG>(item);
      e->brightness.SetConstant(data.GetInt("b", 0));
      e->contrast.SetConstant(data.GetInt("c", 0));
      e->gamma.SetConstant(data.GetNumber("g"));
      break;
    }
    // The old record gives no values here, so a fixed run from 1 to 50 is used.
    case 15: Keys(*As<LEffectPixelate>(item), {{0.0, 1.0}, {1.0, 50.0}}); break;
    // The sign is turned round: an old value of 5 becomes -5.
    case 16: As<LEffectSmoothness>(item)->SetConstant(-data.GetInt("s", 0)); break;
    case 17: {
      // Pixel corners of the rectangle kept, as the pan-and-zoom rectangles are.
      if (!dimensions(width, height)) return;
      auto* e = As<LEffectCrop>(item);
      // For a source 1280 wide, l = 320 gives 25 and r = 960 gives 75. Right and bottom are
      // measured from the left and top edges, not inwards from their own side.
      e->x1.SetConstant(data.GetInt("l", 0) * 100.0 / width);
      e->y1.SetConstant(data.GetInt("t", 0) * 100.0 / height);
      e->x2.SetConstant(data.GetInt("r", 0) * 100.0 / width);
      e->y2.SetConstant(data.GetInt("b", 0) * 100.0 / height);
      break;
    }
    case 24: As<LEffectSaturation>(item)->SetConstant(data.GetNumber("saturation")); break;
    case 25: As<LEffectHue>(item)->SetConstant(data.GetNumber("hue")); break;
    case 26: As<LEffectTemperature>(item)->SetConstant(data.GetNumber("temperature")); break;
    case 30: {
      auto* m = As<LEffectMotion>(item);
      if (oldType == 19) {
        if (!dimensions(width, height)) return;
        // The old pan and zoom needs two effects: a crop that moves from the start rectangle to
        // the end one, and a motion that carries the scale. The crop enters the chain here, ahead
        // of the motion that is added at the end.
        LPtr<LEffectItem> crop = LEffectCreate(17);
        auto* c = As<LEffectCrop>(crop);
        const double w = width, h = height;
        Keys(c->x1, {{0.0, data.GetInt("sl", 0) * 100.0 / w}, {1.0, data.GetInt("el", 0) * 100.0 / w}});
        Keys(c->y1, {{0.0, data.GetInt("st", 0) * 100.0 / h}, {1.0, data.GetInt("et", 0) * 100.0 / h}});
        Keys(c->x2, {{0.0, data.GetInt("sr", 0) * 100.0 / w}, {1.0, data.GetInt("er", 0) * 100.0 / w}});
        Keys(c->y2, {{0.0, data.GetInt("sb", 0) * 100.0 / h}, {1.0, data.GetInt("eb", 0) * 100.0 / h}});
        chain.AddEffectItem(std::move(crop));
        Keys(m->scale, {{0.0, data.GetNumber("ss")}, {1.0, data.GetNumber("es")}});
      } else if (oldType == 13) {
        // One full turn, with the scale dipping to 0.7 at a quarter and at three quarters of the
        // way.
        Keys(m->rotation, {{0.0, 0.0}, {1.0, 360.0}});
        Keys(m->scale, {{0.0, 1.0}, {0.25, 0.7}, {0.5, 1.0}, {0.75, 0.7}, {1.0, 1.0}});
      } else if (oldType == 21) {
        m->rotation.SetConstant(data.GetNumber("a"));
      } else if (oldType == 27) {
        switch (data.GetInt("autozoom", 0)) {
          case 2: Keys(m->scale, {{0.0, 1.0}, {1.0, 1.5}}); break;
          case 3: Keys(m->scale, {{0.0, 1.5}, {1.0, 1.0}}); break;
          case 1:
            m->scale.SetConstant(2.0);
            Keys(m->positionX, {{0.0, -20.0}, {1.0, 20.0}});
            break;
          // A missing or unknown mode lands here and pans the opposite way from mode 1.
          default:
            m->scale.SetConstant(2.0);
            Keys(m->positionX, {{0.0, 20.0}, {1.0, -20.0}});
            break;
        }
      } else {
        // A record whose own type is 30 has no old form to convert, so nothing is added.
        return;
      }
      break;
    }
    // An effect that could be created but has no conversion here is dropped rather than added with
    // default values.
    default: return;
  }
  chain.AddEffectItem(std::move(item));
}

void QMLegacyProjectLoader::AudioTracks() {
  trackChains_.clear();
  Records(NextHeader("tracks="), [&](LEffectFieldTable& fields) {
    QMTrack* track = sequence_->GetTrack(sequence_->AddTrack(kQMTrackAudio));
    if (!track) return;
    track->SetName(fields.GetText("name"));
    // The old flag says that a track is silent and the new one that it is heard, hence the
    // negation.
    track->output = !fields.GetFlag("mute", false);
    LEffectChain chain;
    const int n = fields.GetCount("soundprocesschain");
    for (int i = 0; i < n; ++i) {
      if (!fields.Exists("data", i)) continue;
      // An entry without its "enabled" field counts as switched on. The flag is read under a name
      // with the number built in, "enabled0" for the first entry.
      if (fields.Exists("enabled", i) && !fields.GetFlag(("enabled" + std::to_string(i)).c_str(), true)) continue;
      // Adding at the top reverses the entries, so the chain runs from the last one in the file to
      // the first.
      if (LPtr<LEffectItem> effect = SoundEffect(fields.GetText("data", i))) chain.effects.AddTop(effect.Detach());
    }
    // The chain is kept aside and not put on the track: SoundClips copies it onto each clip,
    // finding it by trackno.
    trackChains_.push_back(std::move(chain));
  });
}

// Places each old sound cut on an audio track. It turns samples into milliseconds, finds the
// imported sound by its path, and gives the clip its track's effects, its fades and, if it was
// connected, its link to a storyboard clip.
void QMLegacyProjectLoader::SoundClips() {
  lines_.NextLine(line_);
  LEffectFieldTable header(line_.GetString());
  const int count = std::max(0, header.GetInt("soundclips", 0));
  const bool relative = header.GetFlag("relativepath", false);
  Records(count, [&](LEffectFieldTable& fields) {
    const uint32_t h = uint32_t(fields.GetInt("h", 0));
    const int trackNo = fields.GetInt("trackno", -1);
    if (!h || trackNo < 0 || trackNo >= int(trackChains_.size()) || Taken(h)) return;
    if (!sequence_->GetTrackAtIndex(unsigned(trackNo), kQMTrackAudio, false)) return;
    // The field holds a field table of its own, from which the first cut (path0, start0, length0)
    // is read.
    LEffectFieldTable cut(fields.GetText("cutlistaudio"));
    LFilePathBuffer path;
    ResolvePath(cut.GetText("path0"), relative, path);
    int rate = cut.GetInt("samplerate", 44100);
    // The rate is a divisor below, so 0 or a negative one is replaced by the default.
    if (rate <= 0) rate = 44100;
    const double length0 = cut.GetNumber("length0"), start0 = cut.GetNumber("start0");
    if (length0 < 0 || start0 < 0 || !path[0]) return;
    // At 44100 samples a second, a start of 44100 and a length of 88200 give in 1000 and out 3000.
    // The limit keeps both values within int for the casts further down.
    const double in = std::min(start0 / rate * 1000.0, double(INT32_MAX / 2));
    const double out = std::min(in + length0 / rate * 1000.0, double(INT32_MAX / 2));
    const QMClip* sound = nullptr;
    for (const QMClip& clip : project_.GetCurrentData()->clips) {
      if (clip.GetType() == kQMClipSound && std::strcmp(static_cast<const QMClipFile&>(clip).GetFilePath(), path) == 0) {
        sound = &clip;
        break;
      }
    }
    // The sound must have come in with the files section under the same full path. Nothing is
    // imported here.
    if (!sound) return;
    auto* placed = new QMTrackClip(*sound, std::max(0, fields.GetInt("position", 0)));
    placed->handle = h;
    placed->SetLinkedClip(0);
    placed->GetEffectChain().effects.Clear();
    // Each clip gets copies, because the chain is used again for the other clips of the same
    // track.
    for (const LEffectItem& effect : trackChains_[size_t(trackNo)].effects) {
      if (LPtr<LEffectItem> copy = LEffectCopy(effect)) placed->GetEffectChain().effects.AddBottom(copy.Detach());
    }
    placed->SetSourceIn(int(in));
    placed->SetSourceOut(int(out));
    project_.ClampClipPositions(*placed);
    placed->GetFadeList().Clear();
    const int points = fields.GetCount("fadepoints");
    for (int i = 0; i < points; ++i) {
      if (!fields.Exists("pos", i)) continue;
      const char* volume = fields.Find("volume", i);
      // A point without a volume counts as silent.
      placed->GetFadeList().AddOrdered(new LSoundClipFadePoint(LSoundTime(fields.GetInt("pos", i, 0)),
                                                               volume ? fields.GetNumber("volume", i) : 0.0,
                                                               fields.GetInt("fadetype", i, 1)));
    }
    if (fields.GetFlag("connected", false)) {
      QMTrackClip* partner = PlacedClip(uint32_t(fields.GetInt("hsequenceclip", 0)));
      if (partner) {
        placed->LinkClip(partner);
        partner->LinkClip(placed);
        // The sound takes the speed of its picture, so that the two stay in step. This has to
        // happen before the end is worked out below, since speed changes the length.
        QMSetClipSpeed(*placed, partner->GetEffectChain().speed, false);
      }
    }
    const int64_t start = placed->offset, end = placed->GetOffsetEnd(true);
    // Starts at the clip's own track and goes up until one has room, so no sound already placed is
    // overwritten.
    for (unsigned index = unsigned(trackNo);; ++index) {
      QMTrack* track = sequence_->GetTrack(sequence_->GetTrackAtIndex(index, kQMTrackAudio, true));
      if (!track) {
        delete placed;
        return;
      }
      bool free = true;
      for (const QMTrackClip& other : track->clips) {
        // Touching is allowed: a clip that ends at 3000 leaves room for one that starts at 3000.
        if (other.offset < end && other.GetOffsetEnd(true) > start) free = false;
      }
      if (free) {
        Place(*track, placed);
        return;
      }
    }
  });
}

void QMLegacyProjectLoader::Bookmarks() {
  Records(NextHeader("bookmarks="), [&](LEffectFieldTable& fields) {
    sequence_->AddBookmark(fields.GetText("name"), fields.GetInt("position", 0), QMInt2Color(fields.GetInt("color", 0)));
  });
}

// Removes what the conversion leaves over: cuts that repeat a whole file and are not shown on a
// track, and spare empty audio tracks.
void QMLegacyProjectLoader::CleanUp() {
  std::unordered_set<uint32_t> shown;
  for (const QMTrack& track : sequence_->tracks) {
    for (const QMTrackClip& clip : track.clips) shown.insert(clip.shownClip);
  }
  // The whole-file clips by kind and path.
  const std::unordered_set<uint32_t> cut(cutClips_.begin(), cutClips_.end());
  // The kind is part of the key because a video and its sound can have the same path; a picture
  // must not count as the whole-file copy of a sound.
  std::unordered_set<std::string> whole;
  for (const QMClip& clip : project_.GetCurrentData()->clips) {
    if (clip.IsClipFile() && !cut.count(clip.handle))
      whole.insert(std::to_string(clip.GetType()) + ":" + static_cast<const QMClipFile&>(clip).GetFilePath());
  }
  for (uint32_t handle : cutClips_) {
    const QMClip* clip = project_.GetProjectClip(handle);
    // A cut stays if a track shows it or if it covers less than the full length of its file. It
    // must start at 0 and end at the longest possible out point to be a repeat.
    if (!clip || shown.count(handle) || clip->GetIn(false) != 0 || clip->GetOut(false) != clip->GetMaxDuration(false))
      continue;
    if (whole.count(std::to_string(clip->GetType()) + ":" + static_cast<const QMClipFile*>(clip)->GetFilePath()))
      project_.DeleteProjectClip(handle);
  }
  for (QMClip& item : project_.GetCurrentData()->clips) {
    if (item.GetType() != kQMClipSequence) continue;
    auto& sequence = static_cast<QMSequence&>(item);
    bool removed = true;
    // Empty, filled, empty leaves just the filled track; if every track is empty, one stays. The
    // inner loop breaks after each deletion and starts over, because the list it walks has
    // changed.
    while (removed && sequence.GetTrackCount(kQMTrackAudio) > 1) {
      removed = false;
      for (QMTrack& track : sequence.tracks) {
        if (track.type == kQMTrackAudio && track.clips.IsEmpty()) {
          sequence.DeleteTrack(track.handle);
          removed = true;
          break;
        }
      }
    }
  }
}

}  // namespace

void QMProject::GetLegacySourceDimensions(const QMClip& clip, int& width, int& height,
                                          QMMediaImportServices& media) const {
  // The size stays 0 by 0 for a sound, for a track clip whose project clip is gone and for an
  // image that does not load. ConvertEffect takes that as unknown and leaves out the effect.
  width = height = 0;
  const QMClip* shown = &clip;
  if (clip.GetType() == kQMClipTrackClip) shown = GetProjectClip(static_cast<const QMTrackClip&>(clip).shownClip);
  if (!shown) return;
  switch (shown->GetType()) {
    case kQMClipBlank:
    case kQMClipText:
      // Blank and text clips have no file to measure, so a fixed size serves as the base for their
      // pixel values.
      width = 512;
      height = 288;
      return;
    case kQMClipImage: {
      LImageBuffer image;
      if (LImage::Load(image, static_cast<const QMClipFile*>(shown)->GetFilePath(), 3000) > 0) {
        width = int(image.GetWidth());
        height = int(image.GetHeight());
      }
      return;
    }
    case kQMClipVideo:
      media.GetVideoDimensions(static_cast<const QMClipFile*>(shown)->GetFilePath(), width, height);
      return;
    default: return;
  }
}

// The loader and its indexes live for this one call, so nothing carries over from one load to the
// next.
LProcessResult QMProject::LoadOldProjectFromString(LProcessInterface& process, QMProjectLoadProcessData& data) {
  QMLegacyProjectLoader loader(*this, process, data);
  return loader.Run();
}
