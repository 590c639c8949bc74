// The records of sequences, tracks, track clips, bins, groups, bookmarks and subtitle
// tracks: field order and encoding checked with Python's own query parser, round trips,
// and the defaults of missing fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/clip_blank.h"
#include "project/clip_video.h"
#include "project/folder.h"
#include "project/group.h"
#include "project/handle_list.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/subtitle_track.h"
#include "project/timeline_bookmark.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

using qmtest::Keys;
using qmtest::PythonQueryFields;

// Marshal appends to the project's long string type, and copying the result into a std::string
// lets the tests compare whole records and search them. It works for each type here with a const
// Marshal.
template <class Object>
std::string Marshalled(const Object& object) {
  LStringLongTemplate<char> record;
  object.Marshal(record);
  return record.GetString();
}

// Flattens a list front to back, so comparing the result checks the order of the handles as well
// as which ones are there.
std::vector<uint32_t> Handles(const QMHandleList& list) {
  std::vector<uint32_t> handles;
  for (const QMHandle& node : list) handles.push_back(node.handle);
  return handles;
}

// "Seq<handle>_<digits>_<digits>".
bool IsFreshCacheName(const std::string& name, uint32_t handle) {
  // A search by rfind limited to position 0 is a prefix test. For handle 77, "Seq77_12_345"
  // passes; "Seq77_12" fails for want of a second underscore, and "Seq77_1_2_3" fails because the
  // last part, "2_3", is not all digits.
  std::string head = "Seq" + std::to_string(handle) + "_";
  if (name.rfind(head, 0) != 0) return false;
  std::string rest = name.substr(head.size());
  size_t cut = rest.find('_');
  auto digits = [](const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; };
  return cut != std::string::npos && digits(rest.substr(0, cut)) && digits(rest.substr(cut + 1));
}

// Mixes the characters that have a meaning in a query string (&, =, %, +) with spaces and UTF-8
// bytes beyond ASCII, so a field left unescaped would split the record or change the name.
const char kAwkwardName[] = "Tr\xC3\xA4ume & Wege = 100% + \xE4\xB8\xAD\xE6\x96\x87";

TEST(SequenceRecords, SequenceKeysInOrderAndARoundTrip) {
  QMSequence sequence;
  sequence.SetName(kAwkwardName);
  sequence.SetNote("a note\non two lines");
  sequence.SetFolder(12);
  sequence.SetDuration(30000);
  sequence.SetIn(2000);
  sequence.SetOut(25000);
  sequence.SetThumbPosition(4000);
  sequence.SetUniqueSequenceName("Seq cache & name");
  std::string record = Marshalled(sequence);
  std::vector<std::string> fields = PythonQueryFields(record);
  // The keys are compared as a vector, so a field written in another place fails just as a missing
  // one does. The indices used below rest on this order.
  EXPECT_EQ(Keys(fields), (std::vector<std::string>{"h", "type", "name", "note", "hfolder", "duration", "in", "out",
                                                    "thumb", "seqcachename", "thumbpos"}));
  EXPECT_EQ(fields[1], "type=6");
  EXPECT_EQ(fields[2], std::string("name=") + kAwkwardName);
  // The line break is stored as a backslash and an n, two plain characters. Reading turns them
  // back into a real line break, which the check of GetNote below relies on.
  EXPECT_EQ(fields[3], "note=a note\\non two lines");
  // Here that is 25000 - 2000. The full length of 30000 appears nowhere in the record, which is
  // why the reader has to be given it again before the two records are compared.
  EXPECT_EQ(fields[5], "duration=23000");  // out - in
  EXPECT_EQ(fields[8], "thumb=4000");
  EXPECT_EQ(fields[9], "seqcachename=Seq cache & name");

  // The reader's sequence comes without the two tracks a new one has: the file's tracks
  // arrive as their own records.
  QMSequence read;
  // A third track beside the two of a new sequence shows which ones Unmarshal drops: the count
  // goes from 3 to 1, and the name checked below tells that the added one is left. The counts are
  // asserted because GetFirst is dereferenced next.
  read.AddTrack(kQMTrackVideo);
  ASSERT_EQ(read.GetTrackCount(0), 3);
  EXPECT_EQ(read.Unmarshal(record.c_str()), 0);
  ASSERT_EQ(read.GetTrackCount(0), 1);
  EXPECT_STREQ(read.tracks.GetFirst()->GetName(), "Video Track 2");
  EXPECT_EQ(read.handle, sequence.handle);
  EXPECT_STREQ(read.GetNote(), "a note\non two lines");
  EXPECT_EQ(read.GetIn(false), 2000);
  EXPECT_EQ(read.GetOut(false), 25000);
  EXPECT_STREQ(read.GetUniqueSequenceName(), "Seq cache & name");
  read.SetDuration(30000);  // the reader's track clips give the full length back
  EXPECT_EQ(Marshalled(read), record);
}

