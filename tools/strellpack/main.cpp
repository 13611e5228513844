// strellpack: the command-line packer. Makes a pack file from named files, lists a pack's members and
// extracts them into a folder under their reference names.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "member_moves.h"
#include "pylplatform/system/files.h"
#include "strellkit/strell_pack.h"

namespace {

// Turns a command line into calls on strell::StrellPack. Help and version requests are answered in
// main; otherwise Parse sorts the arguments and the first positional picks Create, List or
// Extract. Bad arguments travel to main as a UsageError, while pack and file failures are printed
// where they occur and come back as status 1. List and Extract register the pack and read its
// entries through the id they get. Extract plans, then stages, then moves, so a refused name is
// found before anything is written.
constexpr std::string_view kHelp = R"(Usage:
  strellpack create PACK [--key1 L] [--key2 L] [--table 0|1|2] [--members 0|1|2] NAME=FILE...
  strellpack list PACK [--key1 L] [--key2 L]
  strellpack extract PACK FOLDER [--key1 L] [--key2 L] [NAME...]
  strellpack help | -h | --help
  strellpack --version

create   writes the pack file PACK holding each FILE under its reference NAME (1 to 20 characters, no
         '/', '\' or control characters, not "." or "..", each name once; letter case and surrounding
         spaces do not tell names apart).
list     prints one line per member: reference name, stored length in bytes, encryption.
extract  writes the members into FOLDER (made when missing) under their reference names: all of them,
         or the NAMEs given. Either every member is written or none is.

Options:
  --key1 L     first key letter, A to Z (default A)
  --key2 L     second key letter, A to Z (default A)
  --table N    encryption of the file table: 0 plain, 1 key 1, 2 key 1 then key 2 (default 0)
  --members N  encryption of every member, as for --table (default 0)

Non-printable characters in names and messages are shown as \xHH, and a backslash as \\.
Exit status: 0 on success; 1 on failure, with the reason on standard error.
)";

// Fail compares status lines with this text for equality, so it must match the library's wording
// letter for letter or the key hint is lost.
constexpr std::string_view kInvalidHeader = "Pack File contains invalid header information -- operation failed.";
// Counted on the name as typed, outer spaces included, since Create tests the untrimmed size.
constexpr std::size_t kMaxNameLength = 20;

// Carries a command line mistake to main, which prints the message as it stands, so user text in
// it must already be quoted. It does not derive from std::exception, and a handler for that type
// would miss it.
class UsageError {
public:
    explicit UsageError(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// The command is positional[0] and the pack positional[1]; what follows depends on the command.
struct Arguments {
    std::vector<std::string> positional;
    std::string key1 = "A";
    std::string key2 = "A";
    std::uint8_t table = 0;
    std::uint8_t members = 0;
    // Set when --table or --members was typed, even with the value 0, which could not be told from
    // the default otherwise.
    bool encryptionGiven = false;
};

// Text for the terminal: control characters, DEL and bytes above 0x7F as \xHH, a backslash doubled.
std::string Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Plain char may be signed, and a negative value would index kHex below zero. As unsigned,
        // byte 0xE9 is 233, which splits into 14 and 9 and prints as \xE9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Takes raw text; text that is already escaped would get its backslashes doubled a second time.
std::string Quoted(std::string_view text) {
    return "'" + Escaped(text) + "'";
}

// One error line on standard error about the pack or file `subject`.
void Error(std::string_view subject, std::string_view message) {
    // The subject is escaped here but the message is not, so callers pass foreign text in a
    // message through Escaped or Quoted.
    std::cerr << "strellpack: " << Quoted(subject) << ": " << message << '\n';
}

std::string KeyOption(std::string_view option, std::string_view value) {
    const bool letter =
        value.size() == 1 && ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z'));
    if (!letter) throw UsageError(std::string(option) + " takes one letter, A to Z");
    return std::string(value);
}

std::uint8_t EncryptionOption(std::string_view option, std::string_view value) {
    if (value != "0" && value != "1" && value != "2") throw UsageError(std::string(option) + " takes 0, 1 or 2");
    // The test above leaves one digit from 0 to 2, so '2' - '0' gives 2; longer text such as 02
    // has been refused.
    return static_cast<std::uint8_t>(value[0] - '0');
}

Arguments Parse(const std::vector<std::string>& args) {
    Arguments parsed;
    // Options may stand anywhere among the positionals, and a repeated option keeps its last
    // value. With --key1 B PACK, i stands at the option, moves to B inside the body, and the loop
    // step goes on to PACK.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. A single dash, as in -x, makes a positional.
        if (arg.rfind("--", 0) != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg != "--key1" && arg != "--key2" && arg != "--table" && arg != "--members") {
            throw UsageError("unknown option " + Quoted(arg));
        }
        // Checked before the index moves, which keeps args[++i] in range.
        if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--key1") parsed.key1 = KeyOption(arg, value);
        if (arg == "--key2") parsed.key2 = KeyOption(arg, value);
        if (arg == "--table") parsed.table = EncryptionOption(arg, value);
        if (arg == "--members") parsed.members = EncryptionOption(arg, value);
        parsed.encryptionGiven = parsed.encryptionGiven || arg == "--table" || arg == "--members";
    }
    return parsed;
}

std::string Trimmed(std::string_view name) {
    const auto first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // With two spaces, AB and one space, first is 2 and the last letter is at 3, so the length is
    // 3 - 2 + 1 = 2.
    return std::string(name.substr(first, name.find_last_not_of(' ') - first + 1));
}

// Why a reference name cannot be a file name inside the target folder, or "" when it can. create and extract
// use the same rule, so that every name a pack is made with can be extracted.
std::string NameProblem(std::string_view name) {
    // The checks use the trimmed form because that is the file name Extract writes, so dots with
    // spaces around them are caught too. The reasons returned are sentence endings that callers
    // put after the name.
    const std::string trimmed = Trimmed(name);
    if (trimmed.empty()) return "is empty";
    if (trimmed == "." || trimmed == "..") return "is not a plain file name";
    for (const char c : trimmed) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') return "holds a folder separator";
        // Bytes from 0x80 up are allowed; the unsigned copy keeps them from comparing as below
        // 0x20.
        if (byte < 0x20 || byte == 0x7F) return "holds a control character";
    }
    return {};
}

