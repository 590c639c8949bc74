// The order in which the preview renders of a project's current sequence go: the clips of
// its picture tracks merged by timeline offset (on a tie the earlier track), then its
// transitions by where they start. Worked out once for a project, it then tells for any
// waiting list which job goes first without working out a clip's render state again.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "llib/effects/clip_state.h"
#include "llib/gen/owning_list.h"

class QMProject;
class QMQueueItemPreview;

class QMPreviewQueueOrder {
public:
  explicit QMPreviewQueueOrder(const QMProject& project);

  // The waiting clip job whose state comes first among the clips, else the transition job
  // whose state comes first among the transitions; of jobs alike, the first in the list.
  // Null when none of them is in the order (nor when the project has no current sequence).
  QMQueueItemPreview* Pick(LList<QMQueueItemPreview>& items) const;

private:
  struct Ranks {
    std::vector<QMClipState> states;
    // The ranks of the states of each text, rising.
    std::unordered_map<std::string, std::vector<size_t>> byText;
    void Add(const QMClipState& state);
    // The first rank of the state; npos when it has none.
    size_t Of(const QMClipState& state) const;
  };
  static QMQueueItemPreview* First(LList<QMQueueItemPreview>& items, bool transitions, const Ranks& ranks);

  Ranks clips_;
  Ranks transitions_;
};
