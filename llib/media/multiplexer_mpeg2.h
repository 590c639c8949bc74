// LMultiplexerMPEG2: the VOB files of a DVD-Video title or menu. An MPEG-2 program stream
// cut into 2048-byte packs, with a navigation pack (NAV) at the start of every video object
// unit (VOBU, from one I picture to the next), MPEG-2 video, AC-3 sound in private stream 1
// (sub-stream 0x80) and one subpicture stream (0x20), split into files of about 1 GB named
// from "VOB_VOBMask". The parts after the caller's first file are written under temporary
// names beside their own and put in place only by a Finish that succeeded: a title that
// fails or is abandoned leaves none of them. The NAV packs are filled as far as they are
// known while writing; the authoring reads them back to complete their addresses and
// search tables.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "llib/gen/rational.h"
#include "llib/media/multiplexer.h"
#include "llib/media/multiplexer_output.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/file_stream.h"

class LMultiplexerMPEG2 : public LMultiplexer<LOutputStreamFileNotify> {
public:
  // A file that has grown beyond this is closed at the next VOBU and the title goes on in
  // the next part; tests make small files cross it.
  static constexpr int64_t kFileLimit = 1070000000;
  static constexpr int kPackSize = 2048;

  // The stream is open on the title's first file already.
  LMultiplexerMPEG2(const LVideoOutputSettings& settings, LOutputStreamFileNotify& stream,
                    int64_t fileLimit = kFileLimit);
  ~LMultiplexerMPEG2() override;

  // Export type 7 with MPEG-2 video.
  static bool IsSupported(const LVideoOutputSettings& settings);

  bool Init() override { return true; }
  // Stream 1 MPEG-2 pictures with their picture-type flags, 2 one AC-3 frame, 3 one
  // subpicture unit; other streams are accepted and not written. An empty packet is
  // refused.
  bool WritePacket(const LMediaPacket& packet, int stream) override;
  bool Finish() override;
  // The title will not be finished: the parts begun after the first go, and the caller's
  // first file is closed as it is, for the caller to remove. Finish answers false after it.
  void Abandon();

  // The name of the file being written, from the mask; empty without a mask.
  const char* GetFileName() const { return fileName_; }
  int GetFilePart() const { return part_; }

private:
  // A piece of a pack's content.
  struct Bytes {
    const uint8_t* data;
    size_t size;
  };
  // How a pack whose PES packet leaves room is completed: by a padding packet where one
  // fits, else by stuffing bytes in the PES header or in the pack header; or with zeros
  // inside the PES packet.
  enum Fill { kFillPESStuffing, kFillPackStuffing, kFillZeros };
  enum VideoHeader { kContinuation, kFirstIntra, kIntra };

  void CountPack();
  int64_t Stamp(const LMediaPacket& packet, int64_t time) const;
  int64_t VideoStamp(int64_t videoTime) const;
  bool WritePackHeader(uint8_t* pack, int stuffing);
  bool WritePESPack(uint8_t streamId, uint8_t flags1, uint8_t flags2, Bytes headerData,
                    std::initializer_list<Bytes> content, Fill fill);
  bool WriteVideoPack(VideoHeader kind, std::initializer_list<Bytes> content, int64_t pts,
                      int64_t dts);
  bool WriteNavPlaceholder();
  bool WriteSoundPack(size_t payload, bool final);

  bool ProcessVideo(const LMediaPacket& packet);
  bool WriteVideoData(const LMediaPacket& packet, bool intra);
  bool ProcessAudio(const LMediaPacket& packet);
  bool ProcessSubpicture(const LMediaPacket& packet);
  void StartTitle(const LMediaPacket& packet);

  bool CompleteNavPack(int64_t endTime, bool last);
  bool PatchEndTimes(int64_t endTime);
  bool NextFile();
  // The parts after the first into their places; false, with the rest removed, when one
  // cannot be put there.
  bool CommitParts();
  void DropParts();

  struct Part {
    std::string temporary, target;
  };

  LMultiplexerOutput out_;
  int64_t fileLimit_;
  int vobNumber_;
  char mask_[260] = {};
  LFilePathBuffer fileName_ = {};
  int part_ = 1;
  std::vector<Part> parts_;  // after the first, in order
  bool finished_ = false;
  bool finishResult_ = true;

  uint64_t scr_ = 0;
  uint64_t navScr_ = 0;
  int64_t packCounter_ = 0;
  int64_t navSector_ = 0;
  int vobuPacks_ = 0;
  int previousVobuPacks_ = -1;

  std::vector<uint8_t> video_;  // bytes of earlier pictures not yet in a pack
  std::vector<uint8_t> sound_;  // AC-3 bytes not yet in a pack
  // The frames that start in sound_: where, and their 90 kHz stamps.
  struct SoundStart {
    size_t offset;
    int64_t pts;
  };
  std::deque<SoundStart> soundStarts_;

  int64_t navBody_ = 0;
  std::vector<int64_t> endTimeFields_;  // of the NAV packs in the current file
  int64_t vobuStart_ = 0;               // 90 kHz with the offset
  uint32_t referenceEnds_[3] = {};
  uint16_t soundSync_ = 0;

  LRational videoTimeBase_ = {1, 90000};
  bool videoSeen_ = false;
  int64_t highest_ = 0;  // in the video time base
  int64_t pictures_ = 0;
  int64_t vobuStartPicture_ = 0;
  int32_t previousFlags_ = 0;
  bool vobuOpen_ = false;
  bool firstPictureHeader_ = true;
  bool firstNavPending_ = true;
  bool firstSoundPack_ = true;
  bool started_ = false;
};
