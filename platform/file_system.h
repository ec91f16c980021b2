#pragma once
// The one interface through which the system reaches files. Names are DOS names
// ("KL.C0", "C:\DATA\X.TXT", names holding byte 255); the implementation resolves them.
// Every failure is a RunTimeError carrying the classic error number.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"
#include "platform/file_lock.h"

namespace kl {

enum class OpenMode {
  Read,       // an existing file, read only
  ReadWrite,  // read and write; created empty when missing
  Create,     // created, or emptied when it exists
};

// A file opened for byte access. It keeps a current position for sequential use;
// readAt/writeAt leave the position alone.
class File {
 public:
  virtual ~File() = default;
  // Up to n bytes from pos; fewer (or none) at the end of the file.
  virtual std::string readAt(uint64_t pos, size_t n) = 0;
  // The same into memory the caller has; the number of bytes read. Readers of large runs
  // use it to spare the copy.
  virtual size_t readInto(uint64_t pos, char* out, size_t n);
  // Writes at pos; a gap before pos is filled with zero bytes.
  virtual void writeAt(uint64_t pos, std::string_view bytes) = 0;
  virtual uint64_t size() = 0;

  void seek(uint64_t pos) { position_ = pos; }
  uint64_t position() const { return position_; }
  std::string read(size_t n) {
    std::string s = readAt(position_, n);
    position_ += n;
    return s;
  }
  void write(std::string_view bytes) {
    writeAt(position_, bytes);
    position_ += bytes.size();
  }
  bool atEnd() { return position_ >= size(); }

 private:
  uint64_t position_ = 0;
};

// What tells one state of a file from a later one: which file its name stands for, its size
// and the times of its last change. Writing it with write calls, truncating it or putting
// another file in its place gives another state.
struct FileState {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified = 0;  // nanoseconds since 1970
  int64_t changed = 0;
  bool operator==(const FileState&) const = default;
};

struct DirectoryEntry {
  std::string name;  // upper-cased, as directory searches report names
  uint64_t size = 0;
  bool isDirectory = false;
  LocalDateTime modified;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<File> open(std::string_view name, OpenMode mode) = 0;
  virtual std::optional<DirectoryEntry> stat(std::string_view name) = 0;
  virtual void remove(std::string_view name) = 0;
  virtual void rename(std::string_view from, std::string_view to) = 0;
  // Files and folders whose names match a DOS pattern ("*.DEF", "CUST?.DAT",
  // "A:\*.*"), sorted by name; "." and ".." are never listed.
  virtual std::vector<DirectoryEntry> find(std::string_view pattern) = 0;
  virtual uint64_t freeSpace() = 0;
  // The bytes a drive letter's folder can still take; without drive folders, the data
  // directory's free space.
  virtual uint64_t driveFreeSpace(char /*letter*/) { return freeSpace(); }
  virtual void makeDirectory(std::string_view name) = 0;
  virtual void removeDirectory(std::string_view name) = 0;
  // The data directory: where relative names are resolved.
  virtual std::string currentDirectory() = 0;
  virtual void changeDirectory(std::string_view name) = 0;
  // The drive letter whose folder holds the current directory, when one does.
  virtual std::optional<char> currentDrive() = 0;
  // The Linux path a DOS name stands for (for handing to other programs).
  virtual std::string hostPath(std::string_view name) = 0;
  // Opens the file for locking, creating it empty when missing; the locks it takes are
  // seen by every program working in the directory.
  virtual std::unique_ptr<FileLock> openLock(std::string_view name) = 0;
  // A count that moves on whenever this object may have changed a file or what a name
  // stands for (a write, a file opened for writing, a removal, a rename, a change of
  // directory), so that whoever keeps file contents in memory between uses knows that this
  // program wrote nothing meanwhile. Nothing: not counted, and nothing kept can be trusted.
  virtual std::optional<uint64_t> changeCount() const { return std::nullopt; }
  // The file's state, when a later change is sure to show as another: nothing when the file
  // is missing, when it was last changed so lately that a change within the same tick of
  // the clock would leave its times alone, or when this file system cannot tell.
  virtual std::optional<FileState> fileState(std::string_view) { return std::nullopt; }

  // Conveniences built on the operations above.
  bool exists(std::string_view name) { return stat(name).has_value(); }
  std::optional<uint64_t> fileSize(std::string_view name);
  std::string readWholeFile(std::string_view name);
  void writeWholeFile(std::string_view name, std::string_view bytes);
  void copyFile(std::string_view from, std::string_view to);
  void removeIfExists(std::string_view name);
};

// DOS wildcard match of one name against a pattern, without regard to letter case.
bool matchesDosPattern(std::string_view pattern, std::string_view name);

}  // namespace kl
