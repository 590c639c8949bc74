// Reading a project text of the current format (versions 7 to 10) into a cleared project,
// and the two listers the opener runs before it: the media files and the file records.
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "llib/effects/effect_field_table.h"
#include "llib/effects/transition_record.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/gen/utf8_text.h"
#include "llib/sys/settings_store.h"
#include "llib/unix/file.h"
#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_legacy_path.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/colour_int.h"
#include "project/media_file_release.h"
#include "project/media_import.h"
#include "project/project.h"
#include "project/project_clip_index.h"
#include "project/project_load_job.h"
#include "project/project_load_rules.h"
#include "project/project_text_lines.h"
#include "project/sequence.h"
#include "project/subtitle_clip.h"

namespace {

// The record's number, as the header of its section reads it; 0 when absent.
uint32_t HandleField(LEffectFieldTable& fields, const char* name) { return uint32_t(fields.GetInt(name, 0)); }

bool ParseClipsHeader(const LStringLongTemplate<char>& line, int& count, bool& relative) {
  if (!QMParseHeaderCount(line, "clips=", count)) return false;
  const char* at = std::strstr(line.GetString(), "&relativepaths=");
  int value = 0;
  relative = at && QMParseHeaderCount(at, "&relativepaths=", value) && value != 0;
  return true;
}

// Reads a section header; the records that follow are at most as many as lines are left.
int SectionCount(QMProjectTextLines& lines, const char* prefix) {
  LStringLongTemplate<char> header;
  lines.NextLine(header);
  int count = 0;
  if (!QMParseHeaderCount(header, prefix, count) || count < 1) return 0;
  return count;
}

// Bins nest one level deep: a bin inside a sub-bin, or inside itself, is not kept (its clips
// go to the bin of their kind).
void DropNestedBins(QMProjectData& data) {
  std::unordered_map<uint32_t, uint32_t> parents;
  for (const QMFolder& bin : data.bins) parents.emplace(bin.handle, bin.parent);
  auto tooDeep = [&](const QMFolder& bin) {
    if (bin.parent == 0) return false;
    auto parent = parents.find(bin.parent);
    return bin.parent == bin.handle || (parent != parents.end() && parent->second != 0);
  };
  for (auto at = data.bins.begin(); at.IsValid();) {
    if (tooDeep(*at))
      data.bins.Delete(at);
    else
      at.Next();
  }
}

// The last path component of a stored path, into 4096 bytes.
void LastComponent(const char* path, LFilePathBuffer& out) {
  if (!LFile::_GetFileFromPath(out, path)) out[0] = 0;
}

}  // namespace

// The steps of one load with what they share.
class QMProjectTextLoader {
public:
  QMProjectTextLoader(QMProject& project, LProcessInterface& process, QMProjectLoadProcessData& data)
      : project_(project), process_(process), data_(data), lines_(data.text) {}

