// File helpers shared by the pack writer and the pack reader: the names of the work files, whole small
// files, byte-range copies and the guard that removes work files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pylplatform/system/files.h"
#include "strellkit/strell_crypt.h"

namespace strell::detail {

// Work files in the object's private folder. The file table passes through three stages in both directions:
// the writer enciphers the plain table into the stored one, the reader deciphers the stored table into the
// plain one, and the stage between holds the table under one of the two keys.
inline constexpr std::string_view kPlainTable = "t_head3.qcd";
inline constexpr std::string_view kTableMiddle = "t_head2.qcd";
inline constexpr std::string_view kStoredTable = "t_head1.qcd";
// A member with two keys between its first and second encipherment.
inline constexpr std::string_view kMemberMiddleWrite = "t_crypt.qcd";
// A member's stored form and the stage between its two decipherments during one extraction.
inline constexpr std::string_view kMemberStored = "temp1.qtw";
inline constexpr std::string_view kMemberMiddleRead = "temp2.qtw";

// Removes the named work files when it goes out of scope.
class WorkFileGuard {
public:
    explicit WorkFileGuard(std::vector<std::string> paths) : paths_(std::move(paths)) {}
    ~WorkFileGuard();
    WorkFileGuard(const WorkFileGuard&) = delete;
    WorkFileGuard& operator=(const WorkFileGuard&) = delete;

private:
    std::vector<std::string> paths_;
};

// Whole small files (tables); `label` names the file in error descriptions.
ByteArray ReadWholeFile(const std::string& path, const std::string& label);
void WriteWholeFile(const std::string& path, const ByteArray& bytes, const std::string& label);
// Copies `count` bytes at `offset` of `in` to `out` from `outOffset` on, in large pieces. The labels name the
// two files in error descriptions.
void CopyRange(const plat::File& in, std::int64_t offset, std::int64_t count, plat::File& out, std::int64_t outOffset,
               const std::string& inLabel, const std::string& outLabel);

}  // namespace strell::detail
