// The JSON reader's two ways through a text (the DOM parse, and the on-demand one for numbers the DOM
// parse refuses) and the memory its models live in.
#include "JsonSerializer.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace
{
// A number the DOM parse refuses, which sends the whole text the on-demand way.
const std::string BigNumber = "1e400";

FJsonObjectPtr Read(const std::string& Text)
{
    FJsonObjectPtr O;
    EXPECT_TRUE(FJsonSerializer::Deserialize(FString(Text), O)) << Text;
    return O;
}

// The text (an object) read the on-demand way: a first field with a refused number added, then removed.
FJsonObjectPtr ReadOnDemand(const std::string& Text)
{
    const size_t Open = Text.find('{') + 1;
    const bool bEmpty = Text.find_first_not_of(" \t\r\n", Open) == Text.find('}', Open);
    const std::string WithBig =
        Text.substr(0, Open) + R"("zz big": )" + BigNumber + (bEmpty ? "" : ", ") + Text.substr(Open);
    FJsonObjectPtr O = Read(WithBig);
    double Big = 0;
    EXPECT_TRUE(O && O->TryGetNumberField("zz big", Big) && Big == std::numeric_limits<double>::infinity());
    if (O)
        O->RemoveField("zz big");
    return O;
}

FString Written(const FJsonObjectPtr& O)
{
    FString Out;
    EXPECT_TRUE(FJsonSerializer::Serialize(O, Out));
    return Out;
}

uint64 Bits(double D)
{
    uint64 B = 0;
    std::memcpy(&B, &D, sizeof B);
    return B;
}

FString StringOf(const FJsonValuePtr& V)
{
    FString S;
    EXPECT_TRUE(V && V->TryGetString(S));
    return S;
}

double NumberOf(const FJsonValuePtr& V)
{
    double D = -1;
    EXPECT_TRUE(V && V->TryGetNumber(D));
    return D;
}
} // namespace

// Both ways build the same model: written out, the two read the same, field by field.
TEST(JsonReader, BothWaysBuildTheSameModel)
{
    const std::string Pieces[] = {
        R"({})",
        R"({"a": [], "b": {}, "c": [[], [{}]], "d": null, "e": true, "f": false})",
        R"({"text": "tab\there \"quoted\" back\\slash \u00e9\u65e5 \ud83d\udc7b nul\u0000end", "raw": "se\u00f1or — caf)"
        "\xc3\xa9\"}",
        // repeated names in any case replace in place; names alike only in length and first letter do not
        R"({"ab": 1, "Ab": 2, "ax": 3, "cd": 4, "AB": 5, "b": {"k": 1, "K": [2], "kk": 3}})",
        R"({"n": [0, -1, 9223372036854775807, -9223372036854775808, 18446744073709551615, 1.5e300, -2.5e-300,
            4.9e-324, 9007199254740993, 0.1, 123456.789e-3]})",
    };
    for (const std::string& Text : Pieces)
    {
        const FJsonObjectPtr Dom = Read(Text);
        const FJsonObjectPtr OnDemand = ReadOnDemand(Text);
        ASSERT_TRUE(Dom && OnDemand) << Text;
        EXPECT_EQ(Written(Dom), Written(OnDemand)) << Text;
    }

    // Many fields, with a repeated name past the point where the object keeps an index.
    std::string Many = "{";
    for (int32 I = 0; I < 30; ++I)
        Many += "\"f" + std::to_string(I) + "\": " + std::to_string(I) + ", ";
    Many += R"("F7": "seven", "g": [1, {"F1": 1, "f1": 2}]})";
    const FJsonObjectPtr Dom = Read(Many);
    const FJsonObjectPtr OnDemand = ReadOnDemand(Many);
    ASSERT_TRUE(Dom && OnDemand);
    EXPECT_EQ(Written(Dom), Written(OnDemand));
    EXPECT_EQ(Dom->Num(), 31);
    EXPECT_EQ(Dom->GetFields()[7].first, "F7");
    EXPECT_EQ(StringOf(Dom->TryGetField("f7")), "seven");
}