  LProcessResult Run();

private:
  bool Stop() { return process_.IsToStop(); }
  // The records of the section whose header has the prefix, each line (to any line break)
  // in line_ for the body, with its fields when the body takes them; a stop request ends
  // the section with 1.
  template <class Body>
  LProcessResult EachRecord(const char* prefix, Body body) {
    int count = SectionCount(lines_, prefix);
    for (int i = 0; i < count && !lines_.AtEnd(); ++i) {
      if (Stop()) return kLProcessStopped;
      lines_.NextLine(line_);
      if constexpr (std::is_invocable_v<Body, LEffectFieldTable&>) {
        LEffectFieldTable fields(line_.GetString());
        body(fields);
      } else {
        body();
      }
    }
    return kLProcessCompleted;
  }
  LProcessResult Clips();
  // 1 when the import was stopped; otherwise 0, the line read or skipped.
  LProcessResult MediaLine(const char* line, LEffectFieldTable& fields, int type);
  LProcessResult Tracks();
  LProcessResult TrackClips();
  LProcessResult SubtitleTracks();
  LProcessResult SubtitleClips();
  LProcessResult Transitions();
  LProcessResult EffectChains();
  LProcessResult Groups();
  LProcessResult Bookmarks();
  // The tracks of every sequence by handle (the first of a handle winning), with their
  // sequences: tracks come only from the track section, so the index is made after it.
  void IndexTracks();
  QMTrack* FindTrack(uint32_t handle, QMSequence** owner);
  void NoteMissing(const char* file) { QMNoteMissingFile(data_, file); }
  LProcessResult ApplyMediaRecord(const char* record, int type, uint32_t linkedInRecord, const char* file,
                                  QMClip* main, QMClip* linked);
  // The clip that took a media record, whose name may follow a replaced file.
  void RenameReplaced(const char* storedName, const char* newName);
  QMClip* FirstClip() { return project_.GetCurrentData()->clips.GetFirst(); }
  static QMClip* Next(QMClip* clip) { return llist_detail::ItemOf<QMClip>(static_cast<LListable*>(clip)->next); }
  // The first clip of the handle after the given one (from the first clip for null).
  QMClip* AddedClip(QMClip* after, uint32_t handle) {
    for (QMClip* at = after ? Next(after) : FirstClip(); at; at = Next(at)) {
      if (at->handle == handle) return at;
    }
    return nullptr;
  }
  // Takes a clip that the import has just added out of the project again.
  void DeleteImported(QMClip* clip);
  // The clips added after before, which no record named, get the import's free name.
  void NameUnnamedImport(QMClip* before, uint32_t bin);
  // The sequence a record names, or the spare one, which is never saved. The project's own
  // look-up trusts its callers to pass sequences; a file may name any clip.
  QMSequence* SequenceNamed(LEffectFieldTable& fields);
  void RaiseHandleCounter() { QMRaiseHandleCounter(project_); }

  QMProject& project_;
  LProcessInterface& process_;
  QMProjectLoadProcessData& data_;
  QMProjectTextLines lines_;
  LStringLongTemplate<char> line_;
  bool relative_ = false;
  // The sound clip of the line before and the video clip its import made with it, waiting
  // for the video's own line.
  QMClip* pendingSound_ = nullptr;
  QMClip* pendingVideo_ = nullptr;
  // The last project clip before the current import: what the import adds follows it.
  QMClip* knownLast_ = nullptr;
  // What the imports learnt of the files, which records name again and again.
  std::unique_ptr<QMMediaImportMemo> importMemo_;
  QMClip* renamedTarget_ = nullptr;
  // Made once the clip section is read; no project clip comes after it.
  std::unordered_map<uint32_t, std::pair<QMTrack*, QMSequence*>> tracks_;
};

namespace {

// Appends to lists that grow by thousands of items without walking them each time: the
// last item of each list is remembered (found once, the first time the list is met).
template <class T>
class ListTails {
public:
  void Append(LList<T>& list, T* item) {
    auto found = tails_.find(&list);
    if (found == tails_.end()) {
      T* last = nullptr;
      for (T& each : list) last = &each;
      found = tails_.emplace(&list, last).first;
    }
    LListIterator<T> at;
    at.Set(found->second);
    list.AddAfter(item, at);  // at the head of an empty list
    found->second = item;
  }
  T* Last(LList<T>& list) {
    auto found = tails_.find(&list);
    return found == tails_.end() ? nullptr : found->second;
  }

private:
  std::unordered_map<const LList<T>*, T*> tails_;
};

}  // namespace

