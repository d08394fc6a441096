#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "ending_signals_posix.h"
#include "replacement_file.h"
#include "shown_text.h"
#include "system_text.h"

namespace {

// The extended attribute that holds a file's access ACL.
constexpr char kAccessAcl[] = "system.posix_acl_access";

// What a signal handler needs to remove the temporary file: the only state
// shared with one, so plain arrays and flags.
char gTemporary[PATH_MAX];
char gInterruptedNote[256];
char gFailedNote[256];
char gLeftNote[PATH_MAX + 128];
char gSavedNote[PATH_MAX + 128];
volatile std::sig_atomic_t gTemporaryExists = 0;
volatile std::sig_atomic_t gCommitted = 0;
EndingSignalHandlers gHandlers;

void say(const char* note) {
  ssize_t ignored = write(STDERR_FILENO, note, std::strlen(note));
  (void)ignored;
}

extern "C" void removeTemporaryAndDie(int signal) {
  // The other ending signals are blocked while this runs, so a second one
  // cannot cut the removal short. A fault is the program's own failure,
  // not an interruption from outside.
  const bool fault = signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE;
  if (gTemporaryExists) {
    const bool removed = unlink(gTemporary) == 0;
    gTemporaryExists = 0;
    say(!removed ? gLeftNote : fault ? gFailedNote : gInterruptedNote);
  } else if (gCommitted) {
    say(gSavedNote);
  }
  dieOfSignal(signal);
}

// Blocks the ending signals while the temporary file appears or goes, so
// that a handler never sees the flag out of step with the file system.
class SignalBlock {
 public:
  SignalBlock() {
    sigset_t set = endingSignals();
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;
};

std::string failure(const char* what, int error) {
  return std::string(what) + ": " + systemErrorText(error);
}

std::string directoryOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder of `path` as the user knows it: a whole path.
std::string folderOf(const std::string& path) {
  char* whole = realpath(directoryOf(path).c_str(), nullptr);
  std::string folder = whole != nullptr ? whole : directoryOf(path);
  std::free(whole);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The name of the user `uid`, or its number.
std::string userName(uid_t uid) {
  const passwd* user = getpwuid(uid);
  return user != nullptr ? shownText(user->pw_name) : std::to_string(uid);
}

// True if `file`, named `path`, lies in a folder that others may write and
// belongs neither to this process's user nor to the folder's owner: another
// user may have put it there, as the kernel's protected_symlinks and
// protected_fifos rules have it for sticky folders.
bool plantedByAnother(const std::string& path, const struct stat& file) {
  struct stat folder {};
  if (stat(directoryOf(path).c_str(), &folder) != 0) return false;
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && file.st_uid != geteuid() &&
         file.st_uid != folder.st_uid;
}

// The error for a results.dat that another program or user replaced while
// the run went on, which the run does not write through.
const char kChanged[] =
    "it changed while the run replaced it (something else was put in its place), and is not "
    "written: run again";

// Follows symbolic links from `path` to the file they lead to, which need not
// exist when `path` itself does not; a link that leads nowhere, or that
// another user may have planted, is an error.
bool followLinks(const std::string& path, std::string* target, std::string* err) {
  std::string current = path;
  int hops = 0;
  for (; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0) {
      if (errno == ENOENT && hops == 0) break;
      if (errno == ENOENT) {
        *err = "cannot replace it: it is a symbolic link to " + shownText(current) +
               ", which does not exist";
      } else {
        *err = failure("cannot replace it", errno);
      }
      return false;
    }
    if (!S_ISLNK(info.st_mode)) break;
    if (plantedByAnother(current, info)) {
      *err = "cannot replace it: " + shownText(current) + " is a symbolic link of another user (" +
             userName(info.st_uid) +
             ") in a folder that others may write, and is not followed, so that nobody can aim "
             "the results at a file of yours: remove the link, or run in a folder of your own";
      return false;
    }
    std::string link(PATH_MAX, '\0');
    ssize_t size = readlink(current.c_str(), link.data(), link.size());
    if (size < 0 && (errno == EINVAL || errno == ENOENT)) {  // no link any more
      *err = kChanged;
      return false;
    }
    if (size < 0 || static_cast<std::size_t>(size) == link.size()) {
      *err = failure("cannot replace it", size < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    link.resize(static_cast<std::size_t>(size));
    // A relative link is relative to the directory that holds it.
    if (link[0] != '/' && current.find('/') != std::string::npos) {
      link.insert(0, directoryOf(current));
    }
    current = link;
  }
  struct stat info {};
  if (lstat(current.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    // Forty links in a row are a loop; a link where the last look saw a
    // file was put there meanwhile.
    *err = hops == 40 ? failure("cannot replace it", ELOOP) : kChanged;
    return false;
  }
  *target = current;
  return true;
}

// The device or FIFO the run checked, to tell whether the name still holds
// that file when the run writes it.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  mode_t type = 0;
};

Identity identityOf(const struct stat& info) {
  return {info.st_dev, info.st_ino, static_cast<mode_t>(info.st_mode & S_IFMT)};
}

bool operator==(const Identity& a, const Identity& b) {
  return a.device == b.device && a.inode == b.inode && a.type == b.type;
}

// An unnamed file to hold the results for a device or a FIFO until they are
// complete: in the temporary folder, gone however the run ends. -1 with
// errno set if there is none.
int unnamedFile() {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || folder[0] == '\0') folder = "/tmp";
  int fd = open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  // A file system without unnamed files: a named one, unlinked at once.
  std::string name = std::string(folder) + "/contest-scorer.XXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

// Opens the device or FIFO `path` for writing if it is still the file
// `checked` (a link or another file put in its place is an error, never a
// file written elsewhere): the name is taken without following a link or
// opening what it holds (O_PATH), then that very file is opened. Returns
// the descriptor, or -1 with `*err` set.
int openChecked(const std::string& path, const Identity& checked, std::string* err) {
  int named = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  struct stat info {};
  if (named < 0 || fstat(named, &info) != 0) {
    *err = named < 0 && errno == ENOENT ? kChanged : failure("cannot write", errno);
    if (named >= 0) close(named);
    return -1;
  }
  if (!(identityOf(info) == checked)) {
    *err = kChanged;
    close(named);
    return -1;
  }
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", named);
  int fd = open(self, O_WRONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    // No /proc: by its name again, checked after the open.
    fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && (fstat(fd, &info) != 0 || !(identityOf(info) == checked))) {
      close(fd);
      fd = -1;
      errno = 0;
    }
  }
  const int error = errno;
  close(named);
  if (fd < 0) *err = error == 0 || error == ELOOP ? kChanged : failure("cannot write", error);
  return fd;
}

// Writes all `size` bytes of `data` to `fd`, again where a signal cut a write
// short. False with `*err` set on a failure.
bool writeAll(int fd, const char* data, std::size_t size, std::string* err) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      *err = failure("cannot write", errno);
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Why a file of this kind cannot be replaced, or "" if it can be (a regular
// file) or is written in place (a character device, a FIFO).
std::string unreplaceable(mode_t mode) {
  if (S_ISDIR(mode)) return failure("cannot replace it", EISDIR);
  if (S_ISBLK(mode)) return "cannot replace it: it is a block device, not a file";
  if (S_ISSOCK(mode)) return "cannot replace it: it is a socket, not a file";
  if (!S_ISREG(mode) && !S_ISCHR(mode) && !S_ISFIFO(mode)) {
    return "cannot replace it: it is not a regular file";
  }
  return "";
}

// True if a folder with the sticky bit (as /tmp has) keeps this process from
// renaming over `old`: only the file's owner, the folder's owner or root may.
bool stickyAndNotOurs(const std::string& target, const struct stat& old) {
  struct stat folder {};
  if (stat(directoryOf(target).c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) {
    return false;
  }
  const uid_t self = geteuid();
  return self != 0 && old.st_uid != self && folder.st_uid != self;
}

// Removes the temporary files that killed runs left beside `target`: names
// of this program's (check letters and all), regular, and not locked,
// whoever owns them (a root run's is given to results.dat's owner), as far
// as this process may remove them. A live run holds the lock on its own
// until it is done. Returns 0, or the error number where the process has
// no descriptor left to look (EMFILE, ENFILE), which is worth a word: the
// files then stay.
int removeLeftovers(const std::string& target) {
  const std::string folder = directoryOf(target);
  const std::string base = baseNameOf(target);
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) return errno == EMFILE || errno == ENFILE ? errno : 0;
  const int folderFd = dirfd(entries);
  int shortOf = 0;
  while (const dirent* entry = readdir(entries)) {
    if (!isTemporaryNameOf(entry->d_name, base)) continue;
    int fd = openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE)) shortOf = errno;
    if (fd < 0) continue;
    struct stat open {};
    struct stat named {};
    if (fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == open.st_dev && named.st_ino == open.st_ino) {
      unlinkat(folderFd, entry->d_name, 0);
    }
    close(fd);
  }
  closedir(entries);
  return shortOf;
}

// Locks the temporary file `fd` just made as `path`, so that another run's
// removeLeftovers() leaves it. Returns 0; EAGAIN if that run took it first
// (it then removes it) or has removed it, so that another name is needed;
// or the error number.
int lockAsOurs(int fd, const char* path) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? EAGAIN : errno;
  struct stat mine {};
  struct stat named {};
  if (fstat(fd, &mine) != 0) return errno;
  if (lstat(path, &named) != 0) return errno == ENOENT ? EAGAIN : errno;
  return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino ? 0 : EAGAIN;
}

// An ACL's entries. Linux keeps an ACL as a 4-byte version, then entries of
// a 2-byte tag, a 2-byte permission set and a 4-byte id, all little-endian.
struct AclEntry {
  unsigned tag, permissions;
  std::uint32_t id;
};
constexpr unsigned kUserObject = 0x01, kUser = 0x02, kGroupObject = 0x04, kGroup = 0x08,
                   kMask = 0x10, kOther = 0x20;

std::vector<AclEntry> aclEntries(const std::vector<char>& acl) {
  std::vector<AclEntry> entries;
  auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(acl[i]));
  };
  for (std::size_t at = 4; at + 8 <= acl.size(); at += 8) {
    entries.push_back({byte(at) | byte(at + 1) << 8, (byte(at + 2) | byte(at + 3) << 8) & 07,
                       byte(at + 4) | byte(at + 5) << 8 | byte(at + 6) << 16 | byte(at + 7) << 24});
  }
  return entries;
}

