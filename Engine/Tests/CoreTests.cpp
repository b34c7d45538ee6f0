#include "CoreMinimal.h"
#include <gtest/gtest.h>

TEST(FParseValue, FollowsTheCommandLineRules)
{
    struct FCase
    {
        const char* Line;
        const char* Name;
        bool bFound;
        const char* Value;
    } Cases[] = {
        {"-map=Battle -ip=127.0.0.1", "-ip=", true, "127.0.0.1"},
        {"-map=Battle", "-ip=", false, ""},
        {"-map=Battle", "", false, ""},
        {"-NAME=\"Big Ghost\" -x=1", "-name=", true, "Big Ghost"}, // quoted value with blanks, any case
        {"\"-name=Big Ghost\" -x=1", "name=", true, "Big Ghost"},  // quote before the name
        {"-name=  spaced", "-name=", true, "spaced"},              // blanks after the name skipped
        {"-list=a,b", "-list=", true, "a"},                        // stops at a comma
        {"(-v=3)", "-v=", true, "3"},                              // and at a closing parenthesis
        {"-xport=1 -port=2", "port=", true, "2"},                  // not inside a longer word
        {"xport=1", "port=", false, ""},
        {"-a=1\t-b=2", "-a=", true, "1"},
        {"-empty= -b=2", "-empty=", true, "-b=2"},
        {"-empty=", "-empty=", true, ""},
    };
    for (const FCase& C : Cases)
    {
        FString Value("unchanged");
        EXPECT_EQ(FParse::Value(C.Line, C.Name, Value), C.bFound) << C.Line << " / " << C.Name;
        if (C.bFound)
        {
            EXPECT_EQ(Value, FString(C.Value)) << C.Line << " / " << C.Name;
        }
    }
}

TEST(FParseValue, CapsTheValueAt4095Characters)
{
    const FString Line = FString("-k=") + FString(std::string(5000, 'v'));
    FString Value;
    ASSERT_TRUE(FParse::Value(*Line, "-k=", Value));
    EXPECT_EQ(Value.Len(), 4095);
}

TEST(FName, ComparesWithoutLetterCaseAndKeepsItsSpelling)
{
    EXPECT_EQ(FName("WispenStateManager"), FName("wispenstatemanager"));
    EXPECT_FALSE(FName("Wispen") == FName("Wispe"));
    EXPECT_EQ(FName("KeyUp").ToString(), FString("KeyUp"));
    EXPECT_EQ(FName("keyup").ToString(), FString("keyup"));
    EXPECT_TRUE(FName().IsNone());
    EXPECT_TRUE(FName("").IsNone());
}

TEST(FDateTime, CountsTicksFromYearOne)
{
    EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
    EXPECT_EQ(FDateTime(1970, 1, 1).GetTicks(), FDateTime::UnixEpochTicks);
    EXPECT_EQ(FDateTime(2024, 2, 29, 12, 30, 15).ToUnixTimestamp(), 1709209815);
    int32 Y, M, D;
    FDateTime(2026, 12, 31, 23, 59, 59).GetDate(Y, M, D);
    EXPECT_EQ(Y * 10000 + M * 100 + D, 20261231);
    EXPECT_EQ((FDateTime(2000, 1, 1) + FTimespan(0, 0, 2)) - FDateTime(2000, 1, 1), FTimespan(20'000'000));
}

TEST(FClock, ManualClockDrivesUtcNowAndNow)
{
    {
        FScopedManualClock Clock(FDateTime(2030, 5, 1).GetTicks() + 12345, 3600 * ETicksPerSecond);
        EXPECT_EQ(FDateTime::UtcNow().GetTicks(), FDateTime(2030, 5, 1).GetTicks() + 12345);
        // local time: whole milliseconds, one hour ahead here
        EXPECT_EQ(FDateTime::Now(), FDateTime(2030, 5, 1, 1, 0, 0, 1));
        Clock->AdvanceSeconds(2.5);
        EXPECT_EQ(FDateTime::UtcNow().GetTicks(), FDateTime(2030, 5, 1).GetTicks() + 12345 + 25'000'000);
    }
    EXPECT_GT(FDateTime::UtcNow(), FDateTime(2026, 1, 1)); // the system clock again
}

TEST(FString, FormatsAndSlices)
{
    EXPECT_EQ(FString::Printf("%s: %d", "LocalServerMode", 5), FString("LocalServerMode: 5"));
    EXPECT_EQ(FString("abcdef").Mid(2, 2), FString("cd"));
    EXPECT_EQ(FString("abcdef").Mid(4, 100), FString("ef"));
    EXPECT_EQ(FString("abcdef").Right(2), FString("ef"));
    EXPECT_EQ(FString("Hello").Find("LL"), 2);
    EXPECT_EQ(FString("Hello").Find("LL", true), INDEX_NONE);
    EXPECT_TRUE(FString("ABC").Equals("abc"));
    EXPECT_FALSE(FString("ABC").Equals("abc", true));
}

TEST(FRotator, QuaternionRoundTrip)
{
    const FRotator Cases[] = {{0, 180, 0}, {0, 90, 0}, {30, -45, 10}, {0, 0, 0}};
    for (const FRotator& R : Cases)
        EXPECT_TRUE(R.Quaternion().Rotator().Equals(R, 1e-2f)) << *R.ToString();
    EXPECT_TRUE(FRotator(0, 90, 0).RotateVector({1, 0, 0}).Equals({0, 1, 0}));
}
