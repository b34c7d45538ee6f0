// The engine Json module beside simdjson's DOM parse and nlohmann::json, on the same texts.
// Rows: <Row>/ours and <Row>/reference; run with --benchmark_enable_random_interleaving=true
// and --benchmark_repetitions=N to interleave them. --smoke runs the same rows on tiny inputs.

#include "JsonSerializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <string>
#include <vector>

namespace
{
// A listing as a web API answers it: strings of all lengths, nested objects, a few escapes.
std::string makeApiResponse(size_t bytes)
{
    std::string text = R"({"status": "ok", "page": 1, "next": null, "items": [)";
    for (int i = 0; text.size() < bytes; ++i)
    {
        const std::string n = std::to_string(i);
        if (i > 0)
            text += ", ";
        text +=
            R"({"id": )" + n + R"(, "name": "Player )" + n + R"(", "email": "player)" + n +
            R"(@example.com", "created_at": "2026-12-31T12:)" + std::to_string(i % 60) + R"(:00Z", "score": )" +
            std::to_string(i % 977) + "." + std::to_string(i % 10) + R"(, "rank": )" + std::to_string(i % 100) +
            R"(, "verified": )" + (i % 3 ? "true" : "false") +
            R"(, "tags": ["red", "blue", "ghost"], "profile": {"country": "JP", "bio": "Likes \"ghosts\"\nand boards \u00e9", "avatar_url": "https://example.com/avatars/)" +
            n + R"(.png"}, "last_match": null})";
    }
    return text + "]}";
}

// Messages of a realtime session, 60 to 200 bytes each, all different.
std::vector<std::string> makeSmallMessages(int count)
{
    std::vector<std::string> messages;
    for (int i = 0; i < count; ++i)
    {
        const std::string n = std::to_string(i);
        switch (i % 3)
        {
        case 0:
            messages.push_back(R"({"type": "move", "seq": )" + n + R"(, "ghost": )" + std::to_string(i % 16) +
                               R"(, "from": {"x": 1, "y": 2}, "to": {"x": 1, "y": 3}, "ok": true})");
            break;
        case 1:
            messages.push_back(R"({"type": "chat", "seq": )" + n + R"(, "player": "guest)" + n +
                               R"(", "text": "good game, see you \"next\" time"})");
            break;
        default:
            messages.push_back(R"({"type": "stats", "seq": )" + n + R"(, "rooms": )" + std::to_string(i * 7) +
                               R"(, "players": )" + std::to_string(i * 13) +
                               R"(, "load": [0.25, 0.5, 0.125], "region": "eu", "open": false})");
        }
    }
    return messages;
}

// Head-tracking samples: rows of floats with up to seven decimals, a time stamp, a counter.
std::string makeNumberHeavy(size_t bytes)
{
    std::string text = R"({"samples": [)";
    uint64_t state = 88172645463325252ull;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; text.size() < bytes; ++i)
    {
        if (i > 0)
            text += ", ";
        text += "[" + std::to_string(1767182400000 + i * 100) + ", " + std::to_string(i);
        for (int k = 0; k < 6; ++k)
        {
            const uint64_t r = next();
            text += ", ";
            if (r & 1)
                text += '-';
            text += std::to_string((r >> 8) % 400) + "." + std::to_string((r >> 20) % 10000000);
        }
        text += "]";
    }
    return text + "]}";
}

const std::string& apiText(bool smoke)
{
    if (smoke)
    {
        static const std::string tiny = makeApiResponse(2000);
        return tiny;
    }
    static const std::string full = makeApiResponse(1 << 20);
    return full;
}

const std::string& numberText(bool smoke)
{
    if (smoke)
    {
        static const std::string tiny = makeNumberHeavy(2000);
        return tiny;
    }
    static const std::string full = makeNumberHeavy(1 << 20);
    return full;
}

const std::vector<std::string>& smallMessages(bool smoke)
{
    if (smoke)
    {
        static const std::vector<std::string> tiny = makeSmallMessages(10);
        return tiny;
    }
    static const std::vector<std::string> full = makeSmallMessages(1000);
    return full;
}

void readOurs(benchmark::State& state, const std::string& source)
{
    const FString text(source);
    for (auto _ : state)
    {
        FJsonObjectPtr object;
        if (!FJsonSerializer::Deserialize(text, object))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(object);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}

void readSimdjson(benchmark::State& state, const std::string& text)
{
    simdjson::dom::parser parser;
    for (auto _ : state)
    {
        simdjson::dom::element root;
        if (parser.parse(text).get(root))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void readNlohmann(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
    {
        nlohmann::json root = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void readManyOurs(benchmark::State& state, const std::vector<std::string>& source)
{
    std::vector<FString> texts(source.begin(), source.end());
    for (auto _ : state)
        for (const FString& text : texts)
        {
            FJsonObjectPtr object;
            if (!FJsonSerializer::Deserialize(text, object))
                state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(object);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

void readManySimdjson(benchmark::State& state, const std::vector<std::string>& texts)
{
    simdjson::dom::parser parser;
    for (auto _ : state)
        for (const std::string& text : texts)
        {
            simdjson::dom::element root;
            if (parser.parse(text).get(root))
                state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(root);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

void readManyNlohmann(benchmark::State& state, const std::vector<std::string>& texts)
{
    for (auto _ : state)
        for (const std::string& text : texts)
        {
            nlohmann::json root = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(root);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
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
    const auto row = [&](const std::string& name, const char* side, auto fn, const auto& input) {
        benchmark::RegisterBenchmark((name + "/" + side).c_str(), [fn, &input](benchmark::State& s) { fn(s, input); });
    };
    const std::string& api = apiText(smoke);
    const std::string& numbers = numberText(smoke);
    const std::vector<std::string>& small = smallMessages(smoke);
    const std::string api1MB = "JsonReadApi1MB", numbers1MB = "JsonReadNumbers1MB", small1000 = "JsonReadSmall1000";

    row(api1MB, "ours", readOurs, api);
    row(api1MB, "reference", readSimdjson, api);
    row(small1000, "ours", readManyOurs, small);
    row(small1000, "reference", readManySimdjson, small);
    row(numbers1MB, "ours", readOurs, numbers);
    row(numbers1MB, "reference", readSimdjson, numbers);
    row("JsonWriteApi", "ours", writeOurs, api);
    row("JsonWriteApi", "reference", writeNlohmann, api);

    // For information: the same reads beside nlohmann::json.
    row(api1MB + "VsNlohmann", "ours", readOurs, api);
    row(api1MB + "VsNlohmann", "reference", readNlohmann, api);
    row(small1000 + "VsNlohmann", "ours", readManyOurs, small);
    row(small1000 + "VsNlohmann", "reference", readManyNlohmann, small);
    row(numbers1MB + "VsNlohmann", "ours", readOurs, numbers);
    row(numbers1MB + "VsNlohmann", "reference", readNlohmann, numbers);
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
