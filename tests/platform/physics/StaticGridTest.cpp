// The static broad phase against a plain scan: shapes placed, moved across the course, removed and
// placed again (so cells empty, are given up and are filled anew, and the table grows) are found by
// every query exactly when their cells meet it, each once, in the same order as ever.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/StaticGrid.h"

namespace ff::test {
namespace {

int CellOf(float v) { return static_cast<int>(std::floor(v / 4.0f)); }

bool CellsMeet(const Bounds& a, const Bounds& b) {
  return CellOf(a.min.x) <= CellOf(b.max.x) && CellOf(b.min.x) <= CellOf(a.max.x) && CellOf(a.min.z) <= CellOf(b.max.z) &&
         CellOf(b.min.z) <= CellOf(a.max.z);
}

TEST(StaticGridTest, MovingShapesAreFoundExactlyWhereTheirCellsAreAfterEveryChange) {
  Random random(7);
  StaticGrid grid;
  constexpr int Shapes = 300;
  std::vector<Bounds> placed(Shapes);
  std::vector<bool> in(Shapes, false);
  auto randomBox = [&] {
    const Vec3 c(random.Range(-400.0f, 400.0f), random.Range(-5.0f, 5.0f), random.Range(-60.0f, 900.0f));
    const Vec3 h(random.Range(0.2f, 6.0f), 0.5f, random.Range(0.2f, 6.0f));
    return Bounds{c - h, c + h};
  };
  std::vector<int> found;
  for (int round = 0; round < 40; ++round) {
    for (int k = 0; k < 120; ++k) {
      const int id = random.Range(0, Shapes);
      if (in[id]) grid.Remove(id);
      in[id] = random.Range(0, 4) != 0;  // a quarter of the changes take the shape out
      if (in[id]) {
        // Mostly a short move along the course, now and then a jump to new ground.
        Bounds b = random.Range(0, 5) == 0 ? randomBox() : placed[id];
        if (b.max.x <= b.min.x) b = randomBox();
        const Vec3 step(random.Range(-3.0f, 3.0f), 0.0f, random.Range(0.0f, 9.0f));
        placed[id] = Bounds{b.min + step, b.max + step};
        grid.Insert(id, placed[id]);
      }
    }
    for (int q = 0; q < 20; ++q) {
      const Bounds query = randomBox();
      grid.Query(query, found);
      std::vector<int> sorted = found;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "an id came back twice";
      std::vector<int> expected;
      for (int id = 0; id < Shapes; ++id) {
        if (in[id] && CellsMeet(placed[id], query)) expected.push_back(id);
      }
      ASSERT_EQ(sorted, expected) << "round " << round << ", query " << q;
    }
  }
}

// Query order is the walk over the cells, then insertion order within a cell; emptying a cell and
// filling it again keeps that rule.
TEST(StaticGridTest, OrderFollowsCellsThenInsertionAcrossEmptiedAndRefilledCells) {
  StaticGrid grid;
  auto box = [](float x, float z) { return Bounds{Vec3(x + 0.5f, 0.0f, z + 0.5f), Vec3(x + 1.0f, 1.0f, z + 1.0f)}; };
  grid.Insert(5, box(0.0f, 0.0f));
  grid.Insert(2, box(0.0f, 0.0f));
  grid.Insert(9, box(0.0f, 4.0f));
  grid.Remove(5);
  grid.Remove(2);  // the first cell is empty now
  grid.Insert(2, box(0.0f, 0.0f));
  grid.Insert(5, box(0.0f, 0.0f));
  std::vector<int> found;
  grid.Query(Bounds{Vec3(0.0f), Vec3(1.0f, 1.0f, 7.0f)}, found);
  EXPECT_THAT(found, ::testing::ElementsAre(2, 5, 9));
}

}  // namespace
}  // namespace ff::test