TEST(SequenceRecords, ASequenceWithoutACacheNameGetsAFreshOne) {
  QMSequence read;
  // An empty name and an absent one both count as missing. The fresh name contains the 77 of this
  // very record, so it has to be made from the handle that was read and not from the one the
  // sequence was built with.
  read.Unmarshal("h=77&name=x&seqcachename=");
  EXPECT_TRUE(IsFreshCacheName(read.GetUniqueSequenceName(), 77));
  read.Unmarshal("h=77");
  EXPECT_TRUE(IsFreshCacheName(read.GetUniqueSequenceName(), 77));
  // A copy files its renders under the same name.
  QMSequence copy(read);
  EXPECT_STREQ(copy.GetUniqueSequenceName(), read.GetUniqueSequenceName());
}

TEST(SequenceRecords, TrackKeysVolumesAndPans) {
  QMTrack audio(kQMTrackAudio);
  audio.SetName("Audio & Voice");
  // Volume and pan are fractions in memory and whole percents in the record: 0.75 is written as 75
  // and -0.25 as -25.
  audio.volume = 0.75;
  audio.pan = -0.25;
  audio.solo = true;
  audio.locked = true;
  audio.collapsed[5] = true;
  std::string record = Marshalled(audio);
  std::vector<std::string> fields = PythonQueryFields(record);
  EXPECT_EQ(Keys(fields), (std::vector<std::string>{"h", "type", "name", "output", "solo", "volume", "pan",
                                                    "collapsed0", "collapsed1", "collapsed2", "collapsed3",
                                                    "collapsed4", "collapsed5", "collapsed6", "locked"}));
  EXPECT_EQ(fields[2], "name=Audio & Voice");
  EXPECT_EQ(fields[5], "volume=75");
  EXPECT_EQ(fields[6], "pan=-25");
  // Flag n of an audio track is at fields[7 + n], since collapsed0 has index 7. That puts
  // collapsed2 at 9 and the collapsed5 set above at 12.
  EXPECT_EQ(fields[9], "collapsed2=1");  // a new audio track's header is collapsed in tab 2
  EXPECT_EQ(fields[12], "collapsed5=1");

  // Starting from the other type shows that the type comes from the record, and that volume and
  // pan are then read as for any audio track.
  QMTrack read(kQMTrackVideo);
  EXPECT_EQ(read.Unmarshal(record.c_str()), 0);
  EXPECT_EQ(read.type, kQMTrackAudio);
  EXPECT_DOUBLE_EQ(read.volume, 0.75);
  EXPECT_DOUBLE_EQ(read.pan, -0.25);
  EXPECT_EQ(Marshalled(read), record);

  // Video tracks carry no volume or pan.
  QMTrack video(kQMTrackVideo);
  fields = PythonQueryFields(Marshalled(video));
  // The 15 audio fields less volume and pan. The flags therefore start at index 5, and fields[8]
  // is collapsed3.
  EXPECT_EQ(fields.size(), 13u);
  EXPECT_EQ(fields[8], "collapsed3=1");

  // Missing fields: solo and the collapsed flags off, output and lock as they were, an
  // audio track at full volume in the middle.
  QMTrack sparse(kQMTrackAudio);
  // solo and volume are set away from their defaults, so a reset can be told from a value that was
  // kept. collapsed[2] needs no setting, as a new audio track already has it on.
  sparse.locked = true;
  sparse.output = false;
  sparse.solo = true;
  sparse.volume = 0.3;
  sparse.Unmarshal("h=5&type=2");
  EXPECT_TRUE(sparse.locked);
  EXPECT_FALSE(sparse.output);
  EXPECT_FALSE(sparse.solo);
  EXPECT_FALSE(sparse.collapsed[2]);
  EXPECT_DOUBLE_EQ(sparse.volume, 1.0);
  EXPECT_EQ(sparse.handle, 5u);
}

