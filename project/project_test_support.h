// Test doubles of the project model's tests: tagged video and sound sources, an engine
// that records what the clips ask of it, an RTF codec that keeps formatted text in a text
// of its own, records read by Python's query parser, the whole state of a project as
// text and the check that a sequence is whole.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "llib/gen/formatted_text.h"
#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "project/clip_blank.h"
#include "project/clip_source_services.h"
#include "project/folder.h"
#include "project/project.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/subtitle_clip.h"
#include "testsupport/test_support.h"

namespace qmtest {

// A source that works, named by what made it.
class TaggedVideoSource : public LVideoSourceBase {
public:
  // No frame ever comes out: ReadFrame fails while Seek succeeds and IsEnd stays false, so a loop
  // that reads until IsEnd would not finish. Tests look at the tag instead.
  explicit TaggedVideoSource(std::string name) : tag(std::move(name)) {}
  bool ReadFrame(LProcessInterface&, LVideoFrame&, unsigned) override { return false; }
  bool Seek(int) override { return true; }
  bool IsEnd() override { return false; }
  std::string tag;
};

class TaggedSoundSource : public LSoundSourceBase {
public:
  // The base needs a real sound format, so every tagged sound has this one. Its position and end
  // are both 0, and Read leaves the caller's buffer as it was.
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
  // The error test comes first, so the cast only sees sources that work. One of another class
  // makes the cast give null and reads as "?", which keeps it apart from a failed open.
  if (source.Error()) return "error";
  auto* tagged = dynamic_cast<TaggedVideoSource*>(source.Get());
  return tagged ? tagged->tag : "?";
}
inline std::string TagOf(const LSoundSource& source) {
  if (source->Error()) return "error";
  auto* tagged = dynamic_cast<TaggedSoundSource*>(source.Get());
  return tagged ? tagged->tag : "?";
}

// The pairs of a one-line record (no line break) as Python's strict query parser reads
// them, "key=value" each, line breaks in values written as \n.
inline std::vector<std::string> PythonQueryFields(const std::string& record) {
  // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
  // void. After a failure here the record is still parsed.
  EXPECT_EQ(record.find('\n'), std::string::npos);
  // Backslashes are doubled before line breaks are replaced. In the other order the backslash of a
  // new \n would be doubled too, and a value with a line break would look like one holding a
  // backslash and an n. Blank values are asked for because parse_qsl otherwise drops fields such
  // as "name=".
  return PythonLines(
      "import sys, urllib.parse as u\n"
      "line = sys.stdin.buffer.read().decode('utf-8')\n"
      "for k, v in u.parse_qsl(line, keep_blank_values=True, strict_parsing=True):\n"
      "    v = v.replace('\\\\', '\\\\\\\\').replace('\\n', '\\\\n')\n"
      "    sys.stdout.buffer.write((k + '=' + v + '\\n').encode('utf-8'))\n",
      record);
}

inline std::vector<std::string> Keys(const std::vector<std::string>& fields) {
  std::vector<std::string> keys;
  // Cuts at the first "=", so a value may hold more of them: "a=b=c" gives "a". Order and repeated
  // keys stay as they are in the record.
  for (const std::string& f : fields) keys.push_back(f.substr(0, f.find('=')));
  return keys;
}

// Every call becomes one line of the log; opens give sources tagged by their call.
class RecordingEngine : public QMClipSourceServices {
public:
  // Lines stand in call order and nothing here clears them, so a test that checks a second step
  // clears the log itself.
  std::vector<std::string> log;
  // Written by the four file opens through Open and overwritten by each of them, so it describes
  // the latest one only.
  QMVideoFileManagerOpenSourceParams lastParams;
  bool convert2DTo3D = false;
  // The fail flags change only what is returned. The call is logged first, so a test can still see
  // that a failed open was tried.
  bool failFileOpens = false;
  bool failConversion = false;
  // False makes the cache lookup miss: it is logged as "cache" and gives an empty source.
  bool previewCached = false;
  // All bits set until the first cache lookup, which then leaves the clip's in point, out point
  // and number of effects here.
  uint32_t cachedClipIn = 0xFFFFFFFF, cachedClipOut = 0xFFFFFFFF, cachedClipEffects = 0xFFFFFFFF;
  std::vector<float> gradientPositions;
  std::vector<int> gradientColours;

