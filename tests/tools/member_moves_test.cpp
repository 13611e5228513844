// The last step of strellpack's extraction: staged members move over their destinations all together or
// not at all, and no file they were to replace is lost.
#include "member_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A destination folder "out", a staging folder and a folder for the replaced files.
class Folders {
public:
    Folders() {
        for (const char* folder : {"out", "staging", "aside"}) std::filesystem::create_directory(dir_.Path() / folder);
    }

    // Stages a member called `name` holding its own name.
    strellpack::StagedMember Stage(const std::string& name) {
        WriteText(dir_ / ("staging/" + name), "member " + name);
        return {dir_ / ("staging/" + name), Out(name)};
    }
    std::string Out(const std::string& name) const { return dir_ / ("out/" + name); }
    std::string Aside() const { return dir_ / "aside"; }
    std::vector<std::string> Names(const std::string& folder) const { return NamesIn(dir_.Path() / folder); }

private:
    TempDir dir_;
};

TEST(MemberMoves, AFailedMovePutsEveryReplacedFileBack) {
    // Member 4 cannot be moved in: a folder with a file in it took its place after the extraction was
    // planned, or its staged file is gone while the user's own file of that name is already set aside.
    enum class Failure { FolderInTheWay, StagedFileGone };
    for (const Failure way : {Failure::FolderInTheWay, Failure::StagedFileGone}) {
        SCOPED_TRACE(way == Failure::FolderInTheWay ? "folder in the way" : "staged file gone");
        Folders folders;
        // The user's own files under the names of members 1, 2, 4 (second case) and 5; member 3 is new.
        std::vector<std::pair<std::string, std::string>> originals = {
            {"one", "the user's first file\n"}, {"two", std::string("binary \0\xFF bytes", 15)}, {"five", "after"}};
        if (way == Failure::StagedFileGone) originals.emplace_back("four", "the user's fourth file");
        for (const auto& [name, text] : originals) WriteText(folders.Out(name), text);
        std::vector<strellpack::StagedMember> members;
        for (const char* name : {"one", "two", "three", "four", "five"}) members.push_back(folders.Stage(name));
        if (way == Failure::FolderInTheWay) {
            std::filesystem::create_directory(folders.Out("four"));
            WriteText(folders.Out("four/inside"), "in the way");
        } else {
            std::filesystem::remove(members[3].staged);
        }

        const auto failure = strellpack::MoveAllIntoPlace(members, folders.Aside());

        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->member, 3U);
        EXPECT_TRUE(failure->notRestored.empty());
        EXPECT_EQ(folders.Names("out"), (std::vector<std::string>{"five", "four", "one", "two"}));
        for (const auto& [name, text] : originals) EXPECT_EQ(ReadText(folders.Out(name)), text) << name;
        if (way == Failure::FolderInTheWay) {
            EXPECT_EQ(ReadText(folders.Out("four/inside")), "in the way");
        }
        EXPECT_TRUE(folders.Names("aside").empty());
    }
}

TEST(MemberMoves, AllMembersTakeTheirPlaces) {
    Folders folders;
    WriteText(folders.Out("old"), "replaced");
    const std::vector<strellpack::StagedMember> members = {folders.Stage("old"), folders.Stage("fresh")};

    EXPECT_FALSE(strellpack::MoveAllIntoPlace(members, folders.Aside()).has_value());

    EXPECT_EQ(folders.Names("out"), (std::vector<std::string>{"fresh", "old"}));
    EXPECT_EQ(ReadText(folders.Out("old")), "member old");
    EXPECT_EQ(ReadText(folders.Out("fresh")), "member fresh");
    EXPECT_TRUE(folders.Names("staging").empty());
}

}  // namespace
