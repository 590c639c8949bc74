/*
 * Puts a metadata record back to its starting state, the derived Reset running the base one before
 * clearing its own fields.
 */
#include "llib/media/dct_meta_data.h"

#include <ctime>

void LDCTMetaDataWrite::Reset() {
  valueA = valueB = 0;
  headerOnly = false;
  for (std::string& text : texts) text.clear();
  time = uint32_t(::time(nullptr));
  spare = 50;
  notes.clear();
  attachments.clear();
}

void LDCTMetaDataRead::Reset() {
  LDCTMetaDataWrite::Reset();
  version = 0;
  fileLength = 0;
  encryption = kLDCTNotRead;
}
