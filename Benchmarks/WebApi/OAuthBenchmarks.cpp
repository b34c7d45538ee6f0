// SHA-1, HMAC-SHA1 and Base64: ours beside OpenSSL's, with the ratio printed
// at the end. "OursPortable" forces the portable SHA-1 compression; to compare
// it with OpenSSL's integer-only code, run with
//   OPENSSL_ia32cap="~0x1000020000000000:~0x20000020"
// (clears SSSE3 and AVX, then AVX2 and SHA, from OpenSSL's view of the CPU).
#include "OAuth/Base64.h"
#include "OAuth/Sha1.h"
#include "OAuth/Sha1Compress.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>

namespace
{
std::string randomBytes(std::size_t length)
{
    std::mt19937 random(17);
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

const unsigned char* bytesOf(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

void sha1Ours(benchmark::State& state, Sha1Compress::Function path)
{
    Sha1Compress::select(path);
    const std::string message = randomBytes(std::size_t(state.range(0)));
    for (auto _ : state)
    {
        Sha1 sha;
        sha.update(message);
        sha.finish();
        benchmark::DoNotOptimize(sha.digest());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    Sha1Compress::select(nullptr);
}

void sha1OpenSsl(benchmark::State& state)
{
    const std::string message = randomBytes(std::size_t(state.range(0)));
    unsigned char digest[SHA_DIGEST_LENGTH];
    for (auto _ : state)
    {
        SHA1(bytesOf(message), message.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

const std::string HmacKey = "consumer%20secret&token%20secret";

void hmacOurs(benchmark::State& state, Sha1Compress::Function path)
{
    Sha1Compress::select(path);
    const std::string text = randomBytes(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(hmacSha1(text, HmacKey));
    state.SetBytesProcessed(state.iterations() * state.range(0));
    Sha1Compress::select(nullptr);
}

void hmacOpenSsl(benchmark::State& state)
{
    const std::string text = randomBytes(std::size_t(state.range(0)));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    for (auto _ : state)
    {
        HMAC(EVP_sha1(), HmacKey.data(), int(HmacKey.size()), bytesOf(text), text.size(), digest, &length);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void encodeOurs(benchmark::State& state)
{
    const std::string bytes = randomBytes(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeBase64(bytes));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void encodeOpenSsl(benchmark::State& state)
{
    const std::string bytes = randomBytes(std::size_t(state.range(0)));
    std::string text(encodeBase64(bytes).size() + 1, '\0');
    for (auto _ : state)
    {
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytesOf(bytes), int(bytes.size()));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Decoding counts the bytes it yields.
void decodeOurs(benchmark::State& state)
{
    const std::string text = encodeBase64(randomBytes(std::size_t(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeBase64(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void decodeOpenSsl(benchmark::State& state)
{
    const std::string text = encodeBase64(randomBytes(std::size_t(state.range(0))));
    std::string bytes(text.size() / 4 * 3, '\0');
    for (auto _ : state)
    {
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), bytesOf(text), int(text.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Prints, after the usual table, each of our figures against OpenSSL's
// figure of the same name and size.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark.
        for (const Run& run : runs)
        {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.str();
            if (median)
                FromMedian.insert(name);
            if (median || (run.run_type == Run::RT_Iteration && !FromMedian.count(name)))
                SecondsPerIteration[name] = run.real_accumulated_time / double(run.iterations);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nspeed relative to OpenSSL (above 1 is faster):\n");
        for (const auto& [name, seconds] : SecondsPerIteration)
        {
            const std::size_t slash = name.find('/');
            const std::size_t implEnd = name.find('/', slash + 1);
            const std::string impl = name.substr(slash + 1, implEnd - slash - 1);
            if (impl == "OpenSSL")
                continue;
            const std::string reference = name.substr(0, slash + 1) + "OpenSSL" + name.substr(implEnd);
            if (const auto it = SecondsPerIteration.find(reference); it != SecondsPerIteration.end())
                std::printf("  %-36s %6.2fx\n", name.c_str(), it->second / seconds);
        }
    }

private:
    std::map<std::string, double> SecondsPerIteration;
    std::set<std::string> FromMedian;
};

void registerAll()
{
    const Sha1Compress::Function hardware = Sha1Compress::hardware();
    for (const std::int64_t size : {64, 1024, 1 << 20})
    {
        if (hardware)
            benchmark::RegisterBenchmark("SHA1/Ours", sha1Ours, hardware)->Arg(size);
        benchmark::RegisterBenchmark("SHA1/OursPortable", sha1Ours, Sha1Compress::portable)->Arg(size);
        benchmark::RegisterBenchmark("SHA1/OpenSSL", sha1OpenSsl)->Arg(size);
    }
    for (const std::int64_t size : {64, 1024, 1 << 20})
    {
        if (hardware)
            benchmark::RegisterBenchmark("HMAC/Ours", hmacOurs, hardware)->Arg(size);
        benchmark::RegisterBenchmark("HMAC/OursPortable", hmacOurs, Sha1Compress::portable)->Arg(size);
        benchmark::RegisterBenchmark("HMAC/OpenSSL", hmacOpenSsl)->Arg(size);
    }
    benchmark::RegisterBenchmark("Base64Encode/Ours", encodeOurs)->Arg(1 << 20);
    benchmark::RegisterBenchmark("Base64Encode/OpenSSL", encodeOpenSsl)->Arg(1 << 20);
    benchmark::RegisterBenchmark("Base64Decode/Ours", decodeOurs)->Arg(1 << 20);
    benchmark::RegisterBenchmark("Base64Decode/OpenSSL", decodeOpenSsl)->Arg(1 << 20);
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
