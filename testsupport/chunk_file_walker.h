// For tests and fuzzing of chunk-file readers: a walk that enters every container and
// reads every body by its type, as the most curious reader would, and describes what it
// found in one line of text; damaged files end the walk with "damaged".
#pragma once

#include <cinttypes>
#include <cstdio>
#include <string>

#include "llib/gen/chunk_file_reader.h"

namespace qmtest {

template <class Stream>
void WalkChunks(LSDFReader<Stream>& reader, LSDFReaderChunkIterator<Stream>& it, std::string& out) {
  for (; it.IsValid(); it.Next()) {
    LSDFReaderChunk<Stream>& chunk = it.GetChunk();
    char head[64];
    snprintf(head, sizeof head, "%u:%u#%d", it.GetID(), it.GetType(), it.GetIndex());
    out += head;
    switch (it.GetType()) {
      case kLSDFContainer: {
        out += "{";
        LSDFReaderChunkIterator<Stream> inner(reader, chunk);
        WalkChunks(reader, inner, out);
        out += "}";
        break;
      }
      case kLSDFBool: {
        bool value;
        out += chunk.ReadBool(value) ? (value ? "=true" : "=false") : "=?";
        break;
      }
      case kLSDFInt: {
        int32_t value;
        out += chunk.ReadInt(value) ? "=" + std::to_string(value) : "=?";
        break;
      }
      case kLSDFInt64: {
        int64_t value;
        out += chunk.ReadInt64(value) ? "=" + std::to_string(value) : "=?";
        break;
      }
      case kLSDFFloat: {
        float value;
        char text[32] = "?";
        if (chunk.ReadFloat(value)) snprintf(text, sizeof text, "%g", static_cast<double>(value));
        out += std::string("=") + text;
        break;
      }
      case kLSDFString: {
        LStringLongTemplate<char> text;
        char fixed[LSDFReaderChunk<Stream>::kStringBufferSize];
        bool whole = chunk.ReadString(text);
        bool cut = chunk.ReadString(fixed);
        out += whole && cut ? "='" + std::string(text.GetString()) + "'" : "=?";
        break;
      }
      default: {
        LSizedArray<unsigned char> data;
        out += chunk.ReadData(data) ? "=" + std::to_string(data.GetSize()) + "b" : "=?";
        break;
      }
    }
    out += " ";
  }
}

// The whole file from its root; "not opened" or the walk, with " damaged" when the reader
// failed on the way.
template <class Stream>
std::string DescribeChunkFile(Stream& stream, uint32_t fileType) {
  LSDFReader<Stream> reader;
  if (!reader.Open(stream, fileType)) return "not opened";
  std::string out;
  LSDFReaderChunkIterator<Stream> it(reader);
  WalkChunks(reader, it, out);
  if (!reader.IsOk()) out += "damaged";
  return out;
}

}  // namespace qmtest