LProcessResult QMProjectTextLoader::Run() {
  project_.ClearProject();
  lines_.NextLine(line_);  // the version, read by the read job
  lines_.NextLine(line_);
  int last = 0;
  // A value at the top of the range (a larger one is read as the top) leaves no handle to
  // issue after it: the counter stays, and ends above the handles the file holds.
  if (QMParseHeaderCount(line_, "hindex=", last) && last > 0 && uint32_t(last) < QMHandle::kLast)
    QMHandle::SetLast(uint32_t(last));
  if (Stop()) return kLProcessStopped;

  lines_.NextLine(line_);
  if (const char* at = std::strstr(line_.GetString(), "securitybookmarks=")) {
    int n = 0;
    QMParseHeaderCount(at, "securitybookmarks=", n);
    if (n != 0) project_.GetBookmarks().DeleteAllFiles(false);
    // Access records of another system's sandbox: nothing here resolves them.
    for (int i = 0; i < n && !lines_.AtEnd(); ++i) {
      if (Stop()) return kLProcessStopped;
      lines_.NextLine(line_);
    }
    lines_.NextLine(line_);
  }

  QMProjectData* data = project_.GetCurrentData();
  int bins = 0;
  if (QMParseHeaderCount(line_, "folders=", bins)) {
    for (int i = 0; i < bins && !lines_.AtEnd(); ++i) {
      lines_.NextLine(line_);
      QMFolder* bin = data->AddFolder(false);
      if (!bin) continue;  // the most bins a snapshot holds
      bin->Unmarshal(line_.GetString());
      LEffectFieldTable fields(line_.GetString());
      if (bin->parent == 0 && fields.GetFlag("selected", true)) data->currentBin = bin->handle;
    }
    DropNestedBins(*data);
  }
  if (Stop()) return kLProcessStopped;

  const LProcessResult clips = Clips();
  // The records rewrote the handles of clips already in the list.
  data->clips.ForgetHandles();
  if (clips != kLProcessCompleted) return kLProcessStopped;
  for (LProcessResult (QMProjectTextLoader::*section)() :
       {&QMProjectTextLoader::Tracks, &QMProjectTextLoader::TrackClips,
        &QMProjectTextLoader::SubtitleTracks, &QMProjectTextLoader::SubtitleClips, &QMProjectTextLoader::Transitions,
        &QMProjectTextLoader::EffectChains, &QMProjectTextLoader::Groups, &QMProjectTextLoader::Bookmarks}) {
    if ((this->*section)() != kLProcessCompleted) return kLProcessStopped;
  }
  RaiseHandleCounter();
  return kLProcessCompleted;
}

LProcessResult QMProjectTextLoader::Clips() {
  process_.SetStatus("Loading clips...", 0);
  lines_.NextLine(line_);
  int count = 0;
  if (!ParseClipsHeader(line_, count, relative_)) count = 0;
  QMProjectData* data = project_.GetCurrentData();
  for (int i = 0; i < count && !lines_.AtEnd(); ++i) {
    if (Stop()) return kLProcessStopped;
    process_.SetProgress(double(i) / double(count));
    lines_.NextLineToLF(line_);
    QMClip* sound = std::exchange(pendingSound_, nullptr);
    QMClip* video = std::exchange(pendingVideo_, nullptr);
    LEffectFieldTable fields(line_.GetString());
    int handle = fields.GetInt("h", 0), type = fields.GetInt("type", 0);
    if (handle == 0 || type == 0) continue;
    const char* record = line_.GetString();
    if (type == kQMClipVideo && sound) {
      // The video of the sound clip just read: the clip that the import made with it.
      if (video) {
        video->Unmarshal(record);
        project_.ClampClipPositions(*video);
        video->handle = sound->GetLinkedClip();
        video->SetLinkedClip(sound->handle);
        static_cast<QMClipFile*>(video)->SetFilePath(static_cast<QMClipFile*>(sound)->GetFilePath());
        video->SetName(sound->GetName());
      }
      continue;
    }
    if (type == kQMClipImage || type == kQMClipVideo || type == kQMClipSound) {
      if (MediaLine(record, fields, type) == kLProcessStopped) return kLProcessStopped;
      continue;
    }
    QMClip* clip = nullptr;
    switch (type) {
      case kQMClipBlank: clip = new QMClipBlank; break;
      case kQMClipText: clip = new QMClipText; break;
      case kQMClipSequence: clip = new QMSequence; break;
      default: continue;
    }
    clip->Unmarshal(record);
    if (type == kQMClipText && static_cast<QMClipText*>(clip)->IsRichTextPartlyRead()) ++data_.partlyReadTitles;
    LListIterator<QMClip> at;
    at.Set(knownLast_);
    data->clips.AddAfter(clip, at);  // the end of the list, without walking it
    knownLast_ = clip;
    if (type == kQMClipSequence && fields.GetFlag("selected", true)) data->selectedSequence = clip->handle;
  }
  return kLProcessCompleted;
}

