// How a track view paints: rows, clips with their selection colours, preview-cache marks,
// transition and fade-in bars, clip buttons, ghosts of a drag, the new-track strip and
// the lines of the ripple insert, snapping, bookmarks, selection, cursor and in and out.
#include <algorithm>

#include "llib/effects/transition.h"
#include "llib/gui/gui_brush.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/image_draw.h"
#include "llib/gui/paint_surface.h"
#include "engine/gui_cache_manager.h"
#include "project/file_fingerprint.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"
#include "ui/clip_fade_bar.h"
#include "ui/track_view.h"
#include "ui/track_view_resources.h"
#include "ui/video_time_line_control.h"

namespace {

// One set for each track type. line also colours the row separators, the strip's gradient and the
// hatching of a locked track.
struct ViewColours {
  LGuiColorRef background, row, activeRow, line;
};
const ViewColours kVideoColours{{173, 191, 206}, {144, 161, 175}, {120, 134, 145}, {101, 125, 145}};
const ViewColours kAudioColours{{204, 199, 219}, {179, 173, 198}, {143, 139, 158}, {117, 107, 147}};

const LGuiColorRef kClipTop(182, 182, 182), kClipBottom(96, 96, 96);
// A clip that is both the main selection and selected takes the main colours; the choice is made
// in that order wherever a body is painted.
const LGuiColorRef kMainTop(40, 90, 245), kMainBottom(15, 40, 145);
const LGuiColorRef kSelectedTop(172, 162, 245), kSelectedBottom(86, 86, 165);
const LGuiColorRef kCacheStrip(212, 212, 212);
const LGuiColorRef kCachedRegion(134, 192, 95);
const LGuiColorRef kFadeBar(215, 127, 12);
const LGuiColorRef kDarkGrey(64, 64, 64);
const LGuiColorRef kMidGrey(128, 128, 128);
const LGuiColorRef kLightGrey(200, 200, 200);
const LGuiColorRef kButtonBorder(48, 48, 48);
const LGuiColorRef kGhostBar(86, 86, 165);
const LGuiColorRef kRed(255, 0, 0);
const LGuiColorRef kBlack(0, 0, 0);
const LGuiColorRef kWhite(255, 255, 255);

const char* const kVideoOverlayText = "Drag and drop your video, text and image clips here to overlay";
const char* const kAudioMixText = "Drag and drop your audio clips here to mix";
const char* const kVideoText = "Drag and drop your video, text and image clips here";
const char* const kAudioText = "Drag and drop your audio clips here";

// The pen stays set in the context after the call, so code that draws lines by itself has to
// choose its own first.
void SetLinePen(LPaintContext& ctx, const LGuiColorRef& c, bool dashed) {
  if (dashed)
    LPaintSurface::SetPen(ctx, LGuiDashPen(c));
  else
    LPaintSurface::SetPen(ctx, LGuiSolidPen(c));
}

void VerticalLine(LPaintContext& ctx, const LGuiColorRef& c, int x, int y1, int y2, bool dashed = false) {
  SetLinePen(ctx, c, dashed);
  LPaintSurface::DrawLine(ctx, x, y1, x, y2);
}

void HorizontalLine(LPaintContext& ctx, const LGuiColorRef& c, int x1, int x2, int y, bool dashed = false) {
  SetLinePen(ctx, c, dashed);
  LPaintSurface::DrawLine(ctx, x1, y, x2, y);
}

// A one-pixel frame inside (x, y, w, h).
void Frame(LPaintContext& ctx, const LGuiColorRef& c, int x, int y, int w, int h) {
  // Callers may pass sizes that have shrunk to nothing, as the inner frame of a ghost only 2
  // pixels wide does.
  if (w < 1 || h < 1) return;
  LPaintSurface::FillRect(ctx, c, x, y, w, 1);
  LPaintSurface::FillRect(ctx, c, x, y + h - 1, w, 1);
  LPaintSurface::FillRect(ctx, c, x, y, 1, h);
  LPaintSurface::FillRect(ctx, c, x + w - 1, y, 1, h);
}

// right and bottom lie one past the last pixel, as left plus width and top plus height.
struct PaintRect {
  int left, top, right, bottom;
};

// The origin is cut to whole pixels and the size rounded: an x of 10.7 with a width of 20.6 gives
// 10 to 31.
PaintRect UpdateRect(const LPaintContext& ctx) {
  int l = int(ctx.updateX), t = int(ctx.updateY);
  return {l, t, l + int(ctx.updateWidth + 0.5f), t + int(ctx.updateHeight + 0.5f)};
}

// A picture without pixels is skipped, so a button or strip can be painted without its image.
void DrawPicture(LPaintContext& ctx, const LImageBuffer& picture, int x, int y, double opacity) {
  if (picture.GetWidth() > 0 && picture.GetHeight() > 0) LImageAlphaDraw(ctx.target, picture, x, y, opacity);
}

}  // namespace

