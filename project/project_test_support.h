// Test doubles of the project model's tests: tagged video and sound sources, an engine
// that records what the clips ask of it, a sequence whose tracks are plain lists, a bin,
// and an RTF codec that keeps formatted text in a text of its own.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "llib/gen/formatted_text.h"
#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "project/clip_source_services.h"
#include "project/folder.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track_clip.h"

namespace qmtest {

// A source that works, named by what made it.
class TaggedVideoSource : public LVideoSourceBase {
public:
  explicit TaggedVideoSource(std::string name) : tag(std::move(name)) {}
  bool ReadFrame(LProcessInterface&, LVideoFrame&, unsigned) override { return false; }
  bool Seek(int) override { return true; }
  bool IsEnd() override { return false; }
  std::string tag;
};

class TaggedSoundSource : public LSoundSourceBase {
public:
  explicit TaggedSoundSource(std::string name) : LSoundSourceBase(44100, 2, kLSoundMaxSampleMix), tag(std::move(name)) {}
  void Read(int*, int) override {}
  int64_t GetPositionSample() override { return 0; }
  int64_t GetEndSample() override { return 0; }
  std::string tag;
};

inline LVideoSource Tagged(const std::string& tag) { return LVideoSource(new TaggedVideoSource(tag)); }
inline LSoundSource TaggedSound(const std::string& tag) { return LSoundSource(new TaggedSoundSource(tag)); }

// The tag of a source that works; "error" for one in error.
inline std::string TagOf(const LVideoSource& source) {
  if (source.Error()) return "error";
  auto* tagged = dynamic_cast<TaggedVideoSource*>(source.Get());
  return tagged ? tagged->tag : "?";
}
inline std::string TagOf(const LSoundSource& source) {
  if (source->Error()) return "error";
  auto* tagged = dynamic_cast<TaggedSoundSource*>(source.Get());
  return tagged ? tagged->tag : "?";
}

// Every call becomes one line of the log; opens give sources tagged by their call.
class RecordingEngine : public QMClipSourceServices {
public:
  std::vector<std::string> log;
  QMVideoFileManagerOpenSourceParams lastParams;
  bool convert2DTo3D = false;
  bool failFileOpens = false;
  bool failConversion = false;
  bool previewCached = false;
  uint32_t cachedClipIn = 0xFFFFFFFF, cachedClipOut = 0xFFFFFFFF, cachedClipEffects = 0xFFFFFFFF;
  std::vector<float> gradientPositions;
  std::vector<int> gradientColours;

