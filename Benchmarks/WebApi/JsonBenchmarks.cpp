// The engine Json module beside simdjson's DOM parse and nlohmann::json, on the same texts.
//
// A read row runs the two readers in alternation, one batch of ours then one batch of the
// reference, and each side reports only its own time (thread CPU time, so page faults count and
// other processes do not): <Row>/ours and <Row>/reference run the same loop. Every shape is read
// beside simdjson's DOM (<Row>) and beside nlohmann (<Row>VsNlohmann), so a reader whose speed
// depends on what ran just before it shows two different times for itself. Each side also reports
// its minor page faults per batch (minor_faults).
//
// Run with --benchmark_enable_random_interleaving=true and --benchmark_repetitions=N (as
// Scripts/bench.sh does); --smoke runs the same rows on tiny inputs.

#include "JsonDocuments.h"
#include "JsonSerializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <sys/resource.h>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace
{
struct Shape
{
    std::string row;
    std::vector<std::string> texts; // one batch
};

std::vector<Shape> makeShapes(bool smoke)
{
    using namespace jsonDocuments;
    const size_t size = smoke ? 2000 : 1 << 20;
    return {
        {"JsonReadApi1MB", {makeApiResponse(size)}},       {"JsonReadSmall1000", makeSmallMessages(smoke ? 10 : 1000)},
        {"JsonReadNumbers1MB", {makeNumberHeavy(size)}},   {"JsonReadFeed1MB", {makeFeed(size)}},
        {"JsonReadCatalog1MB", {makeCatalog(size)}},       {"JsonReadGeometry1MB", {makeGeometry(size)}},
        {"JsonReadEscapedApi1MB", {makeEscapedApi(size)}},
    };
}

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Reads one batch; false when a text did not parse.
using Reader = std::function<bool()>;

Reader oursReader(const std::vector<std::string>& source)
{
    auto texts = std::make_shared<std::vector<FString>>(source.begin(), source.end());
    return [texts] {
        bool ok = true;
        for (const FString& text : *texts)
        {
            FJsonObjectPtr object;
            ok &= FJsonSerializer::Deserialize(text, object);
            benchmark::DoNotOptimize(object);
        }
        return ok;
    };
}

Reader simdjsonReader(const std::vector<std::string>& texts)
{
    auto parser = std::make_shared<simdjson::dom::parser>();
    return [parser, &texts] {
        bool ok = true;
        for (const std::string& text : texts)
        {
            simdjson::dom::element root;
            ok &= parser->parse(text).get(root) == simdjson::SUCCESS;
            benchmark::DoNotOptimize(root);
        }
        return ok;
    };
}

Reader nlohmannReader(const std::vector<std::string>& texts)
{
    return [&texts] {
        bool ok = true;
        for (const std::string& text : texts)
        {
            nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
            ok &= !root.is_discarded();
            benchmark::DoNotOptimize(root);
        }
        return ok;
    };
}

// One batch of ours, one of the reference, in turn; the side asked for reports its time.
void readPaired(benchmark::State& state, const Shape& shape, const Reader& ours, const Reader& reference,
                bool reportOurs)
{
    long faults = 0;
    size_t bytes = 0;
    for (const std::string& text : shape.texts)
        bytes += text.size();
    ours(); // both warm, their buffers allocated
    reference();
    for (auto _ : state)
    {
        const long faults0 = minorFaults();
        const double t0 = threadSeconds();
        const bool oursOk = ours();
        const double t1 = threadSeconds();
        const long faults1 = minorFaults();
        const bool referenceOk = reference();
        const double t2 = threadSeconds();
        const long faults2 = minorFaults();
        if (!oursOk || !referenceOk)
        {
            state.SkipWithError("parse failed");
            break;
        }
        state.SetIterationTime(reportOurs ? t1 - t0 : t2 - t1);
        faults += reportOurs ? faults1 - faults0 : faults2 - faults1;
    }
    state.counters["minor_faults"] =
        benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void writeOurs(benchmark::State& state, const std::string& source)
{
    FJsonObjectPtr object;
    if (!FJsonSerializer::Deserialize(FString(source), object))
        state.SkipWithError("parse failed");
    int64_t bytes = 0;
    for (auto _ : state)
    {
        FString out;
        FJsonSerializer::Serialize(object, out);
        bytes += out.Len();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(bytes);
}

void writeNlohmann(benchmark::State& state, const std::string& source)
{
    const nlohmann::ordered_json root = nlohmann::ordered_json::parse(source);
    int64_t bytes = 0;
    for (auto _ : state)
    {
        std::string out = root.dump(1, '\t');
        bytes += static_cast<int64_t>(out.size());
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(bytes);
}

void registerRows(bool smoke)
{
    static const std::vector<Shape> shapes = makeShapes(smoke);
    for (const Shape& shape : shapes)
    {
        const auto pair = [&shape](const std::string& row, auto makeReference) {
            for (const bool reportOurs : {true, false})
                benchmark::RegisterBenchmark((row + (reportOurs ? "/ours" : "/reference")).c_str(),
                                             [&shape, makeReference, reportOurs](benchmark::State& s) {
                                                 readPaired(s, shape, oursReader(shape.texts),
                                                            makeReference(shape.texts), reportOurs);
                                             })
                    ->UseManualTime();
        };
        pair(shape.row, simdjsonReader);
        pair(shape.row + "VsNlohmann", nlohmannReader);
    }
    const std::string& api = shapes.front().texts.front();
    benchmark::RegisterBenchmark("JsonWriteApi/ours", [&api](benchmark::State& s) { writeOurs(s, api); });
    benchmark::RegisterBenchmark("JsonWriteApi/reference", [&api](benchmark::State& s) { writeNlohmann(s, api); });
}
} // namespace

int main(int argc, char** argv)
{
    bool smoke = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--smoke")
        {
            smoke = true;
            for (int k = i; k + 1 < argc; ++k)
                argv[k] = argv[k + 1];
            --argc;
            break;
        }
    registerRows(smoke);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
