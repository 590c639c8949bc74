// The library writer for disc authoring: subtitle streams encoded as the frames go by,
// and VOB mode, where the multiplexer's packs are gathered into VOB units, recorded in
// the NAV-pack vector and written into the VOB file series.
#include <algorithm>
#include <cstring>

#include "llib/gen/utf8_text.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/ffmpeg_sink_manager.h"
#include "llib/unix/file.h"

namespace {

// Clips from the subtitle container and packs from the multiplexer take separate paths here.
// InitSubtitles opens an encoder and an output stream for each subtitle stream, and WriteSubtitles
// then sends out the clips due at a picture's position. For VOB output, OpenVOBOutput makes the
// multiplexer write into write_packet, from where VOBAppendPacketData cuts the data into packs,
// keeps the NAV records and collects packs in packBuffer_ until VOBWriteData passes them to the
// file series. Fill, position, NAV index and pack count carry over from call to call, so packs
// must arrive in stream order. A null data pointer flushes what is still buffered.
constexpr size_t kSubtitleBufferBytes = 900000;
constexpr size_t kNavRecordsAdded = 6000;
constexpr int kTextCut = 259;
constexpr uint8_t kContrastPattern[] = {0x03, 0x03, 0x7F, 0x04, 0xF0, 0x00};
constexpr uint8_t kContrastPatched[] = {0xF8, 0x80};
constexpr uint32_t kSubpictureColours[4] = {0x00000000u, 0xFF000000u, 0xFF808080u, 0xFFFFFFFFu};

// What the text encoders need to take dialogue lines at all.
constexpr const char kASSHeader[] =
    "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
    "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
    "OutlineColour, "
    "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, "
    "Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
    "Style: "
    "Default,Arial,16,&Hffffff,&Hffffff,&H0,&H0,0,0,0,0,100,100,0,0,1,1,0,2,10,10,10,0\r\n\r\n"
    "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
    "Text\r\n";

// A dialogue line as the encoders take text: line breaks as \N, cut at 259 bytes on a
// character boundary.
std::string DialogueLine(const char* text) {
  // The extra byte leaves room for the terminating zero that ends the loop below.
  char cut[kTextCut + 1];
  LUTF8CopyCut(cut, text ? text : "", kTextCut);
  // The fields before the text of an ASS event, without start and end times: those travel with the
  // packet. "Default" names the style defined in kASSHeader.
  std::string line = "0,0,Default,,0,0,0,,";
  for (const char* p = cut; *p; ++p) {
    // Dropping the carriage return makes a CR LF pair one \N. The cut was made before this
    // expansion, so the finished line can be longer than 259 bytes.
    if (*p == '\r') continue;
    if (*p == '\n')
      line += "\\N";
    else
      line += *p;
  }
  return line;
}

}  // namespace

// Changes the first match alone and reports whether there was one. All six pattern bytes must lie
// within size. With a match at offset 2, bytes 6 and 7 become F8 80 and the rest stays as it was.
bool LPatchSubpictureContrast(uint8_t* unit, int size) {
  if (!unit || size <= 0) return false;
  uint8_t* end = unit + size;
  uint8_t* at = std::search(unit, end, std::begin(kContrastPattern), std::end(kContrastPattern));
  if (at == end) return false;
  std::copy(std::begin(kContrastPatched), std::end(kContrastPatched), at + 4);
  return true;
}