// Every whole percent a file can hold, negative ones too, reads and writes back unchanged.
TEST(SequenceRecords, TrackVolumeAndPanPercentsKeepTheirValue) {
  // Conversion to a fraction and back must round, not truncate: in double arithmetic 0.29 * 100
  // comes out just below 29 and would be cut to 28.
  for (int percent = -300; percent <= 300; ++percent) {
    std::string text = "volume=" + std::to_string(percent) + "&pan=" + std::to_string(percent);
    QMTrack read(kQMTrackAudio);
    read.Unmarshal(("h=1&type=2&" + text).c_str());
    // The ampersands at both ends make the match exact; without the last one, pan=3 would also be
    // found in pan=30. They are there because solo comes before volume and collapsed0 after pan.
    EXPECT_NE(Marshalled(read).find("&" + text + "&"), std::string::npos) << percent;
  }
}

TEST(SequenceRecords, TrackClipKeysAndRoundTrip) {
  QMClipVideo video;
  video.SetName(kAwkwardName);
  video.SetDuration(60000);
  video.SetOut(60000);
  video.SetLinkedClip(901);
  // The constructor takes the name and the link from the shown clip, which is why both are set on
  // the video before this line.
  QMTrackClip clip(video, 4500);
  EXPECT_EQ(clip.shownClip, video.handle);
  EXPECT_EQ(clip.GetLinkedClip(), 901u);
  EXPECT_STREQ(clip.GetName(), kAwkwardName);
  clip.SetIn(1000);
  clip.SetOut(9000);
  clip.fadeInDuration = 750;
  clip.SetThumbPosition(3000);
  std::string record = Marshalled(clip);
  std::vector<std::string> fields = PythonQueryFields(record);
  EXPECT_EQ(Keys(fields), (std::vector<std::string>{"h", "horiginalclip", "name", "offset", "in", "out", "hlinked",
                                                    "fadeinduration", "thumbpos"}));
  EXPECT_EQ(fields[3], "offset=4500");
  EXPECT_EQ(fields[7], "fadeinduration=750");

  // The reader makes the track clip from its shown clip first, then reads the record.
  QMTrackClip read(video, 0);
  // The reader was placed at 0 with its own handle, so the handle and the 4500 checked below can
  // only have come from the record.
  EXPECT_EQ(read.Unmarshal(record.c_str()), 0);
  EXPECT_EQ(read.handle, clip.handle);
  EXPECT_EQ(read.offset, 4500);
  EXPECT_EQ(Marshalled(read), record);

  // Without "hlinked" the link the shown clip gave stays.
  QMTrackClip sparse(video, 0);
  sparse.Unmarshal("h=3&offset=10");
  EXPECT_EQ(sparse.GetLinkedClip(), 901u);
  EXPECT_EQ(sparse.fadeInDuration, 0);
}

TEST(SequenceRecords, OlderTrackClipVolumesInThousandthsOfADecibel) {
  QMClipBlank blank;
  struct Case {
    const char* record;
    float left, right;
  } cases[] = {{"voll=2600&volr=-2500", 3, -3},
               {"voll=200000&volr=-200000", 127, -127},
               {"voll=1500&volr=-1500", 2, -2},  // halves away from zero
               {"voll=400", 0, 0}};
  for (const Case& c : cases) {
    QMTrackClip clip(blank, 0);
    // Clearing the flag first makes the last check mean something: reading an old volume marks the
    // clip as changed, even where 400 rounds to 0.
    clip.SetChanged(false);
    clip.Unmarshal(c.record);
    EXPECT_EQ(clip.GetEffectChain().GetVolumeLeft().GetDB(), c.left) << c.record;
    EXPECT_EQ(clip.GetEffectChain().GetVolumeRight().GetDB(), c.right) << c.record;
    EXPECT_TRUE(clip.IsChanged());
  }
}

TEST(SequenceRecords, BinKeysEncodingAndOpenDefaults) {
  QMFolder bin("Holiday & Trips = 2+2", 40);
  bin.type = 3;
  std::string record = Marshalled(bin);
  // A space is written as %20 and a plus as %2B. The check is on the raw text because the parser
  // below would decode a space written as + just the same.
  EXPECT_NE(record.find("name=Holiday%20%26%20Trips%20%3D%202%2B2&"), std::string::npos);
  std::vector<std::string> fields = PythonQueryFields(record);
  EXPECT_EQ(Keys(fields), (std::vector<std::string>{"h", "name", "hfolder", "open", "type"}));
  EXPECT_EQ(fields[1], "name=Holiday & Trips = 2+2");
  EXPECT_EQ(fields[3], "open=1");
  QMFolder read;
  read.Unmarshal(record.c_str());
  EXPECT_EQ(Marshalled(read), record);
  EXPECT_EQ(read.handle, bin.handle);

  // "open" defaults to true for a sub-bin; a top-level bin is never open.
  QMFolder sub;
  sub.Unmarshal("h=9&hfolder=4");
  EXPECT_TRUE(sub.open);
  QMFolder top;
  top.Unmarshal("h=9&open=1");
  EXPECT_FALSE(top.open);
  // The copy constructor applies the same rule through the parent: with parent 40 the copy stays
  // open, and with parent 0 it comes out closed although its source was open.
  QMFolder copy(bin);
  EXPECT_TRUE(copy.open);
  copy.parent = 0;
  EXPECT_FALSE(QMFolder(copy).open);
}

