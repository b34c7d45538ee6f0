/*
 * Covers what endpoints and request bodies hold before anything is sent: defaults, parameter and
 * header maps, number conversion, verbs, encoded form text, and the classes the Create functions
 * accept. Parameters and headers are stored as text under names that ignore letter case. Typed
 * setters format into that text and typed getters parse it again, so the number tests pin both
 * directions.
 */
#include "WebApiTestSupport.h"
#include <cmath>

namespace
{
// Flattens a map to "key=value" texts in stored order, so that one comparison checks spelling,
// values and order together.
TArray<FString> Keys(const FWebApiTextMap& Map)
{
    TArray<FString> Out;
    for (const auto& [K, V] : Map)
        Out.Add(K + "=" + V);
    return Out;
}
} // namespace

TEST(WebApiBody, NewEndpointDefaults)
{
    FWebApiTestWorld W;
    UWebApi* Api = UWebApi::Create(nullptr, UWebApi::StaticClass());
    ASSERT_NE(Api, nullptr);
    EXPECT_EQ(Api->GetOuter(), nullptr);
    EXPECT_EQ(Api->SuccessResponseCodes, (TArray<int32>{200}));
    EXPECT_EQ(Api->ResponseClass.Get(), UWebApiResponseBodyString::StaticClass());
    EXPECT_TRUE(Api->UrlElements.empty());
    EXPECT_TRUE(Api->RequestFilters.empty());
    EXPECT_FALSE(Api->IsProcessingRequest());
    // A class that isn't an endpoint gives null, not an object of the wrong type.
    EXPECT_EQ(UWebApi::Create(W.World(), UWebApiRequestBodyPost::StaticClass()), nullptr);
    EXPECT_EQ(UWebApi::Create(W.World(), UWebApi::StaticClass())->GetOuter(), W.World());
}

TEST(WebApiBody, MapsReplaceInPlaceWithTheNewLetterCase)
{
    FWebApiTestWorld W;
    auto* Body = NewObject<UWebApiRequestBodyJson>();
    Body->SetRequestParam("A", "1");
    Body->SetRequestParam("b", "2");
    // "a" matches "A": the value and the spelling are replaced, and the entry stays ahead of "b".
    Body->SetRequestParam("a", "3");
    EXPECT_EQ(Keys(Body->RequestParams), Texts({"a=3", "b=2"}));
    EXPECT_EQ(Body->GetRequestParam("B"), "2");

    Body->SetRequestHeader("content-type", "text/plain");
    Body->SetRequestHeader("X-Other", "x");
    // The default overwrites a Content-Type set earlier, again in its old slot, and leaves other
    // headers alone.
    Body->SetDefaultRequestHeaders();
    EXPECT_EQ(Keys(Body->RequestHeaders), Texts({"Content-Type=application/json", "X-Other=x"}));
}

TEST(WebApiBody, NumbersAsTextAndBack)
{
    FWebApiTestWorld W;
    auto* Body = NewObject<UWebApiRequestBodyUrlParam>();
    // The text is short but reads as a float: at least one decimal, no exponent even for 1e7, and
    // no sign on zero. 0.1f gives "0.1", not the longer digits of its exact value.
    const std::pair<float, const char*> Floats[] = {{2.0f, "2.0"},       {0.25f, "0.25"}, {1.5f, "1.5"},
                                                    {0.1f, "0.1"},       {-0.0f, "0.0"},  {-3.125f, "-3.125"},
                                                    {1e7f, "10000000.0"}};
    for (const auto& [Value, Text] : Floats)
    {
        Body->SetFloatRequestParam("f", Value);
        EXPECT_EQ(Body->GetRequestParam("f"), Text) << Value;
    }
    Body->SetIntegerRequestParam("i", -7);
    EXPECT_EQ(Body->GetRequestParam("i"), "-7");
    Body->SetNameRequestHeader("n", FName("SomeName"));
    Body->SetTextRequestHeader("t", FText::FromString("shown"));
    EXPECT_EQ(Body->GetRequestHeader("N"), "SomeName");
    EXPECT_EQ(Body->GetRequestHeader("t"), "shown");

    // Both reads take the longest number at the start and ignore the rest, with 0 when there is
    // none. The integer read stops at the point or the exponent, so "1e3" is 1 as an integer and
    // 1000 as a float. Integers too large are held at INT32_MAX; floats go to infinity or down to
    // 0. An exponent without digits is dropped, and a zero mantissa stays 0 whatever its exponent.
    const std::tuple<const char*, int32, float> Reads[] = {{"12abc", 12, 12.f},
                                                           {"abc", 0, 0.f},
                                                           {"  -4.5e1x", -4, -45.f},
                                                           {"1e3", 1, 1000.f},
                                                           {"99999999999", INT32_MAX, 1e11f},
                                                           // decimal and exponent forms only
                                                           {"0x10", 0, 0.f},
                                                           {"inf", 0, 0.f},
                                                           {"-Infinity", 0, 0.f},
                                                           {"nan", 0, 0.f},
                                                           {".5", 0, 0.5f},
                                                           {"5.", 5, 5.f},
                                                           {"+2", 2, 2.f},
                                                           {"-.5e1", 0, -5.f},
                                                           {"1e", 1, 1.f},
                                                           {"2e+x", 2, 2.f},
                                                           {".", 0, 0.f},
                                                           {"1e40", 1, HUGE_VALF},
                                                           {"1e-400", 1, 0.f},
                                                           {"-1e400", -1, -HUGE_VALF},
                                                           {"0.0001e400", 0, HUGE_VALF},
                                                           {"0.000e999999999999999999", 0, 0.f}};
    for (const auto& [Text, Int, Float] : Reads)
    {
        Body->SetRequestHeader("v", Text);
        EXPECT_EQ(Body->GetIntegerRequestHeader("v"), Int) << Text;
        EXPECT_FLOAT_EQ(Body->GetFloatRequestHeader("v"), Float) << Text;
    }
    // A missing name reads as 0 or empty text, so these getters can't tell it from a stored "0" or
    // "".
    EXPECT_EQ(Body->GetIntegerRequestParam("missing"), 0);
    EXPECT_EQ(Body->GetFloatRequestParam("missing"), 0.f);
    EXPECT_EQ(Body->GetRequestHeader("missing"), "");
}