// Paints from back to front: background, rows with their ghosts, new-track strip, insertion band,
// then the lines across the whole view. It also rebuilds the transition buttons and, row by row,
// the bars, so these lists are as fresh as the last paint.
void QMTrackView::Prepaint(LPaintContext& ctx) {
  const int W = surfaceWidth, H = surfaceHeight;
  // Emptied before the size check, so a view without area keeps no buttons from an earlier paint.
  lTransitionButtons.Clear();
  if (W < 1 || H < 1) return;
  // A paint is one moment's view of the media files: each is looked at once in it, however
  // many clips show it.
  QMFileFingerprintScope fingerprints;
  std::unordered_map<std::string, SoundCacheFiles> soundFiles;
  soundFilesSeen_ = &soundFiles;
  // Clears the member on every way out. It is declared after the map, so the pointer is reset
  // before the map it points to is destroyed.
  struct EndOfPaint {
    std::unordered_map<std::string, SoundCacheFiles>*& seen;
    ~EndOfPaint() { seen = nullptr; }
  } endOfPaint{soundFilesSeen_};
  const ViewColours& colours = Type == kQMTrackVideo ? kVideoColours : kAudioColours;
  const bool video = Type == kQMTrackVideo;
  const QMSequence* sequence = Sequence();
  const PaintRect paint = UpdateRect(ctx);
  LPaintSurface::FillRect(ctx, colours.background, paint.left, paint.top, paint.right - paint.left,
                          paint.bottom - paint.top);
  const bool anyLocked = sequence && sequence->IsAnyTrackLocked();

  // running is the height used by the rows so far; a band of -1 means that no place for a dragged
  // track has been found yet.
  int running = 0, band = -1;
  for (int i = 0; i < iTrackCount; ++i) {
    QMTrackViewData& entry = *arTrackData[size_t(i)];
    if (!entry.track) continue;
    int h = GetRowHeight(i);
    // Video rows grow upwards from the bottom and audio rows downwards from the top. With a height
    // of 200 and rows of 49, video rows start at 151 and 102, audio rows at 0 and 49.
    int top = video ? H - running - h : running;
    // Opens a gap on the side of this row that faces the rows before it: below a video row, above
    // an audio row. The rows after it move on by the same amount through running.
    if (i == iTrackDragIndex) {
      if (video) {
        top -= kInsertionBand;
        band = top + h;
      } else {
        band = top;
        top += kInsertionBand;
      }
      running += kInsertionBand;
    }
    running += h;
    if (top + h <= paint.top || top >= paint.bottom) {
      // The button list was emptied for the whole view, so a row outside the update rectangle must
      // still add its buttons or they could not be hit after a partial repaint.
      PaintTransitionButtons(ctx, entry, *entry.track, top, h);
      continue;
    }
    PaintTrack(ctx, entry, top, h);
    // Ghosts come after the row's own clips, so that they lie on top of them.
    PaintGhostClips(ctx, i, top, h, entry.track->locked, anyLocked);
    if (qmInsertionLine >= 0) PaintRippleTriangle(ctx, Timeline.GetPixelFromPosition(qmInsertionLine), top + h / 2);
  }
  // The drag index matched no row, so the band goes after the last one.
  if (iTrackDragIndex >= 0 && band < 0) band = video ? H - running - kInsertionBand : running;

  const int stripTop = video ? 0 : running;
  const bool stripPainted = stripTop < paint.bottom && stripTop + kCollapsedHeight > paint.top;
  if (stripPainted) PaintNewTrackStrip(ctx, running);
  // Painted after the rows and the strip, whose fills would cover it.
  if (band >= 0) LPaintSurface::FillRect(ctx, kDarkGrey, 0, band, W, kInsertionBand);
  PaintLines(ctx, running, stripPainted, stripTop);

  // Requests that gathered up to here go out as one batch. The list is cleared even without a
  // receiver, or it would grow from paint to paint.
  if (!lThumbRequests.empty()) {
    if (thumbRequests_) thumbRequests_->RequestThumbFrames(lThumbRequests);
    lThumbRequests.clear();
  }
}

