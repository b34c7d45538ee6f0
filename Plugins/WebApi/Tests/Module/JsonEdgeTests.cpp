// JSON numbers and text at the edges of what the reader and writer meet.
#include "JsonFunctionLibrary.h"
#include "JsonSerializer.h"
#include <gtest/gtest.h>
#include <limits>

namespace
{
FJsonAccessor ParseAccessor(const std::string& Text)
{
    FJsonAccessor A;
    A.FieldName = "Root";
    EXPECT_TRUE(FJsonSerializer::Deserialize(FString(Text), A.JsonObject)) << Text;
    return A;
}

double NumberField(const FJsonAccessor& A, const char* Name)
{
    double D = -1;
    EXPECT_TRUE(A.JsonObject && A.JsonObject->TryGetNumberField(Name, D)) << Name;
    return D;
}
} // namespace

TEST(WebApiJsonEdges, IntegersBeyondSixtyFourBitsAreNumbers)
{
    const FJsonAccessor A = ParseAccessor(R"({"TwoTo64": 18446744073709551616, "Thirty": 123456789012345678901234567890,
        "NegThirty": -123456789012345678901234567890, "MaxU64": 18446744073709551615,
        "MinI64": -9223372036854775808, "Arr": [18446744073709551616, 1]})");
    EXPECT_EQ(NumberField(A, "TwoTo64"), 18446744073709551616.0);
    EXPECT_EQ(NumberField(A, "Thirty"), 123456789012345678901234567890.0);
    EXPECT_EQ(NumberField(A, "NegThirty"), -123456789012345678901234567890.0);
    EXPECT_EQ(NumberField(A, "MaxU64"), 18446744073709551616.0); // nearest double
    EXPECT_EQ(NumberField(A, "MinI64"), -9223372036854775808.0);
    int32 I = 7;
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetIntField(A, "Thirty", I));
    EXPECT_EQ(I, 7);
    TArray<float> Floats;
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetFloatArrayField(A, "Arr", Floats));
    EXPECT_EQ(Floats, (TArray<float>{18446744073709551616.f, 1.f}));
}

// Beyond the range of a double a number reads as infinity of its sign; below the smallest one it
// reads as zero. Integer reads of such a field fail; the rest of the document reads as usual.
TEST(WebApiJsonEdges, NumbersBeyondDoubleRangeReadAsInfinity)
{
    const FJsonAccessor A = ParseAccessor(R"({"Big": 1e400, "Neg": -1e400, "BigInt": 1)" + std::string(400, '0') +
                                          R"(, "Frac": 0.001e312, "Tiny": 1e-400, "After": 5, "List": [-1E+999, 2]})");
    const double Inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NumberField(A, "Big"), Inf);
    EXPECT_EQ(NumberField(A, "Neg"), -Inf);
    EXPECT_EQ(NumberField(A, "BigInt"), Inf);
    EXPECT_EQ(NumberField(A, "Frac"), Inf);
    EXPECT_EQ(NumberField(A, "Tiny"), 0.0);
    EXPECT_EQ(NumberField(A, "After"), 5.0);

    int32 I = 7;
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetIntField(A, "Big", I));
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetIntField(A, "Neg", I));
    EXPECT_EQ(I, 7);
    TArray<int32> Ints;
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetIntArrayField(A, "List", Ints));
    EXPECT_EQ(Ints, (TArray<int32>{2}));

    float F = 0;
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetFloatField(A, "Big", F));
    EXPECT_EQ(F, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetFloatField(A, "Neg", F));
    EXPECT_EQ(F, -std::numeric_limits<float>::infinity());

    // A lone number out of range reads the same way.
    FJsonValuePtr V;
    ASSERT_TRUE(FJsonSerializer::Deserialize(FString(" -1e400 "), V));
    double D = 0;
    EXPECT_TRUE(V->TryGetNumber(D));
    EXPECT_EQ(D, -Inf);
}

