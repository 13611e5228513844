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

#include "pylplatform/system/files.h"
#include "strellkit/strell_pack.h"

namespace {

constexpr std::string_view kHelp = R"(Usage:
  strellpack create PACK [--key1 L] [--key2 L] [--table 0|1|2] [--members 0|1|2] NAME=FILE...
  strellpack list PACK [--key1 L] [--key2 L]
  strellpack extract PACK FOLDER [--key1 L] [--key2 L] [NAME...]
  strellpack --help

create   writes the pack file PACK holding each FILE under its reference NAME (1 to 20 characters,
         each name once; letter case and surrounding spaces do not tell names apart).
list     prints one line per member: reference name, stored length in bytes, encryption.
extract  writes the members into FOLDER (made when missing) under their reference names: all of them,
         or the NAMEs given. A name that is not a plain file name is refused.

Options:
  --key1 L     first key letter, A to Z (default A)
  --key2 L     second key letter, A to Z (default A)
  --table N    encryption of the file table: 0 plain, 1 key 1, 2 key 1 then key 2 (default 0)
  --members N  encryption of every member, as for --table (default 0)

Exit status: 0 on success; 1 on failure, with the reason on standard error.
)";

constexpr std::size_t kMaxNameLength = 20;

class UsageError {
public:
    explicit UsageError(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

struct Arguments {
    std::vector<std::string> positional;
    std::string key1 = "A";
    std::string key2 = "A";
    std::uint8_t table = 0;
    std::uint8_t members = 0;
    bool encryptionGiven = false;
};

std::string KeyOption(std::string_view option, std::string_view value) {
    const bool letter =
        value.size() == 1 && ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z'));
    if (!letter) throw UsageError(std::string(option) + " takes one letter, A to Z");
    return std::string(value);
}

std::uint8_t EncryptionOption(std::string_view option, std::string_view value) {
    if (value != "0" && value != "1" && value != "2") throw UsageError(std::string(option) + " takes 0, 1 or 2");
    return static_cast<std::uint8_t>(value[0] - '0');
}

Arguments Parse(const std::vector<std::string>& args) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg != "--key1" && arg != "--key2" && arg != "--table" && arg != "--members") {
            throw UsageError("unknown option " + arg);
        }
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

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// How the library compares reference names: trimmed, letter case ignored.
std::string NameKey(std::string_view name) {
    std::string key = Trimmed(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// A name that can be written inside the target folder and nowhere else.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

// The library's status text, one line per line, on standard error.
int Fail(const strell::StrellPack& pack) {
    std::string text = pack.GetLastOpDesc();
    for (auto pos = text.find("\r\n"); pos != std::string::npos; pos = text.find("\r\n", pos)) text.erase(pos, 1);
    std::cerr << text << '\n';
    return 1;
}

bool Succeeded(const strell::StrellPack& pack) {
    const std::string_view text = pack.GetLastOpDesc();
    const std::string_view success = "Operation completed successfully.";
    return text.size() >= success.size() && text.substr(text.size() - success.size()) == success;
}

int Create(const Arguments& args) {
    if (args.positional.size() < 3) throw UsageError("create needs PACK and at least one NAME=FILE");
    std::vector<strell::PackList> list;
    std::map<std::string, std::string> seen;
    for (std::size_t i = 2; i < args.positional.size(); ++i) {
        const std::string& item = args.positional[i];
        const auto equals = item.find('=');
        if (equals == std::string::npos) throw UsageError("'" + item + "' is not NAME=FILE");
        const std::string name = item.substr(0, equals);
        const std::string file = item.substr(equals + 1);
        if (Trimmed(name).empty() || name.size() > kMaxNameLength) {
            throw UsageError("reference name '" + name + "' must have 1 to 20 characters");
        }
        if (file.empty()) throw UsageError("no file given for '" + name + "'");
        if (!seen.emplace(NameKey(name), name).second) {
            throw UsageError("reference name '" + name + "' repeats '" + seen[NameKey(name)] + "'");
        }
        list.push_back({file, name, args.members});
    }
    strell::StrellPack pack;
    std::string key1 = args.key1;
    pack.PackFilesFull(list, args.positional[1], args.table, key1, args.key2);
    return Succeeded(pack) ? 0 : Fail(pack);
}

int List(const Arguments& args) {
    if (args.positional.size() != 2) throw UsageError("list needs PACK only");
    if (args.encryptionGiven) throw UsageError("list takes no --table or --members");
    const std::string& packPath = args.positional[1];
    strell::StrellPack pack;
    const std::string folder = plat::FolderOf(packPath);
    const std::int32_t id = pack.RegisterPackFile(packPath, folder.empty() ? "." : folder, args.key1, args.key2);
    if (id < 1) return Fail(pack);
    for (const auto& entry : pack.GetPackEntries(id)) {
        const std::string& name = entry.ReferenceName;
        std::cout << name.substr(0, name.find_last_not_of(' ') + 1) << '\t' << entry.Length << '\t'
                  << static_cast<int>(entry.Encryption) << '\n';
    }
    return 0;
}

int Extract(const Arguments& args) {
    if (args.positional.size() < 3) throw UsageError("extract needs PACK and FOLDER");
    if (args.encryptionGiven) throw UsageError("extract takes no --table or --members");
    const std::string& packPath = args.positional[1];
    const std::string& folder = args.positional[2];
    if (!plat::IsFolder(folder) && !plat::MakeFolder(folder)) {
        std::cerr << "strellpack: cannot make the folder '" << folder << "'\n";
        return 1;
    }
    strell::StrellPack pack;
    const std::int32_t id = pack.RegisterPackFile(packPath, folder, args.key1, args.key2);
    if (id < 1) return Fail(pack);

    // Which members to write, each under the name stored for it (the first of equal names).
    std::map<std::string, std::string> stored;
    std::vector<std::string> order;
    for (const auto& entry : pack.GetPackEntries(id)) {
        if (stored.emplace(NameKey(entry.ReferenceName), Trimmed(entry.ReferenceName)).second) {
            order.push_back(NameKey(entry.ReferenceName));
        }
    }
    std::vector<std::string> requested;
    if (args.positional.size() > 3) {
        requested.assign(args.positional.begin() + 3, args.positional.end());
    } else {
        for (const auto& key : order) requested.push_back(stored[key]);
    }
    std::vector<std::pair<std::string, std::string>> jobs;  // requested name, file name
    for (const auto& name : requested) {
        const auto found = stored.find(NameKey(name));
        const std::string fileName = found != stored.end() ? found->second : name;
        if (!IsPlainFileName(fileName)) {
            std::cerr << "strellpack: refusing the member name '" << fileName << "': not a plain file name\n";
            return 1;
        }
        jobs.emplace_back(name, fileName);
    }
    for (const auto& [name, fileName] : jobs) {
        pack.MakeFileAvailable(id, name, folder + "/" + fileName);
        if (!Succeeded(pack)) return Fail(pack);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& arg : args) {
        if (arg == "--help") {
            std::cout << kHelp;
            return 0;
        }
    }
    try {
        const Arguments parsed = Parse(args);
        const std::string command = parsed.positional.empty() ? "" : parsed.positional[0];
        if (command == "create") return Create(parsed);
        if (command == "list") return List(parsed);
        if (command == "extract") return Extract(parsed);
        throw UsageError(command.empty() ? "no command given" : "unknown command '" + command + "'");
    } catch (const UsageError& error) {
        std::cerr << "strellpack: " << error.Message() << "\nTry 'strellpack --help'.\n";
        return 1;
    }
}
