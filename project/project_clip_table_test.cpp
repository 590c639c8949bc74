#include "project/project_clip_table.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace {

QMClip* Fake(uintptr_t n) { return reinterpret_cast<QMClip*>(n * 8); }

// Inserts, overwrites and erasures against a map, through growth and resets: a removal
// that moved entries back in the wrong order would lose one of its neighbours. The
// handles come in sequence, as the program issues them, and in runs that crowd the table.
TEST(ProjectClipTable, AnswersWhatAMapAnswers) {
  struct Case {
    unsigned seed;
    uint32_t range;   // handles drawn from 1 .. range
    uint32_t stride;  // and multiplied by it
  };
  for (const Case& c : {Case{3, 40, 1}, Case{5, 3000, 1}, Case{7, 500, 1u << 20}, Case{11, 64, 4096}}) {
    std::mt19937 random(c.seed);
    QMProjectClipTable table;
    std::unordered_map<uint32_t, QMClip*> model;
    for (int step = 0; step < 20000; ++step) {
      const uint32_t handle = (1 + uint32_t(random() % c.range)) * c.stride;
      QMClip* clip = Fake(1 + random() % 1000);
      switch (random() % 8) {
        case 0:
        case 1:
        case 2: {
          const bool inserted = table.Insert(handle, clip);
          ASSERT_EQ(inserted, model.emplace(handle, clip).second) << "step " << step;
          break;
        }
        case 3:
          table.Assign(handle, clip);
          model[handle] = clip;
          break;
        case 4:
        case 5:
          table.Erase(handle);
          model.erase(handle);
          break;
        case 6:
          ASSERT_EQ(table.Find(handle), model.count(handle) ? model[handle] : nullptr) << "step " << step;
          break;
        case 7:
          if (random() % 400 == 0) {
            table.Reset(random() % 100);
            model.clear();
          }
          break;
      }
      ASSERT_EQ(table.GetCount(), model.size());
    }
    for (uint32_t h = 0; h <= c.range + 1; ++h)
      ASSERT_EQ(table.Find(h * c.stride), model.count(h * c.stride) ? model[h * c.stride] : nullptr) << h;
  }
}

TEST(ProjectClipTable, HandleZeroIsNeverStored) {
  QMProjectClipTable table;
  EXPECT_EQ(table.Find(0), nullptr);
  EXPECT_FALSE(table.Insert(0, Fake(1)));
  table.Assign(0, Fake(1));
  EXPECT_EQ(table.Find(0), nullptr);
  EXPECT_EQ(table.GetCount(), 0u);
  table.Erase(0);
  EXPECT_EQ(table.Find(7), nullptr);
}

}  // namespace