// The library's status lines as error lines about `subject`. A table that fails its check may also mean a
// wrong key, and so may a member that does not decipher.
int Fail(const strell::StrellPack& pack, std::string_view subject) {
    std::string_view text = pack.GetLastOpDesc();
    bool keyHint = false;
    while (!text.empty()) {
        // Cuts the status text at CR LF. When no break is left, end is npos, substr takes the
        // whole rest, and the text becomes empty, which ends the loop.
        const auto end = text.find("\r\n");
        const std::string_view line = text.substr(0, end);
        Error(subject, Escaped(line));
        keyHint = keyHint || line == kInvalidHeader || line.find("does not decipher") != std::string_view::npos;
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    }
    if (keyHint) Error(subject, "the pack is damaged, or a key (--key1, --key2) is not the one it was made with");
    // The fixed 1 serves as the exit status in the callers; Extract compares it with 0 to get
    // false.
    return 1;
}

// The folder for a pack's registration (nothing is written there).
std::string FolderOfPack(const std::string& packPath) {
    const std::string folder = plat::FolderOf(packPath);
    return folder.empty() ? "." : folder;
}

int Create(const Arguments& args) {
    if (args.positional.size() < 3) throw UsageError("create needs PACK and at least one NAME=FILE");
    const std::string& packPath = args.positional[1];
    std::vector<strell::PackList> list;
    std::map<std::string, std::string> seen;  // name key, name
    // The whole list is checked before the library is called, so a mistake in the last item still
    // stops the command before any packing.
    for (std::size_t i = 2; i < args.positional.size(); ++i) {
        const std::string& item = args.positional[i];
        // The first equals sign splits the item, so a path may hold more of them: LOGO=a=b.png
        // gives the name LOGO and the file a=b.png.
        const auto equals = item.find('=');
        if (equals == std::string::npos) throw UsageError(Quoted(item) + " is not NAME=FILE");
        const std::string name = item.substr(0, equals);
        const std::string file = item.substr(equals + 1);
        if (const std::string problem = NameProblem(name); !problem.empty()) {
            throw UsageError("reference name " + Quoted(name) + " " + problem);
        }
        if (name.size() > kMaxNameLength) {
            throw UsageError("reference name " + Quoted(name) + " must have 1 to 20 characters");
        }
        if (file.empty()) throw UsageError("no file given for " + Quoted(name));
        // PlanExtraction looks members up by the same key, so two names with one key would leave
        // the later member unreachable.
        const std::string key = strell::ReferenceNameKey(name);
        // When the key is taken, emplace changes nothing and returns the earlier entry, whose
        // spelling goes into the message.
        if (const auto [at, added] = seen.emplace(key, name); !added) {
            throw UsageError("reference name " + Quoted(name) + " repeats " + Quoted(at->second));
        }
        list.push_back({file, name, args.members});
    }
    strell::StrellPack pack;
    std::string key1 = args.key1;
    pack.PackFilesFull(list, packPath, args.table, key1, args.key2);
    return pack.Succeeded() ? 0 : Fail(pack, packPath);
}