// Every number reads as the double nearest to its decimal text, whichever way the text went.
TEST(JsonReader, NumbersReadTheSameBothWays)
{
    for (const char* Number :
         {"0", "-0.0", "1", "-17", "9007199254740993", "18446744073709551615", "0.1", "-2.5e-300",
          "1.7976931348623157e308", "4.9e-324", "2.2250738585072011e-308", "123456.789e-3", "1E2", "-0.000001",
          "1234567890123456789012.5", "12345678901234567890123e-5", "88014343980719547400719547408E+2"})
    {
        const std::string Text = std::string(R"({"n": )") + Number + "}";
        const double Expected = std::strtod(Number, nullptr);
        EXPECT_EQ(Bits(NumberOf(Read(Text)->TryGetField("n"))), Bits(Expected)) << Number;
        EXPECT_EQ(Bits(NumberOf(ReadOnDemand(Text)->TryGetField("n"))), Bits(Expected)) << Number;
    }
    // "-0" is the integer zero either way.
    EXPECT_EQ(Bits(NumberOf(Read(R"({"n": -0})")->TryGetField("n"))), Bits(0.0));
    EXPECT_EQ(Bits(NumberOf(ReadOnDemand(R"({"n": -0})")->TryGetField("n"))), Bits(0.0));
}

// The on-demand way keeps the nesting limit too: 512 levels read, 513 are refused.
TEST(JsonReader, OnDemandWayKeepsTheNestingLimit)
{
    const auto Nested = [](int32 Levels) {
        std::string Text;
        for (int32 I = 0; I < Levels - 1; ++I)
            Text += "[";
        Text += "[" + BigNumber + "]";
        for (int32 I = 0; I < Levels - 1; ++I)
            Text += "]";
        return FString(Text);
    };
    FJsonValuePtr V;
    ASSERT_TRUE(FJsonSerializer::Deserialize(Nested(FJsonSerializer::MaxDepth), V));
    int32 Levels = 0;
    for (const TArray<FJsonValuePtr>* Items = nullptr; V && V->TryGetArray(Items); ++Levels)
        V = Items->Num() == 1 ? (*Items)[0] : nullptr;
    EXPECT_EQ(Levels, FJsonSerializer::MaxDepth);
    EXPECT_EQ(NumberOf(V), std::numeric_limits<double>::infinity());

    FJsonValuePtr Out;
    EXPECT_FALSE(FJsonSerializer::Deserialize(Nested(FJsonSerializer::MaxDepth + 1), Out));
    EXPECT_EQ(Out, nullptr);
}

// An empty object or array counts as a level like any other: 512 levels read, 513 are refused,
// each with one error line.
TEST(JsonReader, EmptyInnermostLevelCounts)
{
    int32 Errors = 0;
    FLog::SetSink([&](const FString& Category, ELogVerbosity Verbosity, const FString&) {
        Errors += Category == "LogJson" && Verbosity == ELogVerbosity::Error;
    });
    for (const char* Innermost : {"[]", "{}"})
        for (const bool bObjects : {false, true})
            for (const int32 Levels : {FJsonSerializer::MaxDepth, FJsonSerializer::MaxDepth + 1})
            {
                std::string Text = Innermost;
                for (int32 I = 1; I < Levels; ++I)
                    Text = bObjects ? R"({"k": )" + Text + "}" : "[" + Text + "]";
                const bool bRead = Levels <= FJsonSerializer::MaxDepth;
                Errors = 0;
                FJsonValuePtr V;
                EXPECT_EQ(FJsonSerializer::Deserialize(FString(Text), V), bRead) << Innermost << bObjects << Levels;
                EXPECT_EQ(Errors, bRead ? 0 : 1) << Innermost << bObjects << Levels;
                if (bObjects)
                {
                    FJsonObjectPtr O;
                    EXPECT_EQ(FJsonSerializer::Deserialize(FString(Text), O), bRead) << Innermost << Levels;
                }
            }
    FLog::SetSink({});
}

