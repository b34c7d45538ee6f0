// The screen's layout without a match: the fixed rows, words wrapped at blanks, the two logs,
// the small-window message and the help at any size that shows the board, against hand-worked
// pictures. Without a world the status reads "Starting" and the board's rows stay blank.
#include "Screen.h"
#include <gtest/gtest.h>

namespace
{
// The picture as rows, each one a line of the expected screen.
std::vector<std::string> Picture(FScreen& Screen) { return Screen.Compose({}); }

void Feed(FScreen& Screen)
{
    Screen.OnNotice("[INFO] one");
    Screen.OnStory("You moved c2 → c3");
    for (int I = 0; I < 3; ++I)
        Screen.OnNotice("[WARN] Turn to me");
    Screen.OnStory("You moved c3 → c4 and took the opponent's blue ghost on c4");
    Screen.OnStory("The opponent moved c5 → b5");
    Screen.OnStory("The opponent moved c5 → b5");
}

const std::vector<std::string> Blank(size_t N) { return std::vector<std::string>(N, ""); }

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> Parts)
{
    std::vector<std::string> Out;
    for (const auto& P : Parts)
        Out.insert(Out.end(), P.begin(), P.end());
    return Out;
}

// At 40 columns: the status (the score wrapped at a blank, the aiming line kept empty), the
// board's 9 rows, the keys packed in 3 rows.
const std::vector<std::string> Status40 = {"Starting", "You took 0 blue, 0 red | The opponent", "  took 0 blue, 0 red",
                                           "In effect: no item", ""};
} // namespace

TEST(Screen, TheLogTellsTheStoryAndVShowsEveryNotice)
{
    FScreen Screen(true);
    Screen.SetSize(24, 40);
    Feed(Screen);
    const std::vector<std::string> Story = Join({
        Status40,
        Blank(9),
        {"arrows move  Enter yes  Esc no  1-8 item", "w/a/s/d aim  PgUp/PgDn log  v notices", "? help  q quit",
         "-- Log ---------------------------------", "You moved c2 → c3", "You moved c3 → c4 and took the",
         "  opponent's blue ghost on c4", "The opponent moved c5 → b5 (x2)"},
    });
    EXPECT_EQ(Picture(Screen), Story);

    Screen.ToggleLog();
    const std::vector<std::string> Everything = Join({
        Status40,
        Blank(9),
        {"arrows move  Enter yes  Esc no  1-8 item", "w/a/s/d aim  PgUp/PgDn log  v story", "? help  q quit",
         "-- Log: every notice -------------------", "[INFO] one", "> You moved c2 → c3", "[WARN] Turn to me (x3)",
         "> You moved c3 → c4 and took the", "  opponent's blue ghost on c4", "> The opponent moved c5 → b5 (x2)"},
    });
    EXPECT_EQ(Picture(Screen), Everything);
}

TEST(Screen, TextFromOutsideIsShownSafely)
{
    for (const bool bVerbose : {false, true})
    {
        FScreen Screen(true, bVerbose);
        Screen.SetSize(24, 60);
        Screen.OnNotice("[INFO] player 2 \x1b]0;owned\x07\x1b[2J has joined the game");
        const std::vector<std::string> Rows = Picture(Screen);
        for (const std::string& Row : Rows)
            EXPECT_EQ(Row.find('\x1b'), std::string::npos) << Row;
        if (bVerbose)
        {
            EXPECT_EQ(Rows.back(), "[INFO] player 2 ^[]0;owned^G^[[2J has joined the game");
        }
    }
}

TEST(Screen, ASmallWindowNamesTheSizeItNeedsAndABigEnoughOneShowsTheGame)
{
    struct FCase
    {
        int Cols, Rows;
        std::vector<std::string> Message; // empty: the game is shown
    };
    // 40 columns need 5 + 9 + 3 + 1 + 2 = 20 rows; 34 columns (the board's width) wrap the
    // score and the keys once more: 5 + 9 + 4 + 1 + 2 = 21.
    const FCase Cases[] = {
        {40,
         19,
         {"    This window is 40×19: too small.", "      Wispen needs at least 40×20.",
          "       The game goes on; q quits."}},
        {40, 20, {}},
        {30,
         10,
         {"  This window is 30×10: too", "            small.", " Wispen needs at least 34×21.",
          "  The game goes on; q quits."}},
        {34,
         20,
         {" This window is 34×20: too small.", "   Wispen needs at least 34×21.", "    The game goes on; q quits."}},
        {34, 21, {}},
        {33,
         60,
         {"This window is 33×60: too small.", "  Wispen needs at least 34×21.", "   The game goes on; q quits."}},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(std::to_string(C.Cols) + "x" + std::to_string(C.Rows));
        FScreen Screen(true);
        Screen.SetSize(C.Rows, C.Cols);
        Screen.OnStory("You moved c2 → c3");
        Screen.OnStory("The opponent moved c5 → c4");
        const std::vector<std::string> Rows = Picture(Screen);
        if (C.Message.empty())
        {
            ASSERT_EQ(Rows.size(), size_t(C.Rows));
            EXPECT_EQ(Rows[0], "Starting");
            EXPECT_EQ(Rows[C.Rows - 3].rfind("-- Log ", 0), 0u); // the rule, then two log lines
            EXPECT_EQ(Rows[C.Rows - 1], "The opponent moved c5 → c4");
            continue;
        }
        // Centred: as many blank rows above as the rows left over halved.
        const std::vector<std::string> Expected =
            Join({Blank(size_t((C.Rows - int(C.Message.size())) / 2)), C.Message});
        EXPECT_EQ(Rows, Expected);
    }
}

TEST(Screen, TheHelpShowsAtTheSmallestSizeAndBesideTheBoardWhenThereIsRoom)
{
    FScreen Screen(true);
    Screen.SetSize(20, 40);
    Screen.ToggleHelp();
    const std::vector<std::string> Small = Picture(Screen);
    ASSERT_EQ(Small.size(), 20u);
    // The help takes the rows of the board and the keys.
    const std::vector<std::string> Top = Join({
        Status40,
        {"-- Help (? closes) ---------------------", "Keys", "  arrows           move the cursor (up",
         "                   is always toward the", "                   opponent)"},
    });
    EXPECT_EQ(std::vector<std::string>(Small.begin(), Small.begin() + long(Top.size())), Top);
    Screen.Scroll(-1); // PgDn: a third of the window further down
    const std::vector<std::string> Down = Picture(Screen);
    EXPECT_EQ(Down[6], Small[6 + 20 / 3]);

    // Room for all of it: the board and the keys stay, the help is where the log was.
    Screen.SetSize(60, 100);
    const std::vector<std::string> Big = Picture(Screen);
    EXPECT_EQ(Big[13],
              "arrows move  Enter yes  Esc no  1-8 item  w/a/s/d aim  PgUp/PgDn log  v notices  ? help  q quit");
    EXPECT_EQ(Big[14].rfind("-- Help (? closes) ", 0), 0u);
    EXPECT_EQ(Big[15], "Keys");
}

// Without a terminal every notice and every story line is printed, made safe the same way.
TEST(Screen, PlainLinesAreMadeSafeToo)
{
    FScreen Plain(false);
    testing::internal::CaptureStdout();
    Plain.OnNotice("[INFO] player 2 \x1b]0;owned\x07 has joined the game");
    Plain.OnStory("You moved c2 → c3");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[INFO] player 2 ^[]0;owned^G has joined the game\n> You moved c2 → c3\n");
}