LProcessResult QMProjectTextLoader::MediaLine(const char* record, LEffectFieldTable& fields, int type) {
  LStringLongTemplate<char> stored(fields.GetText("path"));
  LFilePathBuffer file;
  if (relative_) {
    if (!LFile::_MakeFilePath(file, project_.GetProjectFolder(), stored.GetString())) return kLProcessCompleted;
  } else if (!LFile::_MakeFilePath(file, "", stored.GetString())) {
    return kLProcessCompleted;
  }
  LFilePathBuffer storedName, newName;
  LastComponent(stored.GetString(), storedName);
  std::memcpy(newName, storedName, sizeof newName);
  bool replaced = false;
  if (data_.relocated) {
    static const LMapStringKeyTemplate<char> kNone;
    const LMapStringKeyTemplate<char>* to = &data_.relocated->GetValue(static_cast<const char*>(file), kNone);
    if (to == &kNone) to = &data_.relocated->GetValue(static_cast<const char*>(stored.GetString()), kNone);
    if (to != &kNone && LFile::_MakeFilePath(file, "", to->GetString())) {
      replaced = true;
      LastComponent(file, newName);
    }
  }
  // A record without a file, or one naming a folder, is a missing file: the import of a
  // folder (the project's own, for an empty relative path) would add everything in it.
  if (!file[0] || (!replaced && !stored.GetString()[0]) || LFile::IsFolder(file)) {
    NoteMissing(file[0] ? static_cast<const char*>(file) : fields.GetText("name"));
    return kLProcessCompleted;
  }

  uint32_t linkedInRecord = HandleField(fields, "hlinked");
  QMProcessAddMediaFile import(project_, data_.engine, file, HandleField(fields, "h"), linkedInRecord,
                               HandleField(fields, "hfolder"));
  import.loadingProject = true;
  import.namedByRecord = true;
  import.memo = &importMemo_;
  LProcessInterfaceSubProcess sub(process_, 0, 1);
  LProcessResult result = Process(sub, import);
  if (result == kLProcessStopped) return kLProcessStopped;
  if (result != kLProcessCompleted) {
    // A file that is not there is the user's to find; the rest of the project loads.
    if (!LFile::TestFileExists(file)) NoteMissing(file);
    return kLProcessCompleted;
  }
  // The clips of this import follow the last one known before it. A file may give two
  // records one handle: only clips of this import count, and clips are deleted by what
  // they are, not by a handle they may share.
  QMClip* before = knownLast_;
  QMClip* main = AddedClip(before, import.lastAdded);
  QMClip* linked = main && main->GetLinkedClip() ? AddedClip(before, main->GetLinkedClip()) : nullptr;
  if (linked && (linked == main || !linked->IsClipFile())) linked = nullptr;
  LProcessResult applied = ApplyMediaRecord(record, type, linkedInRecord, file, main, linked);
  if (applied != kLProcessCompleted) NameUnnamedImport(before, HandleField(fields, "hfolder"));
  knownLast_ = before;
  for (QMClip* at = before ? Next(before) : FirstClip(); at; at = Next(at)) knownLast_ = at;
  if (applied == kLProcessCompleted && replaced && std::strcmp(storedName, newName) != 0 && storedName[0]) {
    RenameReplaced(storedName, newName);
  }
  return kLProcessCompleted;
}

LProcessResult QMProjectTextLoader::ApplyMediaRecord(const char* record, int type, uint32_t linkedInRecord,
                                                     const char* file, QMClip* main, QMClip* linked) {
  renamedTarget_ = nullptr;
  if (!main || !main->IsClipFile()) return kLProcessFailed;
  int importedLength = main->GetMaxDuration(false);

  QMClip* target = nullptr;
  if (type == kQMClipImage) {
    target = main;
    target->Unmarshal(record);
  } else if (type == kQMClipVideo) {
    if (linkedInRecord != 0) return kLProcessFailed;  // not where the writer puts it
    if (linked) DeleteImported(linked);
    target = main;
    target->Unmarshal(record);
    target->SetDuration(importedLength);
    project_.ClampClipPositions(*target);
  } else if (linkedInRecord != 0 && linked) {
    target = linked;
    target->Unmarshal(record);
    target->SetDuration(importedLength);
    project_.ClampClipPositions(*target);
    static_cast<QMClipFile*>(target)->SetFilePath(file);
    main->SetName(target->GetName());
    // Nothing has given either clip a speed yet (the chains come later): stored values.
    main->SetDuration(target->GetMaxDuration(false));
    main->SetIn(target->GetIn(false));
    main->SetOut(target->GetOut(false));
    pendingSound_ = target;
    pendingVideo_ = main;
  } else {
    if (linked) {
      // A video file whose picture the project did not keep: only its sound stays.
      DeleteImported(main);
      main = linked;
      main->SetLinkedClip(0);
    }
    target = main;
    target->Unmarshal(record);
    if (linkedInRecord != 0) target->SetLinkedClip(0);
    target->SetDuration(importedLength);
    project_.ClampClipPositions(*target);
  }
  static_cast<QMClipFile*>(target)->SetFilePath(file);
  renamedTarget_ = target;
  return kLProcessCompleted;
}