// Fills the space the rows leave free, above them for video and below them for audio, with a hint
// and with the ghosts that would make a new track.
void QMTrackView::PaintNewTrackStrip(LPaintContext& ctx, int running) {
  const int W = surfaceWidth, H = surfaceHeight;
  const bool video = Type == kQMTrackVideo;
  const ViewColours& colours = video ? kVideoColours : kAudioColours;
  const int y0 = video ? 0 : running, stripHeight = H - running;
  // The six gradient rows sit against the tracks. For video rows taking 98 of 200 pixels the strip
  // is 102 high, and the gradient starts at 0 + 1 + 102 - 7 = 96.
  if (video)
    QMFillRectGradientVertical(ctx, colours.background, colours.line, 0, y0 + 1 + stripHeight - 7, W, 6);
  else
    QMFillRectGradientVertical(ctx, colours.line, colours.background, 0, y0, W, 6);

  // With no clip anywhere the hint is centred in the whole view, across the empty row as well;
  // otherwise it keeps to the strip.
  const bool alone = iTrackCount <= 1 && FirstTrackEmpty();
  const char* text = alone ? (video ? kVideoText : kAudioText) : (video ? kVideoOverlayText : kAudioMixText);
  int bx = 0, by = alone ? 0 : y0, bw = W, bh = alone ? H : stripHeight;
  ctx.SetFont(fntSmall);
  ctx.SetTextColor(kDarkGrey);
  // Laying the text out is the dearest part of a narrow repaint, so its sizes are kept.
  if (placeholderText_ != text || placeholderWidth_ != W) {
    // The first call gives the height when wrapped to the view's width, the second the line width
    // used to place the picture. The values are kept by text and width alone, so a font that could
    // change would have to join the test above.
    int tw = 0, lineHeight = 0;
    LPaintSurface::_MeasureText(ctx, text, W, tw, placeholderHeight_);
    LPaintSurface::_MeasureText(ctx, text, 0, placeholderLineWidth_, lineHeight);
    placeholderText_ = text;
    placeholderWidth_ = W;
  }
  const int th = placeholderHeight_, lineWidth = placeholderLineWidth_;
  // Text that is taller than its area is left out, not cut off; the picture below follows the same
  // rule.
  if (th < bh) LPaintSurface::DrawText(ctx, text, bx, by, bw, bh, kLAlignCenterX, kLAlignCenterY, kLTextNoWrap, 2);
  const QMTrackViewResources& pictures = QMTrackViewResources::Get();
  const LImageBuffer& picture = video ? pictures.videoPlaceholder : pictures.audioPlaceholder;
  // The picture stands 10 pixels to the left of the centred line. With a view of 1000, a line of
  // 400 and a picture of 32 it starts at 300 - 32 - 10 = 258.
  int ph = picture.GetHeight();
  if (ph > 0 && ph < bh)
    DrawPicture(ctx, picture, (W - lineWidth) / 2 - picture.GetWidth() - 10, by + (bh - ph) / 2, 0.5);

  if (!lGhostClips.IsEmpty()) {
    const QMSequence* sequence = Sequence();
    int top = video ? y0 + 1 : y0;
    // The index -1 selects the ghosts that belong to no existing track.
    PaintGhostClips(ctx, -1, top, stripHeight, false, sequence && sequence->IsAnyTrackLocked());
    for (int row : {top, top + 1, top + stripHeight - 4, top + stripHeight - 3})
      HorizontalLine(ctx, kMidGrey, 0, W, row, true);
    for (int column : {0, 1, W - 5, W - 4}) VerticalLine(ctx, kMidGrey, column, top, top + stripHeight - 3, true);
  }
}

// Draws over the finished rows, and what comes later covers what came before: the cursor lies over
// the selection, and the shading outside the in and out points over the cursor.
void QMTrackView::PaintLines(LPaintContext& ctx, int running, bool stripPainted, int stripTop) {
  const int W = surfaceWidth, H = surfaceHeight;
  const bool video = Type == kQMTrackVideo;
  for (const LTimeLineBookmark& bookmark : Timeline.GetBookmarks())
    VerticalLine(ctx, bookmark.colour, Timeline.GetPixelFromPosition(bookmark.position), 0, H, true);
  // Position 0 is a valid place for the line; a negative value means there is none.
  if (qmInsertionLine >= 0) {
    int x = Timeline.GetPixelFromPosition(qmInsertionLine);
    VerticalLine(ctx, kDarkGrey, x, 0, H);
    // Prepaint gives each row it paints its own triangle, so just the strip's is added here.
    if (stripPainted) PaintRippleTriangle(ctx, x, stripTop + 11);
  }
  if (qmSnapLine >= 0) VerticalLine(ctx, kDarkGrey, Timeline.GetPixelFromPosition(qmSnapLine), 0, H, true);
  const ViewColours& colours = video ? kVideoColours : kAudioColours;
  // The line at the left edge runs beside the rows and leaves the strip out.
  if (running > 0) {
    if (video)
      VerticalLine(ctx, colours.line, 0, H - running, H);
    else
      VerticalLine(ctx, colours.line, 0, 0, running);
  }

  // -1 is an unset mark, and two equal marks are an empty selection; neither is drawn.
  if (Timeline.tpMarkStart != -1 && Timeline.tpMarkEnd != -1 && Timeline.tpMarkStart != Timeline.tpMarkEnd) {
    int a = std::max(Timeline.GetPixelFromPosition(Timeline.tpMarkStart), 0);
    int b = std::min(Timeline.GetPixelFromPosition(Timeline.tpMarkEnd), W);
    if (a != b) {
      LGuiColor highlight = LGuiColor::GetSysHighlightColor();
      LDrawClipFadeBar(ctx, a, 0, b - a, H, 125, 125, highlight);
      VerticalLine(ctx, highlight, a, 0, H);
      VerticalLine(ctx, highlight, b, 0, H);
    }
  }

  int cursor = Timeline.GetPixelFromPosition(Timeline.GetPosition());
  VerticalLine(ctx, kRed, cursor, 0, H);
  // Keeps the pixel the line was really painted at, which can differ from the cursor's present
  // place once it moves or the view scrolls.
  iLastCursorX = cursor;

  const QMSequence* sequence = Sequence();
  // The in and out points are all that needs a sequence, so the lines above are drawn without one.
  if (!sequence) return;
  int in = sequence->GetIn(true);
  if (in > 0) {
    int p = Timeline.GetPixelFromPosition(in);
    if (p > 0) LDrawClipFadeBar(ctx, 0, 0, p, H, 175, 175, kBlack);
  }
  int out = sequence->GetOut(true);
  // A difference of 1 from the full duration counts as no out point: 599 of 600 shades nothing,
  // 500 shades from its pixel on. The subtraction is done in 64 bits so that it cannot overflow.
  if (out > 0 && std::abs(int64_t(out) - sequence->GetMaxDuration(true)) > 1) {
    int p = Timeline.GetPixelFromPosition(out);
    if (p < W) LDrawClipFadeBar(ctx, p, 0, W - p, H, 175, 175, kBlack);
  }
}

