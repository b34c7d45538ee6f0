// The engine Json module beside simdjson's DOM parse and nlohmann::json, on the same texts.
//
// Every shape is read in one loop of four batches in turn: ours, simdjson's DOM, ours, nlohmann.
// Each batch is timed on its own (thread CPU time, so page faults count and other processes do
// not), and each row reports one of them: <Row>/ours is ours just after simdjson, <Row>/reference
// simdjson; <Row>VsNlohmann/ours is ours just after nlohmann, <Row>VsNlohmann/reference nlohmann.
// A reader whose speed depends on what ran just before it shows two different times for itself,
// measured side by side in the same turns (ours_after_simdjson_cpu_s, ours_after_nlohmann_cpu_s,
// on every row), whatever else the machine does. The reported batch's minor page faults are
// counted too (minor_faults).
//
// Run with --benchmark_enable_random_interleaving=true and --benchmark_repetitions=N (as
// Scripts/bench.sh does); --smoke runs the same rows on tiny inputs.

#include "JsonDocuments.h"
#include "JsonSerializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <sys/resource.h>
#include <algorithm>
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

// The batches of one turn of the loop, in order.
enum class Batch
{
    OursAfterSimdjson,
    Simdjson,
    OursAfterNlohmann,
    Nlohmann,
    Count
};

struct Readers
{
    Reader ours, simdjson, nlohmann;

    explicit Readers(const Shape& shape)
        : ours(oursReader(shape.texts)), simdjson(simdjsonReader(shape.texts)), nlohmann(nlohmannReader(shape.texts))
    {}

    // Runs one turn; false when a text did not parse.
    bool turn(double (&seconds)[int(Batch::Count)], long (&faults)[int(Batch::Count)]) const
    {
        const Reader* order[] = {&ours, &simdjson, &ours, &nlohmann};
        bool ok = true;
        for (int i = 0; i < int(Batch::Count); ++i)
        {
            const long faults0 = minorFaults();
            const double t0 = threadSeconds();
            ok &= (*order[i])();
            seconds[i] = threadSeconds() - t0;
            faults[i] = minorFaults() - faults0;
        }
        return ok;
    }
};

void readInTurn(benchmark::State& state, const Shape& shape, Batch report)
{
    const Readers readers(shape);
    double seconds[int(Batch::Count)];
    long faults[int(Batch::Count)];
    readers.turn(seconds, faults); // all warm, their buffers allocated
    long reportedFaults = 0;
    double oursAfterSimdjson = 0, oursAfterNlohmann = 0;
    for (auto _ : state)
    {
        if (!readers.turn(seconds, faults))
        {
            state.SkipWithError("parse failed");
            break;
        }
        state.SetIterationTime(seconds[int(report)]);
        reportedFaults += faults[int(report)];
        oursAfterSimdjson += seconds[int(Batch::OursAfterSimdjson)];
        oursAfterNlohmann += seconds[int(Batch::OursAfterNlohmann)];
    }
    // Both of ours from the same turns, so that their ratio does not depend on the machine's load.
    state.counters["ours_after_simdjson_cpu_s"] =
        benchmark::Counter(oursAfterSimdjson, benchmark::Counter::kAvgIterations);
    state.counters["ours_after_nlohmann_cpu_s"] =
        benchmark::Counter(oursAfterNlohmann, benchmark::Counter::kAvgIterations);
    size_t bytes = 0;
    for (const std::string& text : shape.texts)
        bytes += text.size();
    state.counters["minor_faults"] =
        benchmark::Counter(static_cast<double>(reportedFaults), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// Turns of the loop for about 0.7 s of it per row and repetition.
benchmark::IterationCount turnsFor(const Shape& shape)
{
    const Readers readers(shape);
    double seconds[int(Batch::Count)];
    long faults[int(Batch::Count)];
    readers.turn(seconds, faults);
    const double t0 = threadSeconds();
    readers.turn(seconds, faults);
    const double turn = threadSeconds() - t0;
    return std::clamp<benchmark::IterationCount>(static_cast<benchmark::IterationCount>(0.7 / turn), 5, 2000);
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
        const benchmark::IterationCount turns = smoke ? 5 : turnsFor(shape);
        const std::pair<std::string, Batch> rows[] = {{shape.row + "/ours", Batch::OursAfterSimdjson},
                                                      {shape.row + "/reference", Batch::Simdjson},
                                                      {shape.row + "VsNlohmann/ours", Batch::OursAfterNlohmann},
                                                      {shape.row + "VsNlohmann/reference", Batch::Nlohmann}};
        for (const auto& [name, batch] : rows)
            benchmark::RegisterBenchmark(name.c_str(),
                                         [&shape, batch = batch](benchmark::State& s) { readInTurn(s, shape, batch); })
                ->UseManualTime()
                ->Iterations(turns);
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
