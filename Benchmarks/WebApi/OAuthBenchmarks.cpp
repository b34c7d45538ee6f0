// SHA-1, HMAC-SHA1 and Base64 beside OpenSSL's, and percent-encoding beside a
// table-driven loop, with the ratios printed at the end. "Sha1Portable" forces the
// portable SHA-1 compression; to compare it with OpenSSL's integer-only code, run with
//   OPENSSL_ia32cap="~0x1000020000000000:~0x20000020"
// (clears SSSE3 and AVX, then AVX2 and SHA, from OpenSSL's view of the CPU).
#include "OAuth/Base64.h"
#include "OAuth/PercentEncoding.h"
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
#include <string_view>

namespace
{
// The fixed seed gives the same bytes for the same length, so both rows of a pair work on
// identical input without sharing it. The cast to char keeps the low eight bits of each draw.
std::string randomBytes(std::size_t length)
{
    std::mt19937 random(17);
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

// The pointer is borrowed from s: it holds only while the string lives and is not resized or
// reassigned.
const unsigned char* bytesOf(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The compression path is set before the timed loop, and the closing call with nullptr replaces
// it, so a path forced for this row is not left in place for the next. An early return between the
// two calls would break that.
void sha1Ours(benchmark::State& state, Sha1Compress::Function path, std::int64_t size)
{
    Sha1Compress::select(path);
    const std::string message = randomBytes(std::size_t(size));
    for (auto _ : state)
    {
        // A new object per iteration makes setup, padding and digest part of the measured time, as
        // they are in OpenSSL's one-shot SHA1 call.
        Sha1 sha;
        sha.update(message);
        sha.finish();
        benchmark::DoNotOptimize(sha.digest());
    }
    state.SetBytesProcessed(state.iterations() * size);
    Sha1Compress::select(nullptr);
}

void sha1OpenSsl(benchmark::State& state, std::int64_t size)
{
    const std::string message = randomBytes(std::size_t(size));
    unsigned char digest[SHA_DIGEST_LENGTH];
    for (auto _ : state)
    {
        SHA1(bytesOf(message), message.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// Has the form of an OAuth 1.0 signing key: two percent-encoded secrets joined by "&". Its 32
// bytes fit in SHA-1's 64-byte block; a key longer than a block would have to be hashed first,
// adding work to the HMAC rows.
const std::string HmacKey = "consumer%20secret&token%20secret";

void hmacOurs(benchmark::State& state, Sha1Compress::Function path, std::int64_t size)
{
    Sha1Compress::select(path);
    const std::string text = randomBytes(std::size_t(size));
    // hmacSha1 takes the text first and the key second, the reverse of OpenSSL's HMAC.
    for (auto _ : state)
        benchmark::DoNotOptimize(hmacSha1(text, HmacKey));
    state.SetBytesProcessed(state.iterations() * size);
    Sha1Compress::select(nullptr);
}

void hmacOpenSsl(benchmark::State& state, std::int64_t size)
{
    // The fixed cost of HMAC shows at small sizes. A 64-byte text needs five compressions, three
    // for the inner hash (key block, text, padding) and two for the outer, against two for plain
    // SHA-1 of the same text.
    const std::string text = randomBytes(std::size_t(size));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    for (auto _ : state)
    {
        HMAC(EVP_sha1(), HmacKey.data(), int(HmacKey.size()), bytesOf(text), text.size(), digest, &length);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void encodeOurs(benchmark::State& state, std::int64_t size)
{
    const std::string bytes = randomBytes(std::size_t(size));
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeBase64(bytes));
    state.SetBytesProcessed(state.iterations() * size);
}

void encodeOpenSsl(benchmark::State& state, std::int64_t size)
{
    const std::string bytes = randomBytes(std::size_t(size));
    // EVP_EncodeBlock writes a terminating zero after the text, hence the extra byte: 1048576
    // bytes give 1398104 characters and need 1398105. The length comes from our own encoder, so
    // the buffer is large enough only while that emits the full, padded text. It is allocated
    // outside the timed loop.
    std::string text(encodeBase64(bytes).size() + 1, '\0');
    for (auto _ : state)
    {
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytesOf(bytes), int(bytes.size()));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// Decoding counts the bytes it yields.
void decodeOurs(benchmark::State& state, std::int64_t size)
{
    const std::string text = encodeBase64(randomBytes(std::size_t(size)));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeBase64(text));
    state.SetBytesProcessed(state.iterations() * size);
}

void decodeOpenSsl(benchmark::State& state, std::int64_t size)
{
    const std::string text = encodeBase64(randomBytes(std::size_t(size)));
    // EVP_DecodeBlock writes three bytes for each four characters, padding included. For 1 MiB
    // that is 1048578 bytes, two more than the real data, and the buffer must have room for them.
    std::string bytes(text.size() / 4 * 3, '\0');
    for (auto _ : state)
    {
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), bytesOf(text), int(text.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// Percent-encoding of mixed text: words, blanks, punctuation of both kinds and UTF-8.
std::string mixedText(std::size_t length)
{
    static const char* const pieces[] = {
        "token",    "Value",    "42",           " ",  "-", "_", ".", "~", "=", "&", "+", ",", "!", "(x)", "/", "?", "%",
        "\xC3\xA9", "\xC3\xBC", "\xE6\x97\xA5", "\n", "\""};
    std::mt19937 random(23);
    // Both bounds are inclusive, hence the minus one.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::string text;
    // The loop stops after the first piece that reaches length. The longest piece has five bytes,
    // so the text passes length by at most four and the reserve of eight is enough; a longer piece
    // may need more.
    text.reserve(length + 8);
    while (text.size() < length)
        text += pieces[pick(random)];
    // The cut gives exactly the size the rows report as processed. It may split a UTF-8 sequence,
    // which does not matter to the reference, as it encodes byte by byte.
    text.resize(length);
    return text;
}

// The reference: one table lookup per byte giving three output bytes and a length; every
// byte stores all three and the output advances by the length, so nothing branches on the
// input.
struct ReferenceTable
{
    // Four bytes per entry, so the whole table takes 1 KiB. out has no terminator; length, 1 or 3,
    // tells how much of it counts.
    struct Entry
    {
        char out[3];
        std::uint8_t length;
    };
    Entry entries[256];

    explicit ReferenceTable(const std::string& kept)
    {
        static const char hex[] = "0123456789ABCDEF";
        for (int c = 0; c < 256; ++c)
        {
            // The search covers the string's contents and not its terminator, so byte 0 is encoded
            // as %00. Byte 0xC3 gives hex[12] and hex[3], that is "%C3".
            if (kept.find(char(c)) != std::string::npos)
                entries[c] = {{char(c), 0, 0}, 1};
            else
                entries[c] = {{'%', hex[c >> 4], hex[c & 15]}, 3};
        }
    }
};

const std::string UnreservedBytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

std::string referenceEncode(const std::string& bytes, const ReferenceTable& table)
{
    // Three times the input is needed even if nothing gets encoded, since the last byte also
    // stores three characters. The write position never passes three times the bytes read, so
    // these stores stay inside the buffer.
    std::string out(bytes.size() * 3, '\0');
    char* write = out.data();
    for (const char c : bytes)
    {
        // char may be signed, and without the cast a byte such as 0xC3 would become a negative
        // index.
        const ReferenceTable::Entry& e = table.entries[std::uint8_t(c)];
        write[0] = e.out[0];
        write[1] = e.out[1];
        write[2] = e.out[2];
        // Surplus characters of a kept byte are overwritten by the next byte or cut off by the
        // resize. "a b" advances by 1, 3 and 1 and ends as the five characters "a%20b".
        write += e.length;
    }
    out.resize(std::size_t(write - out.data()));
    return out;
}

// Both tables are built on the first call and then shared. The value form also keeps nine
// punctuation characters, while "&", "+", "/" and "%" are still encoded.
const ReferenceTable& referenceTable(bool valueForm)
{
    static const ReferenceTable full(UnreservedBytes);
    static const ReferenceTable value(UnreservedBytes + "!$'()*,;=");
    return valueForm ? value : full;
}

std::string oursEncode(const std::string& bytes, bool valueForm)
{
    return valueForm ? percentEncodeValue(bytes) : percentEncode(bytes);
}

void percentOurs(benchmark::State& state, bool valueForm, std::int64_t size)
{
    const std::string text = mixedText(std::size_t(size));
    // Compares both encoders once, outside the timing. After SkipWithError the loop below runs no
    // iterations, and the row is reported as an error instead of a time.
    if (oursEncode(text, valueForm) != referenceEncode(text, referenceTable(valueForm)))
        state.SkipWithError("output differs from the reference");
    for (auto _ : state)
        benchmark::DoNotOptimize(oursEncode(text, valueForm));
    state.SetBytesProcessed(state.iterations() * size);
}

void percentReference(benchmark::State& state, bool valueForm, std::int64_t size)
{
    const std::string text = mixedText(std::size_t(size));
    const ReferenceTable& table = referenceTable(valueForm);
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceEncode(text, table));
    state.SetBytesProcessed(state.iterations() * size);
}

// Prints, after the usual table, each row's CPU time of ours over the reference (below 1
// is faster). Rows are the pairs "<Row>/ours" and "<Row>/reference".
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark.
        for (const Run& run : runs)
        {
            // Failed runs have no usable time, and zero iterations would divide by zero below.
            if (run.error_occurred || run.iterations == 0)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // run_name leaves out the aggregate's suffix, so the median and the single repetitions
            // share one key.
            const std::string name = run.run_name.str();
            if (median)
                FromMedian.insert(name);
            // Without repetitions the single run is stored. With them, the median replaces
            // whatever was stored, and FromMedian keeps later single runs from replacing it, so
            // the order of the reports does not matter. Other aggregates, such as the mean, are
            // ignored.
            if (median || (run.run_type == Run::RT_Iteration && !FromMedian.count(name)))
                CpuPerIteration[name] = run.cpu_accumulated_time / double(run.iterations);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nours / reference, CPU time (below 1 is faster):\n");
        for (const auto& [name, seconds] : CpuPerIteration)
        {
            // The name must end in "/ours": for "Sha1_64B/ours" the position is 8, and 8 + 5 is
            // the full length. Options such as Iterations or UseManualTime append to the run name
            // and would drop a row from this summary.
            const std::size_t slash = name.rfind("/ours");
            if (slash == std::string::npos || slash + 5 != name.size())
                continue;
            const std::string row = name.substr(0, slash);
            // A row whose reference was filtered out or failed is left out. Half the reference's
            // time prints as 0.50x.
            if (const auto it = CpuPerIteration.find(row + "/reference"); it != CpuPerIteration.end())
                std::printf("  %-28s %6.2fx\n", row.c_str(), seconds / it->second);
        }
    }

private:
    std::map<std::string, double> CpuPerIteration;
    std::set<std::string> FromMedian;
};

std::string sizeName(std::int64_t size)
{
    // Shifting rounds down, so 1536 would be named "1KiB" just like 1024. Sizes need distinct
    // names, because the summary is keyed by name.
    if (size >= (1 << 20))
        return std::to_string(size >> 20) + "MiB";
    if (size >= 1024)
        return std::to_string(size >> 10) + "KiB";
    return std::to_string(size) + "B";
}

// Each row is a pair "<Row>/ours", "<Row>/reference" (OpenSSL for the digests and Base64).
// "Sha1Portable" forces the portable compression on our side.
void registerAll()
{
    const Sha1Compress::Function hardware = Sha1Compress::hardware();
    // The braced list needs one common type, here int; a size written as a 64-bit constant would
    // not compile beside the others.
    for (const std::int64_t size : {64, 1024, 1 << 20})
    {
        const std::string n = sizeName(size);
        benchmark::RegisterBenchmark(("Sha1_" + n + "/ours").c_str(), sha1Ours, hardware, size);
        benchmark::RegisterBenchmark(("Sha1_" + n + "/reference").c_str(), sha1OpenSsl, size);
        benchmark::RegisterBenchmark(("Sha1Portable_" + n + "/ours").c_str(), sha1Ours, Sha1Compress::portable, size);
        // The same OpenSSL function as in the Sha1 row, registered again because the summary pairs
        // rows by name.
        benchmark::RegisterBenchmark(("Sha1Portable_" + n + "/reference").c_str(), sha1OpenSsl, size);
        benchmark::RegisterBenchmark(("Hmac_" + n + "/ours").c_str(), hmacOurs, hardware, size);
        benchmark::RegisterBenchmark(("Hmac_" + n + "/reference").c_str(), hmacOpenSsl, size);
    }
    benchmark::RegisterBenchmark("Base64Encode1MiB/ours", encodeOurs, std::int64_t(1) << 20);
    benchmark::RegisterBenchmark("Base64Encode1MiB/reference", encodeOpenSsl, std::int64_t(1) << 20);
    benchmark::RegisterBenchmark("Base64Decode1MiB/ours", decodeOurs, std::int64_t(1) << 20);
    benchmark::RegisterBenchmark("Base64Decode1MiB/reference", decodeOpenSsl, std::int64_t(1) << 20);
    // The flag is valueForm: false measures the full encoding, true in the next pair the one that
    // keeps more punctuation.
    benchmark::RegisterBenchmark("PercentEncode1MiB/ours", percentOurs, false, std::int64_t(1) << 20);
    benchmark::RegisterBenchmark("PercentEncode1MiB/reference", percentReference, false, std::int64_t(1) << 20);
    benchmark::RegisterBenchmark("PercentEncodeValue1MiB/ours", percentOurs, true, std::int64_t(1) << 20);
    benchmark::RegisterBenchmark("PercentEncodeValue1MiB/reference", percentReference, true, std::int64_t(1) << 20);
}
} // namespace

int main(int argc, char** argv)
{
    // The ratio summary belongs to the console; another format (json for Scripts/bench.sh) is left as asked.
    bool console = true;
    // This scan has to come before Initialize, which removes the flags it recognises from argv.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("--benchmark_format=") &&
            std::string_view(argv[i]) != "--benchmark_format=console")
            console = false;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerAll();
    if (console)
    {
        // A reporter passed in takes the place of the one chosen by --benchmark_format, which is
        // why other formats go through the call without one. The library calls Finalize after the
        // last benchmark, and that prints the ratios.
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
