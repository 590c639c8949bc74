// The image of a data disc made from a file tree in one pass: ISO 9660 (level 3, files
// over 4 GiB in several extents), Joliet for the long and non-Latin names, and a UDF
// bridge (1.02 for data and DVD-Video discs, 2.50 for Blu-ray) whose files share the ISO
// file data. Each file is sector-aligned; its data follow in tree order, or with a named
// folder first and its files contiguous, as DVD players expect of "VIDEO_TS". The
// sectors go to a sink: an image file, or a drive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "llib/disc/burn_file.h"
#include "llib/gen/process_interface.h"

inline constexpr size_t kLDiscSectorSize = 2048;

class LDiscSectorSink {
public:
  // count sectors of kLDiscSectorSize bytes, in order; false when they could not be taken.
  virtual bool WriteSectors(const void* data, size_t count) = 0;

protected:
  ~LDiscSectorSink() = default;
};

struct LDiscImageOptions {
  uint16_t udfRevision = 0x0102;  // 0x0102, or 0x0250 for Blu-ray
  // A folder of the root laid out first (e.g. "VIDEO_TS"); "VIDEO_TS" in the order players
  // read it: each IFO, then its VOB files, then its BUP.
  const char* firstFolder = nullptr;
  long time = 0;  // of the volume; 0: now
};

class LDiscImageWriter {
public:
  // Lays the tree out at once (the tree must outlive the writer); no file is read yet.
  LDiscImageWriter(const LAbstractFileSystem& tree, const LDiscImageOptions& options);
  ~LDiscImageWriter();
  LDiscImageWriter(const LDiscImageWriter&) = delete;
  LDiscImageWriter& operator=(const LDiscImageWriter&) = delete;

  uint64_t GetTotalSectors() const;

  // Writes every sector in order. 0 written, 1 stopped, 2 failed: a source file that
  // cannot be read in full (it shrank or vanished; the error names it) or a sink that
  // refused sectors.
  LProcessResult Write(LDiscSectorSink& sink, LProcessInterface& process);

private:
  struct Layout;
  std::unique_ptr<Layout> layout_;
};

// An image file written through a work file in its folder that takes the path's place
// only on Commit; anything else leaves no file. Runs of zero sectors become holes.
class LDiscImageFileSink : public LDiscSectorSink {
public:
  LDiscImageFileSink();
  ~LDiscImageFileSink();
  bool Open(const char* path);
  bool WriteSectors(const void* data, size_t count) override;
  bool Commit();
  void Abandon();
  // A write came up short (the disk is full, say).
  bool HasFailed() const;

private:
  struct File;
  std::unique_ptr<File> file_;
};