// The tip is at (x, tipY) and points right; the base stands 8 pixels to the left and is 16 high.
void QMTrackView::PaintRippleTriangle(LPaintContext& ctx, int x, int tipY) {
  LPaintSurface::FillTriangle(ctx, LGuiSolidBrush(kDarkGrey), x, tipY, x - 8, tipY - 8, x - 8, tipY + 8);
}

// Paints one row in layers: fill, clips, bars, dimming, buttons, hatching. Buttons come after the
// dimming, so they stay bright on a muted track.
void QMTrackView::PaintTrack(LPaintContext& ctx, QMTrackViewData& data, int top, int height) {
  const int W = surfaceWidth;
  const QMTrack& track = *data.track;
  const bool video = Type == kQMTrackVideo;
  const ViewColours& colours = video ? kVideoColours : kAudioColours;
  const QMSequence* sequence = Sequence();
  const PaintRect paint = UpdateRect(ctx);
  bool active = sequence && sequence->currentTrack == track.handle;
  LPaintSurface::FillRect(ctx, active ? colours.activeRow : colours.row, 0, top, W, height);
  // The separator is on the side facing the next track: the top for video, the bottom for audio.
  HorizontalLine(ctx, colours.line, 0, W, video ? top : top + height - 1);

  // PaintClip fills the list again and PaintFadeBars draws it after the last clip, since a bar can
  // reach over the next clip's body.
  data.bars.Clear();
  for (int j = 0; j < data.clipCount; ++j) {
    QMTrackClipViewData& element = data.clips[size_t(j)];
    if (!element.clip) continue;
    // Stopping at the first clip that starts beyond the view relies on the clips being in order of
    // their offsets.
    if (Timeline.GetPixelFromPosition(element.clip->GetOffsetEnd(true)) < 0) continue;
    if (Timeline.GetPixelFromPosition(element.clip->offset) > W) break;
    PaintClip(ctx, data, element, track, top, height);
  }
  PaintFadeBars(ctx, data);
  // While an edge is dragged, the bar being resized is drawn from HitBar, over the one computed
  // from the stored durations.
  if ((bResizingTransitionLeft || bResizingTransitionFadeRight) && HitBar.hTrack == track.handle)
    LPaintSurface::FillRect(ctx, kFadeBar, HitBar.rect.left, HitBar.rect.top, HitBar.rect.GetWidth(),
                            HitBar.rect.GetHeight());

  bool hasSolo = sequence && (video ? sequence->HasSoloVideoTrack() : sequence->HasSoloSoundTrack());
  // A track is dimmed when its output is off, or when some track of its type is solo and this one
  // is not.
  if (!track.output || (hasSolo && !track.solo)) LDrawClipFadeBar(ctx, 0, top, W, height, 150, 150, kBlack);

  // A second pass over the clips, because bars and dimming painted after the first would cover the
  // buttons.
  for (int j = 0; j < data.clipCount; ++j) {
    const QMTrackClip* clip = data.clips[size_t(j)].clip;
    if (!clip) continue;
    int start = Timeline.GetPixelFromPosition(clip->offset);
    int end = Timeline.GetPixelFromPosition(clip->offset + clip->GetDuration(true));
    if (end < paint.left) continue;
    if (start > paint.right) break;
    PaintClipButtons(ctx, *clip, track, top, height, start, end);
  }
  PaintTransitionButtons(ctx, data, track, top, height);

  if (track.locked && height > 0) {
    LPaintSurface::SetPen(ctx, LGuiSolidPen(colours.line));
    // The stripes are counted from position 0, so a partial repaint continues them without a
    // break. With 0 at pixel -3 and the rectangle starting at 48, 50 is added and the first line
    // starts at 47.
    int x = Timeline.GetPixelFromPosition(0);
    // Straight to the first line that can reach the paint rectangle.
    if (x < paint.left) x += (paint.left - x) / 10 * 10;
    // A stripe runs down and to the left by the row's height, so it can touch the view until x -
    // height passes the right side.
    for (; x - height < W; x += 10) {
      if (x - height > paint.right) break;
      LPaintSurface::DrawLine(ctx, x, top, x - height, top + height);
    }
  }
}

