// The engine Json reader (simdjson underneath, then our object model) beside simdjson's
// own DOM parse of the same text, and the pretty writer of a request body.

#include "JsonSerializer.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <string>

namespace
{
std::string makeResponse(int items)
{
    std::string text = "{\"status\": \"ok\", \"count\": " + std::to_string(items) + ", \"items\": [";
    for (int i = 0; i < items; ++i)
    {
        if (i > 0)
            text += ", ";
        text += "{\"id\": " + std::to_string(i) + ", \"name\": \"item " + std::to_string(i) +
                "\", \"score\": 12.5, \"tags\": [\"a\", \"b\"], \"active\": true}";
    }
    return text + "]}";
}

void ourReader(benchmark::State& state)
{
    const FString text(makeResponse(static_cast<int>(state.range(0))));
    for (auto _ : state)
    {
        FJsonObjectPtr object;
        benchmark::DoNotOptimize(FJsonSerializer::Deserialize(text, object));
        benchmark::DoNotOptimize(object);
    }
    state.SetBytesProcessed(state.iterations() * text.Len());
}

void simdjsonDom(benchmark::State& state)
{
    const std::string text = makeResponse(static_cast<int>(state.range(0)));
    simdjson::dom::parser parser;
    for (auto _ : state)
    {
        simdjson::dom::element root;
        benchmark::DoNotOptimize(parser.parse(text).get(root));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void prettyWriter(benchmark::State& state)
{
    auto object = std::make_shared<FJsonObject>();
    for (int i = 0; i < state.range(0); ++i)
        object->SetStringField(FString("key" + std::to_string(i)), FString("value \"" + std::to_string(i) + "\""));
    for (auto _ : state)
    {
        FString out;
        FJsonSerializer::Serialize(object, out);
        benchmark::DoNotOptimize(out);
    }
}
} // namespace

BENCHMARK(ourReader)->Arg(10)->Arg(1000);
BENCHMARK(simdjsonDom)->Arg(10)->Arg(1000);
BENCHMARK(prettyWriter)->Arg(10)->Arg(100);