TEST(WebApiBody, TypesVerbsAndBodies)
{
    FWebApiTestWorld W;
    struct FRow
    {
        UClass* Class;
        EWebApiRequestType Type;
        const char* Verb;
        const char* ContentType;
    };
    // The URL parameter body is the one GET here, and it sets no Content-Type, which then reads as
    // empty text.
    const FRow Rows[] = {
        {UWebApiRequestBodyUrlParam::StaticClass(), EWebApiRequestType::Get, "GET", ""},
        {UWebApiRequestBodyJson::StaticClass(), EWebApiRequestType::Post, "POST", "application/json"},
        {UWebApiRequestBodyPost::StaticClass(), EWebApiRequestType::Post, "POST", "application/x-www-form-urlencoded"},
        {UWebApiRequestBodyOAuth::StaticClass(), EWebApiRequestType::Post, "POST", "application/x-www-form-urlencoded"},
    };
    for (const FRow& R : Rows)
    {
        UWebApiRequestBody* Body = UWebApiRequestBody::Create(R.Class);
        ASSERT_NE(Body, nullptr);
        EXPECT_EQ(Body->GetRequestType(), R.Type);
        EXPECT_EQ(Body->GetRequestTypeAsString(), R.Verb);
        // Bytes and bOk are preloaded so the binary read has to write false and leave the array
        // alone. These classes give their body as text, which succeeds even without parameters.
        TArray<uint8> Bytes{1};
        bool bOk = true;
        Body->GetRequestBodyAsBinary(Bytes, bOk);
        EXPECT_FALSE(bOk);
        EXPECT_EQ(Bytes, (TArray<uint8>{1}));
        FString Text = "old";
        Body->GetRequestBodyAsString(Text, bOk);
        EXPECT_TRUE(bOk);
        Body->SetDefaultRequestHeaders();
        EXPECT_EQ(Body->GetRequestHeader("Content-Type"), R.ContentType);
    }
    EXPECT_EQ(WebApiVerbOf(EWebApiRequestType::Put), "PUT");
    EXPECT_EQ(WebApiVerbOf(EWebApiRequestType::Invalid), "");
    // A number outside the enum gives empty text, the same as Invalid.
    EXPECT_EQ(WebApiVerbOf(static_cast<EWebApiRequestType>(9)), "");

    auto* Form = NewObject<UWebApiRequestBodyPost>();
    // The "&" in a value must become %26, or it would start a new pair. The é is encoded as its
    // two UTF-8 bytes, and pairs keep the order they were set in.
    Form->SetRequestParam("k", "x&y");
    Form->SetRequestParam("t", "café");
    FString Text;
    EXPECT_TRUE(Form->BuildRequestBodyAsString(Text));
    EXPECT_EQ(Text, "k=x%26y&t=caf%C3%A9");
}

TEST(WebApiBody, CreateRefusesAbstractAndForeignClasses)
{
    FWebApiTestWorld W;
    // An abstract class, a class from another family and null are refused alike with a null
    // result, so callers have to check it.
    EXPECT_EQ(UWebApiRequestBody::Create(UWebApiRequestBody::StaticClass()), nullptr);
    EXPECT_EQ(UWebApiRequestBody::Create(UWebApiResponseBodyString::StaticClass()), nullptr);
    EXPECT_EQ(UWebApiRequestBody::Create(nullptr), nullptr);
    EXPECT_EQ(UWebApiResponseBody::Create(UWebApiResponseBody::StaticClass()), nullptr);
    auto* Binary =
        Cast<UWebApiResponseBodyBinary>(UWebApiResponseBody::Create(UWebApiResponseBodyBinary::StaticClass()));
    ASSERT_NE(Binary, nullptr);
    // The code is 0 until an answer fills it in, which no HTTP status can be mistaken for.
    EXPECT_EQ(Binary->ResponseCode, 0);
    EXPECT_TRUE(Binary->ResponseContent.empty());
}
