// The arithmetic of playback and the keyboard table, on their own.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "playback/LockedPace.h"
#include "playback/PlaybackArithmetic.h"
#include "playback/PlaybackKeys.h"

using namespace playback;

namespace {

// The range is -499..500. A step that would pass an end stops on that end, or wraps to the
// opposite end when looping. For example, 497 plus 7 forwards stops at 500, and with loop it lands
// on -499. A frame already on the end stops there. INT_MAX plus 1000 would overflow an int, yet
// the result is still the end 500 with a stop.
TEST(NextPlayFrame, StepsWithinTheMarkedRangeAndStopsOrWrapsAtItsEnds) {
    const struct {
        int current, step;
        bool backwards, loop;
        int frame;
        bool stop;
    } cases[] = {
        {0, 1, false, false, 1, false},
        {0, 1, true, false, -1, false},
        {495, 1, false, false, 496, false},
        {499, 1, false, false, 500, false},
        {500, 1, false, false, 500, true},
        {500, 1, false, true, -499, false},
        {-499, 1, true, false, -499, true},
        {-499, 1, true, true, 500, false},
        {497, 7, false, false, 500, true},
        {497, 7, false, true, -499, false},
        {-495, 7, true, false, -499, true},
        {10, 7, true, false, 3, false},
        // Far beyond the range a step never overflows.
        {std::numeric_limits<int>::max(), 1000, false, false, 500, true},
        {std::numeric_limits<int>::min(), 1000, true, true, 500, false},
    };
    for (const auto &c : cases) {
        // The last two arguments are the first and last frames of the marked range.
        const TickOutcome t = NextPlayFrame(c.current, c.step, c.backwards, c.loop, -499, 500);
        EXPECT_EQ(t.frame, c.frame) << c.current << " step " << c.step;
        EXPECT_EQ(t.stop, c.stop) << c.current << " step " << c.step;
    }
}

// Tick times (ms) at a rate and the steps the lock gives them.
TEST(LockedPace, KeepsToTheRateOnTheWallClock) {
    // Each case replays its tick times through a fresh LockedPace. The first tick gives step 1. At
    // 5 per second a frame is due every 200 ms, so a tick at 610 ms is three frames behind and
    // gets step 3. At 25 per second the 9 ms lateness of each tick builds up: by 245 ms six 40 ms
    // periods have passed, seven frames are due where five were shown, and the step is 2. A gap
    // above a second, or a clock that went back, restarts at step 1. At rate 2147483647, one
    // millisecond gives 2147483 frames without overflow.
    const struct {
        const char *what;
        int rate;
        std::vector<std::int64_t> ticks;
        std::vector<int> steps;
    } cases[] = {
        {"on time", 5, {0, 200, 400, 600}, {1, 1, 1, 1}},
        {"one slow tick is made up, then single steps again",
         5,
         {0, 610, 800, 1000, 1200},
         {1, 3, 1, 1, 1}},
        {"ticks of 3 ms at 1000 per second", 1000, {0, 3, 6, 9, 12}, {1, 3, 3, 3, 3}},
        {"a late timer at 25 per second", 25, {0, 49, 98, 147, 196, 245}, {1, 1, 1, 1, 1, 2}},
        {"more than a second behind counts afresh", 100, {0, 10, 5010, 5020}, {1, 1, 1, 1}},
        {"a rate of 0 is 1 per second", 0, {0, 999, 1000, 3500}, {1, 1, 1, 1}},
        {"a clock that went back counts afresh", 10, {1000, 1100, 500, 600}, {1, 1, 1, 1}},
        {"a huge rate does not overflow",
         2147483647,
         {0, 1LL << 40, (1LL << 40) + 1},
         {1, 1, 2147483}},
    };
    for (const auto &c : cases) {
        LockedPace pace;
        std::vector<int> steps;
        for (std::int64_t t : c.ticks)
            steps.push_back(pace.StepAt(t, c.rate));
        EXPECT_EQ(steps, c.steps) << c.what;
    }
    // Reset starts the count at the next tick.
    LockedPace pace;
    pace.StepAt(0, 5);
    // After Reset, the tick at 900 counts as a first tick rather than four frames after the tick
    // at 0. The tick at 1100 is then one 200 ms period later.
    pace.Reset();
    EXPECT_EQ(pace.StepAt(900, 5), 1);
    EXPECT_EQ(pace.StepAt(1100, 5), 1);
}

// The marks are -10 and 10. Forward play starts at the current frame only if it lies in -10..9;
// otherwise it starts at the mark in, -10. Backward play mirrors this over -9..10 and starts at
// the mark out, 10. So a frame on the end where play would stop begins again at the other mark.
TEST(PlayStartFrame, OutsideTheMarksOrAtTheStoppingEndStartsAtTheMarkPlayedFrom) {
    const struct {
        int current;
        bool backwards;
        int start;
    } cases[] = {
        {0, false, 0},    {-10, false, -10}, {9, false, 9},  // inside, forwards
        {10, false, -10}, {11, false, -10},  {-11, false, -10}, {500, false, -10},
        {0, true, 0},     {10, true, 10},    {-9, true, -9},  // inside, backwards
        {-10, true, 10},  {-11, true, 10},   {11, true, 10},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlayStartFrame(c.current, c.backwards, -10, 10), c.start)
            << c.current << (c.backwards ? " backwards" : " forwards");
}

// The bool picks the third value (true) or the fourth. A non-zero mark is shown plain, as -5,
// while the all-zero set gives the padded seven-digit zero either way.
TEST(StandingMarkText, IsTheMarkOrNothingWithoutARecording) {
    EXPECT_EQ(StandingMarkText({-29, 30, -5, 8}, true), "-5");
    EXPECT_EQ(StandingMarkText({-29, 30, -5, 8}, false), "8");
    EXPECT_EQ(StandingMarkText({0, 0, 0, 0}, true), "0000000");
    EXPECT_EQ(StandingMarkText({0, 0, 0, 0}, false), "0000000");
}

// Only digits, with optional surrounding spaces, are accepted. A value above the limit of 10000 is
// clamped to it, even one too large for an int. Signs, decimals, inner spaces and suffixes give no
// rate.
TEST(TypedPlayRate, TakesWholeNumbersUpToTheLargestRate) {
    const struct {
        const char *typed;
        std::optional<int> rate;
    } cases[] = {
        {"500", 500},
        {" 25 ", 25},
        {"0", 0},
        {"10000", 10000},
        {"10001", 10000},
        {"99999999999999999999", 10000},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"2.5", std::nullopt},
        {"5 0", std::nullopt},
        {"50fps", std::nullopt},
        {"x", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TypedPlayRate(QString::fromLatin1(c.typed), 10000), c.rate) << c.typed;
}

// The interval is 1000 / rate, rounded. Rate 7 gives 142.86, so 143; rate 3000 gives 0.33, so 0.
// Rates of 0 or below act as 1 per second, which is the rate EffectivePlayRate reports.
TEST(PlayInterval, IsTheRoundedPeriodOfTheRateWithZeroAsOne) {
    const std::pair<int, int> cases[] = {{5, 200},  {3, 333},   {7, 143},  {1, 1000},
                                         {0, 1000}, {-4, 1000}, {1000, 1}, {3000, 0}};
    for (auto [rate, ms] : cases)
        EXPECT_EQ(PlayIntervalMs(rate), ms) << rate;
    EXPECT_EQ(EffectivePlayRate(0), 1);
    EXPECT_EQ(EffectivePlayRate(-3), 1);
    EXPECT_EQ(EffectivePlayRate(25), 25);
}

// The cases read the bounds as first frame -499, last 500, mark in -100, mark out 200. A typed
// mark in must stay below the mark out, so 200 or more becomes 199. A mark out at or below -100
// becomes -99.
TEST(TypedMarks, AreWholeNumbersInTheRangeMovedPastTheOtherMark) {
    const MarkBounds b{-499, 500, -100, 200};
    const struct {
        bool in;
        const char *text;
        TypedMarkError error;
        int frame;
    } cases[] = {
        {true, "-50", TypedMarkError::None, -50},
        {true, "0000012", TypedMarkError::None, 12},
        {true, "200", TypedMarkError::None, 199},  // equal to the mark out
        {true, "450", TypedMarkError::None, 199},
        {true, "-499", TypedMarkError::None, -499},
        {true, "12a", TypedMarkError::NotWholeNumber, 0},
        {true, "1.5", TypedMarkError::NotWholeNumber, 0},
        {true, " 5", TypedMarkError::NotWholeNumber, 0},
        {true, "+5", TypedMarkError::NotWholeNumber, 0},
        {true, "600", TypedMarkError::OutOfRange, 0},
        {true, "-500", TypedMarkError::OutOfRange, 0},
        {true, "--5", TypedMarkError::NotAnInteger, 0},
        {true, "5-", TypedMarkError::NotAnInteger, 0},
        {true, "", TypedMarkError::NotAnInteger, 0},
        {true, "99999999999", TypedMarkError::NotAnInteger, 0},
        {false, "300", TypedMarkError::None, 300},
        {false, "-100", TypedMarkError::None, -99},  // equal to the mark in
        {false, "-400", TypedMarkError::None, -99},
        {false, "501", TypedMarkError::OutOfRange, 0},
    };
    // Three errors are told apart. Characters other than digits and a leading minus give
    // NotWholeNumber. A well-formed number outside -499..500 gives OutOfRange. A doubled or
    // trailing minus, empty text, or a value beyond int gives NotAnInteger.
    for (const auto &c : cases) {
        const TypedMark m = c.in ? TypedMarkIn(c.text, b) : TypedMarkOut(c.text, b);
        EXPECT_EQ(m.error, c.error) << c.text;
        if (c.error == TypedMarkError::None) {
            EXPECT_EQ(m.frame, c.frame) << c.text;
        }
    }
    // Only the integer error quotes the typed text in its message.
    EXPECT_EQ(TypedMarkMessage(TypedMarkError::NotWholeNumber, "12a"),
              "Please enter a whole number only.");
    EXPECT_EQ(TypedMarkMessage(TypedMarkError::OutOfRange, "600"), "Frame number out of range.");
    EXPECT_EQ(TypedMarkMessage(TypedMarkError::NotAnInteger, "--5"),
              "'--5' is not a valid integer value");
}

// Taking a mark from the current frame keeps the same strict order. A mark in at or past the mark
// out, 200, becomes 199. A mark out at or before the mark in, -100, becomes -99.
TEST(MarksFromTheCurrentFrame, StayOnTheirSideOfTheOtherMark) {
    EXPECT_EQ(MarkInFromCurrent(10, 200), 10);
    EXPECT_EQ(MarkInFromCurrent(200, 200), 199);
    EXPECT_EQ(MarkInFromCurrent(300, 200), 199);
    EXPECT_EQ(MarkOutFromCurrent(10, -100), 10);
    EXPECT_EQ(MarkOutFromCurrent(-100, -100), -99);
    EXPECT_EQ(MarkOutFromCurrent(-300, -100), -99);
}

// The size is three bytes per pixel counted in units of 1048576 bytes. So 1280 × 1024 is 3.75 per
// frame, -29..30 is 60 frames giving 225, and 30001 frames give 112503.75. That last value is
// printed with four significant digits as 1.125e+05.
TEST(RecordedInformationTexts, FileSizeFrameNumberAndTime) {
    const struct {
        int width, height, beg, end;
        const char *text;
    } sizes[] = {
        {1280, 1024, -999, 0, "3750"},  // 1000 frames
        {1280, 1024, -29, 30, "225"},  {1280, 1024, 0, 0, "3.75"},
        {416, 512, 0, 98, "60.328"},   {1280, 1024, -499, 29501, "1.125e+05"},
    };
    for (const auto &s : sizes)
        EXPECT_EQ(FileSizeText(s.width, s.height, s.beg, s.end), s.text) << s.text;

    const std::pair<int, const char *> frames[] = {
        {25, "0000025"}, {-25, "-0000025"}, {0, "0000000"}, {12345678, "12345678"}};
    for (auto [f, text] : frames)
        EXPECT_EQ(CurrentFrameText(f), text);

    const struct {
        int frame, rate;
        const char *text;
    } times[] = {{25, 2000, "12.50"},
                 {-25, 2000, "-12.50"},
                 {0, 500, "0.00"},
                 {1, 3, "333.33"},
                 {2, 3, "666.67"},
                 {7, 0, "--"},
                 {1000000, 1, "1.000000E+09"}};
    // These cases follow the frame time text: frame × 1000 / rate with two decimals, "--" at rate
    // 0, and 1e9 ms shown in scientific form.
    for (const auto &t : times)
        EXPECT_EQ(FrameMsText(t.frame, t.rate), t.text) << t.frame << "/" << t.rate;
}

// Modifiers must match exactly, so Alt+Shift+A and Ctrl+Shift+C map to nothing. Keypad minus and
// plus step or change speed alone, but rewind or go to the end with Alt. Main-keyboard minus maps
// to neither.
TEST(KeyboardTable, MapsEachKeyWithItsModifiers) {
    const auto pad = Qt::KeypadModifier;
    const auto alt = Qt::AltModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        KeyCommand command;
    } cases[] = {
        {Qt::Key_F1, Qt::NoModifier, KeyCommand::SelectCamera1},
        {Qt::Key_F4, Qt::NoModifier, KeyCommand::SelectCamera4},
        {Qt::Key_F5, Qt::NoModifier, KeyCommand::None},
        {Qt::Key_Return, alt, KeyCommand::FullScreen},
        {Qt::Key_Enter, alt | pad, KeyCommand::FullScreen},
        {Qt::Key_Return, Qt::NoModifier, KeyCommand::None},
        {Qt::Key_Space, Qt::NoModifier, KeyCommand::PlayOrStop},
        {Qt::Key_Space, Qt::ShiftModifier, KeyCommand::None},
        {Qt::Key_H, alt, KeyCommand::Stop},
        {Qt::Key_V, alt, KeyCommand::View},
        {Qt::Key_B, alt, KeyCommand::MarkIn},
        {Qt::Key_E, alt, KeyCommand::MarkOut},
        {Qt::Key_C, alt, KeyCommand::MarkAll},
        {Qt::Key_T, alt, KeyCommand::Trigger},
        {Qt::Key_A, alt, KeyCommand::StopAndArm},
        {Qt::Key_A, alt | Qt::ShiftModifier, KeyCommand::None},  // Alt is not the only one
        {Qt::Key_B, Qt::NoModifier, KeyCommand::None},
        {Qt::Key_Minus, alt | pad, KeyCommand::Rewind},
        {Qt::Key_Plus, alt | pad, KeyCommand::ToEnd},
        {Qt::Key_Minus, alt, KeyCommand::None},
        {Qt::Key_Minus, pad, KeyCommand::SlowerOrStepBack},
        {Qt::Key_Plus, pad, KeyCommand::FasterOrStepForward},
        {Qt::Key_Minus, Qt::NoModifier, KeyCommand::None},
        {Qt::Key_C, Qt::ControlModifier, KeyCommand::CopyFrame},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, KeyCommand::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandForKey(c.key, c.mods), c.command)
            << std::hex << c.key << " " << c.mods.toInt();
}

}  // namespace
