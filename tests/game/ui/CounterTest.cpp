// The coin counter through whole sessions: whatever it shows from the first coin of a level until the
// menu is back never goes down and never passes the balance that the session leaves.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "tests/game/flow/FlowFixture.h"

namespace ff::test {
namespace {

class CounterTest : public FlowTest {
 protected:
  int Shown() { return std::stoi(gui->_collectibleUiText->GetComponent<Text>()->text); }
  // Frames for `seconds`, keeping every figure the counter shows.
  void Watch(double seconds, std::vector<int>& shown) {
    const double end = engine.time().Now() + seconds;
    while (engine.time().Now() < end) {
      Frame();
      shown.push_back(Shown());
    }
  }
};

TEST_F(CounterTest, NeverGoesDownNorPastTheBalanceFromTheFirstCoinToTheMenu) {
  struct Case {
    const char* name;
    int balance, coins;
    bool won;
    float multiplier;
  };
  const Case cases[] = {
      {"won x6 from nothing", 0, 30, true, 6.0f},    {"won x6 on a balance", 500, 30, true, 6.0f},
      {"a bot crossed first", 20, 12, true, 1.0f},   {"won x10 with one coin", 0, 1, true, 10.0f},
      {"failed", 40, 9, false, 1.0f},                {"won with no coins", 7, 0, true, 4.0f},
      {"near the top of the int range", 2147483600, 30, true, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record().UpdateCoins(c.balance);
    Play();
    std::vector<int> shown;
    for (int i = 0; i < c.coins; ++i) {
      sm->GainCoin(Vec3(0.0f, 0.0f, 10.0f));
      Watch(0.05, shown);
    }
    if (c.won) {
      sm->RunWinStage(c.multiplier);
    } else {
      sm->Die();
    }
    Watch(3.1, shown);
    for (int i = 0; i < 600 && !gui->buttonState(); ++i) {
      Frame();
      shown.push_back(Shown());
    }
    Watch(2.0, shown);  // the earned coins have flown in
    ASSERT_TRUE(gui->PressResultButton());
    Watch(1.0, shown);
    ASSERT_EQ(gui->guiActiveState, UIState::MainMenu);
    const int balance = record().coins();
    EXPECT_EQ(Shown(), balance) << "the menu shows the balance";
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(*std::max_element(shown.begin(), shown.end()), balance);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the counter went down";
  }
}

}  // namespace
}  // namespace ff::test