  // The parameters are copied field by field, so a field that a test wants to check through
  // lastParams needs its own line here. The name serves both as the first word of the log line and
  // as the tag of the source.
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
    // Taken as numbers during the call, so a test can check them after the clip has changed or
    // gone.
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
    // The log names the input by its tag, which lets a test follow a chain of opens: after "video
    // a.avi" comes "convert video", and a region of that result reads "region converted 0 500".
    // The wanted format is not logged.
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
    // Colours are four hex digits and the alpha is decimal: red ff00, no green or blue, alpha 0
    // and a still of 500 read "blank ff00 0000 0000 0 500 still".
    tplsnprintf(line, sizeof line, "blank %04x %04x %04x %d %d%s", c.red, c.green, c.blue, c.alpha, length,
                still ? " still" : "");
    log.push_back(line);
    return Tagged("blank");
  }
  LVideoSource OpenGradient(const LVideoFormat&, const LGuiColorRef* colours, const float* positions,
                            unsigned long count, const LPointTemplate<float>& from, const LPointTemplate<float>& to,
                            int length, bool) override {
    // Both arrays belong to the caller and hold count entries, so they are copied before the call
    // returns. Only the latest gradient is kept.
    gradientPositions.assign(positions, positions + count);
    gradientColours.clear();
    // Only the high byte of the 16-bit red is kept, so 0xFF00 becomes 255. Colours that differ
    // only in green or blue look the same to a test.
    for (unsigned long i = 0; i < count; ++i) gradientColours.push_back(colours[i].red >> 8);
    char line[120];
    tplsnprintf(line, sizeof line, "gradient %lu (%g,%g)-(%g,%g) %d", count, from.x, from.y, to.x, to.y, length);
    log.push_back(line);
    return Tagged("gradient");
  }
  LVideoSource OpenRichText(const LVideoSource& background, const LFormattedText& text,
                            const QMRichTextSourceSettings&) override {
    // Logs the plain text only; neither its formats nor the settings show up in the log.
    log.push_back("title " + TagOf(background) + " " + text.GetText());
    return Tagged("title");
  }
  LVideoSource OpenTextOverlay(const LVideoSource& background, const LTextTitleEffectSettings& s, int pixelSize,
                               int horizontalMargin, int verticalMargin) override {
    char line[120];
    // The number part starts with a blank because it follows the text directly, as in "text blank
    // Hello 24 px margins 10 20". The text itself is joined as a string, so its length does not
    // count against the buffer.
    tplsnprintf(line, sizeof line, " %d px margins %d %d", pixelSize, horizontalMargin, verticalMargin);
    log.push_back("text " + TagOf(background) + " " + s.text.GetString() + line);
    return Tagged("text");
  }
  LSoundSource ApplySoundSpeedChange(const LSoundSource& source, const LEffectChain& chain) override {
    char line[100];
    // TagOf returns a temporary string. Its c_str() lives until the end of this statement, so it
    // may be used inside the call but not kept in a variable for later.
    tplsnprintf(line, sizeof line, "speed %s %g", TagOf(source).c_str(), chain.speed);
    log.push_back(line);
    return TaggedSound("speed");
  }
  LSoundSource ApplySoundSpeedChangeForScrubbing(const LSoundSource& source, const LEffectChain& chain) override {
    char line[100];
    // A word of its own, so that the log tells scrubbing from normal playback, which writes
    // "speed".
    tplsnprintf(line, sizeof line, "scrubspeed %s %g", TagOf(source).c_str(), chain.speed);
    log.push_back(line);
    return TaggedSound("scrubspeed");
  }
  LVideoSource OpenSequenceVideoSource(const QMSequence& sequence, const QMProject&, const LVideoFormat&,
                                       const QMSequenceOpenSourceFlags& f) override {
    char line[200];
    // The flags are cast to int because they go through variable arguments, where %d expects one.
    tplsnprintf(line, sizeof line, "sequence %s subtitles %d cache %d speed %d region %d stereo %d keep %d ahead %d",
                sequence.GetName(), int(f.subtitles), int(f.useCache), int(f.startCaching), int(f.region), f.stereoMode,
                int(f.keepStereoFormat), int(f.readAhead));
    log.push_back(line);
    return Tagged("sequence");
  }
  LSoundSource OpenSequenceSoundSource(const QMSequence& sequence, const QMProject&, bool scrubbing) override {
    char line[300];
    tplsnprintf(line, sizeof line, "sequence sound %s %g%s", sequence.GetName(), sequence.GetEffectChain().speed,
                scrubbing ? " scrubbing" : "");
    log.push_back(line);
    return TaggedSound("sequence");
  }
  LSoundSource OpenTrackSoundSource(const QMTrack& track, const QMProject&, bool) override {
    log.push_back(std::string("track sound ") + track.GetName());
    return TaggedSound("track");
  }
  LVideoSource OpenFixedFramerate(const LVideoSource& source, double frameRate) override {
    char line[100];
    // %g keeps six significant digits, so 30000/1001 reads "29.97".
    tplsnprintf(line, sizeof line, "fixed %s %g", TagOf(source).c_str(), frameRate);
    log.push_back(line);
    return Tagged("fixed");
  }
  LVideoSource OpenEffects(const LVideoSource& source, const QMClip&, const LVideoFormat&, bool background) override {
    log.push_back("effects " + TagOf(source) + (background ? " background" : ""));
    return Tagged("effects");
  }
  LVideoSource OpenSpeedChange(const LVideoSource& source, double speed, const LVideoFormat&) override {
    char line[100];
    // Called "videospeed" because "speed" already stands for the sound's change of speed.
    tplsnprintf(line, sizeof line, "videospeed %s %g", TagOf(source).c_str(), speed);
    log.push_back(line);
    return Tagged("videospeed");
  }
  LSoundSource OpenSoundRegion(const LSoundSource& source, int start, int end) override {
    log.push_back("soundregion " + TagOf(source) + " " + std::to_string(start) + " " + std::to_string(end));
    return TaggedSound("soundregion");
  }
};

