#include "llib/effects/colour_processors.h"

#include <algorithm>
#include <cmath>


LImgProOpacity::LImgProOpacity(double percent) : percent_(percent) {
  for (int a = 0; a < 256; ++a) alpha_[a] = uint8_t(int(std::clamp(a * percent / 100, 0.0, 255.0)));
}

void LImgProSaturation::SetSaturation(int saturation) {
  saturation_ = saturation;
  if (saturation > 0) {
    factor_ = std::pow(3.0, saturation / 100.0);
  } else if (saturation == 0) {
    factor_ = 1;
  } else {
    const double x = saturation <= -90 ? std::pow(double(saturation + 90), 3) - 90 : saturation;
    factor_ = std::pow(10.0, x / 100);
  }
  table_.resize(256 * 256);
  for (int l = 0; l < 256; ++l)
    for (int v = 0; v < 256; ++v)
      table_[size_t(l) * 256 + v] = uint8_t(std::clamp(int((v - l) * factor_ + l + 0.5), 0, 255));
}



void LImgProHue::OrtsFromAngle(uint8_t& a, uint8_t& b, uint8_t& c, int angle) {
  if (angle <= 119) {
    const int v = (120 - angle) * 255 / 120;
    a = uint8_t(v), b = uint8_t(255 - v), c = 0;
  } else if (angle <= 239) {
    const int v = (240 - angle) * 255 / 120;
    a = 0, b = uint8_t(v), c = uint8_t(255 - v);
  } else {
    const int v = (360 - angle) * 255 / 120;
    a = uint8_t(255 - v), b = 0, c = uint8_t(v);
  }
}

void LImgProHue::SetHue(int hue) {
  hue %= 360;
  if (hue < 0) hue += 360;
  hue_ = hue;
  for (int k = 0; k < 3; ++k)
    OrtsFromAngle(matrix_[k][0], matrix_[k][1], matrix_[k][2], (hue + 120 * k) % 360);
}

void LImgProTemperature::SetTemperature(int t) {
  temperature_ = t;
  if (t == 0) return;
  const auto f = [t](int k) { return int(std::floor(k * t / 128.0)); };
  const auto byte = [](int v) { return uint8_t(v & 255); };
  if (t > 0) {
    const uint8_t rows[3][3] = {{255, 0, 0},
                                {byte(f(50)), byte(255 - f(50)), 0},
                                {byte(f(77)), byte(f(77)), byte(255 - f(155))}};
    std::copy(&rows[0][0], &rows[0][0] + 9, &matrix_[0][0]);
  } else {
    const uint8_t rows[3][3] = {{byte(255 + f(155)), byte(f(-77)), byte(f(-77))},
                                {0, byte(255 + f(50)), byte(f(-50))},
                                {0, 0, 255}};
    std::copy(&rows[0][0], &rows[0][0] + 9, &matrix_[0][0]);
  }
}

void LImgProExposure::SetExposure(double exposure) {
  exposure_ = exposure;
  for (int i = 0; i < 256; ++i) {
    const double v = (1 - std::exp(std::log(1 - i / 256.0) * exposure)) * 256 + 0.5;
    table_[i] = uint8_t(std::clamp(std::isfinite(v) ? int(std::clamp(v, -1.0, 256.0)) : 0, 0, 255));
  }
}
