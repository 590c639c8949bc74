// Private to platform/paint: camera raw files (DNG and the makers' raw formats) developed
// by LibRaw as the camera would show them (its white balance, upright), which Qt's image
// plugins lack: they would find only the small preview such files carry.
#pragma once

#include "platform/paint/image_file.h"

namespace platform::paint {

bool DecodeCameraRaw(ImageByteSource& source, ImageDecodeTarget& target, ImageFileProperties& properties);

}  // namespace platform::paint
