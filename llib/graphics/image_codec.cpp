/*
 * Turns a path's extension into a codec id through one table and answers questions about that id
 * from a second table that it indexes directly. The load and save flags of the second table decide
 * what is implemented, and the base vetoer passes that answer on unchanged. Encodings of pictures
 * without a file name reach the same ids by a separate route.
 */
#include "llib/graphics/image_codec.h"

#include <cstring>

#include "llib/gen/text_functions.h"
#include "llib/unix/file.h"

// Extensions must be lower case with their dot, because the search compares them exactly with a
// lowered copy of the path's extension. Several may share an id, as .jpg and .jpeg share 3. The
// size is fixed at 38: with fewer rows the rest would hold null pointers, which strcmp cannot
// take.
const LImageCodecFileExtInfo arImageCodecFileExtInfo[38] = {
    {".bmp", 0},   {".dng", 1},   {".gif", 2},  {".jpg", 3},  {".jpeg", 3}, {".jp2", 4},  {".pcx", 5},
    {".png", 6},   {".pnm", 7},   {".pbm", 7},  {".pgm", 7},  {".ppm", 7},  {".psd", 8},  {".ras", 9},
    {".raw", 10},  {".cr2", 11},  {".crw", 11}, {".erf", 12}, {".raf", 13}, {".dcr", 14}, {".kdc", 14},
    {".mos", 15},  {".mrw", 16},  {".nef", 17}, {".nrw", 17}, {".orf", 18}, {".rw2", 19}, {".pef", 20},
    {".ptx", 20},  {".srw", 21},  {".arw", 22}, {".srf", 22}, {".sr2", 22}, {".tga", 23}, {".tif", 24},
    {".tiff", 24}, {".wbmp", 25}, {".webp", 26},
};

// A row's position is its codec id, so row 3 has to be JPEG. A row inserted in the middle would
// shift every id after it.
const LImageCodecInfo arImageCodecInfo[kLImageCodecCount] = {
    {"BMP", "BMP", "Microsoft Bitmap", true, true},
    {"DNG", "DNG", "Digital Negative", true, false},
    {"GIF", "GIF", "Graphics Interchange Format", true, true},
    {"JPEG", "JPEG", "Joint Photographic Experts Group", true, true},
    {"JPEG2000", "JPEG 2000", "JPEG 2000", true, true},
    {"PCX", "PCX", "Personal Computer Exchange", true, true},
    {"PNG", "PNG", "Portable Network Graphics", true, true},
    {"PNM", "PNM", "Portable Anymap", true, true},
    {"PSD", "PSD", "Adobe Photoshop Document", true, true},
    {"RAS", "RAS", "Sun Raster", true, true},
    {"RAW", "RAW", "Raw Digital Photograph", true, false},
    {"RawCanon", "Raw Canon", "Canon Digital Photograph", true, false},
    {"RawEpson", "Raw Epson", "Epson Digital Photograph", true, false},
    {"RawFuji", "Raw Fuji", "Fuji Digital Photograph", true, false},
    {"RawKodak", "Raw Kodak", "Kodak Digital Photograph", true, false},
    {"RawLeaf", "Raw Leaf", "Leaf Digital Photograph", true, false},
    {"RawMinolta", "Raw Minolta", "Minolta Digital Photograph", true, false},
    {"RawNikon", "Raw Nikon", "Nikon Digital Photograph", true, false},
    {"RawOlympus", "Raw Olympus", "Olympus Digital Photograph", true, false},
    {"RawPanasonic", "Raw Panasonic", "Panasonic Digital Photograph", true, false},
    {"RawPentax", "Raw Pentax", "Pentax Digital Photograph", true, false},
    {"RawSamsung", "Raw Samsung", "Samsung Digital Photograph", true, false},
    {"RawSony", "Raw Sony", "Sony Digital Photograph", true, false},
    {"TGA", "TGA", "Avid TARGA", true, true},
    {"TIFF", "TIFF", "Tagged Image File Format", true, true},
    {"WBMP", "WBMP", "Wireless Bitmap", true, true},
    {"WEBP", "WEBP", "WebP", true, true},
};

bool LImageCodec::InitFromFilePath(const char* path) {
  // Reset before any early return, so that a reused object does not keep its earlier id.
  codec = kLImageCodecNone;
  LFilePathBuffer extension;
  if (!path || !LFile::_GetFileExtensionFromPath(extension, path) || extension[0] == 0) return false;
  strlwr(extension);
  for (const LImageCodecFileExtInfo& row : arImageCodecFileExtInfo) {
    if (strcmp(row.extension, extension) == 0) {
      codec = row.codec;
      return true;
    }
  }
  return false;
}

bool LImageCodec::IsImplemented(int32_t ioType) const {
  // The id is used as an index below, and the default of -1 would read before the table.
  if (!IsValid()) return false;
  if (ioType == kLImageIOLoad) return arImageCodecInfo[codec].canLoad;
  if (ioType == kLImageIOSave) return arImageCodecInfo[codec].canSave;
  return false;
}

// TGA and WebP also needed a system of 10.5 or later, which every supported system is.
bool LImageCodecVetoer::IsEnabled(const LImageCodec& codec, int32_t ioType) const {
  return codec.IsImplemented(ioType);
}

int32_t LImageGetCodecFromEncoding(int32_t encoding) {
  // Indexed by encoding, whose order is not that of the ids: encoding 0 gives JPEG, id 3, and
  // encoding 1 gives BMP, id 0.
  static constexpr int32_t kCodecs[11] = {kLImageCodecJPEG, kLImageCodecBMP, kLImageCodecGIF,  kLImageCodecPCX,
                                          kLImageCodecPNG,  kLImageCodecPNM, kLImageCodecPSD,  kLImageCodecRAS,
                                          kLImageCodecTGA,  kLImageCodecTIFF, kLImageCodecWBMP};
  return encoding >= 0 && encoding < 11 ? kCodecs[encoding] : kLImageCodecNone;
}
