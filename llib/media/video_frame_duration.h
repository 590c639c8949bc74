// The duration of one frame at a frame rate, in milliseconds.
#pragma once

// 1000 / rate; 0 for a rate within the double epsilon of 0.
double LGetVideoFrameDuration(double frameRate);
