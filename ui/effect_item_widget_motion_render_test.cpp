// A Motion drag as the user makes it, rendered: the frame shown after the rotation handle is
// dragged a quarter turn and the scale handle to a half matches ffmpeg's half-size quarter
// turn of the same picture centred on the same canvas. The exact turn (transpose) is the
// reference: ffmpeg's rotate filter places a quarter turn one pixel up and left of the centre.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "llib/effects/geometry_effect_sources.h"
#include "llib/graphics/image.h"
#include "llib/media/video_stage_test_support.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"
#include "ui/effect_item_widget_motion.h"
#include "ui/effect_item_widget_test_support.h"

namespace {

// The average PSNR of ffmpeg's psnr filter between two pictures, in RGB.
double Psnr(const std::string& ours, const std::string& reference) {
  const qmtest::ToolResult result = qmtest::RunTool({"ffmpeg", "-v", "info", "-nostdin", "-i", ours, "-i", reference,
                                                     "-filter_complex", "[0]format=rgb24[a];[1]format=rgb24[b];[a][b]psnr",
                                                     "-f", "null", "-"});
  const size_t at = result.err.find("average:");
  if (result.exitCode != 0 || at == std::string::npos) return -1;
  const std::string value = result.err.substr(at + 8, result.err.find(' ', at + 8) - at - 8);
  return value == "inf" ? 1000 : std::atof(value.c_str());
}

class MotionRender : public qmtest::EffectWidgetTest {};

TEST_F(MotionRender, AQuarterTurnAtHalfSizeMatchesFfmpegsHalfSizeQuarterTurn) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir temp;
  const std::string source = temp.file("testsrc2.png"), reference = temp.file("reference.png");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-v", "error", "-nostdin", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=1",
                             "-frames:v", "1", source})
                .exitCode,
            0);
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-v", "error", "-nostdin", "-i", source, "-vf",
                             "scale=iw/2:ih/2,transpose=clock,pad=640:360:(ow-iw)/2:(oh-ih)/2", reference})
                .exitCode,
            0);

  LEffectMotion motion;
  listener_.onChange = [&motion](QMWidgetBase& widget) {
    auto& w = static_cast<QMEffectItemWidgetMotion&>(widget);
    motion.rotation.SetConstant(w.GetRotation());
    motion.scale.SetConstant(w.GetScale());
  };
  QMEffectItemWidgetMotion widget(listener_, motion);
  Show(widget, LRectangle(0, 0, 640, 360));
  // The rotation handle (388, 173) straight down below the centre.
  ASSERT_TRUE(widget.EvLButtonDown(394, 179));
  widget.EvMouseMove(320, 280);
  widget.EvLButtonUp(320, 280);
  EXPECT_DOUBLE_EQ(motion.rotation.GetConstant(), 90);
  // The scale handle (430, 244) back towards the range's start, to 1666 of 10000 steps.
  ASSERT_TRUE(widget.EvLButtonDown(436, 250));
  widget.EvMouseMove(395, 221);
  widget.EvLButtonUp(395, 221);
  EXPECT_DOUBLE_EQ(motion.scale.GetConstant(), 0.4998);

  LImageBuffer picture;
  ASSERT_NE(LImage::Load(picture, source.c_str(), 0), 0);
  auto* frames = new stagetest::ScriptedSource(picture, 25, {0});
  frames->SetLength(40);
  LVideoSource shown(new LMotionSource(LVideoSource(frames), motion, LVideoFormat(picture.GetFormat(), 25)));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(shown.ReadFrame(process, frame, kLWaitForever));
  // Where nothing is drawn the canvas is black, as ffmpeg fills it.
  for (int y = 0; y < frame.image.GetHeight(); ++y) {
    uint8_t* row = frame.image.GetPictureRowAs<uint8_t>(y);
    for (int x = 0; x < frame.image.GetWidth(); ++x) row[4 * x + 3] = 255;
  }
  const std::string ours = temp.file("ours.png");
  ASSERT_TRUE(LImage::Save(frame.image, ours.c_str()));
  const double psnr = Psnr(ours, reference);
  RecordProperty("psnr_db", std::to_string(psnr));
  EXPECT_GT(psnr, 30.0);
}

}  // namespace