// A document's lists live in its memory: each one stays readable as long as it is used, whether
// kept, moved out of its value, grown, copied or freed on another thread, after the document and
// the reader's next documents are gone.
TEST(JsonReader, ListsOutliveTheirDocument)
{
    FJsonObjectPtr O = Read(R"({"list": [1, "two", [3, 4]], "obj": {"a": 1, "b": "bee"}, "moved": ["m1", "m2"]})");
    ASSERT_TRUE(O);
    const FJsonValuePtr List = O->TryGetField("list");
    const FJsonObjectPtr* ObjPtr = nullptr;
    ASSERT_TRUE(O->TryGetObjectField("obj", ObjPtr));
    const FJsonObjectPtr Obj = *ObjPtr;
    const FJsonObject Copy = *Obj;
    const FJsonValuePtr MovedFrom = O->TryGetField("moved");
    ASSERT_TRUE(MovedFrom && MovedFrom->Type == EJson::Array);
    const TArray<FJsonValuePtr> Moved = std::move(static_cast<FJsonValueArray&>(*MovedFrom).Value);
    for (int32 I = 0; I < 40; ++I) // past the reserved size and the scanning limit
        Obj->SetNumberField("n" + std::to_string(I), I);
    O.reset();
    for (int32 I = 0; I < 3; ++I)
        ASSERT_TRUE(Read(R"({"other": ["some", "other", "texts", [5, 6, 7, 8, 9, 10]], "x": {"y": "z"}})"));

    const TArray<FJsonValuePtr>* Items = nullptr;
    ASSERT_TRUE(List->TryGetArray(Items));
    ASSERT_EQ(Items->Num(), 3);
    EXPECT_EQ(NumberOf((*Items)[0]), 1);
    EXPECT_EQ(StringOf((*Items)[1]), "two");
    const TArray<FJsonValuePtr>* Inner = nullptr;
    ASSERT_TRUE((*Items)[2]->TryGetArray(Inner));
    ASSERT_EQ(Inner->Num(), 2);
    EXPECT_EQ(NumberOf((*Inner)[1]), 4);

    ASSERT_EQ(Obj->Num(), 42);
    EXPECT_EQ(StringOf(Obj->TryGetField("B")), "bee");
    EXPECT_EQ(NumberOf(Obj->TryGetField("N39")), 39);
    ASSERT_EQ(Copy.Num(), 2);
    EXPECT_EQ(StringOf(Copy.TryGetField("b")), "bee");
    EXPECT_FALSE(Copy.HasField("n0"));
    ASSERT_EQ(Moved.Num(), 2);
    EXPECT_EQ(StringOf(Moved[1]), "m2");

    // Read on one thread, freed on another, and the other way round.
    FJsonObjectPtr FromThread;
    std::thread([&] { FromThread = Read(R"({"t": [1, 2, {"u": "v"}]})"); }).join();
    ASSERT_TRUE(FromThread);
    EXPECT_EQ(FromThread->GetFields()[0].first, "t");
    std::thread([Doc = std::move(FromThread), Kept = Obj]() mutable {
        Doc.reset();
        Kept.reset();
    }).join();
    EXPECT_EQ(StringOf(Copy.TryGetField("a")), "1");
}

// Lists and texts larger than the arena's largest block, in a text large enough that the reader
// then lets its buffers go; the next text reads as usual.
TEST(JsonReader, ListsAndTextsLargerThanABlock)
{
    constexpr int32 Count = 300000; // 4.8 MB of items
    std::string Text = R"({"items": [)";
    for (int32 I = 0; I < Count; ++I)
        Text += (I ? "," : "") + std::to_string(I);
    const std::string Long(5 << 20, 'x');
    Text += R"(], "long": ")" + Long + R"("})";
    const FJsonObjectPtr O = Read(Text);
    ASSERT_TRUE(O);
    const TArray<FJsonValuePtr>* Items = nullptr;
    ASSERT_TRUE(O->TryGetArrayField("items", Items));
    ASSERT_EQ(Items->Num(), Count);
    EXPECT_EQ(NumberOf((*Items)[0]), 0);
    EXPECT_EQ(NumberOf((*Items)[Count - 1]), Count - 1);
    EXPECT_EQ(StringOf(O->TryGetField("long")).Len(), 5 << 20);
    EXPECT_EQ(StringOf(O->TryGetField("long")), FString(Long));

    const FJsonObjectPtr Next = Read(R"({"after": [true]})");
    ASSERT_TRUE(Next && Next->HasField("after"));
}
