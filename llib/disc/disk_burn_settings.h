// The burn options kept in the settings store under "CDRecorder": the burner (a drive
// number, or 255 for an image file) and what to do around a burn.
#pragma once

inline constexpr int kLBurnDriveImageFile = 255;

class LDiskBurnSettings {
public:
  // Loaded from "CDRecorder"; a stored drive outside 0..7 and 255 reads as 255.
  LDiskBurnSettings();

  int drive = kLBurnDriveImageFile;  // "Drive"
  bool eraseCDRW = true;             // "EraseCDRW": a disc with data is erased and replaced
  bool verifyBurn = true;            // "VerifyBurn"
  bool ejectWhenDone = true;         // "CDLoadEject"

  // Stores every option as the burner's defaults; false when the store could not be written.
  bool SaveAsDefaultSettings() const;
};
