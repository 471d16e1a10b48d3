/*
 * Checks the general helpers for rounding, nearest-point search, seeded picks and shuffles,
 * timers, text and grids. Seeded picks are compared with known generator outputs, so a change in
 * how a draw is turned into an index shows up even if the result still looks random. Scene objects
 * are needed only for the transform search; the rest works on plain values.
 */
#include "game/foundation/core/Utils.h"

#include "engine/core/Random.h"
#include "game/foundation/core/Extensions.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Published outputs of the 32-bit MT19937 with its default seed 5489.
constexpr uint32_t kMtFirst = 3499211612u;
constexpr uint32_t kMtSecond = 581869302u;

TEST(RoundingTest, RoundOffGoesToTheNearestMultipleWithHalvesUp) {
    struct Case {
        int number, interval, expected;
    };
    // With interval 5 a remainder of 2 already goes up, so 22 gives 25 while 21 gives 20. Negative
    // numbers follow the same direction: -7 gives -5.
    const Case cases[] = {{22, 5, 25}, {21, 5, 20}, {25, 5, 25},  {20, 5, 20},
                          {-7, 5, -5}, {0, 5, 0},   {14, 10, 10}, {15, 10, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " by " << c.interval);
        EXPECT_EQ(Extensions::RoundOff(c.number, c.interval), c.expected);
    }
}

TEST(RoundingTest, RoundOffToIntRoundsHalvesToEvenFirst) {
    struct Case {
        float number;
        int interval, expected;
    };
    // Two roundings follow each other. 1.5 becomes 2 and then 5, 2.5 also becomes 2 and then 5,
    // but 0.5 becomes 0 and stays there.
    const Case cases[] = {{22.5f, 5, 25}, {0.5f, 5, 0}, {1.5f, 5, 5},
                          {1.49f, 5, 0},  {2.5f, 5, 5}, {-0.5f, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(Extensions::RoundOffToInt(c.number, c.interval), c.expected);
    }
}

TEST(RoundingTest, BadIntervalsAndOutOfRangeValuesAreErrors) {
    EXPECT_THROW(Extensions::RoundOff(3, 0), std::invalid_argument);
    EXPECT_THROW(Extensions::RoundOffToInt(3e10f, 5), std::out_of_range);
    EXPECT_THROW(Extensions::Wrap(3, 0), std::invalid_argument);
    // The result stays within 0 to 3, whereas the plain remainder of -1 by 4 would be -1.
    EXPECT_EQ(Extensions::Wrap(-1, 4), 3);
    EXPECT_EQ(Extensions::Wrap(5, 4), 1);
}

class ClosestTest : public ::testing::Test {
protected:
    Engine::Transform* At(const char* name, Engine::Vector3 p) {
        auto* t = &w.world.CreateGameObject(name)->transform();
        t->SetPosition(p);
        return t;
    }
    TestSupport::HeadlessWorld w;
};

TEST_F(ClosestTest, GetClosestKeepsTheFirstOfEqualDistances) {
    Engine::Transform* east = At("East", {2, 0, 0});
    Engine::Transform* west = At("West", {-2, 0, 0});
    Engine::Transform* far = At("Far", {9, 0, 0});
    // East and West are both 2 away, so swapping them in the list swaps the winner.
    EXPECT_EQ(Extensions::GetClosest<Engine::Transform>({far, east, west}, {0, 0, 0}), east);
    EXPECT_EQ(Extensions::GetClosest<Engine::Transform>({far, west, east}, {0, 0, 0}), west);
    EXPECT_EQ(Extensions::GetClosest<Engine::Transform>({far, east}, {0, 0, 0}, 0), far)
        << "size 0 looks at one";
    EXPECT_EQ(Extensions::GetClosest<Engine::Transform>({}, {0, 0, 0}), nullptr);
}

TEST(FindClosestTest, TheHighestIndexWinsATie) {
    // Entries 0 and 2 are both 1 away and the later one wins, the reverse of GetClosest. An empty
    // list gives -1, so callers must check before indexing.
    EXPECT_EQ(Extensions::FindClosest({{1, 0, 0}, {5, 0, 0}, {-1, 0, 0}}, {0, 0, 0}), 2);
    EXPECT_EQ(Extensions::FindClosest({{1, 0, 0}, {-1, 0, 0}, {5, 0, 0}}, {0, 0, 0}), 1);
    EXPECT_EQ(Extensions::FindClosest({}, {0, 0, 0}), -1);
}

TEST(SeededRandomTest, PicksFollowTheMt19937OutputStream) {
    std::mt19937 mt; // default seed
    // Both bounds are included, so 0 to 9 has ten values: 3499211612 halved is 1749605806, which
    // gives 6. The next draw uses the second output and gives 10.
    EXPECT_EQ(Utils::RandomRange(mt, 0, 9), static_cast<int>((kMtFirst >> 1) % 10));
    EXPECT_EQ(Utils::RandomRange(mt, 10, 12), static_cast<int>(10 + (kMtSecond >> 1) % 3));

    std::mt19937 again;
    // The first output divided by 2 to the 32nd, here without the shift that the integer picks
    // use.
    EXPECT_FLOAT_EQ(Utils::RandomExclusive(again), 0.81472368f);

    std::mt19937 forPick;
    EXPECT_EQ(Extensions::RandomSeeded(std::vector<char>{'a', 'b', 'c', 'd', 'e', 'f', 'g'}, forPick),
              'a' + static_cast<int>((kMtFirst >> 1) % 7));
    EXPECT_THROW(Utils::RandomRange(forPick, 3, 2), std::invalid_argument);
}

TEST(SeededRandomTest, ShuffleSeededIsRepeatableFromTheSeed) {
    // Draws 0.8147 x 4 -> 3, 0.1355 x 3 -> 0, 0.9058 x 2 -> 1, then 0.
    std::mt19937 mt;
    std::vector<int> list{0, 1, 2, 3};
    // Going from the last place down, 3 swaps with itself, place 2 swaps with place 0, and place 1
    // swaps with itself, leaving 2, 1, 0, 3.
    EXPECT_EQ(Extensions::ShuffleSeeded(list, mt), (std::vector<int>{2, 1, 0, 3}));

    std::mt19937 a(77), b(77);
    std::vector<int> x{1, 2, 3, 4, 5, 6, 7, 8}, y = x;
    EXPECT_EQ(Extensions::ShuffleSeeded(x, a), Extensions::ShuffleSeeded(y, b));
}

TEST(SeededRandomTest, PicksFromAnEmptyListGiveNothing) {
    std::mt19937 mt, untouched;
    EXPECT_EQ(Extensions::RandomSeeded(std::vector<int>{}, mt), std::nullopt);
    // An empty list must not use up an output, or later picks from the same generator would shift.
    EXPECT_EQ(mt(), untouched()) << "the generator was advanced";
    EXPECT_EQ(Extensions::PickRandom(std::vector<int>{}, 0), std::nullopt);
    EXPECT_EQ(Extensions::PickRandom(std::vector<int>{}, 12), std::nullopt);

    Engine::Random::InitState(5);
    auto first = Extensions::PickRandom(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}, 5);
    auto second = Extensions::PickRandom(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}, 5);
    EXPECT_EQ(first, second) << "the seed re-seeds the engine's random source";
}