void QMProjectTextLoader::RenameReplaced(const char* storedName, const char* newName) {
  QMClip* target = renamedTarget_;
  if (!target || !std::strstr(target->GetName(), storedName)) return;
  target->SetName(newName);
  if (target->GetLinkedClip() == 0) return;
  for (QMClip* at = FirstClip(); at; at = Next(at)) {
    if (at->handle == target->GetLinkedClip() && at != target) {
      at->SetName(newName);
      return;
    }
  }
}

void QMProjectTextLoader::IndexTracks() {
  tracks_.clear();
  for (QMClip& clip : project_.GetCurrentData()->clips) {
    if (clip.GetType() != kQMClipSequence) continue;
    auto& sequence = static_cast<QMSequence&>(clip);
    for (QMTrack& track : sequence.tracks) tracks_.emplace(track.handle, std::make_pair(&track, &sequence));
  }
}

QMTrack* QMProjectTextLoader::FindTrack(uint32_t handle, QMSequence** owner) {
  auto found = handle ? tracks_.find(handle) : tracks_.end();
  if (found == tracks_.end()) return nullptr;
  if (owner) *owner = found->second.second;
  return found->second.first;
}


void QMProjectTextLoader::DeleteImported(QMClip* clip) {
  QMProjectClipList& clips = project_.GetCurrentData()->clips;
  for (LListIterator<QMClip> at = clips.begin(); at.IsValid(); at.Next()) {
    if (at.Get() != clip) continue;
    QMReleaseMediaFile(static_cast<const QMClipFile&>(*clip).GetFilePath());
    clips.Delete(at);
    return;
  }
}

void QMProjectTextLoader::NameUnnamedImport(QMClip* before, uint32_t bin) {
  // The clips a record did not take keep the import's own name: the file's, made free in
  // the bin as an import outside a project's load makes it.
  std::vector<QMClip*> added;
  for (QMClip* at = before ? Next(before) : FirstClip(); at; at = Next(at)) {
    if (at->IsClipFile()) added.push_back(at);
  }
  if (added.empty()) return;
  LFilePathBuffer name;
  LastComponent(static_cast<QMClipFile*>(added.front())->GetFilePath(), name);
  for (QMClip* clip : added) clip->SetName("");
  char unique[260];
  project_.GetUniqueClipName(name, unique, bin);
  for (QMClip* clip : added) clip->SetName(unique);
}

QMSequence* QMProjectTextLoader::SequenceNamed(LEffectFieldTable& fields) {
  QMClip* clip = project_.GetCurrentData()->clips.Find(HandleField(fields, "hsequence"));
  if (clip && clip->GetType() == kQMClipSequence) return static_cast<QMSequence*>(clip);
  return project_.GetSequence(0);
}

LProcessResult QMProjectTextLoader::Tracks() {
  process_.SetStatus("Loading tracks...", 0);
  ListTails<QMTrack> tails;
  LProcessResult result = EachRecord("tracks=", [&](LEffectFieldTable& fields) {
    // What the sequence's AddTrack makes, whose name the record then replaces.
    int type = fields.GetInt("type", kQMTrackVideo);
    if (type == 0) return;
    auto* track = new QMTrack(type);
    tails.Append(SequenceNamed(fields)->tracks, track);
    track->Unmarshal(line_.GetString());
  });
  IndexTracks();
  return result;
}

