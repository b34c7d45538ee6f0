/*
 * Holds the JSON object, its parser and writer, and the typed field reads to exact results, along
 * with the Base64 and URL text helpers. Text goes through the deserializer into a shared, ordered
 * object, and an accessor carries that object to the reads. A read reports success by its return
 * value, and a refused scalar read leaves the caller's variable as it was, so the tests preload
 * variables with marker values. Field names are looked up without regard to letter case.
 */
#include "EncodeFunctionLibrary.h"
#include "JsonSerializer.h"
#include "WebApiTestSupport.h"

namespace
{
// A parse failure is recorded with EXPECT because the ASSERT macros return without a value, which
// a function returning an accessor can't do. The caller then goes on with a null JsonObject.
FJsonAccessor Parse(const char* Text)
{
    FJsonAccessor A;
    A.FieldName = "Root";
    EXPECT_TRUE(FJsonSerializer::Deserialize(FString(Text), A.JsonObject)) << Text;
    return A;
}
} // namespace

TEST(WebApiJson, ObjectKeepsOrderAndFindsNamesWithoutCase)
{
    FJsonObjectPtr O;
    ASSERT_TRUE(FJsonSerializer::Deserialize(FString(R"({"b": 1, "A": "x", "c": [true, null]})"), O));
    ASSERT_EQ(O->Num(), 3);
    EXPECT_EQ(O->GetFields()[0].first, "b");
    EXPECT_EQ(O->GetFields()[1].first, "A");
    FString S;
    EXPECT_TRUE(O->TryGetStringField("a", S));
    EXPECT_EQ(S, "x");
    // "B" finds the field "b", so value and spelling both change in slot 0 and the count stays 3.
    O->SetStringField("B", "two");
    EXPECT_EQ(O->GetFields()[0].first, "B"); // replaced in place
    EXPECT_EQ(O->Num(), 3);
}

TEST(WebApiJson, ParserRefusesWhatIsNotOneObject)
{
    // In turn: no text, an array as root, a bare string, a missing value, text after the closing
    // brace, and an unclosed object.
    for (const char* Text : {"", "[1, 2]", "\"text\"", "{\"a\": }", "{\"a\": 1} x", "{"})
    {
        FJsonObjectPtr O;
        EXPECT_FALSE(FJsonSerializer::Deserialize(FString(Text), O)) << Text;
        EXPECT_EQ(O, nullptr);
    }
}

TEST(WebApiJson, PrettyWriterUsesTabsCrLfAndEscapes)
{
    auto O = std::make_shared<FJsonObject>();
    O->SetStringField("a", "1");
    O->SetStringField("q\"", "line\nnext\t\\ \x01 é");
    FString Out;
    ASSERT_TRUE(FJsonSerializer::Serialize(O, Out));
    EXPECT_EQ(Out, "{\r\n\t\"a\": \"1\",\r\n\t\"q\\\"\": \"line\\nnext\\t\\\\ \\u0001 é\"\r\n}");

    FString Empty;
    FJsonSerializer::Serialize(std::make_shared<FJsonObject>(), Empty);
    EXPECT_EQ(Empty, "{\r\n}");

    // Nested values come back as they went in.
    FJsonObjectPtr Nested;
    ASSERT_TRUE(FJsonSerializer::Deserialize(FString(R"({"n": 2.5, "arr": [1, "x", {"k": false}], "o": {}})"), Nested));
    FString Text;
    FJsonSerializer::Serialize(Nested, Text);
    // Plain items share the line of the bracket, but an object inside the array starts its own
    // line, one tab deeper than the array's field. An empty object still spans two lines.
    EXPECT_EQ(Text, "{\r\n\t\"n\": 2.5,\r\n\t\"arr\": [ 1, \"x\",\r\n\t\t{\r\n\t\t\t\"k\": "
                    "false\r\n\t\t}\r\n\t],\r\n\t\"o\": {\r\n\t}\r\n}");
    FJsonObjectPtr Again;
    ASSERT_TRUE(FJsonSerializer::Deserialize(Text, Again));
    FString Twice;
    FJsonSerializer::Serialize(Again, Twice);
    // Printing the reparsed object must give the first text again, which compares values, types
    // and order without walking the tree.
    EXPECT_EQ(Twice, Text);
}

