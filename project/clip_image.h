// QMClipImage: a still image of a file (clip kind 2), and the picture fields that video
// clips share with it: the stereoscopic format and view stretch, the frame size the import
// measured, flips, rotation and the forced display and crop aspects. A still's length is
// the user's choice and is kept in its record.
#pragma once

#include <cstdint>

#include "llib/gen/aspect_ratio.h"
#include "project/clip_file.h"

struct QMVideoFileManagerOpenSourceParams;

class QMClipImage : public QMClipFile {
public:
  QMClipImage() : QMClipImage(kQMClipImage) {}
  QMClipImage(const QMClipImage& other) = default;

  QMClip* Clone() const override { return new QMClipImage(*this); }
  void Marshal(LStringLongTemplate<char>& record) const override;
  int Unmarshal(const char* record) override;
  LVideoSource OpenSource(const QMProject& project, const LVideoFormat& format, QMClipSourceServices& engine,
                          const QMClipOpenSourceFlags* flags) const override;
  // An image has no sound: a source in error.
  LSoundSource OpenSoundSource(const QMProject& project, QMClipSourceServices& engine) const override;
  void GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                const QMTrackClip* placement) const override;

  // "Dimensions" and "Aspect ratio".
  unsigned GetPropertyCount() const override { return 2; }
  const char* GetPropertyName(unsigned long index) const override;
  void GetPropertyString(unsigned long index, char* buffer) const override;

  using QMClipFile::CopyFrom;
  // The picture fields, frame size included, then the file's.
  virtual void CopyFrom(const QMClipImage& other);

  // 2 to 7: side by side (2, 3), over and under (4, 5), anaglyph (6, 7); 0 and 1 open
  // as ordinary pictures.
  int stereoFormat = 0;
  // Set: half-width or half-height views, each stretched to the whole frame.
  bool stereoStretch = false;
  int frameWidth = 0;
  int frameHeight = 0;
  bool flippedVertically = false;
  bool flippedHorizontally = false;
  int rotation = 0;

  LAspectRatio GetStretchAspectRatio() const { return stretch_; }
  LAspectRatio GetCropAspectRatio() const { return crop_; }
  void SetStretchAspectRatio(LAspectRatio ratio);
  void SetCropAspectRatio(LAspectRatio ratio);

protected:
  explicit QMClipImage(int type) : QMClipFile(type) {}

  bool IsStereoscopic(QMClipSourceServices& engine) const;
  // The file, rotation, aspects and flips of a plain open.
  void FillPictureParams(QMVideoFileManagerOpenSourceParams& params, const LVideoFormat& format) const;
  // The file, duration and stereoscopic fields of a stereoscopic open.
  void FillStereoParams(QMVideoFileManagerOpenSourceParams& params, const LVideoFormat& format,
                        const QMClipOpenSourceFlags* flags) const;
  // From "stereoformat" to "arCropDen", in that order.
  void MarshalPictureFields(LStringLongTemplate<char>& record) const;
  void UnmarshalPictureFields(const LHashTable& fields);

private:
  LAspectRatio stretch_;
  LAspectRatio crop_;
};
