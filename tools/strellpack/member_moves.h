// The last step of an extraction: the members written in a staging folder are moved over their destinations
// all together or not at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace strellpack {

// A member file written in the staging folder and the path it is to take.
struct StagedMember {
    std::string staged;
    std::string dest;
};

// Why the moves stopped: the member that could not be put in place, and the replaced files that could not
// be put back (each left where `kept` says).
struct MoveFailure {
    std::size_t member = 0;
    struct Kept {
        std::string dest;
        std::string kept;
    };
    std::vector<Kept> notRestored;
};

// Moves every staged member over its destination. A file a member replaces is first moved into
// `asideFolder` (a folder on the same file system) and stays there until every member is in place; when a
// move fails, the members already moved are taken away again and every replaced file goes back, so the
// destinations are as they were. Returns nothing when all members are in place.
std::optional<MoveFailure> MoveAllIntoPlace(const std::vector<StagedMember>& members, const std::string& asideFolder);

}  // namespace strellpack
