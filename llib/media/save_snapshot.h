// Saving one frame as a still-image file: LSaveSnapshot picks the codec by the file
// name's extension; the PNG form drops transparency, so a picture file shows the frame
// as it looked over black, and the JPEG form takes its quality.
#pragma once

#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_encode_settings.h"

// Packed RGB images are saved as they are; others go through 24-bit BGR.
bool LSaveSnapshot(const char* path, const LImageBuffer& image, const LImageEncodeSettings& settings);
bool LSaveSnapshotAsPNG(const char* path, const LImageBuffer& image);
bool LSaveSnapshotAsJPG(const char* path, const LImageBuffer& image, int quality);
