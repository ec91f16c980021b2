/*
 * Serves file operations under DOS names on a Linux file system. A name first passes through
 * resolveDosName, which picks a starting folder and then matches part after part against what
 * exists; the resulting path goes to the system call, and a failure becomes a RunTimeError. Calls
 * that alter something raise a shared change counter before they act, and open files hold the same
 * counter, so their writes count as well. The current directory is a member of the file system
 * object, and the process's own directory is left alone.
 */
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/bytes.h"
#include "platform/file_mapping.h"
#include "platform/posix_file_lock.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

[[noreturn]] void fail(int err, const std::string& path, bool pathMissing = false) {
  throw RunTimeError(errorCodeFromErrno(err, pathMissing), path + ": " + std::strerror(err));
}

// Tells a missing folder from a missing file after ENOENT. A path with no slash, or one directly
// below the root, counts as having its parent.
bool parentMissing(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  struct stat st;
  return ::stat(path.substr(0, slash).c_str(), &st) != 0;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && upperCase(a) == upperCase(b);
}

LocalDateTime localTimeOf(time_t t) {
  struct tm tm;
  localtime_r(&t, &tm);
  LocalDateTime l;
  // struct tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  l.date = CivilDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
  l.hour = tm.tm_hour;
  l.minute = tm.tm_min;
  l.second = tm.tm_sec;
  return l;
}

// The name of an existing entry of dir that matches part, or part in upper case.
std::string matchEntry(const std::string& dir, const std::string& part) {
  struct stat st;
  // The two direct tries spare most lookups a scan of the folder, and an exact match wins over one
  // in another case. lstat also finds a link whose target is gone.
  if (::lstat((dir + "/" + part).c_str(), &st) == 0) return part;
  std::string upper = upperCase(part);
  if (upper != part && ::lstat((dir + "/" + upper).c_str(), &st) == 0) return upper;
  if (DIR* d = ::opendir(dir.c_str())) {
    std::string found;
    // If several names differ only in case, the first that readdir happens to deliver is taken.
    while (dirent* e = ::readdir(d)) {
      if (equalIgnoringCase(e->d_name, part)) {
        found = e->d_name;
        break;
      }
    }
    ::closedir(d);
    if (!found.empty()) return found;
  }
  return upper;
}

// An open file that owns its descriptor. Reads and writes are offered to the mapping first and go
// through pread and pwrite when it declines; both take the position with the call, so no file
// offset has to be kept.
class PosixFile : public File {
 public:
  PosixFile(int fd, std::string path, bool writable, std::shared_ptr<uint64_t> changes)
      : fd_(fd), path_(std::move(path)), mapping_(fd, writable, path_), changes_(std::move(changes)) {}
  ~PosixFile() override { ::close(fd_); }

  std::string readAt(uint64_t pos, size_t n) override {
    std::string out(n, '\0');
    // Cuts the string to what was read, so a read across the end of the file returns fewer than n
    // bytes.
    out.resize(readInto(pos, out.data(), n));
    return out;
  }

  size_t readInto(uint64_t pos, char* out, size_t n) override {
    if (mapping_.read(pos, out, n)) return n;
    size_t got = 0;
    // pread may deliver less than asked for, so it is repeated until n bytes are there or it
    // returns 0, the end of the file.
    while (got < n) {
      ssize_t r = ::pread(fd_, out + got, n - got, static_cast<off_t>(pos + got));
      if (r < 0) {
        if (errno == EINTR) continue;
        fail(errno, path_);
      }
      if (r == 0) break;
      got += static_cast<size_t>(r);
    }
    return got;
  }

  void writeAt(uint64_t pos, std::string_view bytes) override {
    ++*changes_;  // counted before the bytes move, so that a failure half way counts too
    if (mapping_.write(pos, bytes.data(), bytes.size())) return;
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t r = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(pos + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        fail(errno, path_);
      }
      done += static_cast<size_t>(r);
    }
    // The mapping did not do this write itself, so it is told the position just past the last byte
    // written.
    mapping_.wroteUpTo(pos + done);
  }

  uint64_t size() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) fail(errno, path_);
    mapping_.sizeIs(static_cast<uint64_t>(st.st_size));
    return static_cast<uint64_t>(st.st_size);
  }

 private:
  int fd_;
  std::string path_;
  // Must stay declared after path_: members are set up in this order, and the constructor hands
  // path_ to the mapping.
  FileMapping mapping_;
  std::shared_ptr<uint64_t> changes_;
};

}  // namespace