TEST(WebApiJsonEdges, WholeNumbersReadAsTextInPlainDecimal)
{
    struct FCase
    {
        const char* Json;
        const char* Text;
    };
    const FCase Cases[] = {
        {"1000000", "1000000"},
        {"1e6", "1000000"},
        {"-25000000", "-25000000"},
        {"1e15", "1000000000000000"},
        {"9007199254740992", "9007199254740992"}, // 2^53
        {"-9007199254740992", "-9007199254740992"},
        {"123456789", "123456789"},
        {"0", "0"},
        {"2.5", "2.5"},
        {"0.1", "0.1"},
    };
    for (const FCase& C : Cases)
    {
        const FJsonAccessor A = ParseAccessor(std::string(R"({"n": )") + C.Json + "}");
        FString S;
        EXPECT_TRUE(UJsonFunctionLibrary::TryGetStringField(A, "n", S)) << C.Json;
        EXPECT_EQ(S, C.Text) << C.Json;
    }

    // The writer prints them the same way.
    auto O = std::make_shared<FJsonObject>();
    O->SetNumberField("m", 1000000);
    O->SetNumberField("p", 9007199254740992.0);
    FString Out;
    ASSERT_TRUE(FJsonSerializer::Serialize(O, Out));
    EXPECT_EQ(Out, "{\r\n\t\"m\": 1000000,\r\n\t\"p\": 9007199254740992\r\n}");
}

TEST(WebApiJsonEdges, BrokenTextFailsTheWholeParse)
{
    const char* const Cases[] = {
        R"({"a": "\ud800"})",            // lone high surrogate
        R"({"a": "\udc00"})",            // lone low surrogate
        R"({"a": "\ud800x"})",           // high surrogate before a plain character
        R"({"a": "\ud800\u0041"})",      // high surrogate before a non-surrogate escape
        R"({"a": "\udbff\udbff"})",      // two high surrogates
        R"({"a": "\ude00\ud83d"})",      // a pair in the wrong order
        R"({"\ud800": 1})",              // in a name
        "{\"a\": \"\xff\"}",             // a byte that never starts a character
        "{\"a\": \"\xc3\"}",             // a character cut short
        "{\"a\": \"\xc0\xaf\"}",         // an overlong form of '/'
        "{\"a\": \"\xed\xa0\x80\"}",     // a surrogate written as UTF-8
        "{\"a\": \"\xf4\x90\x80\x80\"}", // beyond U+10FFFF
        "{\"\xe9t\xe9\": 1}",            // Latin-1 in a name
        "{\"a\": 1, \xff}",              // outside any string
    };
    for (const char* Text : Cases)
    {
        FJsonObjectPtr O;
        EXPECT_FALSE(FJsonSerializer::Deserialize(FString(Text), O)) << Text;
        EXPECT_EQ(O, nullptr) << Text;
        FJsonValuePtr V;
        EXPECT_FALSE(FJsonSerializer::Deserialize(FString(Text), V)) << Text;
        EXPECT_EQ(V, nullptr) << Text;
    }

    // A proper pair and proper UTF-8 read as the characters they stand for.
    FJsonObjectPtr O;
    ASSERT_TRUE(FJsonSerializer::Deserialize(FString(R"({"a": "\ud83d\ude00", "b": "caf\u00e9", "c": "é"})"), O));
    FString S;
    EXPECT_TRUE(O->TryGetStringField("a", S));
    EXPECT_EQ(S, "\xf0\x9f\x98\x80");
    EXPECT_TRUE(O->TryGetStringField("b", S));
    EXPECT_EQ(S, "caf\xc3\xa9");
    EXPECT_TRUE(O->TryGetStringField("c", S));
    EXPECT_EQ(S, "\xc3\xa9");
}

TEST(WebApiJsonEdges, MalformedNumbersFailTheParse)
{
    for (const char* Number : {"01", "-01", "1.", ".5", "-", "+1", "1e", "1e+", "--1", "0x10", "1.5.2", "1e5e5",
                               "Infinity", "-Infinity", "NaN", "012345678901234567890123456789",
                               "1"
                               "e400x",
                               "123456789012345678901234567890."})
    {
        FJsonObjectPtr O;
        EXPECT_FALSE(FJsonSerializer::Deserialize(FString(std::string(R"({"n": )") + Number + "}"), O)) << Number;
        EXPECT_FALSE(FJsonSerializer::Deserialize(FString(std::string(R"({"n": [)") + Number + "]}"), O)) << Number;
        EXPECT_EQ(O, nullptr) << Number;
    }
}