TEST(WebApiJson, ScalarFieldReads)
{
    const FJsonAccessor A = Parse(R"({"Half": 2.5, "NegHalf": -2.5, "Big": 3000000000, "Min": -2147483648,
		"Flag": true, "Zero": 0, "Name": "abc", "Num": "12", "Obj": {"x": 1}, "Nil": null})");
    int32 I = 7;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetIntField(A, "half", I));
    EXPECT_EQ(I, 3);
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetIntField(A, "NegHalf", I));
    EXPECT_EQ(I, -3);
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetIntField(A, "Min", I));
    EXPECT_EQ(I, INT32_MIN);
    // Back to 7, so that the three refusals can be seen to leave it: 3000000000 is above
    // 2147483647, "abc" holds no number, and the last name has no field.
    I = 7;
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetIntField(A, "Big", I));
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetIntField(A, "Name", I));
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetIntField(A, "Missing", I));
    EXPECT_EQ(I, 7);
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetIntField(A, "Num", I)); // a text that holds a number
    EXPECT_EQ(I, 12);

    float F = 0;
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetFloatField(A, "Half", F));
    EXPECT_FLOAT_EQ(F, 2.5f);
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetFloatField(A, "Flag", F));
    EXPECT_FLOAT_EQ(F, 1.0f);

    // Starts as the opposite of what 0 must give, so a read that returned true without writing
    // would show.
    bool B = true;
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetBoolField(A, "Zero", B));
    EXPECT_FALSE(B);
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetBoolField(A, "FLAG", B));
    EXPECT_TRUE(B);
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetBoolField(A, "Obj", B));

    FString S = "keep";
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetStringField(A, "Half", S));
    EXPECT_EQ(S, "2.5");
    S = "keep";
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetStringField(A, "Obj", S));
    // Null is refused as an object is; it doesn't become text.
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetStringField(A, "Nil", S));
    EXPECT_EQ(S, "keep");
}

TEST(WebApiJson, ObjectFieldSharesTheObject)
{
    const FJsonAccessor A = Parse(R"({"Inner": {"x": 5}, "Num": 1})");
    FJsonAccessor Out;
    ASSERT_TRUE(UJsonFunctionLibrary::TryGetObjectField(A, "inner", Out));
    // The name is the one asked for, not the spelling "Inner" in the document.
    EXPECT_EQ(Out.FieldName, "inner");
    const FJsonObjectPtr* Shared = nullptr;
    ASSERT_TRUE(A.JsonObject->TryGetObjectField("Inner", Shared));
    // Both hold the same pointer, so a change made through one accessor is seen through the other.
    EXPECT_EQ(Out.JsonObject, *Shared);
    int32 X = 0;
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetIntField(Out, "x", X));
    EXPECT_EQ(X, 5);

    FJsonAccessor Untouched;
    Untouched.FieldName = "before";
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetObjectField(A, "Num", Untouched));
    EXPECT_EQ(Untouched.FieldName, "before");
    EXPECT_EQ(Untouched.JsonObject, nullptr);
}

TEST(WebApiJson, ArrayFieldsAppendWhatConverts)
{
    const FJsonAccessor A = Parse(R"({"Mixed": [1, {"o": 1}, 2.6], "Texts": ["a", {"o": 1}, "b"],
		"Bools": [true, 0, "x"], "Floats": [0.5, null, 4e9], "NotArray": 3})");
    TArray<int32> Ints;
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetIntArrayField(A, "mixed", Ints));
    // The second read appends to the first. One read gives 1 and 3: the object is skipped and 2.6
    // rounds up.
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetIntArrayField(A, "Mixed", Ints));
    EXPECT_EQ(Ints, (TArray<int32>{1, 3, 1, 3}));
    TArray<int32> Range;
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetIntArrayField(A, "Floats", Range)); // 4e9 is out of range
    // 0.5 rounds to 1, and null is skipped as 4e9 is. Skipped items don't make the read fail.
    EXPECT_EQ(Range, (TArray<int32>{1}));

    TArray<FString> Texts;
    // Text arrays are stricter than the number and bool arrays: the first item that won't convert
    // ends the read with false. "a" stays appended and "b" is not reached.
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetStringArrayField(A, "Texts", Texts));
    EXPECT_EQ(Texts, (TArray<FString>{"a"}));

    TArray<bool> Bools;
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetBoolArrayField(A, "Bools", Bools));
    EXPECT_EQ(Bools, (TArray<bool>{true, false}));

    TArray<float> Floats{9.f};
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetFloatArrayField(A, "Floats", Floats));
    EXPECT_EQ(Floats, (TArray<float>{9.f, 0.5f, 4e9f}));
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetFloatArrayField(A, "NotArray", Floats));
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetFloatArrayField(A, "Missing", Floats));
    EXPECT_EQ(Floats.Num(), 3);
}