// The group bits that an ACL's owning group really has: its entry as limited
// by the mask.
mode_t aclGroupBits(const std::vector<char>& acl) {
  unsigned group = 07, mask = 07;
  for (const AclEntry& entry : aclEntries(acl)) {
    if (entry.tag == kGroupObject) group = entry.permissions;
    if (entry.tag == kMask) mask = entry.permissions;
  }
  return static_cast<mode_t>((group & mask) << 3);
}

// Reads the extended attribute `name` of `path` into `*value`, again if it
// grew meanwhile. Returns 0, or the error number (ENODATA: it is gone).
int attribute(const std::string& path, const char* name, std::vector<char>* value) {
  for (;;) {
    ssize_t size = lgetxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return errno;
    value->resize(static_cast<std::size_t>(size));
    size = lgetxattr(path.c_str(), name, value->data(), value->size());
    if (size >= 0) {
      value->resize(static_cast<std::size_t>(size));
      return 0;
    }
    if (errno != ERANGE) return errno;  // grown meanwhile: again
  }
}

// The names of the extended attributes of `path` into `*names`, again if
// the list grew meanwhile. Returns 0, or the error number.
int attributeNames(const std::string& path, std::vector<char>* names) {
  for (;;) {
    ssize_t size = llistxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : errno;  // none to keep
    names->resize(static_cast<std::size_t>(size));
    if (size == 0) return 0;
    size = llistxattr(path.c_str(), names->data(), names->size());
    if (size >= 0) {
      names->resize(static_cast<std::size_t>(size));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

// Gives the new file `fd` the old file's extended attributes, its ACL among
// them, as far as the process may set them; an ACL inherited from a default
// ACL of the folder goes, as the old file's permissions are what counts.
// What cannot be read is an error (false, `*err` set), as the new file
// would then be more open than the old one, or lose an ACL in silence.
// Where the old ACL cannot be set, the owning group keeps only what the ACL
// really gave it, so that nobody gains access, and a warning says that
// those it named lost theirs.
bool keepAttributes(const std::string& old, int fd, mode_t mode, std::string* err,
                    std::vector<std::string>* warnings) {
  if (fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) {
    *err = failure("cannot give the new file the old one's access control list", errno);
    return false;
  }
  std::vector<char> names;
  if (int error = attributeNames(old, &names); error != 0) {
    *err =
        failure("cannot read its extended attributes, its access control list among them", error);
    return false;
  }
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    if (int error = attribute(old, name, &value); error != 0) {
      if (error == ENODATA) continue;  // removed meanwhile
      *err = failure(("cannot read its extended attribute " + shownText(name)).c_str(), error);
      return false;
    }
    if (fsetxattr(fd, name, value.data(), value.size(), 0) == 0) continue;
    if (std::strcmp(name, kAccessAcl) == 0) {
      const int error = errno;
      if (fchmod(fd, (mode & ~static_cast<mode_t>(070)) | aclGroupBits(value)) != 0) {
        *err = failure("cannot give the new file the old one's permissions", errno);
        return false;
      }
      warnings->push_back("its access control list could not be given to the new results (" +
                          systemErrorText(error) +
                          "): the users and groups it named have lost their access, and nobody "
                          "gained any; set it again (setfacl)");
    }
  }
  return true;
}

std::vector<char> aclBytes(std::vector<AclEntry> entries) {
  std::sort(entries.begin(), entries.end(), [](const AclEntry& a, const AclEntry& b) {
    return a.tag != b.tag ? a.tag < b.tag : a.id < b.id;
  });
  std::vector<char> acl = {2, 0, 0, 0};
  for (const AclEntry& entry : entries) {
    for (unsigned half : {entry.tag, entry.permissions}) {
      acl.push_back(static_cast<char>(half & 0xFF));
      acl.push_back(static_cast<char>(half >> 8));
    }
    for (int shift = 0; shift < 32; shift += 8) acl.push_back(static_cast<char>(entry.id >> shift));
  }
  return acl;
}

// The new file `fd` belongs to this process's user (and perhaps group), not
// to those of the old file `old`, which only root could keep: gives them,
// by named entries in its ACL, the access they had, and the new owner and
// group no more than the old ones had. False with errno set where it cannot.
bool keepOwnersAccess(int fd, const struct stat& old, bool ownerKept, bool groupKept) {
  std::vector<char> current(1024);
  ssize_t size = fgetxattr(fd, kAccessAcl, current.data(), current.size());
  std::vector<AclEntry> entries;
  if (size >= 0) {
    current.resize(static_cast<std::size_t>(size));
    entries = aclEntries(current);
  } else if (errno == ENODATA) {
    const mode_t mode = old.st_mode;
    entries = {{kUserObject, (mode >> 6) & 07, ~0u},
               {kGroupObject, (mode >> 3) & 07, ~0u},
               {kOther, mode & 07, ~0u}};
  } else {
    return false;
  }
  // Where a mask limits the group's entries, it is folded into them, so that
  // a mask widened for the new entries widens no one's access.
  unsigned mask = 07;
  for (const AclEntry& entry : entries) {
    if (entry.tag == kMask) mask = entry.permissions;
  }
  std::vector<AclEntry> kept;
  for (AclEntry entry : entries) {
    if (entry.tag == kMask) continue;
    if (entry.tag == kGroupObject || entry.tag == kUser || entry.tag == kGroup) {
      entry.permissions &= mask;
    }
    if (!ownerKept && entry.tag == kUser && entry.id == old.st_uid) continue;
    if (!groupKept && entry.tag == kGroup && entry.id == old.st_gid) continue;
    kept.push_back(entry);
  }
  std::vector<AclEntry> named;
  for (AclEntry& entry : kept) {
    if (!ownerKept && entry.tag == kUserObject) {
      named.push_back({kUser, entry.permissions, static_cast<std::uint32_t>(old.st_uid)});
    }
    if (!groupKept && entry.tag == kGroupObject) {
      named.push_back({kGroup, entry.permissions, static_cast<std::uint32_t>(old.st_gid)});
      entry.permissions = 0;  // the new group had none through the old file
    }
  }
  kept.insert(kept.end(), named.begin(), named.end());
  unsigned groupClass = 0;
  for (const AclEntry& entry : kept) {
    if (entry.tag == kGroupObject || entry.tag == kUser || entry.tag == kGroup) {
      groupClass |= entry.permissions;
    }
  }
  kept.push_back({kMask, groupClass, ~0u});
  const std::vector<char> acl = aclBytes(kept);
  return fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) == 0;
}

// Makes a rename durable: it lives in the directory, not in the file.
// Returns 0, or the error number, as LevelDB's env_posix.cc reports a
// directory it cannot sync: the new file is in place, but a crash could
// still lose it.
int syncDirectory(const std::string& path) {
  int fd = open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;  // (EINVAL: cannot be synced)
  close(fd);
  return error;
}

}  // namespace

