// Moving extracted members into place, all or none.
#include "member_moves.h"

#include <sys/stat.h>

#include <utility>

#include "pylplatform/system/files.h"

namespace strellpack {

namespace {

// True when something other than a folder (a file, a link) is at `path`: what a member would replace.
bool IsReplaceable(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// A member in place, and where the file it replaced waits (empty when there was none).
struct Placed {
    std::string dest;
    std::string aside;
};

// Takes the member at `placed.dest` away again and puts back what it replaced; false when that file
// cannot go back.
bool Undo(const Placed& placed) {
    if (placed.aside.empty()) return plat::DeleteFile(placed.dest);
    return plat::RenameFileDurably(placed.aside, placed.dest);
}

}  // namespace

std::optional<MoveFailure> MoveAllIntoPlace(const std::vector<StagedMember>& members, const std::string& asideFolder) {
    std::vector<Placed> placed;
    std::optional<MoveFailure> failure;
    for (std::size_t i = 0; i < members.size() && !failure; ++i) {
        const StagedMember& member = members[i];
        // A replaced file is renamed, never copied or deleted, so it stays byte for byte what it was.
        Placed step{member.dest, {}};
        if (IsReplaceable(member.dest)) {
            step.aside = asideFolder + "/" + std::to_string(i);
            if (!plat::RenameFile(member.dest, step.aside)) {
                failure = MoveFailure{i, {}};
                break;
            }
        }
        if (!plat::RenameFileDurably(member.staged, member.dest)) {
            failure = MoveFailure{i, {}};
            // The member never arrived: only the file it was to replace goes back.
            if (!step.aside.empty() && !plat::RenameFileDurably(step.aside, member.dest)) {
                failure->notRestored.push_back({step.dest, step.aside});
            }
            break;
        }
        placed.push_back(std::move(step));
    }
    if (!failure) return std::nullopt;
    for (auto step = placed.rbegin(); step != placed.rend(); ++step) {
        if (!Undo(*step)) failure->notRestored.push_back({step->dest, step->aside});
    }
    return failure;
}

}  // namespace strellpack
