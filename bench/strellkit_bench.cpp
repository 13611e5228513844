// strellkit_bench: MB/s of the file cipher and of packing and extracting at each member cipher choice, next
// to a plain file copy of the same data in the same run. A plain program, run by hand:
//   strellkit_bench [MEGABYTES]   (default 64)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "strellkit/strell_crypt.h"
#include "strellkit/strell_pack.h"

namespace {

namespace fs = std::filesystem;

// BestSeconds looks for this text anywhere in a status, so wording around it does not matter. An
// empty status passes as well.
const std::string kSuccess = "Operation completed successfully.";

// Seconds taken by the best of `runs` calls of `work`; stops the program when `work` reports a failure.
double BestSeconds(int runs, const std::function<std::string()>& work) {
    // The start value is far above the time of a real run, so the first run always replaces it.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const std::string status = work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // The status is examined after the time is taken, so the text search is not part of the
        // measurement.
        if (!status.empty() && status.find(kSuccess) == std::string::npos) {
            std::fprintf(stderr, "strellkit_bench: %s\n", status.c_str());
            std::exit(1);
        }
        best = std::min(best, took.count());
    }
    return best;
}

// The last column is how many times as long as the plain copy the work took: with a copy at 1000
// MB/s and work at 250 MB/s it prints 4.00x.
void Report(const std::string& what, double megabytes, double seconds, double copyRate) {
    const double rate = megabytes / seconds;
    std::printf("%-26s %9.1f MB/s   %5.2fx the copy\n", what.c_str(), rate, copyRate / rate);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number gives 0 from strtol, which the check below turns away together
    // with negative sizes.
    const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 64;
    if (megabytes < 1) {
        std::fprintf(stderr, "usage: strellkit_bench [MEGABYTES]\n");
        return 1;
    }
    const fs::path dir = fs::temp_directory_path() / ("strellkit_bench." + std::to_string(std::rand()));
    fs::create_directories(dir);
    const std::string source = (dir / "source").string();
    {
        std::vector<char> block(1 << 20);
        unsigned x = 12345;
        // The braces end this stream's life, which flushes and closes the file before the timed
        // runs read it.
        std::ofstream out(source, std::ios::binary);
        for (long m = 0; m < megabytes; ++m) {
            // The generator's state x carries on from one block to the next, so the blocks are not
            // copies of each other. Unsigned arithmetic wraps by definition, and the top byte is
            // taken because the low bits of such a generator repeat quickly.
            for (auto& c : block) c = static_cast<char>((x = x * 1103515245U + 12345U) >> 24);
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    // Sizes are asked for in MiB but rates are printed in MB: 64 MiB count as 67.1 MB.
    const double mb = static_cast<double>(megabytes) * 1.048576;  // 10^6 bytes
    constexpr int kRuns = 3;
    std::printf("strellkit_bench: %ld MiB of data, best of %d runs\n", megabytes, kRuns);

    const double copySeconds = BestSeconds(kRuns, [&] {
        // From the second run on the target already exists, and without overwrite_existing
        // copy_file would fail there. A failure throws, so the empty status returned below means
        // success.
        fs::copy_file(source, dir / "copy", fs::copy_options::overwrite_existing);
        return std::string();
    });
    const double copyRate = mb / copySeconds;
    std::printf("%-26s %9.1f MB/s\n", "plain file copy", copyRate);

    strell::StrellCrypt crypt;
    Report("EncryptFile", mb,
           BestSeconds(kRuns,
                       [&] {
                           crypt.EncryptFile("K", source, (dir / "enciphered").string());
                           return crypt.GetLastOpDesc();
                       }),
           copyRate);
    // Reads the file that the last EncryptFile run left, with the same key, so it has to come
    // after that measurement.
    Report("DecryptFile", mb,
           BestSeconds(kRuns,
                       [&] {
                           crypt.DecryptFile("K", (dir / "enciphered").string(), (dir / "deciphered").string());
                           return crypt.GetLastOpDesc();
                       }),
           copyRate);

    for (const std::uint8_t members : {0, 1, 2}) {
        const std::string pack = (dir / "pack.dat").string();
        // The name "data" given to the member here is the one the extraction below asks for.
        const std::vector<strell::PackList> list = {{source, "data", members}};
        Report("pack, members " + std::to_string(members), mb,
               BestSeconds(kRuns,
                           [&] {
                               strell::StrellPack writer;
                               std::string key1 = "K";
                               writer.PackFilesFull(list, pack, members, key1, "Q");
                               return writer.GetLastOpDesc();
                           }),
               copyRate);
        Report("extract, members " + std::to_string(members), mb,
               BestSeconds(kRuns,
                           [&] {
                               // A new reader in each run makes registering the pack part of the
                               // measured time. The pack is the one the last packing run wrote
                               // with the same members value.
                               strell::StrellPack reader;
                               const std::int32_t id = reader.RegisterPackFile(pack, dir.string(), "K", "Q");
                               if (id < 1) return reader.GetLastOpDesc();
                               reader.MakeFileAvailable(id, "data", (dir / "extracted").string());
                               return reader.GetLastOpDesc();
                           }),
               copyRate);
    }
    fs::remove_all(dir);
    return 0;
}
