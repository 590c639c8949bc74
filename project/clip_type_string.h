// The type word of a clip that the bins, the clip tips and the clip properties show.
#pragma once

class QMClip;

// "Blank", "Image" or "3D Image", "Video" or "3D Video", "Text", "Audio", "Sequence"; empty
// for any other kind and for no clip.
const char* LQMGetClipTypeStringFromClip(const QMClip* clip);