TEST(WebApiJson, AccessorWithoutObjectReadsNothing)
{
    // JsonObject is null here, so the reads have to check it before looking up a name.
    const FJsonAccessor Empty;
    int32 I = 4;
    TArray<FString> S;
    FJsonAccessor O;
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetIntField(Empty, "x", I));
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetStringArrayField(Empty, "x", S));
    EXPECT_FALSE(UJsonFunctionLibrary::TryGetObjectField(Empty, "x", O));
    EXPECT_EQ(I, 4);
}

TEST(WebApiJson, ResponseGivesRootAccessorOrLeavesItAlone)
{
    FWebApiTestWorld W;
    auto* R = NewObject<UWebApiResponseBodyJson>();
    R->ResponseContent = R"({"id": 9})";
    FJsonAccessor A;
    A.FieldName = "old";
    bool bOk = false;
    R->GetJsonAccessor(A, bOk);
    ASSERT_TRUE(bOk);
    EXPECT_EQ(A.FieldName, "Root");
    int32 Id = 0;
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetIntField(A, "ID", Id));
    EXPECT_EQ(Id, 9);

    // Kept to show that a failed parse leaves the accessor on its earlier root instead of clearing
    // it.
    const FJsonObjectPtr Before = A.JsonObject;
    for (const char* Bad : {"not json", "[1]", ""})
    {
        R->ResponseContent = Bad;
        R->GetJsonAccessor(A, bOk);
        EXPECT_FALSE(bOk) << Bad;
        EXPECT_EQ(A.FieldName, "Root");
        EXPECT_EQ(A.JsonObject, Before);
    }
}

TEST(WebApiEncode, Base64AndUrlText)
{
    EXPECT_EQ(UEncodeFunctionLibrary::Base64Encode({}), "");
    // The zero byte is data, so the length must come from the array. Three bytes fill "TWEA"; the
    // one left over gives "/w" and two pads.
    EXPECT_EQ(UEncodeFunctionLibrary::Base64Encode({'M', 'a', 0, 0xff}), "TWEA/w==");
    EXPECT_EQ(UEncodeFunctionLibrary::Base64Decode("YWIAY2Q="), "ab"); // "ab\0cd"
    // Bytes outside ASCII become one question mark apiece, so a two-byte character gives two.
    EXPECT_EQ(UEncodeFunctionLibrary::Base64Decode("w7w="), "??");     // the UTF-8 bytes of ü
    // Decoding stops at the space, which is outside the Base64 alphabet; "aGk" alone gives "hi".
    EXPECT_EQ(UEncodeFunctionLibrary::Base64Decode("aGk gdGhlcmU="), "hi");
    EXPECT_EQ(UEncodeFunctionLibrary::UrlEncode("a b&c=ü~"), "a%20b%26c%3D%C3%BC~");
}

TEST(WebApiJson, LargeObjectsFindReplaceAndRemoveFields)
{
    auto O = std::make_shared<FJsonObject>();
    for (int32 I = 0; I < 40; ++I)
        O->SetNumberField(FString::Printf("Key%d", I), I);
    O->SetStringField("KEY3", "three");
    O->RemoveField("key0");
    ASSERT_EQ(O->Num(), 39);
    // Key3 was at index 3; removing Key0 moved it to 2, and the replacement kept its place.
    EXPECT_EQ(O->GetFields()[2].first, "KEY3");
    FString S;
    EXPECT_TRUE(O->TryGetStringField("key3", S));
    EXPECT_EQ(S, "three");
    double D = 0;
    EXPECT_TRUE(O->TryGetNumberField("kEy39", D));
    EXPECT_EQ(D, 39);
    EXPECT_FALSE(O->HasField("Key0"));
    // Removes Key1 to Key34, leaving Key35 to Key39. Key36 must still be found although its
    // position has shifted with the removals.
    for (int32 I = 1; I < 35; ++I)
        O->RemoveField(FString::Printf("key%d", I));
    EXPECT_EQ(O->Num(), 5);
    EXPECT_TRUE(O->TryGetNumberField("KEY36", D));
    EXPECT_EQ(D, 36);
}
