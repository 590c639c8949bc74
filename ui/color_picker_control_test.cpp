/*
 * Tests the swatch inside a real window by grabbing its pixels and sending it mouse events. The
 * fixture opens the window, places the paint control and attaches the swatch to it, and Grab
 * returns what is painted at that moment. Gradient pixels are compared with an interpolation
 * computed separately in Python, and clicks are recorded by a small notifyee.
 */
#include "ui/color_picker_control.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sstream>
#include <string>
#include <vector>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/cursor.h"

namespace {

namespace ui = platform::ui;

constexpr int kSwatch = 3003, kWidth = 200, kHeight = 20;

class Notifyee : public QMColorPickerControlNotifyee {
public:
  // Keeps the address of the sender, so a test can check which swatch was clicked and how often.
  void EvColorPickerClicked(QMColorPickerControl& control) override { clicked.push_back(&control); }
  std::vector<QMColorPickerControl*> clicked;
};

class ColorPickerControlTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(300, 100));
    ASSERT_NE(window_.AddPaintControl(kSwatch, 10, 10, kWidth, kHeight), nullptr);
    ASSERT_TRUE(swatch_.Init(window_, kSwatch));
  }
  void TearDown() override {
    // The swatch lets go of its control before the window that holds the control is destroyed.
    swatch_.DestroyPaintControl();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  QImage Grab() {
    // The repaint is forced and pending events are run first, so the picture shows the latest
    // setter call.
    swatch_.UpdateNow();
    ui::test::RunPendingEvents();
    return window_.Widget(kSwatch)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  static LList<QMClipBlankGradientStopColor> Stops(const std::vector<std::pair<LGuiColorRef, float>>& given) {
    LList<QMClipBlankGradientStopColor> stops;
    for (const auto& [colour, at] : given) stops.AddBottom(new QMClipBlankGradientStopColor(colour, at));
    return stops;
  }

  // Members are destroyed in reverse order: the swatch goes before the notifyee it refers to, and
  // the window goes last.
  qmtest::RecordingWindow window_;
  Notifyee notifyee_;
  QMColorPickerControl swatch_{notifyee_};
};

TEST_F(ColorPickerControlTest, DisabledSolidAndEmptyGradientFillTheWholeSwatch) {
  const LGuiColor background = LGuiColor::GetSysControlBackgroundColor();
  struct Case {
    const char* what;
    QRgb expected;
  } cases[] = {{"solid", qRgb(10, 120, 230)},
               {"gradient without stops", qRgb(0, 0, 0)},
               {"disabled", qRgb(background.GetRed(), background.GetGreen(), background.GetBlue())}};
  // The cases share one swatch and their order matters. Disabling comes last, because nothing
  // enables the control again and it overrides the gradient set before it.
  for (const Case& c : cases) {
    const std::string what = c.what;
    if (what == "solid") swatch_.SetSolid(LGuiColorRef(10, 120, 230));
    if (what == "gradient without stops") swatch_.SetGradientColors({});
    if (what == "disabled") window_.EnableControl(kSwatch, false);
    const QImage picture = Grab();
    // Two opposite corners and the middle stand for the whole area.
    for (QPoint at : {QPoint(0, 0), QPoint(kWidth / 2, kHeight / 2), QPoint(kWidth - 1, kHeight - 1)})
      EXPECT_EQ(picture.pixel(at), c.expected) << c.what << " at " << at.x() << "," << at.y();
  }
}

// Stops from 0.2 to 0.8: the first colour is carried out to 0 and the last to 1, as the
// same stops interpolated by Python say.
TEST_F(ColorPickerControlTest, AGradientMatchesTheLinearInterpolationOfItsStopsWithItsEndsCarriedOut) {
  const std::vector<std::pair<LGuiColorRef, float>> given = {
      {LGuiColorRef(255, 0, 0), 0.2f}, {LGuiColorRef(0, 200, 40), 0.5f}, {LGuiColorRef(20, 40, 255), 0.8f}};
  swatch_.gradientStart = {0, 0};
  // Runs the gradient across the width. The default direction is from top to bottom.
  swatch_.gradientEnd = {1, 0};
  swatch_.SetGradientColors(Stops(given));
  ASSERT_TRUE(swatch_.IsGradient());
  const QImage picture = Grab();
  std::ostringstream input;
  // The script reads the width from the first line, and from each further line one stop as offset,
  // red, green and blue.
  input << kWidth << "\n";
  for (const auto& [colour, at] : given)
    input << at << " " << int(colour.GetRed()) << " " << int(colour.GetGreen()) << " " << int(colour.GetBlue()) << "\n";
  // Each column is sampled at its centre: column 0 of 200 is at 0.0025 and column 199 at 0.9975.
  // Outside the first and last stop the script repeats their colours.
  const std::vector<std::string> expected = qmtest::PythonLines(R"(
import sys
width = int(sys.stdin.readline())
stops = [[float(v) for v in line.split()] for line in sys.stdin if line.strip()]
for x in range(width):
    t = (x + 0.5) / width
    if t <= stops[0][0]:
        c = stops[0][1:]
    elif t >= stops[-1][0]:
        c = stops[-1][1:]
    else:
        i = next(i for i in range(1, len(stops)) if stops[i][0] >= t)
        a, b = stops[i - 1], stops[i]
        f = (t - a[0]) / (b[0] - a[0])
        c = [a[k] + (b[k] - a[k]) * f for k in (1, 2, 3)]
    print(*[round(v) for v in c])
)",
                                                                input.str());
  // The loop below indexes one line per column, so a script that printed too little must stop the
  // test here.
  ASSERT_EQ(expected.size(), size_t(kWidth));
  int worst = 0;
  for (int x = 0; x < kWidth; ++x) {
    int r = 0, g = 0, b = 0;
    std::istringstream(expected[size_t(x)]) >> r >> g >> b;
    const QRgb pixel = picture.pixel(x, kHeight / 2);
    // Keeps the largest difference of any channel in any column, so one check after the loop
    // covers the row.
    for (int d : {qRed(pixel) - r, qGreen(pixel) - g, qBlue(pixel) - b}) worst = std::max(worst, std::abs(d));
    EXPECT_EQ(picture.pixel(x, 0), pixel) << "a horizontal gradient fills every row alike, column " << x;
  }
  // Two levels of difference are allowed, as the brush and the script may round differently.
  EXPECT_LE(worst, 2);
  // Column 5 is at 0.0275, before the first stop at 0.2, and column 195 at 0.9775, after the last
  // one at 0.8. Both must match exactly.
  EXPECT_EQ(picture.pixel(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(picture.pixel(kWidth - 5, 5), qRgb(20, 40, 255));
}

// A project may hold more stops than the brush has room for: the first 18 are drawn.
TEST_F(ColorPickerControlTest, AListLongerThanTheBrushPaintsItsFirstStops) {
  std::vector<std::pair<LGuiColorRef, float>> given;
  // Reds rise in tens from 0 to 240 at offsets 1/26 to 25/26, so no stop lies on either end and
  // both ends have to be filled.
  for (int i = 0; i < 25; ++i) given.push_back({LGuiColorRef(uint8_t(i * 10), 0, 0), (i + 1) / 26.0f});
  swatch_.gradientEnd = {1, 0};
  swatch_.SetGradientColors(Stops(given));
  // Only the painting is limited. The swatch still holds all the stops it was given.
  EXPECT_EQ(swatch_.GetGradientColors().GetCount(), 25u);
  const QImage picture = Grab();
  EXPECT_EQ(qRed(picture.pixel(0, 5)), 0);
  // The 18th stop has index 17, so its red is 170. It sits at 18/26, about 0.69, and its colour
  // fills the rest.
  EXPECT_EQ(qRed(picture.pixel(kWidth - 1, 5)), 170) << "the 18th stop's colour carried out to the end";
}

TEST_F(ColorPickerControlTest, AClickTellsTheNotifyeeUnderThePointingHand) {
  QWidget* widget = window_.Widget(kSwatch);
  qmtest::MoveMouse(widget, {20, 10});
  EXPECT_EQ(ui::GetCurrentThemeCursor(), ui::kThemePointingHandCursor);
  qmtest::SendMouse(widget, QEvent::MouseButtonPress, {20, 10}, Qt::LeftButton, Qt::LeftButton);
  // The press alone reports nothing. The click counts on release.
  EXPECT_TRUE(notifyee_.clicked.empty());
  qmtest::SendMouse(widget, QEvent::MouseButtonRelease, {20, 10}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(notifyee_.clicked, std::vector<QMColorPickerControl*>{&swatch_});
}

}  // namespace
