// Bot names: distinct draws, letter case, spaces, running out of entries, and one generator per engine.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "TestEngine.h"
#include "game/opponents/NameGenerator.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TextAsset.h"

namespace ff::test {
namespace {

// Points the engine's resources at a small folder of names, fetches the generator and checks both
// the entries it read and the names it draws. Draws come in random order and random letter case,
// so most checks lower them and compare them as multisets, which ignore order but still show a
// repeated name. The folder has to be chosen before the generator is first fetched in a test,
// which WithNames does in one call.
class NameGeneratorTest : public EngineTest {
 protected:
  NameGenerator& WithNames(const std::string& folder) {
    engine.Service<Resources>().SetRoots({std::string(FF_TEST_DATA) + "/assets/names/" + folder});
    return NameGenerator::Instance();
  }
  static std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  static std::multiset<std::string> Lowered(const std::vector<std::string>& names) {
    std::multiset<std::string> out;
    for (const std::string& n : names) out.insert(Lower(n));
    return out;
  }
};

TEST_F(NameGeneratorTest, ReadsEveryPieceBetweenLineFeedsAndReleasesTheText) {
  // The second Ann stays in the list: duplicates are kept on reading and only left out when names
  // are drawn.
  EXPECT_EQ(WithNames("annbob").names(), (std::vector<std::string>{"Ann", "Bob", "Ann"}));
  EXPECT_FALSE(engine.Service<Resources>().IsCached<TextAsset>("Util/EnemyNames"));
}

TEST_F(NameGeneratorTest, DuplicateLinesGiveOneNameEach) {
  NameGenerator& names = WithNames("annbob");
  // One draw could miss Ann and Ann by luck, so the check is repeated.
  for (int round = 0; round < 50; ++round) {
    EXPECT_EQ(Lowered(names.GetRandomEnemyNames(2)), (std::multiset<std::string>{"ann", "bob"}));
  }
}

TEST_F(NameGeneratorTest, ZeroNamesDrawNothing) {
  NameGenerator& names = WithNames("annbob");
  Random untouched(1);
  EXPECT_TRUE(names.GetRandomEnemyNames(0).empty());
  EXPECT_TRUE(names.GetRandomEnemyNames(-3).empty());
  // Both generators give the same next number only if neither call above drew from the engine's,
  // which a fresh one seeded with 1 stands for.
  EXPECT_EQ(engine.random().NextU32(), untouched.NextU32());
}

TEST_F(NameGeneratorTest, LetterCaseTakesEachOfItsFormsAndSpacesGo) {
  NameGenerator& names = WithNames("bigtom");
  std::map<std::string, int> seen;
  // At 1 : 1 : 4 : 4, 400 draws give about 40, 40, 160 and 160, enough for the rare forms to turn
  // up.
  for (int i = 0; i < 400; ++i) ++seen[names.GetRandomEnemyNames(1).at(0)];
  // A map is sorted by key and capitals sort before small letters, hence this order; a fifth form
  // would fail the match too.
  EXPECT_THAT(seen, ::testing::ElementsAre(::testing::Key("BIGTOM"), ::testing::Key("BiGToM"),
                                           ::testing::Key("BigTom"), ::testing::Key("bigtom")));
  // 1 : 1 : 4 : 4, loosely: the two rare forms stay rare.
  EXPECT_LT(seen["BIGTOM"] + seen["BiGToM"], seen["BigTom"]);
  EXPECT_LT(seen["BIGTOM"] + seen["BiGToM"], seen["bigtom"]);
  // Positions count the space before it is removed: T sits at the even index 4.
  EXPECT_EQ(seen.count("BiGtOm"), 0u);
}

TEST_F(NameGeneratorTest, AFinalLineFeedIsAnEmptyEntryThatCanBeDrawn) {
  NameGenerator& names = WithNames("trailing");
  EXPECT_EQ(names.names(), (std::vector<std::string>{"Ann", "Bob", ""}));
  // Drawing as many names as there are entries forces the empty one out.
  EXPECT_EQ(Lowered(names.GetRandomEnemyNames(3)), (std::multiset<std::string>{"", "ann", "bob"}));
}

TEST_F(NameGeneratorTest, MoreNamesThanEntriesComeBackNumberedAndStayDistinct) {
  NameGenerator& names = WithNames("annbob");
  const std::vector<std::string> drawn = names.GetRandomEnemyNames(7);
  const std::multiset<std::string> lowered = Lowered(drawn);
  ASSERT_EQ(lowered.size(), 7u);
  // Counted after lowering, so two names that differ only in case would not pass as distinct.
  EXPECT_EQ(std::set<std::string>(lowered.begin(), lowered.end()).size(), 7u);
  EXPECT_EQ(lowered.count("ann"), 1u);
  EXPECT_EQ(lowered.count("bob"), 1u);
  for (const std::string& n : lowered) {
    // Ann and Bob are used once each without a number, so the other five of the seven must end in
    // a digit.
    EXPECT_TRUE(n == "ann" || n == "bob" || ((n.rfind("ann", 0) == 0 || n.rfind("bob", 0) == 0) &&
                                             std::isdigit(static_cast<unsigned char>(n.back()))))
        << n;
  }
}

TEST_F(NameGeneratorTest, AnEmptyResourceGivesNumberedPlayers) {
  NameGenerator& names = WithNames("empty");
  EXPECT_TRUE(names.names().empty());
  EXPECT_EQ(Lowered(names.GetRandomEnemyNames(3)), (std::multiset<std::string>{"player1", "player2", "player3"}));
}

TEST_F(NameGeneratorTest, AMissingResourceIsTheFileNotFoundError) {
  try {
    WithNames("none");
    // Reached only when nothing was thrown; without it the test would pass silently.
    ADD_FAILURE() << "no error";
  } catch (const FileNotFoundError& e) {
    EXPECT_STREQ(e.what(), "Util/EnemyNames...no file found - please check the configuration");
  }
}

TEST_F(NameGeneratorTest, EachEngineHasItsOwnGenerator) {
  // Its own statement: the resource roots must be set before Instance() creates the generator.
  NameGenerator& first = WithNames("annbob");
  EXPECT_EQ(&NameGenerator::Instance(), &first);
  {
    // While this second engine lives, Instance() answers for it; after the block the first
    // engine's three entries are back.
    Engine other{Engine::Settings{1}};
    other.Service<Resources>().SetRoots({std::string(FF_TEST_DATA) + "/assets/names/empty"});
    EXPECT_TRUE(NameGenerator::Instance().names().empty());
  }
  EXPECT_EQ(NameGenerator::Instance().names().size(), 3u);
}

TEST_F(NameGeneratorTest, TheGamesNamesAreDistinctAndNonEmpty) {
  engine.Service<Resources>().SetRoots({FF_TEST_RESOURCES});
  NameGenerator& names = NameGenerator::Instance();
  const std::vector<std::string>& entries = names.names();
  EXPECT_GE(entries.size(), 30u);
  EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()).size(), entries.size());
  for (const std::string& e : entries) EXPECT_FALSE(e.empty());
  // Asking for exactly as many names as there are entries draws the whole list, so each entry's
  // spaces are checked.
  const std::vector<std::string> drawn = names.GetRandomEnemyNames(static_cast<int>(entries.size()));
  for (const std::string& n : drawn) EXPECT_EQ(n.find(' '), std::string::npos) << n;
}

}  // namespace
}  // namespace ff::test