int List(const Arguments& args) {
    if (args.positional.size() != 2) throw UsageError("list needs PACK only");
    if (args.encryptionGiven) throw UsageError("list takes no --table or --members");
    const std::string& packPath = args.positional[1];
    strell::StrellPack pack;
    const std::int32_t id = pack.RegisterPackFile(packPath, FolderOfPack(packPath), args.key1, args.key2);
    if (id < 1) return Fail(pack, packPath);
    for (const auto& entry : pack.GetPackEntries(id)) {
        const std::string& name = entry.ReferenceName;
        // Trailing spaces are cut and leading ones stay. For a name of spaces only, npos + 1 wraps
        // to 0 and the name prints empty. Escaped turns a tab in a name into \x09, so tabs in the
        // output are column separators.
        std::cout << Escaped(name.substr(0, name.find_last_not_of(' ') + 1)) << '\t' << entry.Length << '\t'
                  << static_cast<int>(entry.Encryption) << '\n';
    }
    return 0;
}

// One member to write: the name to ask the library for and the file name it gets in the folder.
struct ExtractJob {
    // Keeps the spaces of the table's name for the library's lookup; fileName is the trimmed form.
    std::string storedName;
    std::string fileName;
};

// Plans an extraction from the table: every member reachable by name, or the ones asked for. Empty with the
// reason on standard error when a name cannot be found or written.
std::optional<std::vector<ExtractJob>> PlanExtraction(const std::vector<strell::PackTableEntry>& entries,
                                                      const std::vector<std::string>& requested,
                                                      const std::string& packPath, const std::string& folder) {
    // The first member with a name key is the one the library finds by that name; later ones are out of reach.
    std::map<std::string, std::size_t> firstOfKey;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto [at, added] = firstOfKey.emplace(strell::ReferenceNameKey(entries[i].ReferenceName), i);
        // Indexes count from 0 and messages from 1: when entries 0 and 3 share a key, member 4 is
        // reported as hidden by member 1. This is a warning and does not stop the plan.
        if (!added) {
            Error(packPath, "warning: member " + std::to_string(i + 1) + " " +
                                Quoted(Trimmed(entries[i].ReferenceName)) + " cannot be extracted: member " +
                                std::to_string(at->second + 1) + " has the same name");
        }
    }
    std::vector<std::size_t> chosen;
    if (requested.empty()) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The loop above has entered each key, so operator[] adds nothing here; the test holds
            // for the first holder of a key.
            if (firstOfKey[strell::ReferenceNameKey(entries[i].ReferenceName)] == i) chosen.push_back(i);
        }
    } else {
        for (const auto& name : requested) {
            const auto found = firstOfKey.find(strell::ReferenceNameKey(name));
            if (found == firstOfKey.end()) {
                Error(packPath, "no member is named " + Quoted(name));
                return std::nullopt;
            }
            chosen.push_back(found->second);
        }
    }
    std::vector<ExtractJob> jobs;
    std::map<std::size_t, bool> planned;
    for (const std::size_t index : chosen) {
        // Two requested names can lead to one member, such as a name typed twice. A second job
        // would use the same staged path and destination, so it is dropped.
        if (!planned.emplace(index, true).second) continue;
        const std::string fileName = Trimmed(entries[index].ReferenceName);
        // The name comes from the pack, which need not have been made by Create, and a separator
        // in it could make the path joined below point outside the folder.
        if (const std::string problem = NameProblem(fileName); !problem.empty()) {
            Error(packPath, "refusing the member name " + Quoted(fileName) + ": it " + problem);
            return std::nullopt;
        }
        const std::string dest = folder + "/" + fileName;
        // A file cannot be renamed over a folder, so this is refused before any member is written.
        if (plat::IsFolder(dest)) {
            Error(dest, "is in the way of the member " + Quoted(fileName) + " and is not a file");
            return std::nullopt;
        }
        jobs.push_back({entries[index].ReferenceName, fileName});
    }
    return jobs;
}

