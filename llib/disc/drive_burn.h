// The drive half of a data-disc burn: the image stream goes straight to the drive.
#pragma once

#include "llib/disc/burn_data_disk.h"
#include "llib/disc/disc_image_writer.h"

// Writes the tree's image with the options to the job's drive; sets the burn error code.
LProcessResult LBurnImageToDrive(LProcessInterface& process, LBurnDataDisk& job, const LDiscImageOptions& options);
