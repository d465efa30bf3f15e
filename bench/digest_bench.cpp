// The digest of a 256 MiB file through Sha256Hash::CreateFromFile against `openssl dgst -sha256` of the
// same file, in the same run. The counter "ratio" is openssl's time over ours (1.0: as fast as openssl;
// the target is at least 0.8).
#include "SharedSDK/Scripts/Hashing/Sha256Hash.h"
#include "runtime/Text.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using SharedSDK::Scripts::Hashing::Sha256Hash;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFileSize = 256u * 1024u * 1024u;

fs::path MakeFile() {
    // The process id in the name keeps benchmark processes running at the same time off each
    // other's file.
    auto path = fs::temp_directory_path() / ("tessary-digest-bench-" + std::to_string(::getpid()) + ".bin");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The fixed seed gives the same bytes in every run.
    std::mt19937_64 random(42);
    std::vector<std::uint64_t> block(1 << 17); // 1 MiB
    // 1 << 17 words of 8 bytes make 1 MiB, so 256 rounds end exactly at kFileSize; a size that is
    // no multiple of the block would overshoot.
    for (std::size_t written = 0; written < kFileSize; written += block.size() * sizeof(block[0])) {
        for (auto& word : block) word = random();
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * sizeof(block[0])));
    }
    return path;
}

// The hexadecimal digest openssl prints, upper-cased; empty when it did not run.
std::string OpensslDigest(const fs::path& path) {
    // With -r the digest comes first on the line, followed by a space and the file name.
    std::string command = "openssl dgst -sha256 -r '" + path.string() + "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::array<char, 256> line{};
    std::string out;
    if (std::fgets(line.data(), static_cast<int>(line.size()), pipe)) out = line.data();
    // pclose waits for openssl to exit, so a caller's timing covers the whole process; a failing
    // exit status discards what was read.
    if (::pclose(pipe) != 0) return {};
    return rt::ToUpperInvariant(out.substr(0, out.find(' ')));
}

void Sha256FileAgainstOpenssl(benchmark::State& state) {
    const fs::path path = MakeFile();
    // Both read from the page cache.
    const std::string expected = OpensslDigest(path);
    // A SHA-256 digest is 256 bits, at 4 bits per hexadecimal digit 64 characters.
    if (expected.size() != 64) {
        fs::remove(path);
        state.SkipWithError("openssl dgst did not run (is openssl installed?)");
        return;
    }
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Sha256Hash hash = Sha256Hash::CreateFromFile(path);
        auto middle = std::chrono::steady_clock::now();
        std::string reference = OpensslDigest(path);
        auto end = std::chrono::steady_clock::now();
        // Checked before the times are added, so a wrong digest never counts as a fast one.
        if (hash.Value() != expected || reference != expected) {
            state.SkipWithError("the digests disagree");
            break;
        }
        const double oursSeconds = std::chrono::duration<double>(middle - start).count();
        ours += oursSeconds;
        // Includes starting the shell and openssl, not the hashing alone.
        theirs += std::chrono::duration<double>(end - middle).count();
        // Only our hashing is reported as the iteration's time; openssl's share shows in the
        // counters.
        state.SetIterationTime(oursSeconds);
    }
    fs::remove(path);
    const double mib = static_cast<double>(kFileSize) / (1024.0 * 1024.0) * static_cast<double>(state.iterations());
    // Both stay 0 when the first iteration fails, and the divisions are then skipped.
    if (ours > 0 && theirs > 0) {
        state.counters["ours_MiB_per_s"] = mib / ours;
        state.counters["openssl_MiB_per_s"] = mib / theirs;
        state.counters["ratio"] = theirs / ours;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(kFileSize) * state.iterations());
}

} // namespace

BENCHMARK(Sha256FileAgainstOpenssl)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
