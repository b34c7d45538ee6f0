// The command line: the help, the checks of every option that takes a value, and the README's
// table of options, which must say what the help says.
#include "CommandLine.h"
#include "Options.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

// Calls ReadWholeNumber directly with the range 0 to INT64_MAX and 7 as the value for an absent
// option, so the empty command line is accepted and gives 7.
TEST(Options, WholeNumbersOutOfRangeOrNotNumbersAreRefused)
{
    struct FCase
    {
        const char* CommandLine;
        bool bOk;
        // Compared only in accepted rows; the 7 in the refused rows is not looked at.
        int64 Value;
        const char* Error;
    };
    // The bounds are tried from both sides: 9223372036854775807 still fits an int64, and one more
    // must be refused rather than wrap. Digits with something after them are no number either, so
    // 12x must not pass as 12, nor 1-2 as 1. A minus before digits is a number, which is why -1 is
    // out of range instead.
    const FCase Cases[] = {
        {"", true, 7, ""},
        {"-frames=0", true, 0, ""},
        {"-frames=120", true, 120, ""},
        {"-frames=9223372036854775807", true, INT64_MAX, ""},
        {"-frames=9223372036854775808", false, 7,
         "-frames=9223372036854775808 is out of range: -frames= takes a whole number from 0 to 9223372036854775807"},
        {"-frames=99999999999999999999", false, 7,
         "-frames=99999999999999999999 is out of range: -frames= takes a whole number from 0 to 9223372036854775807"},
        {"-frames=-1", false, 7,
         "-frames=-1 is out of range: -frames= takes a whole number from 0 to 9223372036854775807"},
        {"-frames=abc", false, 7,
         "-frames=abc is not a whole number: -frames= takes a whole number from 0 to 9223372036854775807"},
        {"-frames=12x", false, 7,
         "-frames=12x is not a whole number: -frames= takes a whole number from 0 to 9223372036854775807"},
        {"-frames=", false, 7, "-frames= needs a value: -frames= takes a whole number from 0 to 9223372036854775807"},
        {"-frames=1-2", false, 7,
         "-frames=1-2 is not a whole number: -frames= takes a whole number from 0 to 9223372036854775807"},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.CommandLine);
        // No row expects -5, so an accepted row passes only if the call wrote Out itself, the
        // absent option included.
        int64 Out = -5;
        std::string Error;
        EXPECT_EQ(WispenOptions::ReadWholeNumber(C.CommandLine, "-frames=", 0, INT64_MAX, 7, Out, Error), C.bOk);
        if (C.bOk)
        {
            EXPECT_EQ(Out, C.Value);
        }
        // Checked for accepted rows too: success has to leave the message empty.
        EXPECT_EQ(Error, C.Error);
    }
}