// A project clip of the kind whose full length and out point are the length, in the project.
template <class Kind>
Kind& AddMedia(QMProject& project, int length, const char* name = "clip") {
  // The project gets the bare pointer and nothing here deletes the clip; the reference returned is
  // to that same object.
  auto* clip = new Kind;
  clip->SetName(name);
  clip->SetDuration(length);
  clip->SetOut(length);
  project.AddClip(clip);
  return *clip;
}

// A track clip of the clip at the offset, its region in..out (source ms; -1 keeps the
// shown clip's); the sequence's length follows.
inline QMTrackClip& Place(QMSequence& sequence, const QMClip& clip, uint32_t track, int offset, int in = -1,
                          int out = -1) {
  // The handle is looked up and dereferenced at once, so the clip must be one that the track
  // accepts.
  QMTrackClip& placed = *sequence.GetTrackClip(sequence.AddClipToTrack(clip, track, offset));
  // 0 is a real in point, so only negative values mean "leave it".
  if (in >= 0) placed.SetIn(in);
  if (out >= 0) placed.SetOut(out);
  sequence.UpdateDuration(true);
  return placed;
}

// A blank clip of the length added to the project and placed on the track at the offset;
// the track clip's handle. The sequence's length is left to the caller.
inline uint32_t PlaceBlank(QMProject& project, QMSequence& sequence, uint32_t track, int offset, int length) {
  auto* blank = new QMClipBlank;
  // A blank clip gets its length through the source duration, unlike the clips of AddMedia. A
  // caller that goes on to ExpectWhole updates the sequence's duration first, since that check
  // compares it with the latest clip end.
  blank->SetSourceDuration(length);
  blank->SetOut(length);
  project.AddClip(blank);
  return sequence.AddClipToTrack(*blank, track, offset);
}

// A track's clips in list order as "start-end@in", separated by blanks.
inline std::string Layout(const QMTrack& track) {
  // A clip at 1000 that ends at 2500 with its in point at 500 reads "1000-2500@500"; an empty
  // track gives an empty text.
  std::string text;
  for (const QMTrackClip& clip : track.clips) {
    if (!text.empty()) text += ' ';
    text += std::to_string(clip.offset) + "-" + std::to_string(clip.GetOffsetEnd(true)) + "@" +
            std::to_string(clip.GetIn(true));
  }
  return text;
}