void QMTrackView::PaintClip(LPaintContext& ctx, QMTrackViewData& data, QMTrackClipViewData& clipData,
                            const QMTrack& track, int top, int height) {
  const QMTrackClip& clip = *clipData.clip;
  const QMClip* shown = Project.GetClip(clip.shownClip);
  // A placement whose project clip is gone paints nothing and adds no bars.
  if (!shown) return;
  const int W = surfaceWidth, rulerWidth = Timeline.surfaceWidth;
  const bool video = Type == kQMTrackVideo;
  const QMSequence* sequence = Sequence();
  const PaintRect paint = UpdateRect(ctx);
  const bool collapsed = IsCollapsed(track);
  int start = Timeline.GetPixelFromPosition(clip.offset);
  int end = Timeline.GetPixelFromPosition(clip.offset + clip.GetDuration(true));
  int c = std::max(0, start), e = std::min(end, W);
  // Leaves the separator free: it is the top pixel of a video row and the last one of an audio
  // row, hence the height of one less below.
  int bodyTop = video ? top + 1 : top;
  const bool sound = shown->GetType() == kQMClipSound;
  // Everything of a clip but its bars lies within its columns.
  if (end < paint.left || start > paint.right) {
    FindCaches(clipData);
    // A bar can reach past its clip. One that ends at 400 may own a bar from 300 to 460, which a
    // repaint starting at 420 still needs.
    if (!sound) AddFadeBars(data, clipData, track, top, collapsed);
    return;
  }
  if (top < paint.bottom) {
    bool main = sequence && sequence->GetMainSelection() == clip.handle;
    bool selected = sequence && sequence->IsClipSelected(clip.handle);
    const LGuiColorRef& upper = main ? kMainTop : selected ? kSelectedTop : kClipTop;
    const LGuiColorRef& lower = main ? kMainBottom : selected ? kSelectedBottom : kClipBottom;
    QMFillRectGradientVertical(ctx, upper, lower, c, bodyTop, e - c, height - 1);
  }
  FindCaches(clipData);

  // Height of the preview-cache strip at the top of the clip, thinner in a collapsed row.
  const int strip = collapsed ? 2 : 3;
  if (top + strip < paint.bottom && end >= 0 && start <= rulerWidth) {
    int x0 = std::max(0, start), x1 = std::min(end, rulerWidth);
    if (sound) {
      PaintWaveForm(ctx, clipData, x0, x1, top, height, nullptr);
    } else if (clipData.thumbnailState && CanClipShowThumbFrames(x1 - x0, height, collapsed)) {
      // The frames start below the bars, which are 7 pixels high, or 2 in a collapsed row.
      PaintThumbFrames(ctx, clip, *clipData.thumbnailState, x0, x1, collapsed ? top + 3 : top + 7,
                       collapsed ? height - 4 : height - 10, nullptr);
    }
  }
  if (!sound) {
    // Nothing of the strip can show when the rectangle starts below it. The grey goes first and
    // the cached regions over it.
    if (paint.top < top + strip) {
      LPaintSurface::FillRect(ctx, kCacheStrip, c + 1, top, e - c - 2, strip);
      PaintCacheMarks(ctx, clip, clipData, top, strip, start, end);
    }
    AddFadeBars(data, clipData, track, top, collapsed);
  }

  const LImageBuffer& linked = QMTrackViewResources::Get().linked;
  if (CanClipShowChainIcon(clip) && linked.GetWidth() > 0) {
    int x = end - linked.GetWidth() - 34;
    int y = video ? top + height - linked.GetHeight() - 2 : top + 2;
    if (-linked.GetWidth() < x && x < rulerWidth) DrawPicture(ctx, linked, x, y, 1.0);
  }
  // Needed just when an end of the clip is near; a clip that spans the whole ruler shows neither
  // end.
  if ((start >= 0 && start <= rulerWidth) || (end >= 0 && end <= rulerWidth))
    VerticalLine(ctx, kDarkGrey, end - 1, bodyTop - 1, bodyTop + height - 1);

  // A clip that is being dragged stays at its old place, bleached and with a dashed outline, while
  // its ghost shows the new one.
  if (HasGhostFor(clip.handle)) {
    int m = std::max(0, start), right = std::min(W, end);
    LDrawClipFadeBar(ctx, m, top, right - m, height, 120, 120, kWhite);
    HorizontalLine(ctx, kLightGrey, m, right, top, true);
    HorizontalLine(ctx, kLightGrey, m, right, top + height - 1, true);
    VerticalLine(ctx, kLightGrey, m, top, top + height, true);
    VerticalLine(ctx, kLightGrey, right, top, top + height, true);
  }
  // Lights up the edge the mouse could resize, but not while the row shows ghosts.
  if (pHitClip && pHitClip->handle == clip.handle && data.ghosts.IsEmpty() &&
      (HitHandle == kQMTrackViewHandleStart || HitHandle == kQMTrackViewHandleEnd)) {
    // At most half of the clip, so that the mark stays on its own side: 30 pixels give 5, 6 pixels
    // give 3.
    int w = std::min((end - start) / 2, 5);
    int x = HitHandle == kQMTrackViewHandleStart ? start : end - w - 1;
    LPaintSurface::FillRect(ctx, track.locked ? kRed : kLightGrey, x, top, w, height);
  }
}