TEST(TimerTest, FiresOnceItsIntervalIsExceeded) {
    int fired = 0;
    Utils::Timer timer(1.0f, [&] { ++fired; });
    timer.Run(0.6f);
    EXPECT_EQ(fired, 0);
    timer.Run(0.6f);
    EXPECT_EQ(fired, 1);
    // 0.6 twice makes 1.2; firing takes off the interval of 1 and keeps the 0.2 left over, so long
    // frames do not lose time.
    EXPECT_NEAR(timer.time, 0.2f, 1e-6f);
    timer.Run(0.6f);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(timer.Progress(), 0.8f, 1e-6f);
    timer.ForceActivation();
    EXPECT_EQ(fired, 2);
    // A forced activation drops the time gathered so far instead of carrying it over.
    EXPECT_EQ(timer.time, 0.0f);
}

TEST(TextTest, KiloFormatAndPascalCaseSplitting) {
    EXPECT_EQ(Extensions::KiloFormat(1500, "0.0"), "1.5K");
    EXPECT_EQ(Extensions::KiloFormat(999, "0.0"), "999");
    EXPECT_EQ(Extensions::KiloFormat(2500000, "0.0"), "2.5M");
    EXPECT_EQ(Extensions::SplitPascalCase("PumpkinField", ' '), "Pumpkin Field");
    // A space goes in only where a capital follows a small letter, so a run of capitals stays
    // joined to the word after it. The first letter is raised.
    EXPECT_EQ(Extensions::SplitPascalCase("openHUDPanel", ' '), "Open HUDPanel");
    EXPECT_EQ(Extensions::SplitPascalCase("", ' '), "");
    EXPECT_EQ(Extensions::SplitToInt("1,-2, 30", ','), (std::vector<int>{1, -2, 30}));
    // One bad piece fails the whole call; the space before 30 above is accepted.
    EXPECT_THROW(Extensions::SplitToInt("1,x", ','), std::invalid_argument);
}

TEST(GridTest, OneToTwoDimPutsTheFirstRowAtTheTopAndTwoToOneDimUndoesIt) {
    std::vector<int> flat{0, 1, 2, 3, 4, 5}; // width 3, height 2
    // The grid is indexed by column, then by row from the bottom. The flat index is x + (height -
    // 1 - y) * width, so grid[2][0] holds entry 2 + 1 * 3 = 5.
    Grid<int> grid = Extensions::OneToTwoDim(flat, 3, 2);
    EXPECT_EQ(grid[0][1], 0);
    EXPECT_EQ(grid[2][1], 2);
    EXPECT_EQ(grid[0][0], 3);
    EXPECT_EQ(grid[2][0], 5);
    EXPECT_EQ(Extensions::TwoToOneDim(grid), flat);
    // Six entries do not fit 2 by 2, and a size mismatch is refused rather than cut short.
    EXPECT_THROW(Extensions::OneToTwoDim(flat, 2, 2), std::invalid_argument);
}

} // namespace