TEST(Options, EveryValueIsCheckedAndTheOptionNamed)
{
    struct FCase
    {
        std::vector<const char*> Args;
        // Only the start of the message in most rows; the loop below compares the rest with the
        // sentences in Takes.
        const char* Error; // empty: accepted
    };
    // These sentences are matched to the very end of a message, so a changed range or wording in
    // the options has to be changed here as well.
    const std::string Frames = "-frames= takes a whole number from 0 to 9223372036854775807";
    const std::string Timeout = "-PhotonTimeoutMs= takes a whole number from 100 to 600000";
    const std::string Server = "-server= takes host:port, with a port from 1 to 65535";
    const std::string NameServer = "-PhotonNameServer= takes host:port, with a port from 1 to 65535";
    const std::string AppId = "-PhotonAppId= takes letters, digits and punctuation, without blanks";
    const std::string Gc = "-gcinterval= takes a number of seconds, 0 or more";
    const std::string Shift = "-clockshift= takes a number of seconds, negative for a clock behind";
    // Rows with two arguments after an empty value show that the following option is not taken for
    // it. The timeout is tried on each side of its limits: 99 and 600001 are refused, 100 and
    // 600000 accepted. The escape byte in the application id must come back in the message as the
    // two visible characters ^[.
    const FCase Cases[] = {
        {{"-headless", "-autoplay", "-frames=12"}, ""},
        {{"-frames=", "-headless"}, "-frames= needs a value: "},  // the value is not the next option
        {{"-frames=5 6"}, "-frames=5 6 is not a whole number: "}, // as the game reads the quoted argument
        {{"-PhotonTimeoutMs=abc"}, "-PhotonTimeoutMs=abc is not a whole number: "},
        {{"-PhotonTimeoutMs=-5"}, "-PhotonTimeoutMs=-5 is out of range: "},
        {{"-PhotonTimeoutMs=0"}, "-PhotonTimeoutMs=0 is out of range: "},
        {{"-PhotonTimeoutMs=99"}, "-PhotonTimeoutMs=99 is out of range: "},
        {{"-PhotonTimeoutMs=100"}, ""},
        {{"-PhotonTimeoutMs=600000"}, ""},
        {{"-PhotonTimeoutMs=600001"}, "-PhotonTimeoutMs=600001 is out of range: "},
        {{"-PhotonTimeoutMs=", "-online"}, "-PhotonTimeoutMs= needs a value: "},
        {{"-online", "-server=127.0.0.1:5055"}, ""},
        {{"-online", "-server=localhost:5055"}, ""},
        {{"-server=nonsense"}, "-server=nonsense is not host:port: "},
        {{"-server=host:99999"}, "-server=host:99999 has no port from 1 to 65535: "},
        {{"-server=127.0.0.1:0"}, "-server=127.0.0.1:0 has no port from 1 to 65535: "},
        {{"-server=127.0.0.1:port"}, "-server=127.0.0.1:port has no port from 1 to 65535: "},
        {{"-server=:5055"}, "-server=:5055 is not host:port: "},
        {{"-server=", "-online"}, "-server= needs a value: "},
        {{"-PhotonNameServer=a:b:1"}, "-PhotonNameServer=a:b:1 is not host:port: "},
        {{"-PhotonNameServer=127.0.0.1:5056"}, ""},
        {{"-headset=simulated"}, ""},
        {{"-headset=vr"}, "-headset=vr is not known: -headset= takes simulated"},
        {{"-headset="}, "-headset= needs a value: -headset= takes simulated"},
        {{"-PhotonAppId=6f1b3c2a-9d4e-4f7a-8b21-3c5d7e9f0a14"}, ""},
        {{"-PhotonAppId=", "-online"}, "-PhotonAppId= needs a value: "},
        {{"-PhotonAppId=a\x1b[2Jb"}, "-PhotonAppId=a^[[2Jb holds blanks or control characters: "},
        {{"-gcinterval=0"}, ""},
        {{"-gcinterval=2.5"}, ""},
        {{"-gcinterval=.5"}, ""},
        {{"-gcinterval=abc"}, "-gcinterval=abc is not a number of seconds: "},
        {{"-gcinterval=-1"}, "-gcinterval=-1 is not a number of seconds: "},
        {{"-gcinterval=1."}, "-gcinterval=1. is not a number of seconds: "},
        {{"-gcinterval="}, "-gcinterval= needs a value: "},
        {{"-clockshift=-30"}, ""},
        {{"-clockshift=+1.5"}, ""},
        {{"-clockshift=3600"}, ""},
        {{"-clockshift=-"}, "-clockshift=- is not a number of seconds: "},
        {{"-clockshift=1h"}, "-clockshift=1h is not a number of seconds: "},
        {{"-color=blue", "-x=", "leftover"}, ""}, // unknown options stay allowed
    };
    const std::string Takes[] = {Frames, Timeout, Server, NameServer, AppId, Gc, Shift};
    for (const FCase& C : Cases)
    {
        // The program's name takes the first place, as in a real argv; the row's own arguments
        // follow it.
        std::vector<const char*> Argv = {"Wispen"};
        Argv.insert(Argv.end(), C.Args.begin(), C.Args.end());
        // Check gets both forms of the same arguments, the separate ones and this joined line, so
        // the line must be built from the very same Argv.
        const FString Line = FCommandLine::BuildFromArgs(int(Argv.size()), Argv.data());
        SCOPED_TRACE(*Line);
        std::string Error;
        const bool bOk = WispenOptions::Check(int(Argv.size()), Argv.data(), *Line, Error);
        EXPECT_EQ(bOk, *C.Error == '\0');
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(Error.rfind(C.Error, 0), 0u) << Error;
        // The headset rows already spell out their whole message, and its ending is not among
        // Takes.
        if (!bOk && Error.find(" takes simulated") == std::string::npos) // the rest says what the option takes
        {
            bool bTakes = false;
            // The size comparison must come first: for a message shorter than T the unsigned
            // subtraction would wrap and substr would throw.
            for (const std::string& T : Takes)
                bTakes = bTakes || (Error.size() >= T.size() && Error.substr(Error.size() - T.size()) == T);
            EXPECT_TRUE(bTakes) << Error;
        }
    }
}