// Needs subtitles and output_ to be set. The contexts and streams made here are what WriteSubtitle
// looks up later by index.
bool LFFMPEGSinkManager::InitSubtitles() {
  // Every encoder first: a stream added without one would fail the whole header.
  std::vector<const AVCodec*> encoders;
  for (int j = 0; j < subtitles->GetStreamCount(); ++j) {
    const LSubtitleStream* stream = subtitles->GetStream(j);
    const AVCodec* encoder = stream ? lff::avcodec_find_encoder(LFFMPEGCodecIDFromNumber(
                                          LSubtitleEncoderCodecNumber(stream->GetFormat())))
                                    : nullptr;
    if (!encoder) return false;
    encoders.push_back(encoder);
  }
  // One buffer serves all subtitle streams, since WriteSubtitle encodes and hands over one clip at
  // a time.
  subtitleBuffer_.assign(kSubtitleBufferBytes, 0);
  const int width = videoFormat_.imageFormat.width, height = videoFormat_.imageFormat.height;
  for (int j = 0; j < int(encoders.size()); ++j) {
    SubtitleStream s;
    s.index = j;
    s.context = lff::avcodec_alloc_context(encoders[size_t(j)]);
    if (!s.context) return false;
    AVCodecContext& c = *s.context;
    c.codec_id = encoders[size_t(j)]->id;
    c.codec_type = AVMEDIA_TYPE_SUBTITLE;
    c.thread_count = 1;
    // Milliseconds, the unit of clip.start and clip.duration, so both go into packets unconverted.
    c.time_base = {1, 1000};
    c.width = width;
    c.height = height;
    if (c.codec_id != AV_CODEC_ID_DVD_SUBTITLE) {
      // Taken from the library's allocator because freeing the codec context frees the header too.
      c.subtitle_header = static_cast<uint8_t*>(lff::av_malloc(sizeof kASSHeader));
      if (!c.subtitle_header) {
        lff::avcodec_free_context(&s.context);
        return false;
      }
      std::memcpy(c.subtitle_header, kASSHeader, sizeof kASSHeader);
      // The terminating zero is copied but not counted in the size.
      c.subtitle_header_size = int(sizeof kASSHeader - 1);
    }
    // The parameters are copied after the encoder is open, so that they include what opening it
    // filled in.
    if (lff::avcodec_open(&c, encoders[size_t(j)], nullptr) < 0 ||
        !(s.stream = lff::av_new_stream(output_, j + 2)) ||
        lff::avcodec_parameters_from_context(s.stream->codecpar, &c) < 0) {
      lff::avcodec_free_context(&s.context);
      return false;
    }
    // Writing the header may replace this time base, so WriteSubtitle states its packet's units
    // itself.
    s.stream->time_base = c.time_base;
    subtitleStreams_.push_back(s);
  }
  return true;
}

// The results are dropped because false from WriteSubtitle can also mean that no clip was due.
void LFFMPEGSinkManager::WriteSubtitles(int position) {
  if (!subtitles) return;
  for (int i = 0; i < subtitles->GetStreamCount(); ++i) WriteSubtitle(i, position);
}