DriveMap driveMapFromEnvironment() {
  DriveMap drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string var = std::string("KL_DRIVE_") + letter;
    // An empty variable counts as unset, so the letter gets no entry and names using it are
    // refused.
    if (const char* v = std::getenv(var.c_str()); v && *v) drives[letter] = v;
  }
  return drives;
}

DriveSizes driveSizesFromEnvironment() {
  DriveSizes sizes;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string var = std::string("KL_DRIVE_") + letter + "_SIZE";
    const char* v = std::getenv(var.c_str());
    if (!v || !*v) continue;
    char* end = nullptr;
    unsigned long long n = std::strtoull(v, &end, 10);
    // The whole value must be a number: "360000" is taken, while "360K" stops the conversion at
    // the K and is ignored.
    if (end && *end == '\0') sizes[letter] = n;
  }
  return sizes;
}

std::string resolveDosName(std::string_view name, const std::string& directory, const DriveMap& drives) {
  std::string n(name);
  std::replace(n.begin(), n.end(), '\\', '/');
  // The path later goes to system calls as a C string, which would end at the zero byte and name
  // another file.
  if (n.find('\0') != std::string::npos) throw RunTimeError(kBadFileName, "name holds a zero byte");
  std::string base = directory;
  // With C standing for /srv/c, "c:\data\x.txt" starts from /srv/c and leaves "data/x.txt" to be
  // matched.
  if (n.size() >= 2 && n[1] == ':' && std::isalpha(static_cast<unsigned char>(n[0]))) {
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
    auto it = drives.find(letter);
    if (it == drives.end()) throw RunTimeError(kDeviceUnavailable, std::string("drive ") + letter + ": has no folder");
    base = it->second;
    n = n.substr(2);
    // "C:X" and "C:\X" mean the same, as both start at the drive's folder; no current directory is
    // kept for a drive.
    if (!n.empty() && n[0] == '/') n = n.substr(1);
  } else if (!n.empty() && n[0] == '/') {
    base = "/";
  }
  if (n.empty() && base.empty()) throw RunTimeError(kBadFileName, "empty file name");
  std::string path = base;
  size_t start = 0;
  // The last part has no slash after it and sets start to size + 1, which ends the loop.
  while (start <= n.size()) {
    size_t slash = n.find('/', start);
    std::string part = n.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? n.size() + 1 : slash + 1;
    // Doubled and trailing slashes yield empty parts, which change nothing.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Works on the text of the path, so ".." after a symbolic link leads back to the folder
      // holding the link. At the root it stays at the root.
      size_t cut = path.rfind('/');
      path = cut == std::string::npos || cut == 0 ? "/" : path.substr(0, cut);
      continue;
    }
    // Looks in the folder resolved so far, so the parts must be taken from left to right.
    std::string entry = matchEntry(path.empty() ? "." : path, part);
    path = path == "/" ? "/" + entry : path + "/" + entry;
  }
  return path;
}

PosixFileSystem::PosixFileSystem(std::string directory, DriveMap drives, DriveSizes sizes)
    : drives_(std::move(drives)), sizes_(std::move(sizes)) {
  if (directory.empty()) {
    char buf[PATH_MAX];
    directory = ::getcwd(buf, sizeof buf) ? buf : ".";
  }
  directory_ = directory;
}

std::string PosixFileSystem::hostPath(std::string_view name) { return resolveDosName(name, directory_, drives_); }

std::unique_ptr<FileLock> PosixFileSystem::openLock(std::string_view name) { return openPosixFileLock(hostPath(name)); }

