// A file's access control list as Linux keeps it in the extended attribute
// system.posix_acl_access: a 4-byte version (2), then entries of a 2-byte
// tag, a 2-byte permission set and a 4-byte id, all little-endian. Pure:
// nothing here touches a file.
#ifndef CONTEST_SCORER_POSIX_ACL_H_
#define CONTEST_SCORER_POSIX_ACL_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The attribute that holds a file's access ACL.
inline constexpr char kAccessAclAttribute[] = "system.posix_acl_access";

struct AclEntry {
  unsigned tag = 0;
  unsigned permissions = 0;  // read 4, write 2, execute 1
  std::uint32_t id = 0;      // a user or group, for kAclUser and kAclGroup
};
inline constexpr unsigned kAclUserObject = 0x01, kAclUser = 0x02, kAclGroupObject = 0x04,
                          kAclGroup = 0x08, kAclMask = 0x10, kAclOther = 0x20;
inline constexpr std::uint32_t kAclNoId = 0xFFFFFFFF;  // the id of the entries without one

inline bool operator==(const AclEntry& a, const AclEntry& b) {
  return a.tag == b.tag && a.permissions == b.permissions && a.id == b.id;
}

// The entries of `bytes` in their order; bytes past the last whole entry
// are ignored.
std::vector<AclEntry> decodeAcl(std::string_view bytes);

// The bytes of an ACL of `entries`, sorted by tag and then id, as the
// kernel takes them.
std::string encodeAcl(std::vector<AclEntry> entries);

// The ACL that a file's permission bits `mode` stand for, where it has
// none of its own.
std::vector<AclEntry> aclOfMode(unsigned mode);

// The group bits (as in a mode: 070) that the owning group really has: its
// entry as limited by the mask.
unsigned aclGroupBits(const std::vector<AclEntry>& entries);

// The ACL for a new file owned by another user or group than the old one,
// whose ACL is `entries`: the old owner `oldUid` (unless `ownerKept`) and
// group `oldGid` (unless `groupKept`) keep their access as named entries,
// the new owning group gets none through the old file, and the mask is
// folded into the entries it limited and then made anew, so that nobody
// gains any access.
std::vector<AclEntry> aclKeepingOwnersAccess(const std::vector<AclEntry>& entries,
                                             std::uint32_t oldUid, std::uint32_t oldGid,
                                             bool ownerKept, bool groupKept);

#endif  // CONTEST_SCORER_POSIX_ACL_H_