// Sends at most one clip per call, so two that fall due together go out at successive pictures.
// With a clip from 200 to 700 ms, a call at 160 stops at it and a call at 200 writes it with time
// stamp 200.
bool LFFMPEGSinkManager::WriteSubtitle(int index, int position) {
  auto found = std::find_if(subtitleStreams_.begin(), subtitleStreams_.end(),
                            [index](const SubtitleStream& s) { return s.index == index; });
  LSubtitleStream* stream = subtitles ? subtitles->GetStream(index) : nullptr;
  if (found == subtitleStreams_.end() || !stream || !headerWritten_ || finished_) return false;
  const int frameWidth = videoFormat_.imageFormat.width,
            frameHeight = videoFormat_.imageFormat.height;
  const bool bitmap =
      stream->GetFormat() != kLSubtitlePlainText && stream->GetFormat() != kLSubtitleSSA;
  for (LSubtitleClip& clip : stream->GetClips()) {
    // Stopping here relies on clips sorted by start: one filed behind a later start would wait for
    // that one.
    if (clip.start > position) break;
    // Clips written or already over are passed over, so later ones are reached.
    if (clip.written || clip.GetEnd() < position) continue;
    // Marked before the checks and the encoding, so a clip that has no usable bitmap or fails to
    // encode is not tried again at the next picture.
    clip.written = true;

    AVSubtitleRect rect = {};
    rect.x = clip.marginLeft;
    rect.y = std::max(clip.marginTop, 2);
    rect.w = frameWidth - clip.marginLeft - clip.marginRight;
    rect.h = frameHeight - clip.marginTop - clip.marginBottom;
    // The palette and the line are declared outside the branches because rect points into them
    // until the encoder has run.
    uint32_t palette[16];
    std::string line;
    if (bitmap) {
      const LImageBuffer* image = clip.bitmap;
      if (!clip.hasBitmap || !image || !image->IsValid() || image->GetPixelFormat() != LPF_I8)
        continue;
      // Never more than the bitmap holds.
      rect.w = std::min(rect.w, image->GetWidth());
      // A 720 x 100 bitmap without margins in a 720 x 576 frame gives 100 rows here, not 576.
      rect.h = std::min(rect.h, image->GetHeight());
      if (rect.w <= 0 || rect.h <= 0) continue;
      // Colour 0 clear, 1 black, 2 grey, 3 white: the encoder takes each colour's alpha as
      // its contrast, so opaque entries everywhere would cover the picture with a black box.
      for (int i = 0; i < 16; ++i) palette[i] = i < 4 ? kSubpictureColours[i] : 0xFFFFFFFFu;
      rect.type = SUBTITLE_BITMAP;
      rect.nb_colors = 4;
      rect.data[0] = const_cast<uint8_t*>(image->GetPictureRow(0));
      rect.linesize[0] = image->GetPictureStride();
      rect.data[1] = reinterpret_cast<uint8_t*>(palette);
    } else {
      line = DialogueLine(clip.text.GetString());
      rect.type = SUBTITLE_ASS;
      rect.ass = line.data();
    }
    AVSubtitleRect* rects[1] = {&rect};
    AVSubtitle subtitle = {};
    subtitle.start_display_time = 0;
    // Counted in milliseconds from pts, not from the start of the title; a negative duration
    // becomes 0.
    subtitle.end_display_time = uint32_t(clip.duration > 0 ? clip.duration : 0);
    subtitle.num_rects = 1;
    subtitle.rects = rects;
    // The library wants microseconds here: a start of 200 ms becomes 200000.
    subtitle.pts = lff::av_rescale_q(clip.start, {1, 1000}, kLFFMicroseconds);
    int size = lff::avcodec_encode_subtitle(found->context, subtitleBuffer_.data(),
                                            int(subtitleBuffer_.size()), &subtitle);
    if (size <= 0) return false;
    // A unit without the pattern goes out as encoded.
    if (bitmap) LPatchSubpictureContrast(subtitleBuffer_.data(), size);
    AVPacket* packet = lff::av_packet_alloc();
    if (!packet) return false;
    // The packet borrows the buffer without a reference of its own, so freeing the packet leaves
    // subtitleBuffer_ alone.
    packet->data = subtitleBuffer_.data();
    packet->size = size;
    packet->flags = AV_PKT_FLAG_KEY;
    packet->pts = packet->dts = clip.start;
    packet->duration = clip.duration;
    // The subtitle stream's own index: stream numbers need not follow the container's.
    bool written = WriteEncoded(packet, {1, 1000}, found->stream);
    lff::av_packet_free(&packet);
    return written;
  }
  return false;
}

bool LFFMPEGSinkManager::OpenVOBOutput() {
  LFilePathBuffer folder, name;
  if (!LFile::_GetFolderFromPath(folder, path_.c_str()) ||
      !LFile::_GetFileFromPath(name, path_.c_str()))
    return false;
  // Without a mask the title keeps the name it was given.
  const char* mask = choices_.vobMask.empty() ? name : choices_.vobMask.c_str();
  vobFiles_ = std::make_unique<LVOBFileSeries>(folder, mask, choices_.vobTitleSet, choices_.menu,
                                               vobFileBytes_);
  packBuffer_.assign(kVOBPackBufferBytes, 0);
  packFill_ = 0;
  runningPosition_ = 0;
  navIndex_ = 0;
  firstNavSeen_ = false;
  packCount_ = 0;
  // The context takes this buffer over once it exists; if making it fails, the buffer is still
  // ours to free.
  unsigned char* buffer = static_cast<unsigned char*>(lff::av_malloc(kLVOBPackSize));
  if (!buffer) return false;
  vobOutput_ =
      lff::avio_alloc_context(buffer, kLVOBPackSize, 1, this, nullptr, &write_packet, nullptr);
  if (!vobOutput_) {
    lff::av_free(buffer);
    return false;
  }
  // Packs already passed on may be in a finished file, so the multiplexer must not seek back to
  // change them.
  vobOutput_->seekable = 0;
  vobOutput_->max_packet_size = kLVOBPackSize;
  output_->pb = vobOutput_;
  // Tells the library that pb belongs to the caller and is not its own to close.
  output_->flags |= AVFMT_FLAG_CUSTOM_IO;
  return true;
}