  LVideoSource Open(const char* name, const QMVideoFileManagerOpenSourceParams& p) {
    lastParams.filePath = p.filePath;
    lastParams.format = p.format;
    lastParams.duration = p.duration;
    lastParams.rotation = p.rotation;
    lastParams.stretch = p.stretch;
    lastParams.crop = p.crop;
    lastParams.flipHorizontal = p.flipHorizontal;
    lastParams.flipVertical = p.flipVertical;
    lastParams.stereoFormat = p.stereoFormat;
    lastParams.stereoMode = p.stereoMode;
    lastParams.stereoStretch = p.stereoStretch;
    log.push_back(std::string(name) + " " + p.filePath.GetString());
    return failFileOpens ? LVideoSource() : Tagged(name);
  }
  LVideoSource OpenImageSource(const QMVideoFileManagerOpenSourceParams& p) override { return Open("image", p); }
  LVideoSource OpenVideoSource(const QMVideoFileManagerOpenSourceParams& p) override { return Open("video", p); }
  LVideoSource Open3DImageSource(const QMVideoFileManagerOpenSourceParams& p) override { return Open("image3d", p); }
  LVideoSource Open3DVideoSource(const QMVideoFileManagerOpenSourceParams& p) override { return Open("video3d", p); }
  LVideoSource OpenFullyCachedVideo(const QMClip& clip, const QMProject&) override {
    cachedClipIn = uint32_t(clip.GetIn(false));
    cachedClipOut = uint32_t(clip.GetOut(false));
    cachedClipEffects = uint32_t(clip.GetEffectChain().effects.GetCount());
    log.push_back("cache");
    return previewCached ? Tagged("cache") : LVideoSource();
  }
  LSoundSource OpenClipSound(uint32_t clip, const char* path, int in, int out, const LEffectChain&) override {
    char line[600];
    tplsnprintf(line, sizeof line, "sound %u %s %d %d", clip, path, in, out);
    log.push_back(line);
    return TaggedSound("sound");
  }
  bool IsConvert2DToPseudo3D() override { return convert2DTo3D; }
  LVideoSource ConvertVideoFormat(const LVideoSource& source, const LVideoFormat&, bool keepAspect) override {
    log.push_back("convert " + TagOf(source) + (keepAspect ? " keep" : ""));
    return failConversion ? LVideoSource() : Tagged("converted");
  }
  LVideoSource OpenRegion(const LVideoSource& source, int start, int end) override {
    log.push_back("region " + TagOf(source) + " " + std::to_string(start) + " " + std::to_string(end));
    return Tagged("region");
  }
  LVideoSource OpenTransparent(const LVideoFormat&, int length, bool still) override {
    log.push_back("transparent " + std::to_string(length) + (still ? " still" : ""));
    return Tagged("transparent");
  }
  LVideoSource OpenBlankFrameAlpha(const LVideoFormat&, const LGuiColorAlpha& c, int length, bool still) override {
    char line[100];
    tplsnprintf(line, sizeof line, "blank %04x %04x %04x %d %d%s", c.red, c.green, c.blue, c.alpha, length,
                still ? " still" : "");
    log.push_back(line);
    return Tagged("blank");
  }
  LVideoSource OpenGradient(const LVideoFormat&, const LGuiColorRef* colours, const float* positions,
                            unsigned long count, const LPointTemplate<float>& from, const LPointTemplate<float>& to,
                            int length, bool) override {
    gradientPositions.assign(positions, positions + count);
    gradientColours.clear();
    for (unsigned long i = 0; i < count; ++i) gradientColours.push_back(colours[i].red >> 8);
    char line[120];
    tplsnprintf(line, sizeof line, "gradient %lu (%g,%g)-(%g,%g) %d", count, from.x, from.y, to.x, to.y, length);
    log.push_back(line);
    return Tagged("gradient");
  }
  LVideoSource OpenRichText(const LVideoSource& background, const LFormattedText& text,
                            const QMRichTextSourceSettings&) override {
    log.push_back("title " + TagOf(background) + " " + text.GetText());
    return Tagged("title");
  }
  LSoundSource ApplySoundSpeedChange(const LSoundSource& source, const LEffectChain& chain) override {
    char line[100];
    tplsnprintf(line, sizeof line, "speed %s %g", TagOf(source).c_str(), chain.speed);
    log.push_back(line);
    return TaggedSound("speed");
  }
};

// A bin with a name, the kind of clips it collects and its parent.
class TestFolder : public QMFolder {
public:
  TestFolder(const char* binName, int binType) : name(binName), type(binType) {}
  QMFolder* Clone() const override { return new TestFolder(*this); }
  void Marshal(LStringLongTemplate<char>& record) const override {
    record = "";
    tsprintfappend(record, "h=%i&name=%U&type=%i", int(handle), name.c_str(), type);
  }
  int Unmarshal(const char*) override { return 0; }
  std::string name;
  int type;
};

// A track clip that shows a project clip.
class TestTrackClip : public QMTrackClip {
public:
  explicit TestTrackClip(uint32_t shownClip) : shown(shownClip) {}
  QMClip* Clone() const override { return new TestTrackClip(*this); }
  void Marshal(LStringLongTemplate<char>& record) const override { record = ""; }
  int Unmarshal(const char*) override { return 0; }
  LVideoSource OpenSource(const QMProject&, const LVideoFormat&, QMClipSourceServices&,
                          const QMClipOpenSourceFlags*) const override {
    return LVideoSource();
  }
  LSoundSource OpenSoundSource(const QMProject&, QMClipSourceServices&) const override { return LSoundSource(); }
  uint32_t shown;
};

struct TestTrack {
  uint32_t handle = QMHandle::New();
  int type = 1;  // 1 video, 2 audio
  bool locked = false;
  std::vector<std::shared_ptr<TestTrackClip>> clips;
  std::vector<uint32_t> transitions;
};

// A sequence of plain track lists. Its tracks and transitions are handed out only as
// addresses to compare: their own types are declared elsewhere.
class TestSequence : public QMSequence {
public:
  TestSequence() = default;
  TestSequence(const TestSequence& other) : QMSequence(other), durationUpdates(other.durationUpdates) {
    for (const TestTrack& track : other.tracks) {
      TestTrack copy = track;
      copy.clips.clear();
      for (const auto& clip : track.clips) copy.clips.push_back(std::make_shared<TestTrackClip>(*clip));
      tracks.push_back(copy);
    }
  }
  QMClip* Clone() const override { return new TestSequence(*this); }
  void Marshal(LStringLongTemplate<char>& record) const override { record = ""; }
  int Unmarshal(const char*) override { return 0; }
  LVideoSource OpenSource(const QMProject&, const LVideoFormat&, QMClipSourceServices&,
                          const QMClipOpenSourceFlags*) const override {
    return LVideoSource();
  }
  LSoundSource OpenSoundSource(const QMProject&, QMClipSourceServices&) const override { return LSoundSource(); }

  TestTrack& AddTrack(int type) {
    tracks.push_back(TestTrack());
    tracks.back().type = type;
    return tracks.back();
  }
  TestTrackClip& Place(TestTrack& track, const QMClip& shownClip) {
    track.clips.push_back(std::make_shared<TestTrackClip>(shownClip.handle));
    return *track.clips.back();
  }

