/*
 * Checks font restoration by its visible effect: each step runs on a fresh canvas, then the same
 * text is drawn and its mask compared with that of an untouched context.
 */
#include "llib/gui/font_restore_scope.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "llib/gui/font_test_support.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/paint_test_support.h"

namespace {

LGuiFont Face(float size, const char* face) { return LGuiFont(size, false, false, false, face); }

// What "Wg" looks like, drawn in the context's font after the step ran on a context in
// 12-pixel DejaVu Sans.
std::string ProbeAfter(const std::function<void(LPaintContext&)>& step) {
  // The base font is set before the step, so it is what a scope inside the step saves. Drawing
  // follows the step's return, when such a scope has already ended.
  painttest::ViewCanvas canvas(120, 60);
  canvas.ctx().SetFont(Face(12, "DejaVu Sans"));
  step(canvas.ctx());
  LPaintSurface::DrawText(canvas.ctx(), "Wg", 4, 4, 110, 50, kLAlignLeft, kLAlignTop, kLTextNoWrap, kLTextNoTrimming);
  return painttest::Mask(canvas.Finish());
}

TEST(FontRestoreScope, TheFontFromBeforeTheScopeDrawsAgainAfterIt) {
  ASSERT_TRUE(fonttest::PinFonts());
  const LGuiFont large = Face(40, "DejaVu Serif");
  std::string plain = ProbeAfter([](LPaintContext&) {});
  // Without this difference, the equalities below would hold even if nothing were restored.
  EXPECT_NE(ProbeAfter([&](LPaintContext& ctx) { ctx.SetFont(large); }), plain) << "the probe tells the fonts apart";
  EXPECT_EQ(ProbeAfter([&](LPaintContext& ctx) { LFontRestoreScope scope(ctx, large); }), plain);
  // The one-argument scope sets no font itself, yet must undo both later changes, not just the
  // last.
  EXPECT_EQ(ProbeAfter([&](LPaintContext& ctx) {
              LFontRestoreScope scope(ctx);
              ctx.SetFont(large);
              ctx.SetFont(Face(20, "DejaVu Sans Mono"));
            }),
            plain);
}

}  // namespace