int Extract(const Arguments& args) {
    if (args.positional.size() < 3) throw UsageError("extract needs PACK and FOLDER");
    if (args.encryptionGiven) throw UsageError("extract takes no --table or --members");
    const std::string& packPath = args.positional[1];
    const std::string& folder = args.positional[2];
    strell::StrellPack pack;
    const std::int32_t id = pack.RegisterPackFile(packPath, FolderOfPack(packPath), args.key1, args.key2);
    if (id < 1) return Fail(pack, packPath);

    const bool folderExisted = plat::IsFolder(folder);
    if (!folderExisted && plat::IsRegularFile(folder)) {
        Error(folder, "is not a folder");
        return 1;
    }
    // Positions 0 to 2 are the command, pack and folder. With nothing after them the list is
    // empty, which PlanExtraction takes as all members.
    const std::vector<std::string> requested(args.positional.begin() + 3, args.positional.end());
    const auto jobs = PlanExtraction(pack.GetPackEntries(id), requested, packPath, folder);
    if (!jobs) return 1;
    // Made after planning has succeeded, so an unknown or refused name leaves no new folder
    // behind.
    if (!folderExisted && !plat::MakeFolder(folder)) {
        Error(folder, "cannot make the folder");
        return 1;
    }
    // Every member goes to a private folder inside FOLDER first and is moved into place only when all of
    // them were written; the files they replace wait in a second private folder until every member is in
    // place, so that a failure leaves FOLDER as it was.
    bool ok = true;
    {
        // Both work folder objects end with this inner block, ahead of the std::remove below,
        // which can take away a folder only when it is empty.
        const plat::WorkFolder staging(folder);
        plat::WorkFolder replaced(folder);
        if (!staging.IsValid() || !replaced.IsValid()) {
            Error(folder, "cannot make a work folder inside it");
            ok = false;
        }
        std::vector<strellpack::StagedMember> members;
        for (std::size_t i = 0; ok && i < jobs->size(); ++i) {
            // Members are added in job order, and failure->member further down is an index into
            // this same list.
            members.push_back({staging.Path() + "/" + (*jobs)[i].fileName, folder + "/" + (*jobs)[i].fileName});
            pack.MakeFileAvailable(id, (*jobs)[i].storedName, members.back().staged);
            if (!pack.Succeeded()) ok = Fail(pack, packPath) == 0;
        }
        if (ok) {
            if (const auto failure = strellpack::MoveAllIntoPlace(members, replaced.Path())) {
                Error(members[failure->member].dest, "cannot move the extracted member into place");
                for (const auto& left : failure->notRestored) {
                    // With no kept path the destination held nothing to replace, so what remains
                    // there is the new member and no old file is at stake.
                    if (left.kept.empty()) {
                        Error(left.dest, "cannot take the extracted member away again");
                    } else {
                        Error(left.dest, "cannot be put back: the file it held is kept as " + Quoted(left.kept));
                        // The message above promises that the old file stays at that path, so the
                        // folder holding it has to outlive this block.
                        replaced.Keep();
                    }
                }
                ok = false;
            }
        }
    }
    if (!ok && !folderExisted) std::remove(folder.c_str());  // the folder this call made, empty again
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Runs before Parse and looks at all arguments, so help and version work even when the rest of
    // the line is wrong.
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "strellpack " << STRELLPACK_VERSION << '\n';
            return 0;
        }
    }
    try {
        const Arguments parsed = Parse(args);
        const std::string command = parsed.positional.empty() ? "" : parsed.positional[0];
        if (command == "help") {
            std::cout << kHelp;
            return 0;
        }
        if (command == "create") return Create(parsed);
        if (command == "list") return List(parsed);
        if (command == "extract") return Extract(parsed);
        throw UsageError(command.empty() ? "no command given" : "unknown command " + Quoted(command));
    } catch (const UsageError& error) {
        // Usage mistakes share status 1 with failed operations; other exception types are not
        // caught here.
        std::cerr << "strellpack: " << error.Message() << "\nstrellpack: try 'strellpack --help'\n";
        return 1;
    }
}
