// Geometry of the shapes that the previews draw over the picture to move, scale and turn
// it: scaling a rectangle about its centre, hit tests with the edges inside, and snapping
// a rotation to whole steps.
#pragma once

#include "llib/gen/rectangle.h"

// Scales the width by sx and the height by sy about the centre.
void QMScaleRect(LRectangleF& rect, double sx, double sy);
// left <= x <= right and top <= y <= bottom.
bool QMIsPointInRect(const LRectangleF& rect, int x, int y);
// When the whole degrees of the angle lie at most tolerance past a multiple of step, the
// angle becomes that multiple (a negative angle always snaps, toward 0) and true.
bool QMSnapAngle(double& angle, int step, int tolerance);
