// Nesting at and past the limit of 512 levels, read from text and from an HTTP answer and written,
// and models far deeper than that built, copied and freed by code.
#include "JsonSerializer.h"
#include "WebApiTestSupport.h"

namespace
{
constexpr int32 Limit = 512; // the documented limit
constexpr int32 Far = 100000;

enum class ENesting
{
    Objects, // {"a": {"a": ... 7}}
    Arrays,  // [[... 7]]
    Mixed    // {"a": [{"a": [... 7]}]}, an object outermost
};

bool IsObjectLevel(ENesting Kind, int32 Level)
{
    return Kind == ENesting::Objects || (Kind == ENesting::Mixed && Level % 2 == 0);
}

// Levels of objects and arrays around the number 7.
std::string NestedText(ENesting Kind, int32 Levels)
{
    std::string Text;
    for (int32 L = 0; L < Levels; ++L)
        Text += IsObjectLevel(Kind, L) ? "{\"a\": " : "[";
    Text += '7';
    for (int32 L = Levels - 1; L >= 0; --L)
        Text += IsObjectLevel(Kind, L) ? '}' : ']';
    return Text;
}

// The same model built by code.
FJsonValuePtr NestedModel(ENesting Kind, int32 Levels)
{
    FJsonValuePtr V = std::make_shared<FJsonValueNumber>(7);
    for (int32 L = Levels - 1; L >= 0; --L)
    {
        if (IsObjectLevel(Kind, L))
        {
            auto O = std::make_shared<FJsonObject>();
            O->SetField("a", std::move(V));
            V = std::make_shared<FJsonValueObject>(std::move(O));
        }
        else
            V = std::make_shared<FJsonValueArray>(TArray<FJsonValuePtr>{std::move(V)});
    }
    return V;
}

// The one member or item of a level, or null when V is not a level holding exactly one.
FJsonValuePtr Inner(const FJsonValuePtr& V)
{
    const FJsonObjectPtr* O = nullptr;
    const TArray<FJsonValuePtr>* Items = nullptr;
    if (V && V->TryGetObject(O) && *O && (*O)->Num() == 1)
        return (*O)->GetFields()[0].second;
    if (V && V->TryGetArray(Items) && Items->Num() == 1)
        return (*Items)[0];
    return nullptr;
}

// The levels down to the number 7 at the bottom; -1 when the model is not such a chain.
int32 LevelsOf(FJsonValuePtr V)
{
    int32 Levels = 0;
    for (; V && (V->Type == EJson::Object || V->Type == EJson::Array); ++Levels)
        V = Inner(V);
    double D = 0;
    return V && V->TryGetNumber(D) && D == 7 ? Levels : -1;
}

FJsonValuePtr Wrap(FJsonObjectPtr O) { return std::make_shared<FJsonValueObject>(std::move(O)); }

FJsonObjectPtr RootObject(const FJsonValuePtr& V)
{
    const FJsonObjectPtr* O = nullptr;
    return V->TryGetObject(O) ? *O : nullptr;
}

// The error lines of the Json log while it lives.
class FJsonErrors
{
public:
    FJsonErrors()
    {
        FLog::SetSink([this](const FString& Category, ELogVerbosity Verbosity, const FString& Line) {
            if (Category == "LogJson" && Verbosity == ELogVerbosity::Error)
                Lines.Add(Line);
        });
    }
    ~FJsonErrors() { FLog::SetSink({}); }

    // One line, naming the limit.
    bool OneNamingTheLimit() const
    {
        return Lines.Num() == 1 && Lines[0].ToStdString().find("512") != std::string::npos;
    }

    TArray<FString> Lines;
};

const ENesting Kinds[] = {ENesting::Objects, ENesting::Arrays, ENesting::Mixed};
} // namespace

TEST(WebApiJsonDepth, ReaderTakesTheLimitAndRefusesDeeper)
{
    const auto Sentinel = std::make_shared<FJsonValueNull>();
    for (const ENesting Kind : Kinds)
    {
        const int32 K = static_cast<int32>(Kind);
        FJsonValuePtr V;
        ASSERT_TRUE(FJsonSerializer::Deserialize(FString(NestedText(Kind, Limit)), V)) << K;
        EXPECT_EQ(LevelsOf(V), Limit) << K;
        if (Kind != ENesting::Arrays)
        {
            FJsonObjectPtr O;
            ASSERT_TRUE(FJsonSerializer::Deserialize(FString(NestedText(Kind, Limit)), O)) << K;
            EXPECT_EQ(LevelsOf(Wrap(O)), Limit) << K;
        }

        for (const int32 Levels : {Limit + 1, Far})
        {
            const FString Text(NestedText(Kind, Levels));
            {
                const FJsonErrors Errors;
                FJsonValuePtr Out = Sentinel;
                EXPECT_FALSE(FJsonSerializer::Deserialize(Text, Out)) << K << " " << Levels;
                EXPECT_EQ(Out, Sentinel);
                EXPECT_TRUE(Errors.OneNamingTheLimit()) << K << " " << Levels;
            }
            if (Kind != ENesting::Arrays)
            {
                const FJsonErrors Errors;
                FJsonObjectPtr Out;
                EXPECT_FALSE(FJsonSerializer::Deserialize(Text, Out)) << K << " " << Levels;
                EXPECT_EQ(Out, nullptr);
                EXPECT_TRUE(Errors.OneNamingTheLimit()) << K << " " << Levels;
            }
        }
    }

    // The reader is whole again after a refusal: the same thread reads the next text.
    FJsonObjectPtr O;
    ASSERT_TRUE(FJsonSerializer::Deserialize(FString(R"({"after": [1, {"b": true}]})"), O));
    EXPECT_TRUE(O->HasField("after"));
}

