/*
 * Turns an ACL's bytes into entries and back, and computes on entries what access a group has or a
 * new owner's file should give. Entries come from decoding or from a mode, are rewritten for the
 * new owners and then encoded. No state is shared, and the caller's entries are never altered.
 */
#include "posix_acl.h"

#include <algorithm>

namespace {

// The entries whose permissions the mask limits: the group class.
bool inGroupClass(unsigned tag) {
  return tag == kAclGroupObject || tag == kAclUser || tag == kAclGroup;
}

}  // namespace

std::vector<AclEntry> decodeAcl(std::string_view bytes) {
  std::vector<AclEntry> entries;
  auto byte = [&](std::size_t i) {
    // Without the cast to unsigned char, a byte such as 0xFF could sign-extend and spoil the bits
    // it is joined with.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
  };
  // Starts past the version: 28 bytes give entries at 4, 12 and 20, fewer than 12 give none.
  for (std::size_t at = 4; at + 8 <= bytes.size(); at += 8) {
    // Of the permissions' two bytes, only the low one's three bits count.
    entries.push_back({byte(at) | byte(at + 1) << 8, byte(at + 2) & 07,
                       byte(at + 4) | byte(at + 5) << 8 | byte(at + 6) << 16 | byte(at + 7) << 24});
  }
  return entries;
}

std::string encodeAcl(std::vector<AclEntry> entries) {
  std::sort(entries.begin(), entries.end(), [](const AclEntry& a, const AclEntry& b) {
    return a.tag != b.tag ? a.tag < b.tag : a.id < b.id;
  });
  std::string bytes = {2, 0, 0, 0};
  for (const AclEntry& entry : entries) {
    for (unsigned half : {entry.tag, entry.permissions}) {
      bytes += static_cast<char>(half & 0xFF);
      bytes += static_cast<char>(half >> 8);
    }
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(entry.id >> shift);
  }
  return bytes;
}

std::vector<AclEntry> aclOfMode(unsigned mode) {
  // Mode 0640 gives permissions 6, 4 and 0.
  return {{kAclUserObject, (mode >> 6) & 07, kAclNoId},
          {kAclGroupObject, (mode >> 3) & 07, kAclNoId},
          {kAclOther, mode & 07, kAclNoId}};
}

unsigned aclGroupBits(const std::vector<AclEntry>& entries) {
  // Full sets stand in for a missing entry, so without a mask the group's own bits pass whole.
  // Group 7 under mask 5 gives 050.
  unsigned group = 07, mask = 07;
  for (const AclEntry& entry : entries) {
    if (entry.tag == kAclGroupObject) group = entry.permissions;
    if (entry.tag == kAclMask) mask = entry.permissions;
  }
  return (group & mask) << 3;
}

std::vector<AclEntry> aclKeepingOwnersAccess(const std::vector<AclEntry>& entries,
                                             std::uint32_t oldUid, std::uint32_t oldGid,
                                             bool ownerKept, bool groupKept) {
  unsigned mask = 07;
  for (const AclEntry& entry : entries) {
    if (entry.tag == kAclMask) mask = entry.permissions;
  }
  std::vector<AclEntry> kept;
  for (AclEntry entry : entries) {
    if (entry.tag == kAclMask) continue;
    // The new mask may be wider than the old: an entry of 7 under mask 4 must become 4 here, or it
    // would gain access.
    if (inGroupClass(entry.tag)) entry.permissions &= mask;
    // The old owner's and group's own entries give way to those below.
    if (!ownerKept && entry.tag == kAclUser && entry.id == oldUid) continue;
    if (!groupKept && entry.tag == kAclGroup && entry.id == oldGid) continue;
    kept.push_back(entry);
  }
  // Collected apart, since growing kept inside the loop would invalidate its references.
  std::vector<AclEntry> named;
  for (AclEntry& entry : kept) {
    if (!ownerKept && entry.tag == kAclUserObject) {
      named.push_back({kAclUser, entry.permissions, oldUid});
    }
    if (!groupKept && entry.tag == kAclGroupObject) {
      named.push_back({kAclGroup, entry.permissions, oldGid});
      entry.permissions = 0;  // the new group had none through the old file
    }
  }
  kept.insert(kept.end(), named.begin(), named.end());
  unsigned groupClass = 0;
  for (const AclEntry& entry : kept) {
    if (inGroupClass(entry.tag)) groupClass |= entry.permissions;
  }
  // The union limits no entry further: old owner 6 and group 4 give mask 6.
  kept.push_back({kAclMask, groupClass, kAclNoId});
  return kept;
}