int LFFMPEGSinkManager::write_packet(void* opaque, uint8_t* data, int length) {
  auto* self = static_cast<LFFMPEGSinkManager*>(opaque);
  return self->VOBAppendPacketData(data, length) ? length : AVERROR(EIO);
}

// The record of the latest NAV pack, or null before the first one or when nobody asked for
// records.
NAVPackData* LFFMPEGSinkManager::CurrentNav() {
  return navPacks && firstNavSeen_ && navIndex_ < navPacks->GetSize() ? &(*navPacks)[navIndex_]
                                                                      : nullptr;
}

bool LFFMPEGSinkManager::VOBAppendPacketData(const uint8_t* data, int length) {
  if (!vobFiles_) return false;
  if (!data) {
    bool written = VOBWriteData(packBuffer_.data(), packFill_);
    packFill_ = 0;
    return written;
  }
  // The multiplexer writes whole packs; a piece of one would shift every pack after it.
  if (length % kLVOBPackSize != 0) {
    failed_ = true;
    return false;
  }
  for (int at = 0; at < length; at += kLVOBPackSize) {
    const uint8_t* pack = data + at;
    int part = 0;
    int64_t inFile = 0;
    vobFiles_->Locate(runningPosition_, part, inFile);
    int offset = 0, id = 0;
    // This first parse has no record to fill and just tells whether the pack is a NAV pack, so
    // that records are not spent on others.
    const bool parsed = LVOBParsePacket(pack, offset, id, nullptr, inFile, runningPosition_, part);
    const bool nav = parsed && id == kLVOBNavStreamId;
    if (nav && navPacks) {
      // The first NAV pack takes record 0 and later ones move on by one, so navIndex_ stays on the
      // current unit's record.
      if (firstNavSeen_) ++navIndex_;
      firstNavSeen_ = true;
      // Keeps a spare record after the current one. With 2 records and index 1 the size becomes 2
      // + 6000 = 6002. The resize comes before the reference below is taken, as it may move the
      // records.
      if (navIndex_ + 1 >= navPacks->GetSize()) {
        const size_t before = navPacks->GetSize();
        navPacks->SetSize(std::max(before, navIndex_ + 1) + kNavRecordsAdded);
        for (size_t i = before; i < navPacks->GetSize(); ++i) (*navPacks)[i] = NAVPackData();
      }
      NAVPackData& record = (*navPacks)[navIndex_];
      record.startTime = record.endTime = -1;
      // The first parse may have moved offset, so the second starts again from the head of the
      // pack.
      offset = 0;
      LVOBParsePacket(pack, offset, id, &record, inFile, runningPosition_, part);
    }
    // Each write holds whole VOB units where the buffer allows; a unit longer than the
    // buffer goes out in pieces rather than losing its end.
    if ((nav || packFill_ + kLVOBPackSize > packBuffer_.size()) && packFill_ > 0) {
      bool written = VOBWriteData(packBuffer_.data(), packFill_);
      packFill_ = 0;
      if (!written) return false;
    }
    std::memcpy(packBuffer_.data() + packFill_, pack, kLVOBPackSize);
    packFill_ += kLVOBPackSize;
    runningPosition_ += kLVOBPackSize;
    ++packCount_;
  }
  return true;
}

bool LFFMPEGSinkManager::VOBWriteData(const uint8_t* data, size_t length) {
  // With nothing to write, the answer is whether an earlier write to the series failed.
  if (length == 0) return !vobFiles_->HasFailed();
  if (!vobFiles_->Write(data, length)) {
    failed_ = true;
    return false;
  }
  return true;
}

// Called with the pack count taken before a picture was written; an unchanged count means no pack
// came out, so there is no end to note. The distance from the unit's NAV pack goes into the first
// slot still 0: with the NAV pack at 100 and packsBefore 112 it is 12. Once the slots are full,
// further pictures are ignored.
void LFFMPEGSinkManager::NoteNavReference(int64_t packsBefore, bool video, bool key) {
  NAVPackData* nav = CurrentNav();
  if (packCount_ == packsBefore || !videoStream_ || !video || key || !nav) return;
  for (int32_t& end : nav->referenceEnd) {
    if (end == 0) {
      end = int32_t(packsBefore - nav->packNumber);
      return;
    }
  }
}
