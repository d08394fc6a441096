#include "link_target_posix.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include "posix_files.h"

namespace {

constexpr int kMostLinks = 40;  // as the kernel follows, before ELOOP

}  // namespace

bool plantedByAnother(const std::string& path, const struct stat& file) {
  struct stat folder {};
  if (stat(directoryOf(path).c_str(), &folder) != 0) return false;
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && file.st_uid != geteuid() &&
         file.st_uid != folder.st_uid;
}

LinkTarget followLinks(const std::string& path) {
  LinkTarget target;
  target.path = path;
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    int looked = lstat(target.path.c_str(), &target.info);
    if (looked != 0 && errno == ENOENT) looked = lstat(target.path.c_str(), &target.info);
    if (looked != 0) {
      // A first name missing is a new file; one a link leads to, a link to nothing.
      target.error = errno == ENOENT && hops == 0 ? 0 : errno;
      return target;
    }
    if (!S_ISLNK(target.info.st_mode)) {
      target.exists = true;
      return target;
    }
    if (hops == kMostLinks) break;
    if (plantedByAnother(target.path, target.info)) {
      target.error = EPERM;
      return target;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t size = readlink(target.path.c_str(), link.data(), link.size());
    if (size < 0) {
      target.error = errno == EINVAL || errno == ENOENT ? ESTALE : errno;  // no link any more
      return target;
    }
    if (static_cast<std::size_t>(size) == link.size()) {
      target.error = ENAMETOOLONG;
      return target;
    }
    link.resize(static_cast<std::size_t>(size));
    // A relative link is relative to the directory that holds it.
    if (link[0] != '/' && target.path.find('/') != std::string::npos) {
      link.insert(0, directoryOf(target.path));
    }
    target.path = link;
  }
  target.error = ELOOP;
  return target;
}