// Marks the parts of the clip with cached preview frames. Regions are in the source's time, so
// they go through the clip's effect chain before they become pixels.
void QMTrackView::PaintCacheMarks(LPaintContext& ctx, const QMTrackClip& clip, const QMTrackClipViewData& clipData,
                                  int top, int stripHeight, int clipStart, int clipEnd) {
  if (!clipData.plainState) return;
  const QMGUIVideoCacheRegionSet* regions = GUICacheManager.GetVideoCacheRegions(clipData.plainState->text.GetString());
  if (!regions) return;
  const int rulerWidth = Timeline.surfaceWidth;
  const LEffectChain& chain = clip.GetEffectChain();
  const int length = clip.GetMaxDuration(false), in = clip.GetIn(false), out = clip.GetOut(false);
  // The pixel of the in point after mapping. Regions are placed relative to it: with the clip at
  // 100, this at 20 and a region at 50, the mark starts at 100 + 50 - 20 = 130.
  const int mappedIn = Timeline.GetPixelFromPosition(chain.MapPosition(in, length, false));
  for (const QMGUIVideoCacheRegion& region : regions->regions) {
    if (region.start >= out || region.end < in) continue;
    int a = chain.MapPosition(region.start, length, false), b = chain.MapPosition(region.end, length, false);
    // The mapping can turn a region round, and the width below needs the smaller end first.
    if (a > b) std::swap(a, b);
    int pa = Timeline.GetPixelFromPosition(a);
    int x = std::max(clipStart + pa - mappedIn, clipStart);
    int width = Timeline.GetPixelFromPosition(b) - pa;
    // Stops one pixel short of the clip's end, where the dark edge line is drawn.
    if (x + width >= clipEnd) width = clipEnd - x - 1;
    // Either end of the mark lies in the ruler's width, or the mark spans all of it.
    bool shows = (x >= 0 && x <= rulerWidth) || (x + width >= 0 && x + width <= rulerWidth) ||
                 (x < 0 && x + width > rulerWidth);
    if (shows && width > 0) LPaintSurface::FillRect(ctx, kCachedRegion, x, top, width, stripHeight);
  }
}

// Lists the bars of one clip, in positions as well as pixels, so that hit testing and edge drags
// can work from them after the paint.
void QMTrackView::AddFadeBars(QMTrackViewData& data, const QMTrackClipViewData& clipData, const QMTrack& track,
                              int top, bool collapsed) {
  const QMTrackClip& clip = *clipData.clip;
  const int barHeight = collapsed ? 2 : 7;
  auto add = [&](bool transition, bool twoSided, uint32_t handle, uint32_t owner, int start, int end, int middle) {
    auto* bar = new QMClipTransitionFadeBar;
    bar->bTransition = transition;
    bar->bTransitionRight = twoSided;
    bar->rect = LRectangle(Timeline.GetPixelFromPosition(start), top, Timeline.GetPixelFromPosition(end),
                           top + barHeight);
    bar->hTransition = handle;
    bar->hClip = owner;
    bar->hTrack = track.handle;
    bar->qmOffset = start;
    bar->qmOffsetEnd = end;
    bar->qmCenter = middle;
    data.bars.AddTop(bar);
  };
  if (const QMTransitionBase* t = clipData.outgoing) {
    // A two-sided transition has its durations on either side of the clip's end: an end of 400
    // with 100 and 60 gives 300 to 460, middle 380. A one-sided one ends with the clip: an end of
    // 700 with 80 and 0 gives 620 to 700.
    bool twoSided = t->hclipb != 0;
    int e0 = clip.GetOffsetEnd(true) - (twoSided ? 0 : t->durationb);
    int start = e0 - t->durationa;
    add(true, twoSided, t->handle, clip.handle, start, start + t->durationa + t->durationb,
        start + (t->durationa + t->durationb) / 2);
  }
  if (const QMTransitionBase* t = clipData.incoming) {
    // The previous clip normally adds this bar itself. PaintTrack skips it once its end is left of
    // the view, though the bar may still reach in, so the next clip adds it under the previous
    // clip's handle. The search below keeps it from being listed twice.
    const QMTrackClip* previous = track.GetPreviousClip(clip);
    if (!previous || previous->GetOffsetEnd(true) != clip.offset) return;
    for (const QMClipTransitionFadeBar& bar : data.bars)
      if (bar.bTransition && bar.hClip == previous->handle) return;
    int start = previous->GetOffsetEnd(true) - t->durationa;
    add(true, true, t->handle, previous->handle, start, start + t->durationa + t->durationb,
        start + (t->durationa + t->durationb) / 2);
  } else if (clip.fadeInDuration > 0) {
    // A fade-in bar exists only without an incoming transition. It has no transition handle and
    // runs from the clip's start for the length of the fade.
    int f = clip.fadeInDuration;
    add(false, false, 0, clip.handle, clip.offset, clip.offset + f, clip.offset + f / 2);
  }
}

