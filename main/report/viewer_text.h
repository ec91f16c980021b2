#pragma once
// A text file of any length as the output viewer reads it: in chunks of at most 500 lines
// that end early once they pass 30,000 bytes. The lines of one chunk are in memory, with
// the last 22 lines of the chunk before in front of them, so that a window of 22 lines
// whose bottom line lies in the chunk is always in memory.
//
// Lines are numbered from 1 through the whole file; an empty line is held as one blank.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kl {

constexpr int kChunkLines = 500;
constexpr uint64_t kChunkBytes = 30000;
constexpr int kChunkOverlap = 22;

class ViewerText {
 public:
  // A file that is missing reads as one without lines.
  ViewerText(FileSystem& files, std::string_view name);

  // Whether line n exists; finds the chunks up to it.
  bool hasLine(int n);
  // Makes the lines from bottom - 21 to bottom (those that exist) ready; bottom exists.
  void load(int bottom);
  // Line n of those in memory (the window loaded last); a blank when it is not there.
  const std::string& line(int n) const;
  // The longest line in memory.
  size_t widestLine() const;

  // The lines of the chunks found so far: all of them once hasLine has said no.
  int linesFound() const;
  int chunkCount() const { return static_cast<int>(chunks_.size()); }  // the chunks found so far
  int loadedChunk() const { return loaded_ + 1; }                      // 1-based

 private:
  struct Chunk {
    uint64_t position = 0;  // where it starts in the file
    int firstLine = 1;
    int lineCount = -1;  // -1 until it has been read
    bool last = false;   // it reaches the end of the file
  };
  // Reads chunk index; notes where the next one starts.
  std::vector<std::string> readChunk(size_t index);
  // The chunk holding line n, reading chunks until it is found; -1 past the end.
  int chunkOf(int n);

  FileSystem& files_;
  std::string name_;
  bool missing_ = false;
  std::vector<Chunk> chunks_;
  int loaded_ = -1;  // index of the chunk in memory
  std::vector<std::string> lines_;
  int firstInMemory_ = 1;
};

}  // namespace kl