// Keeps formatted text as "{\rtf1 " + a query text of its fields + "}": enough to show that
// the record carries whatever the codec writes and reads it back.
class TestRTFCodec : public LFormattedTextRTFCodec {
public:
  bool Read(const char* rtf, LFormattedText& target) const override {
    std::string text(rtf);
    // The prefix test runs first, so back() is never called on an empty text. Once both tests pass
    // there are at least 8 characters, and the size() - 8 below cannot wrap. On failure the target
    // is untouched.
    if (text.rfind("{\\rtf1 ", 0) != 0 || text.back() != '}') return false;
    LHashTable fields;
    // Drops the 7 characters of the prefix and the closing brace: "{\rtf1 text=Hi}" has 15
    // characters, and the 7 from position 7 are "text=Hi".
    fields.LoadHTTPString(text.substr(7, text.size() - 8).c_str());
    char key[32];
    // A missing count reads as 0, so a record without fonts or formats still loads its text.
    for (int i = 0; i < fields.GetInt("fonts", 0); ++i) {
      tplsnprintf(key, sizeof key, "f%d", i);
      target.SetFont(uint32_t(i), fields.GetParm(key, ""));
    }
    for (int i = 0; i < fields.GetInt("formats", 0); ++i) {
      tplsnprintf(key, sizeof key, "p%d", i);
      // The value is read before key is overwritten with the next name; the three lookups share
      // one buffer.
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
    // Appends to whatever rtf already holds, and Read wants the prefix at the very start. One
    // font, one format and the text "Hi" give "{\rtf1
    // fonts=1&f0=Arial&formats=1&p0=3&t0=1&v0=1&text=Hi}".
    tsprintfappend(rtf, "{\\rtf1 fonts=%u", text.GetFontCount());
    // Font names and the text go through %U and not %s: a bare "&" in them would start a new field
    // when Read takes the record apart.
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
  // Hands out a pointer to the member, so the object must outlive every use of the codec.
  InstalledRTFCodec() { LSetFormattedTextRTFCodec(&codec_); }
  // Runs before codec_ is destroyed, so the pointer never dangles. It sets none rather than the
  // codec that was there before, so two of these must not be nested.
  ~InstalledRTFCodec() { LSetFormattedTextRTFCodec(nullptr); }
  // A copy's destructor would uninstall the codec while the first object still lives.
  InstalledRTFCodec(const InstalledRTFCodec&) = delete;
  InstalledRTFCodec& operator=(const InstalledRTFCodec&) = delete;

private:
  TestRTFCodec codec_;
};

// A subtitle on the sequence's subtitle track from start to end (ms), 8 % high, aligned
// top (0), middle (1) or bottom (2), boxed or not.
inline void AddSubtitle(QMSequence& sequence, int start, int end, int verticalAlign, const char* text, bool boxed) {
  auto* clip = new QMSubtitleClip;
  clip->startOffset = start;
  // The length is what is stored, not the end: 1000 to 3500 gives 2500.
  clip->SetDuration(end - start);
  clip->SetText(text);
  clip->settings.heightPercent = 8;
  clip->settings.verticalAlign = verticalAlign;
  clip->settings.background = boxed;
  // Goes to the end of the list whatever its start, so calls are made in the order the test wants
  // the subtitles to have.
  sequence.subtitleTrack.clips.AddBottom(clip);
}

// Everything of the current snapshot that a project file would hold.
inline std::string Describe(const QMProject& project) {
  // Two states are compared by comparing their texts, so the order of the lines counts as well as
  // their content. A new record type needs its own line here, or changes to it go unnoticed;
  // CaseText, for one, adds the groups.
  std::string text;
  LStringLongTemplate<char> record;
  auto add = [&](const QMSerializable& object) {
    object.Marshal(record);
    text += record.GetString();
    text += '\n';
  };
  auto chain = [&](const QMClip& clip) {
    // Effect chains are saved by a call of their own, so each clip gives two lines: its record and
    // then its chain.
    clip.GetEffectChain().SaveToString(record, false, true);
    text += record.GetString();
    text += '\n';
  };
  const QMProjectData& data = *project.GetCurrentData();
  for (const QMFolder& bin : data.bins) add(bin);
  text += "selected=" + std::to_string(data.selectedSequence) + "\n";
  for (const QMClip& clip : data.clips) {
    add(clip);
    chain(clip);
    // Only sequences have tracks, and this test is what makes the static_cast below valid.
    if (clip.GetType() != kQMClipSequence) continue;
    const auto& sequence = static_cast<const QMSequence&>(clip);
    // The sequence's length is written out so that a step which forgets to update it shows up as a
    // difference.
    text += "full=" + std::to_string(sequence.GetMaxDuration(false)) + "\n";
    for (const QMTrack& track : sequence.tracks) {
      add(track);
      for (const QMTrackClip& placed : track.clips) {
        add(placed);
        chain(placed);
        text += "transition=" + std::to_string(placed.transition) + "\n";
      }
      for (const QMTransitionBase& transition : track.transitions) {
        add(transition);
        text += "th=" + std::to_string(transition.handle) + "\n";
      }
    }
    // Written in list order: the same clips selected in another order give another text.
    for (const QMHandle& selected : sequence.selection) text += "sel=" + std::to_string(selected.handle) + "\n";
  }
  return text;
}

// The model is whole: clips in order without overlaps, transitions only between
// neighbours, every handle naming its object.
inline void ExpectWhole(const QMProject& project, const QMSequence& sequence, int step) {
  // A failed ASSERT leaves only this function; the caller runs on unless it checks for the
  // failure. The step goes into the messages to show which one of a long run broke the model.
  int64_t latest = 0;
  for (const QMTrack& track : sequence.tracks) {
    const QMTrackClip* previous = nullptr;
    for (const QMTrackClip& clip : track.clips) {
      ASSERT_GT(clip.GetDuration(true), 0) << "step " << step;
      ASSERT_GE(clip.offset, 0) << "step " << step;
      if (previous) {
        // Touching is allowed: a clip may start at 2000 when the one before ends at 2000.
        ASSERT_LE(previous->GetOffsetEnd(true), clip.offset) << "overlap at step " << step;
      }
      ASSERT_NE(project.GetProjectClip(clip.shownClip), nullptr) << "step " << step;
      if (clip.GetLinkedClip() != 0) {
        // Looked up in the whole sequence and not in this track, since a video's linked sound lies
        // on another one.
        ASSERT_NE(sequence.GetTrackClip(clip.GetLinkedClip()), nullptr) << "step " << step;
      }
      if (clip.transition != 0) {
        // A transition's handle is kept by its first clip only, so the second clip of a pair is
        // not checked here. The loop over the transitions tests the way back, and together they
        // tie each transition to one clip.
        const QMTransitionBase* transition = track.GetTransition(clip.transition);
        ASSERT_NE(transition, nullptr) << "step " << step;
        ASSERT_EQ(transition->hclipa, clip.handle) << "step " << step;
      }
      // Widened before adding, so an offset near the int limit cannot overflow.
      latest = std::max(latest, int64_t(clip.offset) + clip.GetDuration(true));
      previous = &clip;
    }
    if (track.type == kQMTrackAudio) {
      ASSERT_TRUE(track.transitions.IsEmpty()) << "step " << step;
    }
    for (const QMTransitionBase& transition : track.transitions) {
      const QMTrackClip* a = track.GetClip(transition.hclipa);
      ASSERT_NE(a, nullptr) << "step " << step;
      ASSERT_EQ(a->transition, transition.handle) << "step " << step;
      ASSERT_GE(transition.durationa, 0) << "step " << step;
      ASSERT_GE(transition.durationb, 0) << "step " << step;
      // Without a second clip there is no neighbour to compare; the first clip and both durations
      // have been checked by now.
      if (transition.hclipb == 0) continue;
      const QMTrackClip* b = track.GetClip(transition.hclipb);
      ASSERT_NE(b, nullptr) << "step " << step;
      // Both must hold: b follows a in the list, and it starts exactly where a ends, as a gap
      // would leave nothing to blend into.
      ASSERT_EQ(a->next, b) << "step " << step;
      ASSERT_EQ(b->offset, a->GetOffsetEnd(true)) << "step " << step;
    }
  }
  for (const QMHandle& selected : sequence.selection) {
    ASSERT_NE(sequence.GetTrackClip(selected.handle), nullptr) << "step " << step;
  }
  for (const QMGroup& group : sequence.groups) {
    for (const QMHandle& member : group.members) {
      ASSERT_NE(sequence.GetTrackClip(member.handle), nullptr) << "group at step " << step;
    }
  }
  // The stored length must equal the latest clip end over all tracks, which is 0 when there are no
  // clips.
  ASSERT_EQ(sequence.GetMaxDuration(false), latest) << "step " << step;
}

}  // namespace qmtest