TEST(WebApiJsonEdges, RepeatedNamesReplaceInPlace)
{
    // As setting a field does: the later value, under the later spelling, at the first position.
    FJsonObjectPtr O;
    ASSERT_TRUE(FJsonSerializer::Deserialize(FString(R"({"id": 1, "x": 2, "ID": 3})"), O));
    ASSERT_EQ(O->Num(), 2);
    EXPECT_EQ(O->GetFields()[0].first, "ID");
    double D = 0;
    EXPECT_TRUE(O->TryGetNumberField("Id", D));
    EXPECT_EQ(D, 3);

    // Also in an object with many fields.
    std::string Text = "{";
    for (int32 I = 0; I < 40; ++I)
        Text += "\"k" + std::to_string(I) + "\": " + std::to_string(I) + ", ";
    Text += R"("K3": "three", "k39": "last"})";
    ASSERT_TRUE(FJsonSerializer::Deserialize(FString(Text), O));
    ASSERT_EQ(O->Num(), 40);
    EXPECT_EQ(O->GetFields()[3].first, "K3");
    FString S;
    EXPECT_TRUE(O->TryGetStringField("k3", S));
    EXPECT_EQ(S, "three");
    EXPECT_TRUE(O->TryGetStringField("K39", S));
    EXPECT_EQ(S, "last");
    EXPECT_TRUE(O->TryGetNumberField("k20", D));
    EXPECT_EQ(D, 20);
}

TEST(WebApiJsonEdges, LoneValuesReadWithoutTrailingText)
{
    struct FCase
    {
        const char* Text;
        bool bValid;
        EJson Type;
    };
    const FCase Cases[] = {
        {" 5 ", true, EJson::Number}, {"\"x\"", true, EJson::String},  {"true", true, EJson::Boolean},
        {"null", true, EJson::Null},  {"[1]", true, EJson::Array},     {"{}", true, EJson::Object},
        {"1 2", false, EJson::None},  {"\"a\" b", false, EJson::None}, {"", false, EJson::None},
        {"  ", false, EJson::None},   {"nul", false, EJson::None},     {"truex", false, EJson::None},
        {"1, 2", false, EJson::None}, {"[1] [2]", false, EJson::None}, {"1]", false, EJson::None},
        {"], [", false, EJson::None},
    };
    for (const FCase& C : Cases)
    {
        FJsonValuePtr V;
        EXPECT_EQ(FJsonSerializer::Deserialize(FString(C.Text), V), C.bValid) << C.Text;
        if (C.bValid && V)
        {
            EXPECT_EQ(V->Type, C.Type) << C.Text;
        }
        if (!C.bValid)
        {
            EXPECT_EQ(V, nullptr) << C.Text;
        }
    }
}

TEST(WebApiJsonEdges, ValuesOutliveTheirDocument)
{
    // A value kept from a document reads the same after the rest of the document is gone.
    FJsonObjectPtr O;
    ASSERT_TRUE(FJsonSerializer::Deserialize(
        FString(R"({"text": "longer than any short string \u00e9", "list": ["x", "a text of some length"]})"), O));
    const FJsonValuePtr Text = O->TryGetField("text");
    const FJsonValuePtr List = O->TryGetField("list");
    O.reset();
    FJsonObjectPtr Next; // the reader's buffers now hold another document
    ASSERT_TRUE(FJsonSerializer::Deserialize(FString(R"({"other": "quite another text of the same length!!"})"), Next));
    FString S;
    ASSERT_TRUE(Text && Text->TryGetString(S));
    EXPECT_EQ(S, "longer than any short string \xc3\xa9");
    const TArray<FJsonValuePtr>* Items = nullptr;
    ASSERT_TRUE(List && List->TryGetArray(Items) && Items->Num() == 2);
    EXPECT_TRUE((*Items)[1]->TryGetString(S));
    EXPECT_EQ(S, "a text of some length");
}