TEST(Options, HelpIsAskedForByItsThreeNames)
{
    struct FCase
    {
        const char* CommandLine;
        bool bHelp;
    };
    // The option has to match as a whole word: -headless and -helpme begin like a help option, and
    // -h=1 adds a value, yet none of them asks for help. Its place on the line does not matter.
    const FCase Cases[] = {{"-h", true},         {"--help", true},   {"-help", true}, {"-online -h", true},
                           {"-headless", false}, {"-helpme", false}, {"", false},     {"-h=1", false}};
    for (const FCase& C : Cases)
        EXPECT_EQ(WispenOptions::WantsHelp(C.CommandLine), C.bHelp) << C.CommandLine;
}

namespace
{
// Makes the README's markup and the help's line layout comparable: backticks vanish, and a run of
// spaces and line breaks becomes one space. "  a `b`\n  c" becomes "a b c". A run at the end still
// leaves one space.
std::string Collapse(const std::string& Text)
{
    std::string Out;
    for (const char C : Text)
        if (C == '`')
            continue;
        else if (C == ' ' || C == '\n')
        {
            // Skips blanks at the very start and all but the first of a run.
            if (!Out.empty() && Out.back() != ' ')
                Out += ' ';
        }
        else
            Out += C;
    return Out;
}
} // namespace

// The README's table of options says what --help says, row for row.
TEST(Options, TheReadmesTableIsTheHelpsTable)
{
    std::ifstream Readme(WISPEN_README);
    ASSERT_TRUE(Readme.good());
    std::vector<std::string> Rows;
    // Set by the table's header row; from then on the first line that is neither an option row nor
    // the dashed rule ends the reading, so later tables are not taken in.
    bool bInTable = false;
    for (std::string Line; std::getline(Readme, Line);)
    {
        if (Line.rfind("| Option | Meaning |", 0) == 0)
            bInTable = true;
        else if (bInTable && Line.rfind("| `", 0) == 0)
        {
            // Starts after the row's opening bar and blank, so the match is the bar between the
            // two columns.
            const size_t Split = Line.find(" | ", 2);
            // Must stop the test here, since the positions below are reckoned from Split.
            ASSERT_NE(Split, std::string::npos) << Line;
            // The 5 is three characters of separator and two of the closing blank and bar. In "|
            // `-h` | Help |", 15 long, Split is 6: the first cell is 4 characters from 2, the
            // second 15 - 6 - 5 = 4 from 9, giving "-h Help". A row must therefore end in " |"
            // with nothing after it.
            Rows.push_back(Collapse(Line.substr(2, Split - 2)) + " " +
                           Collapse(Line.substr(Split + 3, Line.size() - Split - 5)));
        }
        else if (bInTable && Line.rfind("| ---", 0) != 0)
            break;
    }
    // Fatal on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(Rows.size(), WispenOptions::Table().size());
    const std::string Help = Collapse(WispenOptions::Help());
    for (size_t I = 0; I < Rows.size(); ++I)
    {
        EXPECT_NE(Help.find(Rows[I]), std::string::npos) << Rows[I];
        EXPECT_EQ(Rows[I].rfind(WispenOptions::Table()[I].Shown, 0), 0u) << Rows[I];
    }
}