TEST(WebApiJsonDepth, AnswerNestedTooDeepGivesNoAccessor)
{
    FWebApiTestWorld W;
    FLocalHttpServer Server;
    Server.Serve("/deep", NestedText(ENesting::Mixed, Far));
    Server.Serve("/limit", NestedText(ENesting::Objects, Limit));
    UWebApi* Api = UWebApi::Create(nullptr, UWebApi::StaticClass());
    Api->ResponseClass = UWebApiResponseBodyJson::StaticClass();
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);

    const auto Fetch = [&](const char* Path) {
        Api->UrlElements = {Server.Url(Path)};
        const int32 Before = R->Completions;
        EXPECT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
        EXPECT_TRUE(FramesUntil(W, [&] { return R->Completions > Before; }));
        auto* Json = Cast<UWebApiResponseBodyJson>(R->LastResponse);
        EXPECT_TRUE(Json && Json->ResponseCode == 200) << Path;
        return Json;
    };

    UWebApiResponseBodyJson* Deep = Fetch("/deep");
    ASSERT_NE(Deep, nullptr);
    EXPECT_EQ(Deep->ResponseContent.Len(), 450001); // all of it: 50,000 times {"a": and [, 100,000 closings, 7
    FJsonAccessor A;
    A.FieldName = "before";
    bool bSuccess = true;
    {
        const FJsonErrors Errors;
        Deep->GetJsonAccessor(A, bSuccess);
        EXPECT_TRUE(Errors.OneNamingTheLimit());
    }
    EXPECT_FALSE(bSuccess);
    EXPECT_EQ(A.FieldName, "before");
    EXPECT_EQ(A.JsonObject, nullptr);

    UWebApiResponseBodyJson* AtLimit = Fetch("/limit");
    ASSERT_NE(AtLimit, nullptr);
    AtLimit->GetJsonAccessor(A, bSuccess);
    EXPECT_TRUE(bSuccess);
    EXPECT_EQ(A.FieldName, "Root");
    EXPECT_EQ(LevelsOf(Wrap(A.JsonObject)), Limit);
}

TEST(WebApiJsonDepth, WriterTakesTheLimitAndRefusesDeeper)
{
    for (const ENesting Kind : {ENesting::Objects, ENesting::Mixed})
    {
        const int32 K = static_cast<int32>(Kind);
        FString Text;
        ASSERT_TRUE(FJsonSerializer::Serialize(RootObject(NestedModel(Kind, Limit)), Text)) << K;
        FJsonValuePtr Back;
        ASSERT_TRUE(FJsonSerializer::Deserialize(Text, Back)) << K;
        EXPECT_EQ(LevelsOf(Back), Limit) << K;

        for (const int32 Levels : {Limit + 1, Far})
        {
            const FJsonErrors Errors;
            FString Out = "before";
            EXPECT_FALSE(FJsonSerializer::Serialize(RootObject(NestedModel(Kind, Levels)), Out)) << K << " " << Levels;
            EXPECT_EQ(Out, "before");
            EXPECT_TRUE(Errors.OneNamingTheLimit()) << K << " " << Levels;
        }
    }

    // A model that holds itself has no end: it is refused the same way.
    auto Loop = std::make_shared<FJsonObject>();
    Loop->SetNumberField("n", 1);
    Loop->SetObjectField("self", Loop);
    {
        const FJsonErrors Errors;
        FString Out;
        EXPECT_FALSE(FJsonSerializer::Serialize(Loop, Out));
        EXPECT_TRUE(Errors.OneNamingTheLimit());
    }
    Loop->RemoveField("self"); // no cycle left to leak
}

TEST(WebApiJsonDepth, DeepModelsAreCopiedAndFreedWithoutRecursion)
{
    for (const ENesting Kind : Kinds)
    {
        const int32 K = static_cast<int32>(Kind);
        FJsonValuePtr Root = NestedModel(Kind, Far);

        // Keep a level halfway down: freeing the rest leaves it whole.
        FJsonValuePtr Half = Root;
        for (int32 L = 0; L < Far / 2; ++L)
            Half = Inner(Half);
        Root.reset();
        EXPECT_EQ(LevelsOf(Half), Far / 2) << K;

        // Copies of an object and of an accessor share its levels, and each frees them in turn.
        if (const FJsonObjectPtr O = RootObject(Half))
        {
            auto Copy = std::make_shared<FJsonObject>(*O);
            FJsonAccessor A;
            A.JsonObject = O;
            const FJsonAccessor Shared = A;
            Half.reset();
            A = FJsonAccessor{};
            EXPECT_EQ(LevelsOf(Wrap(Shared.JsonObject)), Far / 2) << K;
            EXPECT_EQ(LevelsOf(Wrap(Copy)), Far / 2) << K;
        }
    }

    // A chain whose every level is also held elsewhere, those holders let go one by one: from the
    // top each one frees a single level, from the bottom the last one frees all.
    for (const bool bTopFirst : {true, false})
    {
        std::vector<FJsonValuePtr> Levels;
        for (FJsonValuePtr V = NestedModel(ENesting::Mixed, Far); V; V = Inner(V))
            Levels.push_back(V);
        ASSERT_EQ(Levels.size(), static_cast<size_t>(Far) + 1);
        if (bTopFirst)
            for (FJsonValuePtr& Level : Levels)
                Level.reset();
        else
            while (!Levels.empty())
                Levels.pop_back();
    }
}
