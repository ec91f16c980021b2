/*
 * Splits a text file into chunks and keeps one of them in memory with the tail of the one before.
 * Where a chunk starts is known only after its predecessor has been read, so the chunk list grows
 * as higher line numbers are asked for. Chunks already found are read again from their stored
 * position. A viewer asks hasLine, then load for the bottom line of its window, then line for each
 * row.
 */
#include "main/report/viewer_text.h"

#include <algorithm>

#include "platform/read_line.h"

namespace kl {

namespace {
const std::string kBlankLine = " ";
}

ViewerText::ViewerText(FileSystem& files, std::string_view name) : files_(files), name_(name) {
  missing_ = !files_.exists(name_);
  chunks_.push_back(Chunk{});
}

std::vector<std::string> ViewerText::readChunk(size_t index) {
  std::vector<std::string> lines;
  if (missing_) {
    chunks_[index].lineCount = 0;
    chunks_[index].last = true;
    return lines;
  }
  std::unique_ptr<File> file = files_.open(name_, OpenMode::Read);
  Chunk& chunk = chunks_[index];
  file->seek(chunk.position);
  while (!file->atEnd() && static_cast<int>(lines.size()) < kChunkLines &&
         file->position() - chunk.position <= kChunkBytes) {
    std::string line = readLine(*file);
    lines.push_back(line.empty() ? kBlankLine : std::move(line));
  }
  chunk.lineCount = static_cast<int>(lines.size());
  chunk.last = file->atEnd();
  Chunk next{file->position(), chunk.firstLine + chunk.lineCount};
  // Reading a known chunk again must not add its successor twice. push_back may move the chunks,
  // so the reference above is not to be used after it.
  if (!chunk.last && index + 1 == chunks_.size()) chunks_.push_back(next);
  return lines;
}

int ViewerText::chunkOf(int n) {
  if (n < 1) return -1;
  for (size_t i = 0;; ++i) {
    if (chunks_[i].lineCount < 0) readChunk(i);
    const Chunk& c = chunks_[i];
    if (n < c.firstLine + c.lineCount) return static_cast<int>(i);
    // A chunk that is not the last has added its successor by now, so the loop goes on until the
    // line or the end of the file is found.
    if (c.last || i + 1 >= chunks_.size()) return -1;
  }
}

bool ViewerText::hasLine(int n) { return chunkOf(n) >= 0; }

void ViewerText::load(int bottom) {
  int index = chunkOf(bottom);
  if (index < 0 || index == loaded_) return;
  std::vector<std::string> lines;
  firstInMemory_ = chunks_[static_cast<size_t>(index)].firstLine;
  if (index > 0) {
    // Every chunk before the last holds more lines than the overlap: 30,000 bytes are
    // many lines of at most 857 bytes.
    std::vector<std::string> before = readChunk(static_cast<size_t>(index - 1));
    size_t keep = std::min(before.size(), static_cast<size_t>(kChunkOverlap));
    lines.assign(std::make_move_iterator(before.end() - static_cast<std::ptrdiff_t>(keep)),
                 std::make_move_iterator(before.end()));
    firstInMemory_ -= static_cast<int>(keep);
  }
  std::vector<std::string> own = readChunk(static_cast<size_t>(index));
  lines.insert(lines.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  lines_ = std::move(lines);
  loaded_ = index;
}

const std::string& ViewerText::line(int n) const {
  int i = n - firstInMemory_;
  if (i < 0 || i >= static_cast<int>(lines_.size())) return kBlankLine;
  return lines_[static_cast<size_t>(i)];
}

// The newest chunk may still be unread with a count of -1; it then adds nothing, and the lines
// before it are the total.
int ViewerText::linesFound() const {
  const Chunk& c = chunks_.back();
  return c.firstLine - 1 + std::max(c.lineCount, 0);
}

size_t ViewerText::widestLine() const {
  size_t widest = 0;
  for (const std::string& l : lines_) widest = std::max(widest, l.size());
  return widest;
}

}  // namespace kl