LProcessResult QMProjectTextLoader::TrackClips() {
  process_.SetStatus("Loading track clips...", 0);
  ListTails<QMTrackClip> tails;
  std::unordered_set<QMSequence*> grown;
  LProcessResult result = EachRecord("trackclips=", [&](LEffectFieldTable& fields) {
    QMSequence* sequence = nullptr;
    QMTrack* track = FindTrack(HandleField(fields, "htrack"), &sequence);
    const QMClip* original =
        track ? project_.GetCurrentData()->clips.Find(HandleField(fields, "horiginalclip"))
              : nullptr;
    if (!original) return;
    auto* clip = new QMTrackClip(*original, fields.GetInt("offset", 0));
    clip->Unmarshal(line_.GetString());
    if (original->IsClipStill()) clip->SetDuration(clip->GetOut(true));
    project_.ClampClipPositions(*clip);
    // In offset order: a file lists each track's clips so, and a clip at or after the
    // last one goes after it straight away.
    QMTrackClip* last = tails.Last(track->clips);
    if (track->clips.IsEmpty() || (last && last->offset <= clip->offset)) {
      tails.Append(track->clips, clip);
    } else {
      track->AddClipOrdered(clip);
    }
    grown.insert(sequence);
  });
  // The full length follows the clips; the play region keeps the record's values.
  for (QMSequence* sequence : grown) sequence->UpdateDuration(false);
  if (result != kLProcessCompleted) return result;
  // A link to a track clip the sequence does not hold is dropped.
  for (QMClip& item : project_.GetCurrentData()->clips) {
    if (item.GetType() != kQMClipSequence) continue;
    auto& sequence = static_cast<QMSequence&>(item);
    std::unordered_set<uint32_t> placed;
    for (const QMTrack& track : sequence.tracks) {
      for (const QMTrackClip& clip : track.clips) placed.insert(clip.handle);
    }
    for (QMTrack& track : sequence.tracks) {
      for (QMTrackClip& clip : track.clips) {
        if (clip.GetLinkedClip() && !placed.count(clip.GetLinkedClip())) clip.SetLinkedClip(0);
      }
    }
  }
  return kLProcessCompleted;
}

LProcessResult QMProjectTextLoader::SubtitleTracks() {
  return EachRecord("subtitletracks=", [&](LEffectFieldTable& fields) {
    SequenceNamed(fields)->subtitleTrack.Unmarshal(line_.GetString());
  });
}

LProcessResult QMProjectTextLoader::SubtitleClips() {
  // The sequence of each subtitle track's handle, the last of a handle winning.
  std::unordered_map<uint32_t, QMSequence*> owners;
  for (QMClip& clip : project_.GetCurrentData()->clips) {
    if (clip.GetType() != kQMClipSequence) continue;
    auto& sequence = static_cast<QMSequence&>(clip);
    if (sequence.subtitleTrack.handle != 0) owners[sequence.subtitleTrack.handle] = &sequence;
  }
  return EachRecord("subtitleclips=", [&](LEffectFieldTable& fields) {
    auto owner = owners.find(HandleField(fields, "hsubtitletrack"));
    if (owner == owners.end()) return;
    LPtr<QMSubtitleClip> subtitle(new QMSubtitleClip);
    subtitle->Unmarshal(line_.GetString());
    subtitle->startOffset = fields.GetInt("offset", 0);
    owner->second->subtitleTrack.clips.AddTop(subtitle.Detach());
  });
}

LProcessResult QMProjectTextLoader::Transitions() {
  process_.SetStatus("Loading transitions...", 0);
  return EachRecord("transitions=", [&]() {
    QMTransitionRecord read = QMTransitionReadRecord(line_.GetString(), data_.version);
    QMTrack* track = FindTrack(read.htrack, nullptr);
    if (!track || read.type == 0) return;
    if (read.newer) {
      data_.unsupportedTransitions = true;
      return;
    }
    if (!read.transition) return;
    uint32_t first = read.transition->hclipa;
    // A transition the track does not take is deleted with the pointer.
    track->SetTransition(first, read.transition);
  });
}