void removeTemporaryFileNow() {
  SignalBlock block;
  if (gTemporaryExists) unlink(gTemporary);
  gTemporaryExists = 0;
}

bool ReplacementFile::create(const std::string& path, const std::string& interruptedNote,
                             std::string* err) {
  if (!followLinks(path, &target_, err)) return false;
  struct stat old {};
  bool exists = lstat(target_.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) {
    *err = failure("cannot replace it", errno);
    return false;
  }
  if (exists && S_ISLNK(old.st_mode)) {  // put there since the links were followed
    *err = kChanged;
    return false;
  }
  if (exists) {
    *err = unreplaceable(old.st_mode);
    if (!err->empty()) return false;
  }
  // A device or a FIFO is where the results go, not a file to replace: the
  // system would put a regular file in its place (or over /dev/null).
  if (exists && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode))) {
    if (plantedByAnother(target_, old)) {
      *err = "cannot write to it: " + shownText(target_) + " is a " +
             (S_ISFIFO(old.st_mode) ? "FIFO" : "device") + " of another user (" +
             userName(old.st_uid) +
             ") in a folder that others may write, and is not opened, so that nobody can take "
             "the results or hold the run: remove it, or run in a folder of your own";
      return false;
    }
    const Identity checked = identityOf(old);
    checkedDevice_ = checked.device;
    checkedInode_ = checked.inode;
    checkedType_ = checked.type;
    // Said now, not once the contest is scored.
    if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
      *err = failure("cannot write", errno);
      return false;
    }
    int fd = unnamedFile();
    if (fd < 0) {
      *err = failure("cannot make a file to hold the results until they are complete", errno);
      return false;
    }
    handle_ = fd;
    inPlace_ = true;
    return true;
  }
  // A file the user may not write is not silently replaced by one they may.
  if (exists && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
    *err = failure("cannot replace it", errno);
    return false;
  }
  if (exists && stickyAndNotOurs(target_, old)) {
    *err = "cannot replace it: it belongs to another user, and the folder " +
           shownText(folderOf(target_)) +
           " lets only a file's owner replace it (as /tmp does); results.dat is replaced whole, "
           "by a new file written beside it";
    return false;
  }
  // Names that other runs are unlikely to pick, not secrets: O_EXCL makes
  // sure that the file is new, whoever guesses the name.
  std::mt19937_64 random(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(getpid()) << 40));
  if (temporaryNameFor(target_, 0).size() >= sizeof gTemporary) {
    *err = cannotCreateTemporary(folderOf(target_), systemErrorText(ENAMETOOLONG));
    return false;
  }
  if (int error = removeLeftovers(target_); error != 0) {
    warnings_.push_back(
        "the temporary files that runs killed before left beside it could not be looked for (" +
        systemErrorText(error) + "); a later run removes them");
  }
  // Past a file-size limit a write should fail with an error we report, not
  // kill the run with the temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  std::snprintf(gInterruptedNote, sizeof gInterruptedNote, "%s\n", interruptedNote.c_str());
  std::snprintf(gFailedNote, sizeof gFailedNote,
                "contest-scorer: the program failed (a fault of its own); %s is left as it was\n",
                shownText(path).c_str());
  std::snprintf(gSavedNote, sizeof gSavedNote,
                "contest-scorer: interrupted, after the results were saved in %s\n",
                shownText(path).c_str());
  gHandlers.install(removeTemporaryAndDie);
  guarded_ = true;
  // A new results.dat is made as any new file is (the umask, a default ACL
  // of the folder); one that replaces a file starts closed to others.
  const mode_t creationMode = exists ? 0600 : 0666;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error != 0; ++attempt) {
    SignalBlock block;
    const std::string name = temporaryNameFor(target_, random());
    std::memcpy(gTemporary, name.c_str(), name.size() + 1);
    int fd = open(gTemporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, creationMode);
    if (fd < 0) {
      error = errno;
      if (error == EEXIST) continue;
      break;
    }
    error = lockAsOurs(fd, gTemporary);
    if (error != 0) {
      close(fd);
      if (error == EAGAIN) continue;
      unlink(gTemporary);
      break;
    }
    handle_ = fd;
    gTemporaryExists = 1;
  }
  if (error != 0) {
    *err = cannotCreateTemporary(folderOf(target_), systemErrorText(error),
                                 error == EACCES || error == EROFS);
    discard();
    return false;
  }
  temporary_ = gTemporary;
  std::snprintf(gLeftNote, sizeof gLeftNote,
                "%s\ncontest-scorer: cannot remove the temporary file %s: delete it\n",
                interruptedNote.c_str(), shownText(temporary_).c_str());
  if (!exists) return true;
  const int fd = static_cast<int>(handle_);
  // Owner first: changing it may clear the set-user-ID bit that the mode
  // then puts back. Only root may give a file away, so a failure is normal:
  // the old owner and group then keep their access by name.
  const bool ownerKept =
      old.st_uid == geteuid() || fchown(fd, old.st_uid, static_cast<gid_t>(-1)) == 0;
  const int ownerError = ownerKept ? 0 : errno;
  const bool groupKept = fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
  const int groupError = groupKept ? 0 : errno;
  for (int error : {ownerError, groupError}) {
    if (error != 0 && error != EPERM) {  // not a refusal, a failure
      *err = cannotCreateTemporary(folderOf(target_), systemErrorText(error));
      discard();
      return false;
    }
  }
  const mode_t mode = old.st_mode & 07777;
  if (fchmod(fd, mode) != 0) {
    *err = cannotCreateTemporary(folderOf(target_), systemErrorText(errno));
    discard();
    return false;
  }
  std::string why;
  if (!keepAttributes(target_, fd, mode, &why, &warnings_)) {
    *err = "cannot replace it: " + why;
    discard();
    return false;
  }
  // The new file is this user's: the old owner keeps their access by name.
  if ((!ownerKept || !groupKept) && !keepOwnersAccess(fd, old, ownerKept, groupKept)) {
    const int error = errno;  // before the user's name is looked up
    *err = "cannot replace it: it belongs to " + userName(old.st_uid) +
           ", and the new file, which would be yours, cannot give " +
           (ownerKept ? std::string("its group") : userName(old.st_uid)) +
           " the access they have (" + systemErrorText(error) +
           "): have its owner run contest-scorer, or remove results.dat first";
    discard();
    return false;
  }
  return true;
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::discard() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
  handle_ = -1;
  if (inPlace_ && checkedType_ == S_IFIFO) {
    // A reader waiting on the FIFO gets its end, and nothing else; a FIFO
    // nobody reads is left alone.
    inPlace_ = false;
    int fd = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) close(fd);
  }
  if (!guarded_) return;
  {
    SignalBlock block;
    if (gTemporaryExists && unlink(temporary_.c_str()) != 0 && errno != ENOENT) {
      removalError_ = "cannot remove the temporary file " + shownText(temporary_) + ": " +
                      systemErrorText(errno);
    }
    gTemporaryExists = 0;
  }
  gHandlers.restore();
  gCommitted = 0;
  guarded_ = false;
}

