// The 44 transition types as classes: each is a transition of one type
// number and nothing more (its defaults and dialog come from the catalogue),
// but for the random lines, which serve two numbers by their direction.
#pragma once

#include "llib/effects/transition.h"

// The number is a template argument, so each type is a distinct class that dynamic_cast can tell
// apart, although all share this one body. Any int would compile; the aliases below decide which
// numbers are used and leave out 36, 38 and 39, the last two being served by
// QMTransitionRandomLines.
template <int Type>
class QMTransitionOfType final : public QMTransitionBase {
public:
  // Gives the number without an object, for use in constant expressions.
  static constexpr int kType = Type;

  // The base gets the number as an argument because a virtual GetType called during its
  // construction would not reach this class.
  QMTransitionOfType() : QMTransitionBase(Type) {}
  int GetType() const override { return Type; }
};

using QMTransitionFadeToBlack = QMTransitionOfType<1>;
using QMTransitionFadeCross = QMTransitionOfType<2>;
using QMTransitionFadeToWhite = QMTransitionOfType<3>;
using QMTransitionWipeBT = QMTransitionOfType<4>;
using QMTransitionWipeTB = QMTransitionOfType<5>;
using QMTransitionWipeLR = QMTransitionOfType<6>;
using QMTransitionWipeRL = QMTransitionOfType<7>;
using QMTransitionRevealBT = QMTransitionOfType<8>;
using QMTransitionRevealTB = QMTransitionOfType<9>;
using QMTransitionRevealLR = QMTransitionOfType<10>;
using QMTransitionRevealRL = QMTransitionOfType<11>;
using QMTransitionSplitHIn = QMTransitionOfType<12>;
using QMTransitionSplitHOut = QMTransitionOfType<13>;
using QMTransitionSplitVIn = QMTransitionOfType<14>;
using QMTransitionSplitVOut = QMTransitionOfType<15>;
using QMTransitionFanBT = QMTransitionOfType<16>;
using QMTransitionFanTB = QMTransitionOfType<17>;
using QMTransitionRadialCW = QMTransitionOfType<18>;
using QMTransitionRadialCCW = QMTransitionOfType<19>;
using QMTransitionRadialSmoothCW = QMTransitionOfType<20>;
using QMTransitionRadialSmoothCCW = QMTransitionOfType<21>;
using QMTransitionCircle = QMTransitionOfType<22>;
using QMTransitionDiamond = QMTransitionOfType<23>;
using QMTransitionHeart = QMTransitionOfType<24>;
using QMTransitionRectangle = QMTransitionOfType<25>;
using QMTransitionStar = QMTransitionOfType<26>;
using QMTransitionCheckerboard = QMTransitionOfType<27>;
using QMTransitionDissolveRough = QMTransitionOfType<28>;
using QMTransitionShatter = QMTransitionOfType<29>;
using QMTransitionSquares = QMTransitionOfType<30>;
using QMTransitionFlip = QMTransitionOfType<31>;
using QMTransitionPageCurl = QMTransitionOfType<32>;
using QMTransitionRoll = QMTransitionOfType<33>;
using QMTransitionZoom = QMTransitionOfType<34>;
using QMTransitionSlide = QMTransitionOfType<35>;
using QMTransitionDissolve = QMTransitionOfType<37>;
using QMTransitionCubeSpin = QMTransitionOfType<40>;
using QMTransitionBounce = QMTransitionOfType<41>;
using QMTransitionDoors = QMTransitionOfType<42>;
using QMTransitionBlinds = QMTransitionOfType<43>;
using QMTransitionTileFlip = QMTransitionOfType<44>;

// Horizontal lines are type 38, vertical ones 39.
class QMTransitionRandomLines final : public QMTransitionBase {
public:
  // The base is built before horizontal_, so its number is worked out from the parameter; reading
  // the member there would read an uninitialised value.
  explicit QMTransitionRandomLines(bool horizontal) : QMTransitionBase(horizontal ? 38 : 39), horizontal_(horizontal) {}
  // Deriving the number from the direction keeps the two from disagreeing: true gives 38, false
  // 39.
  int GetType() const override { return horizontal_ ? 38 : 39; }
  bool IsHorizontal() const { return horizontal_; }

private:
  // Set only by the constructor, so an object's type number stays the same unless another object
  // is assigned to it.
  bool horizontal_;
};