void QMTrackView::PaintFadeBars(LPaintContext& ctx, QMTrackViewData& data) {
  // The bar whose edge is under the mouse is drawn translucent, so it stands out from the solid
  // ones.
  bool barHit = HitHandle == kQMTrackViewHandleTransitionLeft || HitHandle == kQMTrackViewHandleFadeRight;
  for (const QMClipTransitionFadeBar& bar : data.bars) {
    const LRectangle& r = bar.rect;
    if (barHit && bar.IsSameBar(HitBar))
      LDrawClipFadeBar(ctx, r.left, r.top, r.GetWidth(), r.GetHeight(), 150, 150, kFadeBar);
    else if (r.GetWidth() > 0 && r.GetHeight() > 0)
      LPaintSurface::FillRect(ctx, kFadeBar, r.left, r.top, r.GetWidth(), r.GetHeight());
    // A line marks each edge that can be dragged: the left one for transitions, the right one for
    // fades and two-sided transitions. The right end of a one-sided transition is fixed to the
    // clip.
    if (bar.bTransition) VerticalLine(ctx, kMidGrey, r.left, r.top, r.bottom);
    if (!bar.bTransition || bar.bTransitionRight) VerticalLine(ctx, kMidGrey, r.right - 1, r.top, r.bottom);
  }
}

void QMTrackView::PaintClipButtons(LPaintContext& ctx, const QMTrackClip& clip, const QMTrack& track, int top,
                                   int height, int, int) {
  if (!CanClipShowButtons(clip, track)) return;
  const QMClip* shown = Project.GetClip(clip.shownClip);
  if (!shown) return;
  const QMTrackViewResources& pictures = QMTrackViewResources::Get();
  const bool collapsed = IsCollapsed(track);
  auto button = [&](QMTrackViewHandle zone, const LImageBuffer& picture, int x, int y) {
    // Clip and zone must both match. The pressed look needs this too, so it goes away when the
    // mouse leaves the held button.
    bool hot = pHitClip && pHitClip->handle == clip.handle && HitHandle == zone;
    PaintClipButton(ctx, picture, x, y, kButtonSize, kButtonSize, hot && bHandlePressed, hot);
  };
  int x = 0, y = 0;
  GetEffectButtonPosition(clip, track, top, height, x, y);
  button(kQMTrackViewHandleEffects, pictures.effects, x, y);
  // The upper button is the volume for sound; other clips get the fade-in, where it may be shown.
  if (shown->GetType() == kQMClipSound) {
    GetVolumeButtonPosition(clip, top, height, collapsed, x, y);
    button(kQMTrackViewHandleVolume, clip.GetEffectChain().IsMute() ? pictures.volumeMuted : pictures.volume, x, y);
  } else if (CanClipShowFadeInButton(clip, track)) {
    GetFadeInButtonPosition(clip, top, height, collapsed, x, y);
    button(kQMTrackViewHandleFadeIn, pictures.fadeIn, x, y);
  }
}

// The tint goes over the picture and the frame over both, so the border keeps its colour in each
// state.
void QMTrackView::PaintClipButton(LPaintContext& ctx, const LImageBuffer& picture, int x, int y, int w, int h,
                                  bool pressed, bool hot) {
  LPaintSurface::FillRect(ctx, kLightGrey, x, y, w, h);
  DrawPicture(ctx, picture, x + (w - picture.GetWidth()) / 2, y + (h - picture.GetHeight()) / 2, 1.0);
  if (pressed)
    LDrawClipFadeBar(ctx, x, y, w, h, 100, 100, kDarkGrey);
  else if (hot)
    LDrawClipFadeBar(ctx, x, y, w, h, 100, 100, LGuiColor::GetSysHighlightColor());
  Frame(ctx, kButtonBorder, x, y, w, h);
}