LProcessResult QMProjectTextLoader::EffectChains() {
  process_.SetStatus("Loading effects...", 0);
  // Every clip by handle, the first of a handle winning as in the project's own look-up:
  // each project clip, then a sequence's track clips.
  QMClipsByHandle<QMClip> clips;
  for (QMClip& clip : project_.GetCurrentData()->clips) {
    clips.Add(clip);
    if (clip.GetType() != kQMClipSequence) continue;
    for (QMTrack& track : static_cast<QMSequence&>(clip).tracks) {
      for (QMTrackClip& placed : track.clips) clips.Add(placed);
    }
  }
  return EachRecord("effectchains=", [&](LEffectFieldTable& fields) {
    QMClip* clip = clips.Get(HandleField(fields, "hclip"));
    if (!clip) return;
    bool unsupported = false;
    clip->GetEffectChain().LoadFromString(line_.GetString(), &unsupported);
    clip->SetChanged(true);
    if (unsupported) data_.unsupportedEffects = true;
    if (!data_.presets) return;
    for (LEffectItem& effect : clip->GetEffectChain().effects) {
      if (effect.GetType() != 48 && !data_.presets->IsStoredPreset(effect)) effect.SetPresetName("Custom");
    }
  });
}

LProcessResult QMProjectTextLoader::Groups() {
  int count = SectionCount(lines_, "groups=");
  LStringLongTemplate<char> second;
  ListTails<QMGroup> tails;
  for (int i = 0; i < count && !lines_.AtEnd(); ++i) {
    if (Stop()) return kLProcessStopped;
    lines_.NextLine(line_);
    lines_.NextLine(second);
    line_.Append(second);
    LEffectFieldTable fields(line_.GetString());
    auto* group = new QMGroup;
    group->Unmarshal(line_.GetString());
    tails.Append(SequenceNamed(fields)->groups, group);
  }
  return kLProcessCompleted;
}

LProcessResult QMProjectTextLoader::Bookmarks() {
  return EachRecord("bookmarks=", [&](LEffectFieldTable& fields) {
    if (HandleField(fields, "hsequence") == 0) return;
    // The bookmark keeps at most 259 bytes of the name, cut at a character boundary.
    SequenceNamed(fields)->AddBookmark(fields.GetText("name"), fields.GetInt("position", 0),
                                       QMInt2Color(fields.GetInt("color", 0)));
  });
}

void QMNoteMissingFile(QMProjectLoadProcessData& data, const char* file) {
  for (uint32_t i = 0; i < data.missingFiles.GetCount(); ++i) {
    if (std::strcmp(data.missingFiles[i], file) == 0) return;
  }
  data.missingFiles.Add(LStringLongTemplate<char>(file));
}

void QMRaiseHandleCounter(const QMProject& project) {
  uint32_t largest = 0;
  auto keep = [&](uint32_t handle) {
    if (handle > largest) largest = handle;
  };
  const QMProjectData* data = project.GetCurrentData();
  for (const QMFolder& bin : data->bins) keep(bin.handle);
  for (const QMClip& clip : data->clips) {
    keep(clip.handle);
    if (clip.GetType() != kQMClipSequence) continue;
    const auto& sequence = static_cast<const QMSequence&>(clip);
    keep(sequence.subtitleTrack.handle);
    for (const QMSubtitleClip& subtitle : sequence.subtitleTrack.clips) keep(subtitle.handle);
    for (const QMTrack& track : sequence.tracks) {
      keep(track.handle);
      for (const QMTrackClip& placed : track.clips) keep(placed.handle);
      for (const QMTransitionBase& transition : track.transitions) keep(transition.handle);
    }
  }
  QMHandle::KeepAbove(largest);
}

LProcessResult QMProject::LoadFromString(LProcessInterface& process, QMProjectLoadProcessData& data) {
  if (data.version < 7) return LoadOldProjectFromString(process, data);
  return LoadProjectFromString(process, data);
}

LProcessResult QMProject::LoadProjectFromString(LProcessInterface& process, QMProjectLoadProcessData& data) {
  QMProjectTextLoader loader(*this, process, data);
  return loader.Run();
}

LProcessResult Process(LProcessInterface& process, QMProjectLoadProcessData& data) {
  // Each media record's import counts its kind among the usage settings: the file is
  // written once a load.
  LSettingsWriteBatch settings;
  return data.project.LoadFromString(process, data);
}

