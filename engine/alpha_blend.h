// Straight-alpha BGRA blending of one layer over another, the "over" table of alphas it
// uses, and the worker that blends one half of a frame beside the caller.
#pragma once

#include <cstddef>
#include <vector>

#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"

// Entry a * 256 + b: the alpha of source alpha a laid over destination alpha b.
extern const unsigned char* const arAlphaMultiplyAddLookup;

// Opaque source pixels are copied, transparent ones skipped, the rest mixed per channel.
void QMAlphaBlendB8G8R8A8(unsigned char* destination, const unsigned char* source, unsigned long bytes);

// Clears the destination to transparent black and blends the layers over it, the first at
// the bottom, all of them over a few rows before the next rows: the destination stays in
// the cache instead of crossing memory once a layer.
void QMAlphaBlendLayersB8G8R8A8(unsigned char* destination, const std::vector<const unsigned char*>& layers,
                                unsigned long bytes);

class QMAlphaBlendB8G8R8A8Thread : public LThread {
public:
  QMAlphaBlendB8G8R8A8Thread();
  ~QMAlphaBlendB8G8R8A8Thread() override;

  // QMAlphaBlendLayersB8G8R8A8 over the bytes from offset of the destination and of every
  // layer. Starts the worker on first use, at the caller's priority.
  void Blend(unsigned char* destination, const std::vector<const unsigned char*>& layers, unsigned long offset,
             unsigned long bytes);
  void WaitForBlend();

protected:
  void ThreadFunction() override;

private:
  unsigned char* destination_ = nullptr;
  std::vector<const unsigned char*> layers_;
  unsigned long bytes_ = 0;
  LSignalObject start_;
  LSignalObject done_;
};