TEST(SequenceRecords, GroupMembersComeBackReversed) {
  QMGroup group;
  // AddClip puts the new member at the front. The record is written from front to back and reading
  // reverses it, so 5, 9 comes back as 9, 5.
  group.AddClip(9);
  group.AddClip(5);  // the list now reads 5, 9
  EXPECT_EQ(Marshalled(group), "members=2&hmember0=5&hmember1=9");
  QMGroup read;
  read.Unmarshal(Marshalled(group).c_str());
  EXPECT_EQ(Handles(read.members), (std::vector<uint32_t>{9, 5}));

  QMGroup gap;
  // The missing hmember1 keeps its place as a handle of 0, so the later members do not move up.
  gap.Unmarshal("members=3&hmember0=4&hmember2=6");
  EXPECT_EQ(Handles(gap.members), (std::vector<uint32_t>{6, 0, 4}));
  // A damaged count builds no more members than the record has fields.
  QMGroup damaged;
  damaged.Unmarshal("members=2000000000&hmember0=4");
  // The record has two fields, the count itself and hmember0, so two is the upper bound. Trusting
  // the count would mean building two billion nodes.
  EXPECT_LE(damaged.members.GetCount(), 2u);
  EXPECT_TRUE(damaged.ContainsClip(4));
}

TEST(SequenceRecords, BookmarksAndSubtitleTracks) {
  LTimeLineBookmark bookmark("A&B=C+D", 12500, LGuiColorRef(0x12, 0x34, 0x56));
  std::string line = Marshalled(bookmark);
  // The colour is one decimal number with red in the highest byte: 0x123456 is 1193046. On
  // reading, each byte becomes the high half of a 16-bit channel, so 0x12 gives 0x1200.
  EXPECT_EQ(line, "name=A%26B%3DC%2BD&position=12500&color=1193046");
  LTimeLineBookmark read;
  read.Unmarshal(line.c_str());
  EXPECT_STREQ(read.GetName(), "A&B=C+D");
  EXPECT_EQ(read.position, 12500);
  EXPECT_EQ(read.colour.red, 0x1200);
  EXPECT_EQ(read.colour.blue, 0x5600);
  LTimeLineBookmark plain;
  // A plus and a bare space both read as a space, though writing produces neither for a name. The
  // absent position gives 0.
  plain.Unmarshal("name=Intro+part 2");
  EXPECT_STREQ(plain.GetName(), "Intro part 2");
  EXPECT_EQ(plain.position, 0);

  QMSubtitleTrack subtitles;
  EXPECT_EQ(Marshalled(subtitles), "h=" + std::to_string(subtitles.handle) + "&name=");
  QMSubtitleTrack named;
  named.Unmarshal("h=31&name=English %28SDH%29");
  EXPECT_EQ(named.handle, 31u);
  EXPECT_STREQ(named.GetName(), "English (SDH)");
  EXPECT_EQ(PythonQueryFields(Marshalled(named)), (std::vector<std::string>{"h=31", "name=English (SDH)"}));
}

TEST(SequenceRecords, HandleListsFromCommaSeparatedText) {
  struct Case {
    const char* text;
    // A zero is skipped and reading goes on, but anything other than a comma after a number, or a
    // number too large for 32 bits, ends it. What was read before that stays: "5,x,7" gives 5, and
    // "99999999999,4" gives nothing.
    std::vector<uint32_t> handles;
  } cases[] = {{"5,0,7", {5, 7}}, {"5,x,7", {5}}, {"12", {12}},   {"", {}},
               {"3,", {3}},       {"3 ,4", {3}},  {"99999999999,4", {}}};
  for (const Case& c : cases) {
    QMHandleList list;
    // The handle put in beforehand must be gone afterwards, even for empty text: the call replaces
    // the list and does not add to it.
    list.AddHandle(1000);
    QMUnmarshalHandlesList(c.text, list);
    EXPECT_EQ(Handles(list), c.handles) << c.text;
  }
}

}  // namespace