void QMProject::LoadSecurityBookmarksFromString(const char* text) {
  // The lines are access records of a sandbox; this system grants access by path alone, so
  // there is nothing to hand to the record of files.
  (void)text;
}

bool QMProject::GetFilePathsFromString(const char* text, int version, LList<QMClipFile>& list, bool& relative) const {
  list.Clear();
  relative = false;
  if (version < 7) return GetFilePathsFromOldProjectString(text, list, relative);
  QMProjectTextLines lines(text);
  LStringLongTemplate<char> line;
  lines.SkipLines(2);
  lines.NextLine(line);
  int n = 0;
  if (const char* at = std::strstr(line.GetString(), "securitybookmarks=")) {
    QMParseHeaderCount(at, "securitybookmarks=", n);
    if (n > 0) lines.SkipLines(n);
    lines.NextLine(line);
  }
  int bins = 0;
  if (QMParseHeaderCount(line, "folders=", bins) && bins > 0) lines.SkipLines(bins);
  lines.NextLine(line);
  int count = 0;
  if (!ParseClipsHeader(line, count, relative)) return false;
  for (int i = 0; i < count && lines.NextLine(line); ++i) {
    LEffectFieldTable fields(line.GetString());
    QMClipFile* clip = nullptr;
    switch (fields.GetInt("type", 0)) {
      case kQMClipVideo: clip = new QMClipVideo; break;
      case kQMClipSound: clip = new QMClipSound; break;
      case kQMClipImage: clip = new QMClipImage; break;
      default: continue;
    }
    clip->Unmarshal(line.GetString());
    const char* stored = fields.GetText("path");
    LFilePathBuffer path;
    if (!LFile::_MakeFilePath(path, relative ? GetProjectFolder() : "", stored)) path[0] = 0;
    clip->SetFilePath(path);
    list.AddTop(clip);
  }
  return !list.IsEmpty();
}

bool QMProject::GetFilePathsFromOldProjectString(const char* text, LList<QMClipFile>& list, bool& relative) const {
  QMProjectTextLines lines(text);
  LStringLongTemplate<char> line;
  lines.SkipLines(2);
  lines.NextLine(line);
  int n = 0;
  if (QMParseHeaderCount(line, "filefolders=", n)) {
    if (n > 0) lines.SkipLines(n);
    lines.NextLine(line);
  }
  if (QMParseHeaderCount(line, "folders=", n) && n > 0) lines.SkipLines(n);
  lines.NextLine(line);
  LEffectFieldTable header(line.GetString());
  int count = header.GetInt("files", 0);
  relative = header.GetFlag("relativepath", false);
  for (int i = 0; i < count && lines.NextLine(line); ++i) {
    LEffectFieldTable fields(line.GetString());
    // The legacy path rewrite works in place on at least 260 bytes.
    LFilePathBuffer stored;
    LUTF8CopyCut(stored, fields.GetText("path"), sizeof stored - 1);
    int legacy = fields.GetInt("type", -1);
    int type = legacy == -1 ? QMGetClipTypeFromLegacyPath(stored) : QMClip::GetTypeFromLegacyType(legacy);
    QMClipFile* clip = nullptr;
    switch (type) {
      case kQMClipVideo: clip = new QMClipVideo; break;
      case kQMClipSound: clip = new QMClipSound; break;
      case kQMClipImage: clip = new QMClipImage; break;
      default: continue;
    }
    LFilePathBuffer path;
    if (!LFile::_MakeFilePath(path, relative ? GetProjectFolder() : "", stored)) path[0] = 0;
    clip->SetFilePath(path);
    clip->SetName(path);
    list.AddTop(clip);
  }
  // A video and its sound were separate records of one path.
  for (QMClipFile& sound : list) {
    if (sound.GetType() != kQMClipSound) continue;
    for (QMClipFile& video : list) {
      if (video.GetType() != kQMClipVideo || std::strcmp(video.GetFilePath(), sound.GetFilePath()) != 0) continue;
      sound.LinkClip(&video);
      video.LinkClip(&sound);
    }
  }
  return !list.IsEmpty();
}
