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

TEST(FName, ANumberAfterTheLastUnderscoreIsHeldApartFromTheText)
{
    struct FCase
    {
        const char* Text;
        const char* Base; // the text the number is split from
        int32 Number;     // -1: none
    } Cases[] = {
        {"Ghost_12", "Ghost", 12},
        {"Ghost_0", "Ghost", 0},
        {"BP_Ghost_3", "BP_Ghost", 3},
        {"Ghost_2147483646", "Ghost", 2147483646},    // the largest number
        {"Ghost_2147483647", "Ghost_2147483647", -1}, // one more: kept as text
        {"Ghost_99999999999", "Ghost_99999999999", -1},
        {"Ghost_012", "Ghost_012", -1}, // a leading zero would not be written back
        {"Ghost_", "Ghost_", -1},
        {"_7", "_7", -1}, // no base
        {"Ghost12", "Ghost12", -1},
        {"Ghost_1a", "Ghost_1a", -1},
    };
    for (const FCase& C : Cases)
    {
        const FName Name(C.Text);
        EXPECT_EQ(Name.GetNumber(), C.Number) << C.Text;
        EXPECT_EQ(Name.ToString(), FString(C.Text)); // spelled as made
        if (C.Number >= 0)
        {
            EXPECT_EQ(Name, FName(FName(C.Base), C.Number)) << C.Text;
        }
    }
    // Still compared without letter case, and the number is part of the name.
    EXPECT_EQ(FName("ghost_12"), FName("GHOST_12"));
    EXPECT_EQ(FName(FName("GHOST"), 12).ToString(), FString("GHOST_12"));
    EXPECT_FALSE(FName("Ghost_12") == FName("Ghost_13"));
    EXPECT_FALSE(FName("Ghost_12") == FName("Ghost"));
    EXPECT_FALSE(FName("Ghost_012") == FName("Ghost_12"));
    EXPECT_EQ(FName(FName("Ghost_2"), 5).ToString(), FString("Ghost_2_5")); // a base keeps its own number
    EXPECT_EQ(FName(FName("Ghost_2"), 5), FName("Ghost_2_5"));
    EXPECT_FALSE(FName(FName("Ghost_2"), 5) == FName(FName("Ghost"), 5));
    EXPECT_FALSE(FName("Ghost_0").IsNone());
    EXPECT_FALSE(FName("None_1").IsNone());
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