  QMTrackClip* GetTrackClip(uint32_t handle) override {
    return const_cast<QMTrackClip*>(static_cast<const TestSequence*>(this)->GetTrackClip(handle));
  }
  const QMTrackClip* GetTrackClip(uint32_t handle) const override {
    for (const TestTrack& track : tracks) {
      for (const auto& clip : track.clips) {
        if (handle != 0 && clip->handle == handle) return clip.get();
      }
    }
    return nullptr;
  }
  QMTrack* GetTrack(uint32_t handle) override { return const_cast<QMTrack*>(FindTrack(handle)); }
  const QMTrack* GetTrack(uint32_t handle) const override { return FindTrack(handle); }
  uint32_t GetTrackForClip(uint32_t handle) const override {
    for (const TestTrack& track : tracks) {
      for (const auto& clip : track.clips) {
        if (clip->handle == handle) return track.handle;
      }
    }
    return 0;
  }
  bool IsTrackLocked(uint32_t handle) const override {
    for (const TestTrack& track : tracks) {
      if (track.handle == handle) return track.locked;
    }
    return false;
  }
  QMTransitionBase* GetTransition(uint32_t handle) override {
    return const_cast<QMTransitionBase*>(static_cast<const TestSequence*>(this)->GetTransition(handle));
  }
  const QMTransitionBase* GetTransition(uint32_t handle) const override {
    for (const TestTrack& track : tracks) {
      if (track.type == 2) continue;
      for (const uint32_t& transition : track.transitions) {
        if (transition == handle) return reinterpret_cast<const QMTransitionBase*>(&transition);
      }
    }
    return nullptr;
  }
  void GetDerivedClips(uint32_t clip, QMHandleList& list) const override {
    for (const TestTrack& track : tracks) {
      for (const auto& placed : track.clips) {
        if (placed->shown == clip) list.AddHandle(placed->handle);
      }
    }
  }
  void GetClipsShownOnPictureTracks(QMHandleList& list) const override {
    for (const TestTrack& track : tracks) {
      if (track.type == 2) continue;
      for (const auto& placed : track.clips) list.AddHandle(placed->shown);
    }
  }
  bool IsAnySoundTrackClipProcessing() const override {
    for (const TestTrack& track : tracks) {
      if (track.type != 2) continue;
      for (const auto& placed : track.clips) {
        if (placed->GetProcessingState() != 0) return true;
      }
    }
    return false;
  }

  std::deque<TestTrack> tracks;  // references stay valid as tracks are added
  int durationUpdates = 0;

private:
  const QMTrack* FindTrack(uint32_t handle) const {
    for (const TestTrack& track : tracks) {
      if (handle != 0 && track.handle == handle) return reinterpret_cast<const QMTrack*>(&track);
    }
    return nullptr;
  }
};

// Keeps formatted text as "{\rtf1 " + a query text of its fields + "}": enough to show that
// the record carries whatever the codec writes and reads it back.
class TestRTFCodec : public LFormattedTextRTFCodec {
public:
  bool Read(const char* rtf, LFormattedText& target) const override {
    std::string text(rtf);
    if (text.rfind("{\\rtf1 ", 0) != 0 || text.back() != '}') return false;
    LHashTable fields;
    fields.LoadHTTPString(text.substr(7, text.size() - 8).c_str());
    char key[32];
    for (int i = 0; i < fields.GetInt("fonts", 0); ++i) {
      tplsnprintf(key, sizeof key, "f%d", i);
      target.SetFont(uint32_t(i), fields.GetParm(key, ""));
    }
    for (int i = 0; i < fields.GetInt("formats", 0); ++i) {
      tplsnprintf(key, sizeof key, "p%d", i);
      uint32_t at = uint32_t(fields.GetInt(key, 0));
      tplsnprintf(key, sizeof key, "t%d", i);
      int type = fields.GetInt(key, 0);
      tplsnprintf(key, sizeof key, "v%d", i);
      target.InsertFormat(at, type, fields.GetInt(key, 0));
    }
    target.SetText(fields.GetParm("text", ""));
    return true;
  }
  bool Write(const LFormattedText& text, LStringLongTemplate<char>& rtf) const override {
    tsprintfappend(rtf, "{\\rtf1 fonts=%u", text.GetFontCount());
    for (uint32_t i = 0; i < text.GetFontCount(); ++i) tsprintfappend(rtf, "&f%u=%U", i, text.GetFontInTable(i));
    tsprintfappend(rtf, "&formats=%u", uint32_t(text.GetFormats().GetCount()));
    uint32_t i = 0;
    for (const LTextFormatCommand& c : text.GetFormats()) {
      tsprintfappend(rtf, "&p%u=%u&t%u=%d&v%u=%d", i, c.position, i, c.type, i, c.value);
      ++i;
    }
    tsprintfappend(rtf, "&text=%U}", text.GetText());
    return true;
  }
};

// Installs the codec while it lives.
class InstalledRTFCodec {
public:
  InstalledRTFCodec() { LSetFormattedTextRTFCodec(&codec_); }
  ~InstalledRTFCodec() { LSetFormattedTextRTFCodec(nullptr); }
  InstalledRTFCodec(const InstalledRTFCodec&) = delete;
  InstalledRTFCodec& operator=(const InstalledRTFCodec&) = delete;

private:
  TestRTFCodec codec_;
};

}  // namespace qmtest
