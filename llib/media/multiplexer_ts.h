// LMultiplexerTS: export type 13, an MPEG-2 transport stream of one program with one video
// and one sound stream. With "M2TS_BDAV" (the default) it is the Blu-ray form: 192-byte
// source packets (a 4-byte arrival time stamp before each transport packet), H.264 and
// Blu-ray LPCM, PAT, PMT and SIT with the Blu-ray registration descriptors, a length of
// whole aligned units (32 source packets), and once finished a clip information file
// (".clpi", named after "M2TS_Path") with the clip's sequence, program and entry-point
// map. Without it, plain 188-byte packets of MPEG-2 video and AC-3. Every time stamp
// carries an offset of 600 s.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "llib/media/multiplexer.h"
#include "llib/media/multiplexer_output.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/file_stream.h"

class LMultiplexerTS : public LMultiplexer<LOutputStreamFileNotify> {
public:
  // The stream is open already; the settings are copied.
  LMultiplexerTS(LOutputStreamFileNotify& stream, const LVideoOutputSettings& settings);
  ~LMultiplexerTS() override;

  // Export type 13 with H.264 and Blu-ray PCM ("M2TS_BDAV") or MPEG-2 and AC-3 (without).
  static bool IsSupported(const LVideoOutputSettings& settings);

  // The MPEG-2 CRC-32 of the program tables (polynomial 0x04C11DB7, no reflection).
  static uint32_t SectionCRC(const uint8_t* bytes, size_t size);

  // Prepares the tables; nothing is written yet.
  bool Init() override;
  // Stream 1 video (H.264 in start-code form, key frames flagged), 2 sound (Blu-ray LPCM
  // packets with their header, or AC-3 frames); other streams, and stream 3, which carries
  // nothing of ours, are accepted and not written. An empty packet is refused.
  bool WritePacket(const LMediaPacket& packet, int stream) override;
  // Writes the held-back sound, the filler up to a whole aligned unit and the clip
  // information file.
  bool Finish() override;

  // Where the clip information goes: "M2TS_Path" with the extension ".clpi"; empty
  // without BDAV or a path, and for a path too long to take the extension.
  const char* GetClipInfoPath() const { return clipInfoPath_; }

private:
  struct PES {
    int64_t pts;  // 90 kHz with the offset
    std::vector<uint8_t> bytes;
  };
  struct EntryPoint {
    int64_t pts;
    uint32_t spn;
  };

  int64_t Stamp(const LMediaPacket& packet, int64_t time) const;
  void BuildPES(PES& pes, uint8_t streamId, const LMediaPacket& packet, int64_t pts,
                int64_t dts) const;
  bool WriteSourcePacket(uint32_t arrival, const uint8_t* transport);
  bool WriteTables();
  bool InsertPCRPacket();
  bool WriteNullPacket();
  bool WritePESPacket(const PES& pes, uint16_t pid, uint8_t& counter);
  bool WriteHeldSound(int64_t before);
  std::vector<uint8_t> BuildClipInfo() const;

  LMultiplexerOutput out_;
  LVideoOutputSettings settings_;
  bool bdav_;
  bool clipInfoWanted_;
  LFilePathBuffer clipInfoPath_ = {};
  bool initialised_ = false;
  bool finished_ = false;
  bool finishResult_ = true;

  uint32_t spn_ = 0;
  int64_t lastDecode_;
  bool tablesWritten_ = false;
  int64_t lastTables_ = 0;
  int64_t highest_;
  bool clockSet_ = false;
  uint64_t arrival_ = 0;  // 27 MHz
  uint64_t pcr_ = 0;      // 27 MHz
  int64_t nextPCR_;       // 90 kHz

  uint8_t tableCounter_ = 0;
  uint8_t videoCounter_ = 1;
  uint8_t soundCounter_ = 1;
  uint8_t pat_[184] = {}, pmt_[184] = {}, sit_[184] = {};

  std::vector<EntryPoint> entryPoints_;
  std::deque<PES> heldSound_;
  PES pes_;  // reused for every packet written at once
};