std::unique_ptr<File> PosixFileSystem::open(std::string_view name, OpenMode mode) {
  std::string path = hostPath(name);
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::Read: flags |= O_RDONLY; break;
    case OpenMode::ReadWrite: flags |= O_RDWR | O_CREAT; break;
    case OpenMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  // Counted before the call, so an open that fails counts too.
  if (mode != OpenMode::Read) ++*changes_;  // created or emptied
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) fail(errno, path, errno == ENOENT && parentMissing(path));
  struct stat st;
  // Linux lets a folder be opened for reading, so it has to be refused here. No PosixFile owns the
  // descriptor yet, hence the close by hand.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw RunTimeError(kPathFileAccessError, path + ": is a folder");
  }
  return std::make_unique<PosixFile>(fd, path, mode != OpenMode::Read, changes_);
}

std::optional<DirectoryEntry> PosixFileSystem::stat(std::string_view name) {
  // Names come from files too, damaged ones among them: a name that cannot name a file
  // (a zero byte, a drive that stands for no folder) names none.
  std::string path;
  try {
    path = hostPath(name);
  } catch (const RunTimeError& e) {
    // Other codes are real failures and go on to the caller.
    if (e.code() == kBadFileName || e.code() == kDeviceUnavailable) return std::nullopt;
    throw;
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  DirectoryEntry e;
  size_t slash = path.rfind('/');
  e.name = upperCase(slash == std::string::npos ? path : path.substr(slash + 1));
  e.size = static_cast<uint64_t>(st.st_size);
  e.isDirectory = S_ISDIR(st.st_mode);
  e.modified = localTimeOf(st.st_mtime);
  return e;
}

std::optional<FileState> PosixFileSystem::fileState(std::string_view name) {
  // A file's times come from a clock that moves on once a tick (a few milliseconds): a
  // state is only told when its last change lies well beyond the tick before now.
  constexpr int64_t kSettled = 50'000'000;
  auto nanoseconds = [](const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  std::string path;
  try {
    path = hostPath(name);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
  struct stat st;
  timespec now;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::clock_gettime(CLOCK_REALTIME, &now) != 0)
    return std::nullopt;
  // Device and inode tell one file from another put in its place under the same name. The change
  // time moves even when a program sets the modification time back.
  FileState s{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
              nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
  // A file changed 30 ms ago gives 30,000,000, below the limit, and no state is told. A time ahead
  // of the clock gives a negative difference and ends the same way.
  if (nanoseconds(now) - std::max(s.modified, s.changed) < kSettled) return std::nullopt;
  return s;
}

void PosixFileSystem::remove(std::string_view name) {
  ++*changes_;
  std::string path = hostPath(name);
  if (::unlink(path.c_str()) != 0) fail(errno, path, errno == ENOENT && parentMissing(path));
}

void PosixFileSystem::rename(std::string_view from, std::string_view to) {
  ++*changes_;
  std::string a = hostPath(from), b = hostPath(to);
  struct stat st;
  if (::stat(a.c_str(), &st) != 0) fail(errno, a, parentMissing(a));
  // DOS refuses to rename onto an existing file; a different case of the same name is fine.
  if (a != b && ::stat(b.c_str(), &st) == 0) throw RunTimeError(kFileAlreadyExists, b + ": exists");
  if (::rename(a.c_str(), b.c_str()) != 0) fail(errno, b, parentMissing(b));
}

std::vector<DirectoryEntry> PosixFileSystem::find(std::string_view pattern) {
  std::string p(pattern);
  std::replace(p.begin(), p.end(), '\\', '/');
  std::string dirPart, filePart = p;
  if (size_t slash = p.rfind('/'); slash != std::string::npos) {
    // Keeps the slash, so that a pattern such as "\*.TXT" still has "/" as its folder and not an
    // empty name.
    dirPart = p.substr(0, slash + 1);
    filePart = p.substr(slash + 1);
  } else if (p.size() >= 2 && p[1] == ':') {
    dirPart = p.substr(0, 2);
    filePart = p.substr(2);
  }
  std::string dir =
      dirPart.empty() ? directory_ : hostPath(dirPart.size() == 2 && dirPart[1] == ':' ? dirPart + "." : dirPart);
  if (filePart.empty()) filePart = "*.*";
  std::vector<DirectoryEntry> out;
  DIR* d = ::opendir(dir.c_str());
  if (!d) {
    // A folder that does not exist holds no matches, which is an empty result and no error.
    if (errno == ENOENT || errno == ENOTDIR) return out;
    fail(errno, dir);
  }
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (!matchesDosPattern(filePart, n)) continue;
    struct stat st;
    // Passes over entries that cannot be examined, such as a link without a target or a file
    // deleted since readdir named it.
    if (::stat((dir + "/" + n).c_str(), &st) != 0) continue;
    DirectoryEntry entry;
    entry.name = upperCase(n);
    entry.size = static_cast<uint64_t>(st.st_size);
    entry.isDirectory = S_ISDIR(st.st_mode);
    entry.modified = localTimeOf(st.st_mtime);
    out.push_back(std::move(entry));
  }
  ::closedir(d);
  // readdir promises no order; sorting by the upper-case name gives callers a steady one.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return out;
}

uint64_t PosixFileSystem::freeSpace() {
  struct statvfs s;
  if (::statvfs(directory_.c_str(), &s) != 0) fail(errno, directory_);
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
  // bytes are 4,096,000 bytes.
  return static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
}

namespace {

// The bytes of the regular files below path; what cannot be read counts as nothing.
uint64_t bytesHeld(const std::string& path) {
  uint64_t total = 0;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(path, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Kept apart from error, so that one file whose size cannot be had does not end the walk.
    std::error_code sizeError;
    if (it->is_regular_file(sizeError)) {
      uint64_t size = it->file_size(sizeError);
      if (!sizeError) total += size;
    }
  }
  return total;
}

}  // namespace

uint64_t PosixFileSystem::driveFreeSpace(char letter) {
  // The letter is looked up as given, and the maps read from the environment hold capitals only.
  auto drive = drives_.find(letter);
  if (drive == drives_.end())
    throw RunTimeError(kDeviceUnavailable, std::string("drive ") + letter + ": has no folder");
  // A drive whose folder is not there is a drive without a volume in it.
  struct stat st;
  if (::stat(drive->second.c_str(), &st) != 0 && errno == ENOENT)
    throw RunTimeError(kDiskNotReady, drive->second + ": the drive's folder is not there");
  if (::stat(drive->second.c_str(), &st) != 0) fail(errno, drive->second);
  if (auto size = sizes_.find(letter); size != sizes_.end()) {
    uint64_t held = bytesHeld(drive->second);
    // A volume of 1,000,000 bytes holding 400,000 has 600,000 left. The comparison comes first
    // because the unsigned difference would wrap round for an overfull folder.
    return held >= size->second ? 0 : size->second - held;
  }
  struct statvfs s;
  if (::statvfs(drive->second.c_str(), &s) != 0) fail(errno, drive->second);
  return static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
}

void PosixFileSystem::makeDirectory(std::string_view name) {
  ++*changes_;
  std::string path = hostPath(name);
  // ENOENT from mkdir means that a folder above the new one is missing, so it is reported as a
  // missing path.
  if (::mkdir(path.c_str(), 0777) != 0) fail(errno, path, errno == ENOENT);
}

void PosixFileSystem::removeDirectory(std::string_view name) {
  ++*changes_;
  std::string path = hostPath(name);
  if (::rmdir(path.c_str()) != 0) fail(errno, path, errno == ENOENT);
}

void PosixFileSystem::changeDirectory(std::string_view name) {
  // The same relative name can mean another file from here on, so this counts as a change.
  ++*changes_;
  std::string path = hostPath(name);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw RunTimeError(kPathNotFound, path);
  char buf[PATH_MAX];
  // realpath gives an absolute path without links, the form in which currentDrive compares
  // folders.
  directory_ = ::realpath(path.c_str(), buf) ? buf : path;
}

std::optional<char> PosixFileSystem::currentDrive() {
  for (const auto& [letter, folder] : drives_) {
    char buf[PATH_MAX];
    std::string real = ::realpath(folder.c_str(), buf) ? buf : folder;
    // The added slash keeps /data/cd from passing as a folder inside /data/c. Letters are tried in
    // order, so the first drive that fits wins.
    if (directory_ == real || directory_.rfind(real + "/", 0) == 0) return letter;
  }
  return std::nullopt;
}

}  // namespace kl
