#include "JsonFunctionLibrary.h"
#include "JsonSerializer.h"
#include "WebApiTestSupport.h"

// The int32 reads test the number itself against the int32 range, then round it half away
// from zero: a number just past a bound is out even where its rounded value would be in.
TEST(WebApiJsonIntRange, TheNumberNotItsRoundedValueIsTested)
{
    struct FCase
    {
        double Number;
        bool bRead;
        int32 Value;
    };
    const FCase Cases[] = {{2147483647.0, true, INT32_MAX}, {2147483647.4, false, 0},
                           {2147483646.6, true, INT32_MAX}, {-2147483648.0, true, INT32_MIN},
                           {-2147483648.4, false, 0},       {-2147483647.5, true, INT32_MIN},
                           {2147483648.0, false, 0},        {-2147483649.0, false, 0}};
    TArray<int32> Appended;
    for (const FCase& C : Cases)
    {
        FJsonAccessor One;
        One.JsonObject = std::make_shared<FJsonObject>();
        One.JsonObject->SetNumberField("n", C.Number);
        int32 Out = 7;
        EXPECT_EQ(UJsonFunctionLibrary::TryGetIntField(One, "n", Out), C.bRead) << C.Number;
        EXPECT_EQ(Out, C.bRead ? C.Value : 7) << C.Number;
        if (C.bRead)
            Appended.Add(C.Value);
    }

    // The array read applies the same test item by item.
    FJsonAccessor A;
    ASSERT_TRUE(FJsonSerializer::Deserialize(FString(R"({"v": [2147483647, 2147483647.4, 2147483646.6,
        -2147483648, -2147483648.4, -2147483647.5, 2147483648, -2147483649]})"),
                                             A.JsonObject));
    TArray<int32> Ints;
    EXPECT_TRUE(UJsonFunctionLibrary::TryGetIntArrayField(A, "v", Ints));
    EXPECT_EQ(Ints, Appended);
}