// Runs once for every row in a paint, visible or not; a second call for the same row would list
// its buttons twice.
void QMTrackView::PaintTransitionButtons(LPaintContext& ctx, QMTrackViewData& data, const QMTrack& track, int top,
                                         int height) {
  if (Type != kQMTrackVideo) return;
  const PaintRect paint = UpdateRect(ctx);
  const LImageBuffer& picture = QMTrackViewResources::Get().transition;
  for (int j = 0; j < data.clipCount; ++j) {
    const QMTrackClip* clip = data.clips[size_t(j)].clip;
    if (!clip || !CanClipShowButtons(*clip, track)) continue;
    LRectangle r = GetTransitionButtonRect(*clip, track, top, height);
    auto* button = new QMClipTransitionButton;
    button->left = r.left;
    button->top = r.top;
    button->right = r.right;
    button->bottom = r.bottom;
    button->hClip = clip->handle;
    // Listed before the test against the rectangle, since a button that is not repainted must
    // still answer the mouse.
    lTransitionButtons.AddBottom(button);
    int start = Timeline.GetPixelFromPosition(clip->offset);
    int end = Timeline.GetPixelFromPosition(clip->offset + clip->GetDuration(true));
    // The 12 pixels keep the button painted when the rectangle starts just after the clip's end.
    if (end + 12 < paint.left || start > paint.right) continue;
    bool hot = pHitClip && pHitClip->handle == clip->handle && HitHandle == kQMTrackViewHandleTransition;
    PaintClipButton(ctx, picture, r.left, r.top, r.GetWidth(), r.GetHeight(), hot && bHandlePressed, hot);
  }
}

// Draws the places where dragged clips would land. A negative index takes the view's own list for
// a new track, otherwise the list of that row is used.
void QMTrackView::PaintGhostClips(LPaintContext& ctx, int trackIndex, int top, int height, bool locked,
                                  bool anyLocked) {
  if (trackIndex >= iTrackCount) return;
  LList<QMGhostClip>& ghosts = trackIndex < 0 ? lGhostClips : arTrackData[size_t(trackIndex)]->ghosts;
  const int W = surfaceWidth, rulerWidth = Timeline.surfaceWidth;
  const QMSequence* sequence = Sequence();
  int viewStart = 0, viewEnd = 0;
  Timeline.GetViewRegion(viewStart, viewEnd);
  for (const QMGhostClip& ghost : ghosts) {
    // Start plus duration is formed in 64 bits, as it can pass the range of int.
    int64_t ghostEnd = int64_t(ghost.start) + ghost.duration;
    if (ghost.duration < 1 || ghostEnd < viewStart || ghost.start > viewEnd) continue;
    int x = Timeline.GetPixelFromPosition(ghost.start);
    int xEnd = Timeline.GetPixelFromPosition(int(ghostEnd));
    // Red means the drop is refused: the row is locked, or the ghost starts before 0 while some
    // track is locked.
    bool red = locked || (ghost.start < 0 && anyLocked);
    // Red ghosts and those without a clip skip this block and get just an outline.
    if (!red && ghost.clip != 0) {
      int xs = std::max(0, x), xe = std::min(W, xEnd);
      // A clip that is not on a track yet has no view data to draw from, so it is a tinted block
      // with an end line.
      if (!ghost.existing) {
        LDrawClipFadeBar(ctx, xs, top, xe - xs, height, 150, 150, kGhostBar);
        VerticalLine(ctx, kDarkGrey, xe - 1, top, top + height);
        continue;
      }
      const QMTrackClip* clip = sequence ? sequence->GetTrackClip(ghost.clip) : nullptr;
      const QMClip* shown = clip ? Project.GetClip(clip->shownClip) : nullptr;
      // Also covers a missing sequence: without one clip is null and so is shown, so the sequence
      // can be used freely below.
      if (!shown) continue;
      bool main = sequence->GetMainSelection() == clip->handle;
      bool selected = sequence->IsClipSelected(clip->handle);
      QMFillRectGradientVertical(ctx, main ? kMainTop : selected ? kSelectedTop : kClipTop,
                                 main ? kMainBottom : selected ? kSelectedBottom : kClipBottom, xs, top, xe - xs,
                                 height);
      QMTrackClipViewData* data = FindViewData(ghost.clip);
      // Without view data the ghost stays a plain gradient.
      if (!data) continue;
      FindCaches(*data);
      int x0 = std::max(0, x), x1 = std::min(rulerWidth, xEnd);
      if (shown->GetType() == kQMClipSound) {
        PaintWaveForm(ctx, *data, x0, x1, top, height, &ghost);
      } else if (data->thumbnailState) {
        // Whether the row is collapsed is asked of the clip's own track, not of the row the ghost
        // is over.
        const QMTrack* own = sequence->GetTrack(sequence->GetTrackForClip(ghost.clip));
        bool collapsed = own && IsCollapsed(*own);
        if (CanClipShowThumbFrames(x1 - x0, height, collapsed))
          PaintThumbFrames(ctx, *clip, *data->thumbnailState, x0, x1, collapsed ? top + 3 : top + 7,
                           collapsed ? height - 4 : height - 10, &ghost);
      }
      continue;
    }
    int width = (viewEnd == 0 ? W : xEnd) - x;
    const LGuiColorRef outline = red ? kRed : LGuiColorRef(LGuiColor::GetSysHighlightColor());
    Frame(ctx, outline, x, top, width, height - 1);
    // A second frame one pixel further in makes the outline two pixels thick.
    Frame(ctx, outline, x + 1, top + 1, width - 2, height - 3);
  }
}