bool ReplacementFile::abandon(std::string* err) {
  discard();
  if (removalError_.empty()) return true;
  *err = removalError_;
  return false;
}

bool ReplacementFile::write(const char* data, std::size_t size, std::string* err) {
  if (!writeAll(static_cast<int>(handle_), data, size, err)) return false;
  if (inPlace_) return true;  // held until commit(), not to keep
  // Start writing the pages out now, while the run goes on, so that the
  // fsync at the end has little left to wait for. Where the file system
  // cannot, that fsync does it all.
  if (sync_file_range(static_cast<int>(handle_), 0, 0, SYNC_FILE_RANGE_WRITE) != 0 &&
      errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != ESPIPE) {
    *err = failure("cannot write", errno);
    return false;
  }
  return true;
}

bool ReplacementFile::commit(std::string* err) {
  if (inPlace_) {
    const Identity checked{static_cast<dev_t>(checkedDevice_), static_cast<ino_t>(checkedInode_),
                           static_cast<mode_t>(checkedType_)};
    // The results complete, to where they go: that very device or FIFO.
    const int held = static_cast<int>(handle_);
    const int fd = openChecked(target_, checked, err);
    if (fd < 0) {
      discard();
      return false;
    }
    inPlace_ = false;  // opened: discard() has no reader to release
    bool copied = lseek(held, 0, SEEK_SET) == 0;
    if (!copied) *err = failure("cannot write", errno);
    std::vector<char> buffer(1 << 16);
    for (ssize_t got = 1; copied && got > 0;) {
      got = read(held, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        *err = failure("cannot write", errno);
        copied = false;
      } else {
        copied = writeAll(fd, buffer.data(), static_cast<std::size_t>(got), err);
      }
    }
    if (close(fd) != 0 && copied) {
      *err = failure("cannot write", errno);
      copied = false;
    }
    discard();
    return copied;
  }
  // A full disk may show only here, on file systems that allocate late.
  if (fsync(static_cast<int>(handle_)) != 0) {
    *err = failure("cannot write", errno);
    discard();
    return false;
  }
  // Renamed while still open, and so locked: no other run takes it for one
  // a killed run left.
  bool renamed = false;
  {
    SignalBlock block;
    // Whatever the name holds by now (another run's results, a link put
    // there), the rename replaces the name, never a file it leads to.
    renamed = rename(temporary_.c_str(), target_.c_str()) == 0;
    if (renamed) {
      gTemporaryExists = 0;
      gCommitted = 1;  // until the handlers go, a signal is told the results are saved
    } else {
      *err = failure("cannot replace it", errno);
    }
  }
  if (!renamed) {
    discard();
    return false;
  }
  close(static_cast<int>(std::exchange(handle_, -1)));
  if (int error = syncDirectory(target_); error != 0) {
    *err = "the new results are in place, but the folder " + shownText(folderOf(target_)) +
           " that records them cannot be synced to disk (" + systemErrorText(error) +
           "), so that a crash now could lose them";
    discard();
    return false;
  }
  return true;
}
