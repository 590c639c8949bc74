#include "project/project_clip_list.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "project/clip_blank.h"
#include "project/handle_list.h"
#include "project/sequence.h"

namespace {

QMClip* Blank(uint32_t handle) {
  auto* clip = new QMClipBlank;
  clip->handle = handle;
  return clip;
}

LListIterator<QMClip> At(QMProjectClipList& list, size_t index) {
  LListIterator<QMClip> at = list.begin();
  for (size_t i = 0; i < index && at.IsValid(); ++i) at.Next();
  return at;
}

// Every handle asked (and some no clip has) gives what a walk in list order gives.
void ExpectWalkAnswers(QMProjectClipList& list, uint32_t handles) {
  for (uint32_t h = 0; h <= handles + 2; ++h) {
    // What the index knows, it knows right.
    const QMClip* known = list.FindKnown(h);
    ASSERT_TRUE(known == nullptr || known == QMFindByHandle(list, h)) << "handle " << h;
    ASSERT_EQ(list.Find(h), QMFindByHandle(list, h)) << "handle " << h;
  }
}

// Adds at both ends and in the middle, deletions, repeated handles and handles
// rewritten in place, in random order, with look-ups between them.
TEST(ProjectClipList, FindAnswersWhatAWalkFinds) {
  std::mt19937 random(17);
  constexpr uint32_t kHandles = 40;
  QMProjectClipList list;
  size_t count = 0;
  for (int step = 0; step < 4000; ++step) {
    const size_t at = count ? random() % count : 0;
    switch (random() % 7) {
      case 0:
        list.AddTop(Blank(1 + random() % kHandles));
        ++count;
        break;
      case 1:
      case 2:
        list.AddBottom(Blank(1 + random() % kHandles));
        ++count;
        break;
      case 3:
        list.AddAfter(Blank(1 + random() % kHandles), At(list, at));
        ++count;
        break;
      case 4:
        if (count) {
          LListIterator<QMClip> it = At(list, at);
          list.Delete(it);
          --count;
        }
        break;
      case 5:
        // A clip takes a handle no other clip has.
        if (count) At(list, at)->handle = kHandles + 1 + uint32_t(step);
        break;
      case 6:
        if (random() % 50 == 0) {
          list.Clear();
          count = 0;
        }
        break;
    }
    if (step % 5 == 0) ExpectWalkAnswers(list, kHandles);
    ASSERT_EQ(list.GetCount(), count);
  }
  for (const QMClip& clip : list)
    ASSERT_EQ(list.Find(clip.handle), QMFindByHandle(list, clip.handle));
}

// The sequences of the list, in its order, through adds at both ends and in the middle,
// deletions and clearing, asked between the changes.
TEST(ProjectClipList, TheSequencesAreThoseAWalkFindsInItsOrder) {
  std::mt19937 random(23);
  QMProjectClipList list;
  size_t count = 0;
  uint32_t next = 1;
  auto make = [&]() -> QMClip* {
    if (random() % 3 != 0) return Blank(next++);
    auto* sequence = new QMSequence;
    sequence->handle = next++;
    return sequence;
  };
  for (int step = 0; step < 600; ++step) {
    const size_t at = count ? random() % count : 0;
    switch (random() % 6) {
      case 0:
        list.AddTop(make());
        ++count;
        break;
      case 1:
      case 2:
        list.AddBottom(make());
        ++count;
        break;
      case 3:
        list.AddAfter(make(), At(list, at));
        ++count;
        break;
      case 4:
        if (count) {
          LListIterator<QMClip> it = At(list, at);
          list.Delete(it);
          --count;
        }
        break;
      case 5:
        if (random() % 40 == 0) {
          list.Clear();
          count = 0;
        }
        break;
    }
    if (step % 3 != 0) continue;
    std::vector<QMClip*> walked;
    for (QMClip& clip : list) {
      if (clip.GetType() == kQMClipSequence) walked.push_back(&clip);
    }
    ASSERT_EQ(list.GetSequences(), walked) << "step " << step;
  }
}

// A clip rewritten to the handle of a later clip comes first once the list is told.
TEST(ProjectClipList, RewrittenHandlesAfterForgetHandles) {
  QMProjectClipList list;
  QMClip* first = Blank(1);
  QMClip* second = Blank(2);
  list.AddBottom(first);
  list.AddBottom(second);
  EXPECT_EQ(list.Find(2), second);
  first->handle = 2;
  list.ForgetHandles();
  EXPECT_EQ(list.Find(2), first);
  EXPECT_EQ(list.Find(1), nullptr);
  LListIterator<QMClip> at = list.begin();
  list.Delete(at);
  EXPECT_EQ(list.Find(2), second);
}

// Readers on several threads at once fill the index under its lock.
TEST(ProjectClipList, ThreadsMayLookUpTogether) {
  QMProjectClipList list;
  for (uint32_t h = 1; h <= 500; ++h) list.AddBottom(Blank(h));
  const QMProjectClipList& shared = list;
  std::vector<std::thread> readers;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&shared, &wrong, t] {
      for (uint32_t h = 1; h <= 500; ++h) wrong[size_t(t)] += shared.Find(h)->handle != h;
    });
  }
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
